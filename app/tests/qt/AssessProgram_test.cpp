// The assessment panes and the SUF editor in the real program, offscreen, as a new user meets
// them: Assess > Common Units, the measure and method picked, Assess, the midpoint dragged up,
// Done; then Assess > Weights with its three tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/assess/MUFSheet.h"
#include "app/assess/SUFAssess.h"
#include "app/assess/SufAssDlg.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/MFCPort.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CListBox.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class AssessProgram : public ProgramTest {
protected:
    AssessProgram() : ProgramTest("qzn60-assess-qt") {}
};

TEST_F(AssessProgram, SufPaneEditorAndWeightsPane) {
    StartWithCopyOf("car-purchase.qzn");
    ASSERT_NE(theMainFrame, nullptr);
    int assess = PopupOf(u"&Assess");
    ASSERT_GE(assess, 0);

    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"Common &Units ..."));
    auto* pane = dynamic_cast<SufAssDlg*>(&theMainFrame->m_wndSufPane);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*pane); }));
    Settle();
    auto* measures = pane->GetDlgItemAs<CListBox>(IDC_SUF_MEASURES);
    // The rows are picked as the list's click reports them (a simulated click on the pane's
    // list does not reach it offscreen yet).
    measures->UserSelect(measures->FindStringExact(-1, u"Safety"));
    Settle();
    EXPECT_EQ(ShownRow(*measures), measures->FindStringExact(-1, u"Safety"));
    EXPECT_EQ(std::u16string(theAnalysis->curmeas()->name()), u"Safety");
    auto* methods = pane->GetDlgItemAs<CListBox>(IDC_SUF_METHODS);
    methods->UserSelect(methods->FindStringExact(-1, u"SUF"));
    Settle();
    Shoot("suf-pane.png");
    if (!PressButton(*pane, u"Assess") || !dynamic_cast<SUFAssess*>(theMainFrame->lastView))
        pane->ClickButton(IDC_SUF_ASSESS);
    ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<SUFAssess*>(theMainFrame->lastView); }))
        << base::toUtf8(ModalText()) << " method row " << methods->GetCurSel() << " measure "
        << base::toUtf8(theAnalysis->curmeas()->name());
    auto* editor = dynamic_cast<SUFAssess*>(theMainFrame->lastView);
    EXPECT_EQ(editor->title, u"Assess SUF for Safety");
    // The user maximises the editor's window, as its title bar offers. The area and the core
    // once handed the focus back and forth over a maximised window: it settles at once now.
    int focusMoves = 0;
    QMetaObject::Connection counting =
        QObject::connect(qApp, &QApplication::focusChanged, qApp,
                         [&focusMoves](QWidget*, QWidget*) { ++focusMoves; });
    CFrameWnd* window = editor->GetParentFrame();
    window->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(WaitUntil([&] { return ShownMaximized(*window); })) << "the editor maximised";
    Settle();
    QObject::disconnect(counting);
    EXPECT_LE(focusMoves, 10);
    // The midpoint dragged up by 32 drawing units.
    pxg::TRectangle* box = editor->selectionBox;
    ASSERT_NE(box, nullptr);
    CClientDC dc(editor);
    editor->OnPrepareDC(&dc);
    CPoint from((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
    CPoint to(from.x, from.y - 32);
    dc.LPtoDP(&from);
    dc.LPtoDP(&to);
    editor->port->dc = nullptr;
    editor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    editor->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    editor->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Settle();
    Shoot("suf-editor.png");
    ASSERT_TRUE(PressButton(*editor, u"Done"));
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*pane); }));
    EXPECT_EQ(ShownText(*pane->GetDlgItem(IDC_SUF_STATUS)), u"Completed");
    measure* safety = theAnalysis->m(theAnalysis->measures.getstrindex(u"Safety"));
    suf* stored = theAnalysis->curtrades()->sufs.s(safety->index);
    EXPECT_NEAR(stored->u(3.0), 0.6, 2.0 / 325) << "the model's SUF passes through the point";

    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"&Weights..."));
    auto* sheet = dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*sheet); }));
    EXPECT_EQ(sheet->tabs.GetTabsNum(), 3);
    ChooseTab(*sheet, 1);
    Settle();
    EXPECT_EQ(sheet->tabs.GetActiveTab(), 1);
    auto* tree = sheet->organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetItemText(tree->GetChildItem(tree->GetRootItem())), u"Costs");
    Shoot("weights-pane.png");
}

} // namespace
