/*
 * Draws a graph with one straight line per alternative between two utilities, and a legend beside
 * it. The settings come from an options dialog through Take, whether at start, on a later change,
 * or from a dialog built only for its defaults. BuildPicture then runs the steps in a fixed order:
 * ComputeEnds finds the end values and their range, MakeLines turns them into `lines`, and
 * DrawFrame and DrawLines put the result in the picture. ComputeEnds changes the model's weights
 * for a moment and has to restore them before anything else reads them.
 */
#include "app/results/QZSensGr.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/results/CQZSensGrDlg.h"
#include "app/results/PlotShared.h"
#include "app/results/SensitivityShared.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGPoint, pxg::TGraphic, pxg::TLine, pxg::TPolyline, pxg::TRectangle, pxg::makeline,
    pxg::makepolyline, pxg::makerect;

namespace {

// The height equals bottom minus top. The width, 400, is written out as a number in DrawFrame, so
// moving the left or right edge means changing it there as well.
constexpr int kSensGrLeft = 150, kSensGrRight = 550, kSensGrTop = 75, kSensGrBottom = 400,
              kSensGrHeight = 325;
constexpr int kLabelX = 575;

// The negative height turns the axis round: larger fractions lie higher, from 400 at the bottom
// towards 75 at the top.
int YOf(double fraction) {
    return PlotAt(kSensGrBottom, -kSensGrHeight, fraction);
}

void SensWiden(TGraphic* g, int width) {
    g->GetPen()->width = width;
}

} // namespace

QZSensGr::QZSensGr() {
    titleFormat = u"Sensitivity Graph for %s";
    viewId = IDR_SENSITIVITY_GRAPH;
    optionsDialogId = IDD_SENSITIVITY_GRAPH_OPTIONS;
    sortKind = SORT_KIND_NONE;
    textOutput = false;
}

QZSensGr::~QZSensGr() = default;

void QZSensGr::Take(const CQZSensGrDlg& dialog) {
    rankMember = dialog.sensitivityMember;
    lineCount = dialog.lineCount;
    labelOrder = dialog.labelOrder;
    // Made after rankMember is replaced, so that the title belongs to the new member.
    title = MakeTitle();
}

void QZSensGr::TakeStart(ViewStart& start) {
    // Missing options or a dialog of another type change nothing; OnInitialUpdate then supplies
    // the defaults.
    if (auto* dialog = dynamic_cast<CQZSensGrDlg*>(start.options)) Take(*dialog);
}

bool QZSensGr::ApplyOptions() {
    auto* dialog =
        theMainFrame ? dynamic_cast<CQZSensGrDlg*>(theMainFrame->nextViewDialog) : nullptr;
    // Without a matching dialog the old settings stay, and the call still reports success.
    if (dialog) Take(*dialog);
    return true;
}

CDialog* QZSensGr::CreateOptionsDialog() {
    return new CQZSensGrDlg(this);
}

void QZSensGr::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (!rankMember && analysisShown) {
        // This dialog is never shown. It is constructed only so that Take can copy the values it
        // starts with.
        CQZSensGrDlg defaults(theMainFrame);
        Take(defaults);
    }
    {
        CWaitCursor wait;
        BuildPicture();
    }
    SizeToPicture(0);
}

void QZSensGr::ColorByRank(TGraphic* graphic, int position) {
    const std::u16string name = base::format(u"Line %d", LineColourNumber(position));
    SetLineColorByName(graphic, name);
    SetFillColorByName(graphic, name);
}

// Appends one value per alternative to `left` and `right`, in index order, so both must come in
// empty. The range covers both sides, which puts the two ends of a line on the same scale.
void QZSensGr::ComputeEnds(std::vector<double>& left, std::vector<double>& right, double& lo,
                           double& hi) {
    analysis& a = *analysisShown;
    goal* overall = a.g(0);
    const int n = a.numalts();
    // Start values beyond any expected utility, so the first one read replaces both. With no
    // alternatives they remain as they are.
    lo = 1e99;
    hi = -1e99;
    if (tradeset* set = ViewPrefSet()) set->calcws();
    // Left ends: the member without weight, the others keeping their shares of the rest.
    rankMember->senweight(0.0);
    for (int x = 0; x < n; ++x) {
        left.push_back(overall->pu(a.a(x), nullptr, nullptr));
        lo = std::min(lo, left.back());
        hi = std::max(hi, left.back());
    }
    // The weights from the assessments again: nothing outside this build sees the change.
    RestoreWeights(a, ViewPrefSet());
    // The right ends are the member's own utilities, read only once the weights are back.
    for (int x = 0; x < n; ++x) {
        right.push_back(rankMember->u(a.a(x), nullptr, nullptr));
        lo = std::min(lo, right.back());
        hi = std::max(hi, right.back());
    }
}

// Takes the best alternatives by overall value and makes a line for each. The legend may follow
// another order, so a line's rank and its label row are kept apart.
void QZSensGr::MakeLines(const std::vector<double>& left, const std::vector<double>& right,
                         double lo, double hi) {
    analysis& a = *analysisShown;
    std::unique_ptr<qzint> overall(
        setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
    // Stays null for the overall order, where the position in the overall ranking serves as the
    // label position.
    std::unique_ptr<qzint> byLabel;
    if (labelOrder == kLocalRank)
        byLabel.reset(
            setsort(&a, rankMember, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
    else if (labelOrder == kName)
        byLabel.reset(
            setsort(&a, rankMember, sortlist::alternatives, IDC_SORT_NAME, IDC_SORT_ASCENDING));
    // Fewer alternatives than requested lines simply give fewer lines.
    const int count = std::min(lineCount, a.numalts());
    for (int s = 0; s < count; ++s) {
        const int x = overall->i(s);
        auto* line = new SensLine;
        line->startX = kSensGrLeft;
        line->startY = YOf(rangepct(left[x], lo, hi));
        line->endX = kSensGrRight;
        line->endY = YOf(rangepct(right[x], lo, hi));
        line->labelX = kLabelX;
        // This position is counted among all alternatives, so the chosen lines can have gaps
        // between theirs, such as 7, 2 and 5. The loop below closes them.
        line->labelPosition = byLabel ? byLabel->findnum(x) : s;
        line->alternative = a.a(x);
        lines.Add(line);
    }
    // The label rows closed up to 0 .. n - 1, keeping their order.
    const int n = lines.GetItemsInContainer();
    std::vector<bool> placed(n, false);
    // Row j goes to the unplaced line with the smallest position. Positions 7, 2, 5 become 2, 0,
    // 1, which puts their labels at heights 125, 75 and 100.
    for (int j = 0; j < n; ++j) {
        int pick = -1;
        for (int k = 0; k < n; ++k) {
            if (placed[k] || lines.item(k)->labelPosition < j) continue;
            if (pick < 0 || lines.item(k)->labelPosition < lines.item(pick)->labelPosition)
                pick = k;
        }
        if (pick < 0) break;
        placed[pick] = true;
        lines.item(pick)->labelPosition = j;
        lines.item(pick)->labelY = 75 + 25 * j;
    }
}

void QZSensGr::DrawFrame(double lo, double hi) {
    analysis& a = *analysisShown;
    TPolyline* frame = makepolyline(0);
    // Left side, bottom and right side only; the frame is open at the top.
    for (auto [x, y] : {std::pair{kSensGrLeft, kSensGrTop},
                        {kSensGrLeft, kSensGrBottom},
                        {kSensGrRight, kSensGrBottom},
                        {kSensGrRight, kSensGrTop}})
        frame->Add(new TGPoint(x, y));
    picture->Add(frame);
    AddAlignedLabel(130, 237, 25, a.word(vocab::utility), 2);
    AddAlignedLabel(350, 460, 20,
                    base::format(u"Percent of %s on %s", a.word(vocab::weight),
                                 rankMember->longname()),
                    6, rankMember);
    AddAlignedLabel(140, kSensGrTop, 20, UtilityText(hi, &a), 2);
    AddAlignedLabel(140, 375, 20, UtilityText(lo, &a), 2);
    AddTextLabel(kSensGrLeft, 410, 20, u"0");
    AddAlignedLabel(kSensGrRight, 410, 20, u"100", 2);
    const double w = rankMember->overallweight;
    // A weight of 0.25 puts the marker at 150 + 100 = 250. The line runs from 425 up to 50, so it
    // stands out 25 beyond the plot at both ends.
    const int x = static_cast<int>(std::trunc(kSensGrLeft + 400 * w));
    picture->Add(makeline(x, 425, x, 50, 0));
    AddAlignedLabel(x, 425, 20, WeightMarkerText(w), 6);
    // Ticks at each tenth, from x = 190 to 510. The ends have the labels 0 and 100 instead.
    for (int i = 1; i <= 9; ++i)
        AddVerticalTick(kSensGrLeft + static_cast<int>(std::trunc(i * 0.1 * 400)), 400, 10);
}

void QZSensGr::DrawLines() {
    for (int k = 0; k < lines.GetItemsInContainer(); ++k) {
        const SensLine& l = *lines.item(k);
        TLine* line = makeline(l.startX, l.startY, l.endX, l.endY, 0);
        SensWiden(line, 2);
        // The colour follows the closed-up legend row, not the overall rank, so the line, its
        // legend stroke and its end squares match and the colours run in order down the legend.
        ColorByRank(line, l.labelPosition);
        picture->Add(line);
        AddTextLabel(l.labelX + 50, l.labelY, 20, l.alternative->name(), l.alternative);
        TLine* stroke = makeline(l.labelX, l.labelY + 10, l.labelX + 35, l.labelY + 10, 0);
        SensWiden(stroke, 2);
        ColorByRank(stroke, l.labelPosition);
        picture->Add(stroke);
        for (auto [x, y] : {std::pair{l.startX, l.startY}, {l.endX, l.endY}}) {
            TRectangle* square = makerect(x - 3, y - 3, x + 3, y + 3, 0, nullptr);
            ColorByRank(square, l.labelPosition);
            picture->Add(square);
        }
    }
}

void QZSensGr::BuildPicture() {
    // Emptied first because MakeLines numbers the legend rows over everything in the container;
    // lines left from an earlier build would be counted too.
    lines.Flush();
    if (!analysisShown || !rankMember) return;
    FreePictures();
    std::vector<double> left, right;
    double lo = 0, hi = 0;
    ComputeEnds(left, right, lo, hi);
    MakeLines(left, right, lo, hi);
    DrawFrame(lo, hi);
    DrawLines();
    AddInteractionNote(150, 500);
    AddPrefSetCaption(525, 150);
    AlignPictureLeft();
}
