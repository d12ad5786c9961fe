#include "app/results/CUncSumWin.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/SimulationRun.h"
#include "app/results/UncSumDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

namespace {

constexpr int kTitleHeight = 25;
constexpr int kUncSumWinTextHeight = 20;
constexpr int kUncSumWinColumnStep = 100;
constexpr int kRowStep = 25;
constexpr std::size_t kLineLimit = 334; // a 335-character line buffer
const char16_t* const kHeaders[7] = {u"Mean", u"Std. Dev.", u"Median", u"Min.",
                                     u"5%P",  u"95%P",      u"Max."};

std::u16string Limited(std::u16string text) {
    if (text.size() > kLineLimit) text.resize(kLineLimit);
    return text;
}

} // namespace

CUncSumWin::CUncSumWin() {
    viewId = kTemplate;
    optionsDialogId = UncSumDlg::kTemplate;
    textOutput = true;
    sortKind = 1;
    rowKind = columnKind = 260;
    sortKey1 = theAnalysis ? theAnalysis->asortkey : IDC_SORT_NAME;
    sortDir1 = theAnalysis ? theAnalysis->asortorder : IDC_SORT_ASCENDING;
}

bool CUncSumWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<UncSumDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (!dialog) return false;
    shownOn = dialog->chosenMember;
    showUtilities = dialog->showUtilities;
    title = MakeTitle();
    if (frameWindow) frameWindow->SetWindowText(title);
    return true;
}

std::u16string CUncSumWin::MakeTitle() {
    return base::format(u"Uncertainty Summary for %s", shownOn ? shownOn->longname() : u"");
}

CDialog* CUncSumWin::CreateOptionsDialog() {
    return new UncSumDlg(this);
}

void CUncSumWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    ApplyOptions();
    CWaitCursor wait;
    BuildPicture();
}

void CUncSumWin::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(shownOn);
}

// A utility on the analysis's scale; a spread (the deviation) is scaled without the low end
// added.
std::u16string CUncSumWin::Figure(double value, bool spread) const {
    if (!showUtilities) return base::format(u"%g", value);
    analysis* a = analysisShown;
    double span = a->uscalehigh - a->uscalelow;
    if (spread) value = span != 0 ? value - a->uscalelow / span : 0.0;
    return UtilityText(value, a);
}

bool CUncSumWin::ComputeStatistics(std::vector<Row>& rows, std::u16string& note) {
    rows.clear();
    if (!analysisShown || !shownOn) return false;
    std::unique_ptr<qzint> order(
        setsort(analysisShown, shownOn, sortlist::alternatives, sortKey1, sortDir1));
    std::vector<alter*> alternatives;
    for (int k = 0; order && k < order->GetItemsInContainer(); ++k)
        alternatives.push_back(analysisShown->a(order->i(k)));
    SimulationOutcome run =
        SimulateAlternatives(*analysisShown, shownOn, showUtilities, alternatives);
    if (!run.completed) {
        note = run.cancelled ? u"The simulation was cancelled; no figures are shown."
                             : base::format(u"The simulation failed. %s", run.error);
        return false;
    }
    for (std::size_t k = 0; k < alternatives.size(); ++k) {
        const AlternativeSimulation& sim = run.alternatives[k];
        Row row;
        row.alternative = alternatives[k];
        row.uncertain = sim.uncertain;
        if (!sim.uncertain) {
            row.certain = Figure(sim.certain, false);
        } else {
            UncertaintyStatistics s = ::ComputeStatistics(sim);
            const double values[7] = {s.mean, s.deviation, s.median, s.minimum,
                                      s.p5,   s.p95,       s.maximum};
            for (int c = 0; c < 7; ++c)
                row.figures[c] = Figure(values[c], c == 1);
        }
        rows.push_back(std::move(row));
    }
    return true;
}

void CUncSumWin::BuildPicture() {
    if (!analysisShown || !shownOn) return;
    if (!rebuild) {
        if (tradeset* set = ViewPrefSet()) set->calcws();
    }
    rebuild = false;
    analysis* a = analysisShown;
    std::u16string term = a->word(showUtilities ? vocab::utility : vocab::level);
    AddTextLabel(50, 50, kTitleHeight,
                 base::format(u"%s uncertainty summary for %s", term, shownOn->longname()),
                 shownOn);
    int headerY = 100;
    if (!showUtilities) {
        AddTextLabel(50, 75, kTitleHeight,
                     base::format(u"(%s)", shownOn->getunits() ? shownOn->getunits() : u""));
        headerY = 125;
    }
    std::vector<Row> rows;
    std::u16string note;
    int lastY = headerY + 5;
    if (ComputeStatistics(rows, note))
        lastY = DrawRows(rows, headerY);
    else
        AddTextLabel(50, headerY + 30, kUncSumWinTextHeight, note);
    AddPrefSetCaption(lastY + 50, 50);
    AlignPictureLeft();
    SizeToPicture(0);
}

// The name column, then the seven figures 100 apart from 50 right of its widest name; the
// last row's y.
int CUncSumWin::DrawRows(const std::vector<Row>& rows, int headerY) {
    labelarr names;
    names.Add(
        AddTextLabel(50, headerY, kUncSumWinTextHeight, analysisShown->word(vocab::alternative)));
    int y = headerY + 5;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        y = headerY + 30 + kRowStep * static_cast<int>(k);
        names.Add(AddTextLabel(50, y, kUncSumWinTextHeight, rows[k].alternative->name(),
                               rows[k].alternative));
    }
    const int x = names.CalcCorners(space.get(), port.get()) + 50;
    for (int c = 0; c < 7; ++c)
        AddTextLabel(x + kUncSumWinColumnStep * c, headerY, kUncSumWinTextHeight, kHeaders[c]);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int rowY = headerY + 30 + kRowStep * static_cast<int>(k);
        if (!rows[k].uncertain) {
            AddTextLabel(x, rowY, kUncSumWinTextHeight, rows[k].certain);
            AddTextLabel(x + kUncSumWinColumnStep, rowY, kUncSumWinTextHeight, u"No uncertainties");
            continue;
        }
        for (int c = 0; c < 7; ++c)
            AddTextLabel(x + kUncSumWinColumnStep * c, rowY, kUncSumWinTextHeight,
                         rows[k].figures[c]);
    }
    return y;
}

strvect* CUncSumWin::GetTextLines() {
    auto* lines = new strvect;
    if (!analysisShown || !shownOn) return lines;
    analysis* a = analysisShown;
    std::u16string term = a->word(showUtilities ? vocab::utility : vocab::level);
    lines->add(
        Limited(base::format(u"%s uncertainty summary for %s", term, shownOn->longname())).c_str());
    lines->add(u"");
    lines->add(
        Limited(a->word(vocab::alternative) + u"\tMean\tStd. Dev.\tMedian\tMin.\t5%P\t95%P\tMax.")
            .c_str());
    std::vector<Row> rows;
    std::u16string note;
    if (!ComputeStatistics(rows, note)) lines->add(note.c_str());
    for (const Row& row : rows) {
        std::u16string line = row.alternative->name();
        if (!row.uncertain) {
            line += u"\t" + row.certain + u"\tNo Uncertainties";
        } else {
            for (const std::u16string& figure : row.figures)
                line += u"\t" + figure;
        }
        lines->add(Limited(std::move(line)).c_str());
    }
    AddPrefSetCaption(0, 0, lines);
    return lines;
}
