// The swing-weight and AHP windows in the real program, offscreen, as a new user meets them:
// Assess > Weights, the overall goal, "Smart Method (swing weights)", Assess, Comfort's bar
// dragged to half, Done, OK; then Assess > Common Units, Comfort, "Analytic Hierarchy
// Process", Assess, 3 typed for the first label over the second, Done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/assess/AHPSpread.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SufAssDlg.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/MFCPort.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "graphics/TShape.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CListBox.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// The two tests' steps run in one session: the weights assessed first are left in place while the
// AHP ratio is assessed on the same copy of the analysis.
class WeightsProgram : public ProgramTest {
protected:
    // The bar's edges are in drawing units but mouse messages carry client pixels, so both ends of
    // the drag are converted through a prepared device context before any message is sent.
    WeightsProgram() : ProgramTest("qzn60-weights-qt") {}
    // Drags the end of the row's bar to `length` drawing units from its start.
    void DragBar(QZSmart& w, int row, int length) {
        WtBar* bar = w.bars.wb(row);
        // Half way between top and bottom keeps the pointer on the bar during the whole drag.
        const int y = (bar->bar->Top() + bar->bar->Bottom()) / 2;
        CClientDC dc(&w);
        w.OnPrepareDC(&dc);
        CPoint from(bar->bar->Right(), y), to(bar->bar->Left() + length, y);
        dc.LPtoDP(&from);
        dc.LPtoDP(&to);
        // The local dc dies when this method returns, so the port must not keep a pointer to it,
        // nor use it while the messages below are handled.
        w.port->dc = nullptr;
        // The pointer first arrives with no button held, then presses, moves and releases, the
        // order in which a real drag is delivered.
        w.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
        w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        w.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        Settle();
    }
};

TEST_F(WeightsProgram, SwingWeightsByDragAndAnAhpRatioOfTwoLabels) {
    StartWithCopyOf("car-purchase.qzn");
    const int assess = PopupOf(u"&Assess");
    ASSERT_GE(assess, 0);

    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"&Weights..."));
    auto* sheet = dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*sheet); }));
    ChooseTab(*sheet, 0);
    Settle();
    Pick(sheet->weights, IDC_MUF_GOALS, u"OVERALL");
    Pick(sheet->weights, IDC_WEIGHTS_METHODS, u"Smart Method (swing weights)");
    sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS);
    ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<QZSmart*>(theMainFrame->lastView); }))
        << base::toUtf8(ModalText());
    auto* smart = dynamic_cast<QZSmart*>(theMainFrame->lastView);
    smart->GetParentFrame()->MoveWindow(0, 0, 1100, 750);
    Settle();
    // Rows need not follow member order, so Comfort is found by name through MemberOfRow; -1 stays
    // if no row matches and stops the test before a bad index is used.
    int comfortRow = -1;
    for (int r = 0; r < smart->Rows(); ++r)
        if (std::u16string(smart->assessedMuf->members.mem(smart->MemberOfRow(r))->name()) ==
            u"Comfort")
            comfortRow = r;
    ASSERT_GE(comfortRow, 0);
    DragBar(*smart, comfortRow, 200);
    // A bar 200 units long should read about 50, which is 4 units to a point; the tolerance of 1
    // absorbs rounding to whole pixels.
    EXPECT_NEAR(smart->edits[static_cast<std::size_t>(comfortRow)]->value, 50, 1);
    Shoot("smart-window.png");
    // The values are gathered by member, not by row, because the stored weights are indexed by
    // member. If rows 0, 1, 2 showed members 2, 0, 1, the values would be taken from rows 1, 2, 0.
    std::vector<double> swings;
    for (int k = 0; k < smart->Rows(); ++k)
        for (int r = 0; r < smart->Rows(); ++r)
            if (smart->MemberOfRow(r) == k)
                swings.push_back(smart->edits[static_cast<std::size_t>(r)]->value);
    double sum = 0;
    for (double s : swings)
        sum += s;
    // Taken while the window is still open, since OK closes it and smart must not be used after
    // that.
    muf* assessed = smart->assessedMuf;
    ASSERT_TRUE(PressButton(*smart, u"Done"));
    Settle();
    ASSERT_TRUE(PressButton(*smart, u"OK"));
    ASSERT_TRUE(WaitUntil([&] { return !dynamic_cast<QZSmart*>(theMainFrame->lastView); }));
    Settle();
    muf* stored = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
    ASSERT_EQ(stored, assessed);
    // Each stored weight is the swing over the sum of swings: swings of 100, 50 and 50 would give
    // 0.5, 0.25 and 0.25.
    for (std::size_t k = 0; k < swings.size(); ++k)
        EXPECT_NEAR(stored->weights.d(static_cast<int>(k)), swings[k] / sum, 1e-6) << k;

    measure* comfort = theAnalysis->m(theAnalysis->measures.getstrindex(u"Comfort"));
    // A fresh analysis would not ask before giving up the stored SUF; this one would.
    theAnalysis->curtrades()->sufs.s(comfort->index)->status = 0;
    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"Common &Units ..."));
    auto* pane = dynamic_cast<SufAssDlg*>(&theMainFrame->m_wndSufPane);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*pane); }));
    Settle();
    Pick(*pane, IDC_SUF_MEASURES, u"Comfort");
    Pick(*pane, IDC_SUF_METHODS, u"Analytic Hierarchy Process");
    pane->ClickButton(IDC_SUF_ASSESS);
    ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<AHPSpread*>(theMainFrame->lastView); }))
        << base::toUtf8(ModalText());
    auto* ahp = dynamic_cast<AHPSpread*>(theMainFrame->lastView);
    ahp->GetParentFrame()->MoveWindow(0, 0, 1000, 600);
    Settle();
    ASSERT_TRUE(ahp->labelsMode);
    // The cell addressed as 1, 0 is read back below as ratio(0, 1), the first label over the
    // second.
    ASSERT_TRUE(ahp->grid.EditCellText(1, 0, u"3"));
    Settle();
    Shoot("ahp-window.png");
    // The names are copied before Done is sent, so the failure message below does not depend on
    // the window.
    const std::u16string first = ahp->ItemName(0), second = ahp->ItemName(1);
    ahp->SendMessage(WM_COMMAND, ID_AHP_DONE);
    Settle();
    // Looked up only after Done, because the entry for Comfort must by then be an AHP one; any
    // other kind gives null here.
    auto* s = dynamic_cast<mavahpsuf*>(theAnalysis->curtrades()->sufs.s(comfort->index));
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->ahpmat->ratio(0, 1), 3) << base::toUtf8(first) << " over "
                                                 << base::toUtf8(second);
    // The value alone would not show that the pair is also marked as assessed.
    EXPECT_TRUE(s->ahpmat->assessed(0, 1));
}

} // namespace
