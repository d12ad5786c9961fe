/*
 * Builds a sorted list of alternatives with their cutoff failures, once as a picture and once as
 * lines of text. Both builds make the same walk: Order gives the indices, checkcut drops the
 * alternatives that are not to be listed, and CutoffFailures supplies the records that become a
 * heading and its lines. The walk is made afresh each time, so picture and text share no stored
 * result, only the sort keys. Those keys must be in place before Order runs, which is why the
 * initial update reads them from the analysis before it builds the picture.
 */
#include "app/results/CutoffWin.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace {

// A label of the measure by its number from 1; empty when there is none.
std::u16string LabelAt(measure* m, double number) {
    // The cast drops the fraction before the step to a zero-based index: 2.7 gives 1, the second
    // label, and 0.5 gives -1, which the range test turns into an empty string.
    const int i = static_cast<int>(number) - 1;
    if (!m->labels || i < 0 || i >= m->numlabels()) return {};
    return m->labels->str(i);
}

std::u16string Title(analysis& a) {
    return base::format(u"%ss failing one or more cutoffs", a.word(vocab::alternative));
}

} // namespace

CutoffWin::CutoffWin() {
    textOutput = true;
    // Until the analysis's stored default sort is read in the initial update.
    sortKey1 = IDC_SORT_NAME;
    sortDir1 = IDC_SORT_ASCENDING;
}

void CutoffWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (analysisShown) {
        sortKey1 = analysisShown->msortkey;
        sortDir1 = analysisShown->msortorder;
    }
    if (tradeset* set = ViewPrefSet()) set->calcws();
    BuildPicture();
    if (analysisShown)
        title = base::format(u"%ss failing cutoffs", analysisShown->word(vocab::alternative));
    SizeToPicture(0);
}

std::vector<int> CutoffWin::Order() {
    // The container setsort returns is owned here and freed on return. A null result skips the
    // loop and gives an empty list.
    std::unique_ptr<qzint> order(
        setsort(analysisShown, nullptr, sortlist::alternatives, sortKey1, sortDir1));
    std::vector<int> out;
    for (int k = 0; order && k < order->GetItemsInContainer(); ++k)
        out.push_back(order->i(k));
    return out;
}

std::u16string CutoffWin::Heading(alter* x, int failures) {
    return base::format(u"%s failed %d cutoff", x->name(), failures) + (failures > 1 ? u"s" : u"");
}

std::u16string CutoffWin::PictureLine(analysis&, const CutoffFailure& f) {
    measure* m = f.m;
    if (f.kind == CutoffFailure::kMissingLabel)
        return base::format(u"%s not found in list of labels for %s", f.labelText, m->name());
    // A missing label has been dealt with above, so whatever is not kAbove is worded as below the
    // lower cutoff.
    const bool above = f.kind == CutoffFailure::kAbove;
    const double cutoff = above ? m->uppercut : m->lowercut;
    if (m->labelled) {
        return base::format(above ? u"%s is above the upper cutoff of %s for %s"
                                  : u"%s is below the lower cutoff of %s for %s",
                            LabelAt(m, f.levelValue), LabelAt(m, cutoff), m->name());
    }
    return TextLine(f);
}

std::u16string CutoffWin::TextLine(const CutoffFailure& f) {
    measure* m = f.m;
    if (f.kind == CutoffFailure::kMissingLabel)
        return base::format(u"%s not found in list of labels for %s", f.labelText, m->name());
    const bool above = f.kind == CutoffFailure::kAbove;
    return base::format(above ? u"%g %s is above the upper cutoff of %g for %s"
                              : u"%g %s is below the lower cutoff of %g for %s",
                        f.levelValue, m->getunits(), above ? m->uppercut : m->lowercut,
                        m->name());
}

void CutoffWin::BuildPicture() {
    analysis* a = analysisShown;
    if (!a) return;
    pxg::TLabel* heading = AddTextLabel(100, 30, 30, Title(*a));
    heading->CalcCorner(space.get(), port.get());
    // The rule ends at the heading's right edge, which is read after CalcCorner has measured the
    // text.
    pxg::TLine* rule = pxg::makeline(100, 70, heading->Corner().x, 70, 0);
    std::unique_ptr<pxg::TGPen> pen(rule->GetPen()->Copy());
    pen->width = 3;
    rule->SetPen(pen.get());
    picture->Add(rule);
    // With two failures under the first alternative, its heading lands at 110, the failures at 135
    // and 160, and the next heading at 210.
    int y = 60;
    for (int i : Order()) {
        alter* x = a->a(i);
        if (!x->checkcut()) continue;
        const std::vector<CutoffFailure> failures = CutoffFailures(*a, x);
        y += 50;
        AddTextLabel(100, y, 20, Heading(x, static_cast<int>(failures.size())), x);
        for (const CutoffFailure& f : failures) {
            y += 25;
            AddTextLabel(125, y, 20, PictureLine(*a, f), f.m);
        }
    }
}

strvect* CutoffWin::GetTextLines() {
    analysis* a = analysisShown;
    if (!a) return nullptr;
    // The caller receives this list as a raw pointer and nothing here frees it; without an
    // analysis it gets null instead.
    auto* lines = new strvect;
    AddTextLine(*lines, Title(*a));
    lines->add(u" ");
    for (int i : Order()) {
        alter* x = a->a(i);
        if (!x->checkcut()) continue;
        const std::vector<CutoffFailure> failures = CutoffFailures(*a, x);
        lines->add(u" ");
        AddTextLine(*lines, Heading(x, static_cast<int>(failures.size())));
        for (const CutoffFailure& f : failures)
            AddTextLine(*lines, u"\t" + TextLine(f));
    }
    lines->add(u" ");
    return lines;
}
