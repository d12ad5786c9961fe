/*
 * Ranks the alternatives by overall utility and restates each utility as a level of one chosen
 * measure, as a picture or as text. OnInitialUpdate settles the measure, builds the picture, then
 * titles and sizes the window; a later pick goes through OnUpdateOptions, which rebuilds.
 * BuildPicture and GetTextLines each call Compute, which refills utilities, equivalents and order
 * together. The first two are indexed by alternative number, while order lists those numbers by
 * rank. When the measure has no overall weight, both give an apology in place of the table.
 */
#include "app/results/CQZMeasEquiv.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGraphic, pxg::TLabel;

CQZMeasEquiv::CQZMeasEquiv() {
    titleFormat = u"Equiv. Ranking for %s";
    titleByLongName = false;
    viewId = IDR_DEFAULT_VIEW;
    optionsDialogId = IDD_GETNAME;
    textOutput = true;
    sortKind = SORT_KIND_NONE;
    // Without an analysis the sort key and direction stay as the base class left them.
    if (analysisShown) {
        sortKey1 = analysisShown->msortkey;
        sortDir1 = analysisShown->msortorder;
    }
}

// Null when rankMember is null or is not a measure, so BuildPicture and GetTextLines test it
// before Refused and Compute dereference it.
measure* CQZMeasEquiv::Measure() const {
    return dynamic_cast<measure*>(rankMember);
}

const CommandMap& CQZMeasEquiv::GetCommandMap() const {
    using M = CommandMap;
    static const M map(RankingView::GetCommandMap(),
                       {M::On(ID_UPDATE_WINDOW, &CQZMeasEquiv::OnUpdateOptions)});
    return map;
}

bool CQZMeasEquiv::ApplyOptions() {
    // An index that finds no measure leaves rankMember as it was, and the answer is true even
    // without a dialog.
    if (auto* pick = theMainFrame ? dynamic_cast<QZGetName*>(theMainFrame->nextViewDialog) : nullptr)
        if (measure* m = analysisShown ? analysisShown->m(pick->result) : nullptr) rankMember = m;
    return true;
}

// The caller owns the dialog. analysisShown must be set, which OnUpdateOptions checks first.
CDialog* CQZMeasEquiv::CreateOptionsDialog() {
    return new QZGetName(this, &analysisShown->measures, false, nullptr, Measure());
}

// The pick ends with the measure's index, not OK: the base's Update would never apply it.
void CQZMeasEquiv::OnUpdateOptions() {
    if (!analysisShown) return;
    std::unique_ptr<CDialog> dialog(CreateOptionsDialog());
    dialog->DoModal();
    // The cast relies on CreateOptionsDialog making a QZGetName; an override that returns another
    // dialog type would break it.
    auto* pick = static_cast<QZGetName*>(dialog.get());
    // A negative result means nothing was picked: measure, title and picture stay as they are.
    if (pick->result < 0) return;
    if (measure* m = analysisShown->m(pick->result)) rankMember = m;
    title = MakeTitle();
    Rebuild();
}

void CQZMeasEquiv::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // A measure set before the window opened wins over the analysis's own choice.
    if (!rankMember && analysisShown) {
        // The opening pick leaves the chosen measure's index in the analysis's state.
        rankMember = analysisShown->m(analysisShown->assessstate);
        if (!rankMember) rankMember = analysisShown->curmeas();
    }
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = MakeTitle();
    // Needs the finished picture, so it follows the build.
    SizeToPicture(0);
}

bool CQZMeasEquiv::Refused() {
    // With no weight the measure adds nothing to the overall utility, so no level of it could
    // stand for one.
    return Measure()->overallweight == 0;
}

// Expects an analysis and a measure with weight. Both vectors are filled in one pass over the
// utilities, so the same alternative number indexes them.
void CQZMeasEquiv::Compute() {
    analysis& a = *analysisShown;
    utilities = UtilitiesUnder(a, a.g(0), nullptr);
    qzvect values;
    equivalents.clear();
    for (double u : utilities) {
        values.add(u);
        equivalents.push_back(Measure()->compequiv(u));
    }
    std::unique_ptr<qzint> sorted(
        setsort(&a, nullptr, sortlist::alternatives, sortKey1, sortDir1, &values));
    // Sorted by value, descending, utilities of 0.4, 0.9 and 0.6 give the order 1, 2, 0.
    order.clear();
    for (int k = 0; k < sorted->GetItemsInContainer(); ++k)
        order.push_back(sorted->i(k));
}

// The legend line goes through here as well, so its colour matches the failed rows it explains.
void CQZMeasEquiv::ColourRow(TGraphic* g, bool failed) {
    if (failed)
        g->SetColorNum(1, 1, 1, monochrome, 0);
    else
        g->SetColorNum(0, 2, 2, monochrome, 0);
}

void CQZMeasEquiv::BuildPicture() {
    if (!analysisShown || !Measure()) return;
    analysis& a = *analysisShown;
    FreePictures();
    // Comes before Refused reads the overall weight and before Compute takes the utilities.
    if (tradeset* set = ViewPrefSet()) set->calcws();
    const std::u16string sorry =
        base::format(u"Sorry, can't compute equivalents for %s", Measure()->name());
    if (Refused()) {
        // Said once in a box; every later build says it in the picture.
        if (!refusalShown) ShowError(sorry);
        refusalShown = true;
        AddTextLabel(100, 25, 20, sorry, Measure());
        return;
    }
    Compute();
    AddTextLabel(100, 25, 25,
                 base::format(u"Equivalent %ss of %s", a.word(vocab::level), Measure()->name()),
                 Measure());
    AddTextLabel(100, 55, 25, base::format(u"(%s)", Measure()->getunits()));
    // Collects the header and the names, so that the next column can be placed clear of the widest
    // of them.
    labelarr names;
    names.Add(AddTextLabel(100, 100, 25, a.word(vocab::alternative)));
    bool anyFailed = false;
    std::vector<bool> failed;
    // Keeps the last row's position for the legend and caption: three rows sit at 150, 180 and
    // 210, the legend at 260 and the caption at 310. Without alternatives it stays 150.
    int y = 150;
    for (std::size_t k = 0; k < order.size(); ++k) {
        y = 150 + 30 * static_cast<int>(k);
        alter* alt = a.a(order[k]);
        // Stored by rank, unlike utilities and equivalents, which are stored by alternative.
        failed.push_back(alt->checkcut());
        anyFailed = anyFailed || failed.back();
        TLabel* name = AddTextLabel(100, y, 20, alt->name(), alt);
        ColourRow(name, failed.back());
        names.Add(name);
    }
    const int x = names.CalcCorners(space.get(), port.get()) + 30;
    AddTextLabel(x, 100, 25, a.word(vocab::utility));
    AddTextLabel(x + 150, 100, 25, u"Equivalent");
    // A second pass, because x is known only once every name has been laid out.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int row = 150 + 30 * static_cast<int>(k);
        const int alt = order[k];
        ColourRow(AddTextLabel(x, row, 20, UtilityText(utilities[alt], &a)), failed[k]);
        ColourRow(AddTextLabel(x + 150, row, 20, base::format(u"%g", equivalents[alt])),
                  failed[k]);
    }
    if (anyFailed) ColourRow(AddTextLabel(100, y + 50, 20, u"Failed at least one cutoff"), true);
    AddPrefSetCaption(y + 100, 100);
}

strvect* CQZMeasEquiv::GetTextLines() {
    if (!analysisShown || !Measure()) return nullptr;
    analysis& a = *analysisShown;
    // The caller takes ownership of the lines.
    auto* lines = new strvect;
    // Cuts each line to 511 characters.
    auto add = [lines](const std::u16string& text) { lines->add(text.substr(0, 511).c_str()); };
    if (Refused()) {
        add(base::format(u"Sorry, can't compute equivalents for %s", Measure()->name()));
        return lines;
    }
    // Worked out afresh, so the text doesn't depend on an earlier build of the picture.
    Compute();
    tradeset* set = ViewPrefSet();
    // Names are composed in one shared buffer: each is copied before the next is asked for.
    const std::u16string measureName = Measure()->name();
    add(base::format(u"Equivalent %ss of %s for %s", a.word(vocab::level), measureName,
                     std::u16string(set ? set->name() : u"")));
    add(base::format(u"(%s)", Measure()->getunits()));
    lines->add(u" ");
    add(base::format(u"%s\t\t\t%s\t\tEquivalent", a.word(vocab::alternative),
                     a.word(vocab::utility)));
    lines->add(u" ");
    bool anyFailed = false;
    for (int x : order) {
        alter* alt = a.a(x);
        const bool failed = alt->checkcut();
        anyFailed = anyFailed || failed;
        // A passing row gets a space where a failed one gets its asterisk, which keeps the names
        // aligned.
        add(base::format(u"%s%-25s\t\t%s\t\t%g", failed ? u"*" : u" ", alt->name(),
                         UtilityText(utilities[x], &a), equivalents[x]));
    }
    if (anyFailed) {
        lines->add(u" ");
        lines->add(u"* = Failed at least one cutoff");
    }
    AddPrefSetCaption(0, 100, lines);
    return lines;
}
