/*
 * Draws curves along which two measures give the same combined utility, then marks leading
 * alternatives on the same plot. BuildPicture reads the two weights, has a UtilityCurves object
 * trace the curves, and adds labels, crosses and frame in the same pixel rectangle. Curves that
 * must be put together from pieces come back through AddPieceCurve, which reads the weights stored
 * in the window. Options travel both ways between the window and a PairDlg, through TakeStart and
 * CreateOptionsDialog.
 */
#include "app/results/GraphPair.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/results/PairDlg.h"
#include "app/results/PlotShared.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGColor.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

namespace {

// Bottom is larger than top because y grows downwards. Vertical positions therefore use top minus
// bottom, -325, as their span, so that higher values are plotted higher.
constexpr int kGraphPairLeft = 200, kGraphPairRight = 650, kGraphPairBottom = 400,
              kGraphPairTop = 75;

std::u16string StrFor(member* m, double value) {
    return m ? TakeText(m->strfor(value)) : std::u16string();
}

} // namespace

GraphPair::GraphPair() {
    optionsDialogId = IDD_PAIR_GRAPH_OPTIONS;
    textOutput = false;
}

// Used both when the window opens and by ApplyOptions. A start without a PairDlg leaves the fields
// alone.
void GraphPair::TakeStart(ViewStart& start) {
    auto* dialog = dynamic_cast<PairDlg*>(start.options);
    if (!dialog) return;
    xMeasure = dialog->horizontalMeasure;
    yMeasure = dialog->verticalMeasure;
    curves = dialog->utilityLines;
    alternativesShown = dialog->alternativesShown;
    chosenUtility = dialog->utilityToShow;
}

std::u16string GraphPair::MakeTitle() {
    // name() answers in the analysis's shared buffer: each one is copied before the next.
    std::u16string made = base::format(u"Graph Pair: %s", xMeasure ? xMeasure->name() : u"");
    made += u" vs. ";
    made += yMeasure ? yMeasure->name() : u"";
    return made;
}

void GraphPair::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // No measure yet means no dialog supplied one: the first measure goes on both axes and all
    // alternatives are shown.
    if (analysisShown && !xMeasure) {
        xMeasure = yMeasure = analysisShown->m(0);
        alternativesShown = analysisShown->numalts();
    }
    // Runs before the build because BuildPicture copies the measures' overallweight.
    if (tradeset* set = analysisShown ? analysisShown->curtrades() : nullptr) set->calcws();
    {
        CWaitCursor wait;
        BuildPicture();
    }
    SetTitle();
    SizeToPicture(0);
}

// The reverse of TakeStart: an option added to one must be added to the other, or it is lost when
// the dialog is reopened.
CDialog* GraphPair::CreateOptionsDialog() {
    auto* dialog = new PairDlg(theMainFrame);
    dialog->horizontalMeasure = xMeasure;
    dialog->verticalMeasure = yMeasure;
    dialog->alternativesShown = alternativesShown;
    dialog->utilityLines = curves;
    dialog->utilityToShow = chosenUtility;
    return dialog;
}

bool GraphPair::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<PairDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (!dialog) return false;
    // Tested before any field is copied, so a refused choice leaves the window showing what it
    // did.
    if (!dialog->Refusal().empty()) {
        ShowError(dialog->Refusal());
        return false;
    }
    // The dialog is wrapped in a ViewStart so that TakeStart does the copying here too.
    ViewStart start;
    start.options = dialog;
    TakeStart(start);
    SetTitle();
    return true;
}

void GraphPair::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(xMeasure);
    shown.Add(yMeasure);
}

void GraphPair::OnObjectDeleted(namedclass* object) {
    xSuf = ySuf = nullptr; // the measures' SUFs went with them
    CMavQZNView::OnObjectDeleted(object);
}

void GraphPair::BuildPicture() {
    FreePictures();
    if (!analysisShown || !xMeasure || !yMeasure) return;
    // Kept in a member, not a local, because AddPieceCurve needs the same weights when it is
    // called back.
    weights.wx = xMeasure->overallweight;
    weights.wy = yMeasure->overallweight;
    UtilityCurves traced(kPairCurves, *analysisShown, xMeasure, yMeasure);
    // If measuring fails, the build stops with neither curves nor frame.
    if (!traced.Measure(weights)) return;
    if (!traced.BothMonotonic()) {
        xSuf = analysisShown->getsuf(nullptr, xMeasure);
        ySuf = analysisShown->getsuf(nullptr, yMeasure);
    }
    // The callback goes through the virtual AddPieceCurve, so a derived window can replace how a
    // piece is drawn.
    traced.AddCurves(*this, weights, curves, chosenUtility, false,
                     [this](int a, int b, double v, int i) { AddPieceCurve(a, b, v, i); });
    for (int i = 0; i < curves; ++i)
        AddCornerLabels();
    DrawAlternatives();
    DrawFrameAndTitles();
    AddPrefSetCaption(500, kGraphPairLeft);
    AlignPictureLeft();
}

// Builds its own UtilityCurves for the same two measures. The points go into a member vector that
// serves one piece pair after another, so they hold only until the next call.
void GraphPair::AddPieceCurve(int a, int b, double v, int i) {
    UtilityCurves traced(kPairCurves, *analysisShown, xMeasure, yMeasure);
    traced.PiecePair(weights, a, b, v, piecePoints);
    traced.Draw(*this, piecePoints, v, i, curves, true, false);
}

// For utility 1 and then 0, finds the level of each measure that has this utility and labels the
// point where the two meet. The corner is not fixed: where lower levels are better, the 1 moves to
// the low end of that axis.
void GraphPair::AddCornerLabels() {
    tradeset* set = analysisShown->curtrades();
    for (double u : {1.0, 0.0}) {
        const int X = PlotAt(kGraphPairLeft, kGraphPairRight - kGraphPairLeft,
                             xMeasure->measpct(xMeasure->invu(u, set)));
        const int Y = PlotAt(kGraphPairBottom, kGraphPairTop - kGraphPairBottom,
                             yMeasure->measpct(yMeasure->invu(u, set)));
        AddTextLabel(X + 1, Y - 15, 15, UtilityText(u, analysisShown));
    }
}

void GraphPair::DrawAlternatives() {
    analysis& a = *analysisShown;
    // Alternatives are ranked by value on the analysis's first goal, best first, so a limit of 3
    // marks the top three.
    const std::vector<int> order =
        RankAlternatives(a, a.g(0), IDC_SORT_VALUE, IDC_SORT_DESCENDING).order;
    const pxg::TGColor black(0, 0, 0);
    // The number asked for can exceed the alternatives there are, so it is limited to the length
    // of the ranking.
    const int shown = std::min<int>(alternativesShown, static_cast<int>(order.size()));
    for (int k = 0; k < shown; ++k) {
        alter* x = a.a(order[k]);
        // Each level becomes a fraction of its measure's range: a level of 30 in a range of 20 to
        // 60 is 0.25 of the way along the axis.
        const double px = rangepct(x->getlev(xMeasure), xMeasure->rangelow, xMeasure->rangehigh);
        const double py = rangepct(x->getlev(yMeasure), yMeasure->rangelow, yMeasure->rangehigh);
        // Written as a negated test so that a NaN, which fails every comparison, is rejected as
        // well.
        if (!(px >= 0 && px <= 1 && py >= 0 && py <= 1)) break;
        AddCrossMarker(PlotAt(kGraphPairLeft, kGraphPairRight - kGraphPairLeft, px),
                       PlotAt(kGraphPairBottom, kGraphPairTop - kGraphPairBottom, py), 5, &black);
    }
}

void GraphPair::DrawFrameAndTitles() {
    AddHollowFrame(*this, kGraphPairLeft, kGraphPairTop, kGraphPairRight, kGraphPairBottom);
    // The title needs both names at once, so each is copied out of the buffer that name() reuses.
    const std::u16string xName = xMeasure->name(), yName = yMeasure->name();
    AddAlignedLabel(425, 25, 24,
                    base::format(u"Pairwise Utility Function for %s and %s", xName.c_str(),
                                 yName.c_str()),
                    6);
    AddAlignedLabel(180, 237, 17, yMeasure->name(), 2, yMeasure);
    AddAlignedLabel(180, 257, 17, u"(" + yMeasure->units + u")", 2);
    AddAlignedLabel(425, 425, 17,
                    base::format(u"%s (%s)", xMeasure->name(), xMeasure->units.c_str()), 6,
                    xMeasure);
    AddAlignedLabel(190, kGraphPairTop, 15, StrFor(yMeasure, yMeasure->rangehigh), 2);
    // Placed at 380, above the axis line at 400, to stay clear of the horizontal measure's low
    // value at 401.
    AddAlignedLabel(190, 380, 15, StrFor(yMeasure, yMeasure->rangelow), 2);
    AddTextLabel(kGraphPairLeft, 401, 15, StrFor(xMeasure, xMeasure->rangelow));
    AddAlignedLabel(kGraphPairRight, 401, 15, StrFor(xMeasure, xMeasure->rangehigh), 2);
}
