/*
 * Simulates one alternative on one member and draws the results as a cumulative curve, a histogram
 * or both in a common frame. The choices travel through AltUncDlg: CreateOptionsDialog fills a
 * dialog from the window's fields and ApplyOptions copies them back. BuildPicture runs the
 * simulation, settles the axis range and passes the same results and range to the drawing methods.
 * These methods rely on the results being in ascending order.
 */
#include "app/results/AltUncWin.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/results/AltUncDlg.h"
#include "app/results/SimulationRun.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "platform/core/Cursors.h"

namespace {

// The plot's frame in drawing units.
constexpr int kLeft = 150, kRight = 550, kAltUncWinTop = 75, kAltUncWinBottom = 400;
constexpr int kWidth = kRight - kLeft;
constexpr int kHeight = kAltUncWinBottom - kAltUncWinTop;
constexpr int kTextHeight = 20;
constexpr int kCurvePoints = 100;
// The bin bounds are summed up step by step and drift slightly, so a value equal to a bound needs
// this tolerance to stay in the lower bin.
constexpr double kBinSlack = 1e-10;

// An x position on the axis; a range without width puts every value at its left end.
int AxisX(double v, double lo, double hi) {
    double span = hi - lo;
    // The negated test also catches a span that is not a number. In the normal case, v = 0.5 on an
    // axis from 0 to 2 lies 100 of the 400 units in, at x = 250.
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(v)) return kLeft;
    double x = std::clamp((v - lo) * kWidth / span, 0.0, double(kWidth));
    return kLeft + static_cast<int>(x);
}

} // namespace

AltUncWin::AltUncWin() {
    viewId = kTemplate;
    optionsDialogId = AltUncDlg::kTemplate;
    textOutput = false;
}

bool AltUncWin::ApplyOptions() {
    // The dialog is picked up from the main frame. If none is there, or it is of another kind, the
    // fields keep their values and the result is false.
    auto* dialog = theMainFrame ? dynamic_cast<AltUncDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (!dialog) return false;
    alternative = dialog->alternative;
    shownOn = dialog->chosenMember;
    showUtilities = dialog->showUtilities;
    showCumulative = dialog->showCumulative;
    showHistogram = dialog->showHistogram;
    bars = dialog->bars;
    title = MakeTitle();
    if (frameWindow) frameWindow->SetWindowText(title);
    return true;
}

std::u16string AltUncWin::MakeTitle() {
    return base::format(u"Simulation Graph for %s", alternative ? alternative->longname() : u"");
}

// The AltUncDlg constructor chooses defaults from the analysis; they are overwritten here so the
// dialog opens with what the window shows now. The dialog is allocated here and handed to the
// caller.
CDialog* AltUncWin::CreateOptionsDialog() {
    auto* dialog = new AltUncDlg(this);
    dialog->alternative = alternative;
    dialog->chosenMember = shownOn;
    dialog->showUtilities = showUtilities;
    dialog->showCumulative = showCumulative;
    dialog->showHistogram = showHistogram;
    dialog->bars = bars;
    return dialog;
}

void AltUncWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // Has to come before BuildPicture, which draws nothing while the alternative or the member is
    // null.
    ApplyOptions();
    CWaitCursor wait;
    BuildPicture();
}

void AltUncWin::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(alternative);
    shown.Add(shownOn);
}

void AltUncWin::DrawNote(const char16_t* text) {
    AddAlignedLabel((kLeft + kRight) / 2, kAltUncWinTop, kTextHeight, text, 6);
    SizeToPicture(0);
}

void AltUncWin::BuildPicture() {
    // Each build runs a new simulation, so redrawing costs as much as the first drawing.
    if (!analysisShown || !alternative || !shownOn) return;
    SimulationOutcome run =
        SimulateAlternatives(*analysisShown, shownOn, showUtilities, {alternative});
    if (!run.completed || run.alternatives.empty()) {
        DrawNote(run.cancelled ? u"The simulation was cancelled."
                               : base::format(u"The simulation failed. %s", run.error).c_str());
        return;
    }
    const std::vector<double>& r = run.alternatives.front().results;
    if (r.empty()) return;
    // Three sides only: down the left, along the bottom and up the right. The top stays open.
    auto* frame = pxg::makepolyline(0);
    for (auto [x, y] : {std::pair{kLeft, kAltUncWinTop},
                        {kLeft, kAltUncWinBottom},
                        {kRight, kAltUncWinBottom},
                        {kRight, kAltUncWinTop}})
        frame->Add(new pxg::TGPoint(x, y));
    picture->Add(frame);

    // Valid as minimum and maximum only because the results are sorted.
    double lo = r.front(), hi = r.back();
    // If all results are equal the axis is widened to the member's range, so that the value can be
    // seen within it.
    if (lo == hi) {
        lo = std::min(lo, shownOn->rangelow);
        hi = std::max(hi, shownOn->rangehigh);
    }
    // If that range has no width either, the axis is spread around the value: 3 gives 2 to 4.5,
    // and -3 gives -4.5 to -2. A value of 0 stays at 0 to 0, a case AxisX handles.
    if (lo == hi) {
        lo = lo < 0 ? lo * 1.5 : lo / 1.5;
        hi = hi < 0 ? hi / 1.5 : hi * 1.5;
    }
    DrawTexts(lo, hi, static_cast<int>(r.size()));
    if (showHistogram) DrawHistogram(r, lo, hi);
    if (showCumulative) DrawCumulative(r, lo, hi);
    picture->FindBounds();
    // The bounds must be found first. The larger of top and bottom is the lower edge on a y axis
    // that grows downwards.
    AddPrefSetCaption(std::max(picture->Top(), picture->Bottom()) + 50, kLeft);
    AlignPictureLeft();
    SizeToPicture(0);
}

void AltUncWin::DrawTexts(double lo, double hi, int n) {
    analysis* a = analysisShown;
    const int centre = (kLeft + kRight) / 2;
    AddAlignedLabel(centre, 425, kTextHeight,
                    base::format(u"Uncertainty in %s", shownOn->longname()), 6);
    AddAlignedLabel(centre, 450, kTextHeight, base::format(u"for %s", alternative->longname()), 6,
                    alternative);
    std::u16string unit =
        showUtilities ? a->word(vocab::utility) : std::u16string(shownOn->getunits());
    AddAlignedLabel(centre, 475, kTextHeight, base::format(u"(%s)", unit), 6);
    std::u16string low = showUtilities ? UtilityText(lo, a) : base::format(u"%g", lo);
    std::u16string high = showUtilities ? UtilityText(hi, a) : base::format(u"%g", hi);
    AddAlignedLabel(kLeft, 410, kTextHeight, low, 0);
    AddAlignedLabel(kRight, 410, kTextHeight, high, 2);
    if (showCumulative) {
        AddAlignedLabel(130, 237, kTextHeight, u"Prob.", 2);
        AddAlignedLabel(140, 380, kTextHeight, u"0.0", 2);
        AddAlignedLabel(140, kAltUncWinTop, kTextHeight, u"1.0", 2);
    }
    // The top of the count axis is the number of results, because DrawHistogram scales a bar
    // holding all of them to the full height.
    if (showHistogram) {
        AddAlignedLabel(570, 237, kTextHeight, u"Count", 0);
        AddAlignedLabel(560, 380, kTextHeight, u"0", 0);
        AddAlignedLabel(560, kAltUncWinTop, kTextHeight, base::format(u"%d", n), 0);
    }
}

// One pass with a bin index that only moves forward, which is why the input must be sorted. Values
// 0, 1, 1.5 and 4 in four bins from 0 to 4 give the counts 2, 1, 0, 1: a value on a bound belongs
// to the lower bin.
std::vector<int> AltUncWin::HistogramCounts(const std::vector<double>& sorted, double lo, double hi,
                                            int bars) {
    bars = std::max(bars, 1);
    std::vector<int> counts(bars, 0);
    const double width = (hi - lo) / bars;
    double bound = lo + width;
    int bin = 0;
    for (double v : sorted) {
        while (bin < bars - 1 && !(v <= bound + kBinSlack)) {
            ++bin;
            bound += width;
        }
        ++counts[bin];
    }
    return counts;
}

void AltUncWin::DrawHistogram(const std::vector<double>& sorted, double lo, double hi) {
    std::vector<int> counts = HistogramCounts(sorted, lo, hi, bars);
    const double barWidth = double(kWidth) / bars;
    const double n = static_cast<double>(sorted.size());
    for (int j = 0; j < bars; ++j) {
        int x = kLeft + static_cast<int>(j * barWidth);
        // Negative because y grows downwards. 25 of 100 results give -81, so the bar reaches from
        // 400 up to 319.
        int h = static_cast<int>(-kHeight * counts[j] / n);
        // The right edge stops one unit short to leave a gap: with 10 bars the first covers 150 to
        // 189 and the second starts at 190.
        auto* bar = pxg::makerect(x, kAltUncWinBottom + h, static_cast<int>(x + barWidth) - 1,
                                  kAltUncWinBottom, 0, nullptr);
        bar->colorPenAndText = false;
        bar->SetColorNum(3, 0, 2, false, 0);
        picture->Add(bar);
    }
}

// About a hundred points of the sorted results; the axis without width (every result and
// the member's range the same value) puts them all on its left end, a vertical rise where
// the histogram's one bar stands.
void AltUncWin::DrawCumulative(const std::vector<double>& sorted, double lo, double hi) {
    const int n = static_cast<int>(sorted.size());
    // 1000 results are drawn in steps of 10 and 250 in steps of 2, which makes 125 points. Up to
    // 199 results the step is 1.
    const int step = n > kCurvePoints ? n / kCurvePoints : 1;
    // At least 1, so a single result does not divide by zero.
    const double last = std::max(n - 1, 1);
    auto* curve = pxg::makepolyline(0);
    curve->Add(new pxg::TGPoint(kLeft, kAltUncWinBottom));
    for (int i = 0; i < n; i += step)
        curve->Add(new pxg::TGPoint(AxisX(sorted[i], lo, hi),
                                    kAltUncWinBottom + static_cast<int>(-kHeight * i / last)));
    // Stepping can pass over the last result, so the curve is always brought to the full height at
    // the right edge.
    curve->Add(new pxg::TGPoint(kRight, kAltUncWinTop));
    curve->lineWidth = 2;
    curve->SetColorNum(11, 3, 2, false, 0);
    picture->Add(curve);
}
