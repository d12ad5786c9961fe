/*
 * Draws the leading alternatives as lines across vertical axes, one for the goal and one for each
 * of its members or the measures under it. Settings come from a ResGraphDlg, by way of TakeStart,
 * ApplyOptions or the defaults in OnInitialUpdate, and Take copies them. BuildPicture then works
 * in a fixed order: MakeAxes fills the axes and both orders, MeasureAxisNames finds the name size,
 * and the drawing methods rely on those results. An entry of axisOrder is an index into axes, and
 * its position there is the place on screen.
 */
#include "app/results/ResGraphWin.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/PlotShared.h"
#include "app/results/ResGraphDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/ViewStart.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGPoint, pxg::TLine, pxg::TPolyline, pxg::makeline, pxg::makepolyline;

namespace {

constexpr int kSpacing = 150, kResGraphWinTop = 75, kResGraphWinBottom = 400,
              kResGraphWinHeight = 325;

// The x of the axis at display position i: 150, 300, 450 and so on.
int ResAxisX(int i) {
    return kSpacing + kSpacing * i;
}

} // namespace

ResGraphWin::ResGraphWin() {
    titleFormat = u"Ranking graph for %s";
    viewId = IDR_DEFAULT_VIEW;
    optionsDialogId = IDD_RANKING_GRAPH_OPTIONS;
    sortKind = SORT_KIND_MEMBERS;
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    rowKind = columnKind = cid::member;
}

void ResGraphWin::Take(const ResGraphDlg& dialog) {
    rankMember = dialog.graphGoal;
    alternativesToShow = dialog.alternativesToShow;
    axesAreMembers = dialog.axesAreMembers;
    sortKey1 = dialog.axisKey;
    sortDir1 = dialog.axisOrder;
}

void ResGraphWin::TakeStart(ViewStart& start) {
    if (auto* dialog = dynamic_cast<ResGraphDlg*>(start.options)) Take(*dialog);
}

// Returns true even when the pending dialog is of another type; the settings then stay as they
// are.
bool ResGraphWin::ApplyOptions() {
    if (auto* dialog =
            theMainFrame ? dynamic_cast<ResGraphDlg*>(theMainFrame->nextViewDialog) : nullptr)
        Take(*dialog);
    return true;
}

CDialog* ResGraphWin::CreateOptionsDialog() {
    return new ResGraphDlg(this, true);
}

void ResGraphWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // Without a rank member, a dialog that is never shown supplies the defaults. Its parent is the
    // main frame and not a graph window, so its constructor picks the first goal and up to six
    // alternatives.
    if (!rankMember && analysisShown) {
        ResGraphDlg defaults(theMainFrame, true);
        Take(defaults);
    }
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = MakeTitle();
    SizeToPicture(0);
}

void ResGraphWin::MakeAxes() {
    analysis& a = *analysisShown;
    // The unchecked cast relies on BuildPicture having tested isGoal. The goal is index 0 in axes,
    // wherever the sort places it on screen.
    auto* g = static_cast<goal*>(rankMember);
    axes = {g};
    if (axesAreMembers) {
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
            axes.push_back(g->members.mem(i));
    } else {
        for (int i = 0; i < a.nummeas(); ++i)
            if (g->isunder(a.m(i), false, nullptr)) axes.push_back(a.m(i));
    }
    // Runs parallel to axes, so that MemberOrder can pair each weight with its member.
    std::vector<double> weights;
    for (member* m : axes)
        weights.push_back(m->overallweight);
    axisOrder = MemberOrder(axes, weights, sortKey1, sortDir1);
    // This order does not depend on rankMember: a graph for a lower goal still draws the
    // alternatives that are best overall.
    std::unique_ptr<qzint> best(
        setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
    alternativeOrder.clear();
    for (int k = 0; k < best->GetItemsInContainer(); ++k)
        alternativeOrder.push_back(best->i(k));
}

// Every axis name measured once at the name size; wide names shrink so the widest fits.
int ResGraphWin::MeasureAxisNames() {
    int widest = 0;
    for (member* m : axes) {
        labelarr one;
        one.Add(AddTextLabel(kSpacing, kResGraphWinBottom, 20, m->name()));
        widest = std::max(widest, one.CalcCorners(space.get(), port.get()) - kSpacing);
    }
    // The labels were made only to be measured, so they are dropped here; measuring must therefore
    // come before any real drawing.
    FreePictures();
    // A widest name of 200 units gives size 3000 / 200 = 15; up to 150, the distance between two
    // axes, the size stays 20.
    return widest > kSpacing ? static_cast<int>(std::trunc(3000.0 / widest)) : 20;
}

void ResGraphWin::DrawFrame() {
    analysis& a = *analysisShown;
    const int n = static_cast<int>(axes.size());
    TPolyline* frame = makepolyline(0);
    frame->Add(new TGPoint(kSpacing, kResGraphWinTop));
    frame->Add(new TGPoint(kSpacing, kResGraphWinBottom));
    // The baseline ends at the last axis: with 3 axes both are at x = 450.
    frame->Add(new TGPoint(kSpacing * n, kResGraphWinBottom));
    picture->Add(frame);
    AddAlignedLabel(130, 237, 25, a.word(vocab::utility), 2);
    AddAlignedLabel(140, kResGraphWinTop, 20, UtilityText(1, &a), 2);
    AddAlignedLabel(140, 375, 20, UtilityText(0, &a), 2);
    for (int i = 0; i < n; ++i) {
        const int x = ResAxisX(i);
        // The frame has already drawn the axis at position 0.
        if (i > 0) picture->Add(makeline(x, kResGraphWinTop, x, kResGraphWinBottom, 0));
        AddTextLabel(x, kResGraphWinBottom, axisNameSize,
                     axes[static_cast<std::size_t>(axisOrder[i])]->name());
    }
}

void ResGraphWin::DrawLines() {
    analysis& a = *analysisShown;
    // The setting may exceed the number of alternatives, and alternativeOrder must not be read
    // past its end.
    const int count = std::clamp(alternativesToShow, 0, a.numalts());
    std::vector<std::vector<double>> utilities;
    for (member* m : axes)
        utilities.push_back(UtilitiesUnder(a, m, nullptr));
    for (int j = 0; j < count; ++j) {
        const int x = alternativeOrder[static_cast<std::size_t>(j)];
        TPolyline* line = makepolyline(0);
        for (std::size_t i = 0; i < axisOrder.size(); ++i) {
            // The first index is the axis, the second the alternative's own index, not its rank.
            // The negative height makes the line rise with utility: 0 lies at y = 400 and 1 at y =
            // 75, matching the frame.
            const double u = rangepct(utilities[static_cast<std::size_t>(axisOrder[i])][x], 0, 1);
            line->Add(new TGPoint(ResAxisX(static_cast<int>(i)),
                                  PlotAt(kResGraphWinBottom, -kResGraphWinHeight, u)));
        }
        line->GetPen()->width = 2;
        line->lineWidth = 2;
        // DrawLegend passes the same arguments with the same j, which keeps a stroke in the legend
        // the colour of its line.
        line->SetColorNum(j, 3, 2, false, 0);
        picture->Add(line);
    }
    DrawLegend(count);
}

// Three columns filled row by row: j = 4 goes to the second column, at y = 505 + 25 = 530. A
// column's names are measured before the next one starts, so long names push it to the right.
void ResGraphWin::DrawLegend(int count) {
    analysis& a = *analysisShown;
    int columnX = kSpacing;
    for (int c = 0; c < 3; ++c) {
        labelarr names;
        bool any = false;
        for (int j = c; j < count; j += 3) {
            alter* alt = a.a(alternativeOrder[static_cast<std::size_t>(j)]);
            const int y = 505 + 25 * (j / 3);
            TLine* stroke = makeline(columnX, y, columnX + 50, y, 0);
            stroke->GetPen()->width = 2;
            stroke->lineWidth = 2;
            stroke->SetColorNum(j, 3, 2, false, 0);
            picture->Add(stroke);
            names.Add(AddTextLabel(columnX + 60, y - 5, 20, alt->name(), alt));
            any = true;
        }
        columnX = any ? names.CalcCorners(space.get(), port.get()) + 25 : columnX + 25;
    }
}

void ResGraphWin::BuildPicture() {
    if (!analysisShown || !rankMember || !rankMember->isGoal()) return;
    // A set rebuild flag skips calcws for this one build, as it is cleared right after. The call
    // has to precede MakeAxes, which reads the overall weights.
    if (!rebuild)
        if (tradeset* set = ViewPrefSet()) set->calcws();
    rebuild = false;
    FreePictures();
    MakeAxes();
    axisNameSize = MeasureAxisNames();
    DrawFrame();
    DrawLines();
    // The caption is placed 50 below the drawing, so the bounds must be found first.
    picture->FindBounds();
    AddPrefSetCaption(picture->Bottom() + 50, 25);
}
