// The scatter diagram in the real program on the Qt backend, offscreen, tried as a new user
// would: the site selection opened, "Scatter Diagrams..." run on two unrelated measures with
// two alternatives to label, an unlabelled point clicked and its label checked on screen, then
// "Compare Alternatives" opened as a graph, and a picture of the scatter saved
// (QZN_SCREENSHOT_DIR names a folder to keep it in).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/results/CompAltWin.h"
#include "app/results/QZScatter.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/ProgramTest.h"
#include "graphics/TGColor.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/member.h"
#include "graphics/TGraphic.h"
#include "platform/core/CListBox.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

class ResultsGraphsProgram : public ProgramTest {
protected:
    ResultsGraphsProgram() : ProgramTest("qzn60-resultsgraphs-qt") {}
};

// The dialog on top, found by its title among the modal windows and then by the focus in it.
CWnd* ModalDialog(std::u16string_view title) {
    if (ModalTitle() != title) return nullptr;
    CWnd* focus = CWnd::GetFocus();
    CWnd* top = focus ? focus->GetTopLevelParent() : nullptr;
    return top && top->GetWindowText() == title ? top : nullptr;
}

int RowOf(CWnd& list, std::u16string_view text) {
    const auto items = ShownItems(list);
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

TEST_F(ResultsGraphsProgram, ScatterOfTwoMeasuresThenACompareGraph) {
    StartWithCopyOf("site-selection.qzn");
    ASSERT_GT(theAnalysis->numalts(), 2);

    bool chosen = false;
    WhenModalShown(u"Scatter Graph Options", [&] {
        CWnd* dialog = ModalDialog(u"Scatter Graph Options");
        if (!dialog) return;
        CWnd* horizontal = dialog->GetDlgItem(111);
        CWnd* vertical = dialog->GetDlgItem(110);
        ChooseRow(*horizontal, RowOf(*horizontal, u"Land cost"));
        ChooseRow(*vertical, RowOf(*vertical, u"Workforce"));
        dialog->GetDlgItem(113)->SetWindowText(u"2");
        chosen = ShownText(*dialog->GetDlgItem(114)) == u"4";
        PressButton(*dialog, u"OK");
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"Scatter &Diagrams..."));
    QZScatter* scatter = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (scatter = dynamic_cast<QZScatter*>(frame().lastView)); }))
        << "no scatter diagram opened";
    EXPECT_TRUE(chosen) << "unrelated measures offer four utility lines";
    scatter->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    Settle();
    EXPECT_EQ(std::u16string(scatter->settings.horizontal->name()), u"Land cost");
    EXPECT_EQ(scatter->settings.labelled, 2);

    // An unlabelled point, clicked where the screen shows it.
    ASSERT_GT(scatter->hotSet->Count(), 0);
    pxg::TGraphic* marker = scatter->hotSet->At(0);
    auto* clicked = static_cast<alter*>(marker->modelObject);
    const int cx = (marker->Left() + marker->Right()) / 2, cy = (marker->Top() + marker->Bottom()) / 2;
    auto client = [&](int x, int y) {
        const CPoint scrolled = ShownScrollPosition(*scatter); // -1 for a bar not shown
        return CPoint(x * 96 / scatter->zoom - std::max(0, static_cast<int>(scrolled.x)),
                      y * 96 / scatter->zoom - std::max(0, static_cast<int>(scrolled.y)));
    };
    const COLORREF before = ShownPixel(*scatter, client(cx, cy));
    EXPECT_EQ(before, scatter->GetViewColor(u"Unlabeled"));
    ClickAt(*scatter, client(cx, cy));
    ASSERT_TRUE(WaitUntil([&] { return scatter->labelFlags[clicked->index] == 1; }))
        << "the click did not label the point";
    Settle();
    // Its marker now takes a label colour, and its name is drawn beside it.
    EXPECT_EQ(ShownPixel(*scatter, client(cx, cy)), scatter->GetViewColor(u"Label 3"));
    bool named = false;
    for (int i = 0; i < scatter->picture->Count(); ++i)
        if (auto* l = dynamic_cast<pxg::TLabel*>(scatter->picture->At(i)))
            named = named || (l->modelObject == clicked && l->GetText() &&
                              std::u16string(l->GetText()) == clicked->name());
    EXPECT_TRUE(named);
    EXPECT_EQ(scatter->settings.labelled, 3);
    Shoot("scatter.png");

    // "Compare Alternatives" with its defaults: the graph.
    WhenModalShown(u"Alternatives Comparison Options", [&] {
        if (CWnd* dialog = ModalDialog(u"Alternatives Comparison Options")) PressButton(*dialog, u"OK");
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"Compare &Alternatives"));
    CompAltWin* compare = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (compare = dynamic_cast<CompAltWin*>(frame().lastView)); }))
        << "no comparison graph opened";
    Settle();
    EXPECT_TRUE(compare->settings.graph);
    Shoot("compare.png");
}

} // namespace
