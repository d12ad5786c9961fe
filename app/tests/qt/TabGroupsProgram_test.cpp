// Windows side by side in the real program on the Qt backend, used as a person would: the
// stacked ranking and the dynamic sensitivity opened from the Results menu, put into groups of
// tabs by their tabs' context menu and by dragging tabs, both shown at once while a drag in the
// dynamic sensitivity redraws its ranking; the focus and the menus follow the group clicked;
// groups emptied go away, and File New leaves one. Window > Tile and Cascade arrange the
// windows in groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QtGui/QAction>
#include <QtGui/QRegion>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include "app/results/CQZStackWin.h"
#include "app/results/DynamicSens.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/format.h"
#include "base/text.h"
#include "graphics/TShape.h"
#include "model/core/member.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Services.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;
using Groups = std::vector<std::vector<std::u16string>>;

std::string Describe(const Groups& groups) {
    std::string out;
    for (const auto& group : groups) {
        out += "[";
        for (const auto& text : group)
            out += " \"" + base::toUtf8(text) + "\"";
        out += " ]";
    }
    return out;
}

class TabGroupsProgram : public ProgramTest {
protected:
    TabGroupsProgram() : ProgramTest("qzn60-tabgroups-qt") {}

    // A window of the Results menu with its options' defaults taken.
    template <class View> View* OpenWithDefaults(std::u16string_view item) {
        WhenModalShown([] {
            if (CWnd* options = ModalWindow()) PressButton(*options, u"OK");
        });
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), item));
        View* view = WaitForView<View>();
        Settle();
        return view;
    }
    CMDIChildWnd& ChildOf(CView& view) {
        return *dynamic_cast<CMDIChildWnd*>(view.GetParentFrame());
    }
    std::u16string Title(CView& view) { return ChildOf(view).GetWindowText(); }
    CMDIChildWnd* Child(std::u16string_view title) {
        for (CMDIChildWnd* child : frame().MDIChildren())
            if (child->GetWindowText() == title) return child;
        return nullptr;
    }
    // The window's tab wholly in sight in its strip, not under the strip's scroll buttons.
    static bool TabInSight(CMDIChildWnd& child) {
        platform::qt::QtPeer* peer = platform::qt::PeerOf(child);
        auto* sub = peer ? qobject_cast<QMdiSubWindow*>(peer->Widget()) : nullptr;
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        QTabBar* strip =
            area ? area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        const int index = strip ? area->subWindowList().indexOf(sub) : -1;
        if (index < 0 || index >= strip->count() || !strip->isTabVisible(index)) return false;
        QRegion shown(strip->rect());
        for (const QToolButton* arrow : strip->findChildren<QToolButton*>())
            if (arrow->isVisible()) shown -= arrow->geometry();
        return QRegion(strip->tabRect(index)) - shown == QRegion();
    }
    CView* ActiveView() {
        CMDIChildWnd* child = frame().MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    // A point of a group on the screen: its centre, or at a side, a tenth of its size in.
    CPoint InGroup(int group, char where = 'c') {
        const CRect r = ShownTabGroupRect(frame(), group);
        const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        switch (where) {
        case 'r':
            return CPoint(r.right - r.Width() / 10, c.y);
        case 'l':
            return CPoint(r.left + r.Width() / 10, c.y);
        case 'b':
            return CPoint(c.x, r.bottom - r.Height() / 10);
        default:
            return c;
        }
    }
};

TEST_F(TabGroupsProgram, TabsMoveBetweenGroupsByTheirMenuAndByDrag) {
    StartWithCopyOf("car-purchase.qzn");
    auto* ranking = OpenWithDefaults<CQZStackWin>(u"&Rank Alternatives...");
    ASSERT_NE(ranking, nullptr);
    auto* weights = OpenWithDefaults<DynamicSensTop>(u"D&ynamic Sensitivity");
    ASSERT_NE(weights, nullptr);
    const std::u16string rankingTitle = Title(*ranking), sensTitle = Title(*weights);
    Groups before = ShownTabGroups(frame());
    ASSERT_EQ(before.size(), 1u) << Describe(before);
    ASSERT_EQ(before[0].size(), 4u) << Describe(before);
    const std::u16string matrixTitle = before[0][0], hierarchyTitle = before[0][1];

    // New Vertical Tab Group: the dynamic sensitivity alone beside the others, active.
    ASSERT_TRUE(ChooseFromTabMenu(ChildOf(*weights), u"New &Vertical Tab Group"));
    EXPECT_EQ(ShownTabGroups(frame()),
              (Groups{{matrixTitle, hierarchyTitle, rankingTitle}, {sensTitle}}))
        << Describe(ShownTabGroups(frame()));
    EXPECT_EQ(frame().MDIGetActive(), &ChildOf(*weights));
    EXPECT_TRUE(ShownAsTabs(frame()));
    const CRect left = ShownTabGroupRect(frame(), 0), right = ShownTabGroupRect(frame(), 1);
    EXPECT_LT(left.right, right.left + 10) << "side by side";
    EXPECT_EQ(left.top, right.top);
    // Each group has its own strip, with the close box on its active tab only, and beside it
    // its own list of its windows.
    std::vector<QMdiArea*> areas;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* area = qobject_cast<QMdiArea*>(w); area && area->isVisible())
            areas.push_back(area);
    std::sort(areas.begin(), areas.end(), [](QMdiArea* a, QMdiArea* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    ASSERT_EQ(areas.size(), 2u);
    for (std::size_t g = 0; g < areas.size(); ++g) {
        auto* strip = areas[g]->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(strip, nullptr);
        for (int i = 0; i < strip->count(); ++i) {
            QWidget* close = strip->tabButton(i, QTabBar::RightSide);
            if (!close) close = strip->tabButton(i, QTabBar::LeftSide);
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->isVisible(), i == strip->currentIndex()) << g << " " << i;
        }
        auto* list = areas[g]->findChild<QToolButton*>(QStringLiteral("documentMenu"));
        ASSERT_TRUE(list && list->isVisible() && list->menu());
        Q_EMIT list->menu()->aboutToShow();
        std::vector<std::u16string> listed;
        for (QAction* item : list->menu()->actions())
            listed.push_back(item->text().toStdU16String());
        EXPECT_EQ(listed, ShownTabGroups(frame())[g]) << g;
    }

    // Groups stand side by side: a group below would be the other way round.
    EXPECT_FALSE(ChooseFromTabMenu(ChildOf(*ranking), u"New &Horizontal Tab Group"));
    EXPECT_FALSE(ChooseFromTabMenu(ChildOf(*ranking), u"Move to &Previous Tab Group"));

    // Move to Next Tab Group: the ranking joins the dynamic sensitivity.
    ASSERT_TRUE(ChooseFromTabMenu(ChildOf(*ranking), u"Move to &Next Tab Group"));
    EXPECT_EQ(ShownTabGroups(frame()),
              (Groups{{matrixTitle, hierarchyTitle}, {sensTitle, rankingTitle}}))
        << Describe(ShownTabGroups(frame()));
    EXPECT_EQ(frame().MDIGetActive(), &ChildOf(*ranking));
    EXPECT_TRUE(ShownAsTabs(frame()));

    // The matrix's tab dragged into the middle of the other group joins it, active there.
    CMDIChildWnd* matrix = Child(matrixTitle);
    CMDIChildWnd* hierarchy = Child(hierarchyTitle);
    ASSERT_TRUE(matrix && hierarchy);
    DragMdiTab(*matrix, InGroup(1));
    EXPECT_EQ(ShownTabGroups(frame()),
              (Groups{{hierarchyTitle}, {sensTitle, rankingTitle, matrixTitle}}))
        << Describe(ShownTabGroups(frame()));
    EXPECT_EQ(frame().MDIGetActive(), matrix);
    // Dropped back where it came from, a tab stays.
    DragMdiTab(*matrix, InGroup(1));
    EXPECT_EQ(ShownTabGroups(frame()).size(), 2u);
    // The last tab of a group dragged onto the other group's strip: the emptied group goes.
    const CRect strip = ShownTabGroupRect(frame(), 1);
    DragMdiTab(*hierarchy, CPoint(strip.left + strip.Width() / 2, strip.top + 8));
    EXPECT_EQ(ShownTabGroups(frame()),
              (Groups{{sensTitle, rankingTitle, matrixTitle, hierarchyTitle}}))
        << Describe(ShownTabGroups(frame()));
    EXPECT_TRUE(ShownAsTabs(frame()));

    // A tab dragged to the foot of the work area opens a group there, below the other.
    DragMdiTab(ChildOf(*ranking), InGroup(0, 'b'));
    EXPECT_EQ(ShownTabGroups(frame()),
              (Groups{{sensTitle, matrixTitle, hierarchyTitle}, {rankingTitle}}))
        << Describe(ShownTabGroups(frame()));
    const CRect upper = ShownTabGroupRect(frame(), 0), lower = ShownTabGroupRect(frame(), 1);
    EXPECT_LT(upper.bottom, lower.top + 10) << "one above the other";
    EXPECT_EQ(upper.left, lower.left);
    EXPECT_FALSE(ChooseFromTabMenu(*matrix, u"New &Vertical Tab Group"));
    // Its last window closed from the tab's menu, the group goes.
    ASSERT_TRUE(ChooseFromTabMenu(ChildOf(*ranking), u"&Close"));
    EXPECT_EQ(ShownTabGroups(frame()), (Groups{{Title(*weights), matrixTitle, hierarchyTitle}}))
        << Describe(ShownTabGroups(frame()));
    EXPECT_EQ(frame().MDIChildren().size(), 3u);
    EXPECT_TRUE(ShownAsTabs(frame()));
}

TEST_F(TabGroupsProgram, TileSetsTheWindowsSideBySideCascadeGathersThemFileNewLeavesOneGroup) {
    StartWithCopyOf("car-purchase.qzn");
    OpenWithDefaults<CQZStackWin>(u"&Rank Alternatives...");
    const Groups opened = ShownTabGroups(frame());
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].size(), 3u) << Describe(opened);
    CMDIChildWnd* active = frame().MDIGetActive();
    const int window = PopupOf(u"&Window");

    // Arrange Icons has no icons to arrange among tabs.
    bool enabled = true;
    EXPECT_TRUE(HoverMenuItem(frame(), window, u"&Arrange Icons", &enabled));
    CloseMenus(frame());
    EXPECT_FALSE(enabled);

    ASSERT_TRUE(ChooseMenuItem(frame(), window, u"&Tile"));
    Settle();
    EXPECT_EQ(ShownTabGroups(frame()), (Groups{{opened[0][0]}, {opened[0][1]}, {opened[0][2]}}))
        << Describe(ShownTabGroups(frame()));
    for (int group = 1; group < 3; ++group) {
        const CRect before = ShownTabGroupRect(frame(), group - 1);
        const CRect here = ShownTabGroupRect(frame(), group);
        EXPECT_LT(before.right, here.left + 10) << group;
        EXPECT_NEAR(before.Width(), here.Width(), 10) << group;
    }
    EXPECT_EQ(frame().MDIGetActive(), active);
    EXPECT_TRUE(ShownAsTabs(frame()));

    ASSERT_TRUE(ChooseMenuItem(frame(), window, u"&Cascade"));
    Settle();
    EXPECT_EQ(ShownTabGroups(frame()), opened) << Describe(ShownTabGroups(frame()));
    EXPECT_EQ(frame().MDIGetActive(), active);

    // File New closes every window, and the groups with them, but one.
    ASSERT_TRUE(ChooseMenuItem(frame(), window, u"&Tile"));
    Settle();
    ASSERT_EQ(ShownTabGroups(frame()).size(), 3u);
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&New\tCtrl+N"));
    Settle();
    EXPECT_TRUE(WaitUntil([&] { return ShownTabGroups(frame()).size() == 1u; }))
        << Describe(ShownTabGroups(frame()));
    EXPECT_EQ(frame().MDIChildren().size(), ShownTabGroups(frame())[0].size());
    EXPECT_TRUE(ShownAsTabs(frame()));
}

TEST_F(TabGroupsProgram, SideBySideBothShowADragRedrawsAndTheFocusAndMenusFollowTheClick) {
    StartWithCopyOf("car-purchase.qzn");
    auto* stacked = OpenWithDefaults<CQZStackWin>(u"&Rank Alternatives...");
    auto* weights = OpenWithDefaults<DynamicSensTop>(u"D&ynamic Sensitivity");
    ASSERT_TRUE(stacked && weights && weights->RankingPane());
    DynamicSensBottom& ranking = *weights->RankingPane();
    ASSERT_TRUE(ChooseFromTabMenu(ChildOf(*weights), u"New &Vertical Tab Group"));
    ASSERT_EQ(ShownTabGroups(frame()).size(), 2u);

    // Both windows show at once, one beside the other, and stay drawn as they are once they
    // have taken their places (a window manager gives the main window its size in its time).
    ASSERT_TRUE(ShownVisible(*stacked) && ShownVisible(*weights) && ShownVisible(ranking));
    auto shown = [](const CRect& r) { return platform::Windows().CaptureScreen(r).pixels; };
    CRect left, right;
    std::vector<std::uint32_t> stackedBefore, rankingBefore;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const CRect l = ShownScreenRect(*stacked), r = ShownScreenRect(ranking);
            std::vector<std::uint32_t> a = shown(l), b = shown(r);
            const bool steady = l == left && r == right && a == stackedBefore && b == rankingBefore;
            left = l;
            right = r;
            stackedBefore = std::move(a);
            rankingBefore = std::move(b);
            return steady;
        },
        20000))
        << "the windows went on changing";
    EXPECT_LE(left.right, right.left);
    EXPECT_GT(left.Width(), 200);
    EXPECT_GT(right.Width(), 200);

    // A measure's bar end dragged in the weights: the ranking beside it is drawn anew, the
    // one in the other group stays as it was.
    int row = -1;
    for (int i = 0; i < weights->bars.GetItemsInContainer() && row < 0; ++i)
        if (!weights->bars.wb(i)->mem->isGoal()) row = i;
    ASSERT_GE(row, 0);
    const pxg::TRectangle& bar = *weights->bars.wb(row)->bar;
    auto client = [&](int x, int y) {
        return CPoint(x * 96 / weights->zoom, y * 96 / weights->zoom);
    };
    const std::vector<int> order = ranking.ranking.order;
    const int y = (bar.Top() + bar.Bottom()) / 2;
    DragAt(*weights, client(bar.Right(), y), client(bar.Left() + 300, y));
    Settle();
    EXPECT_NE(ranking.ranking.order, order);
    EXPECT_TRUE(WaitUntil([&] { return shown(right) != rankingBefore; }))
        << "the dynamic sensitivity's ranking was not drawn anew";
    EXPECT_EQ(shown(left), stackedBefore);

    // A click into the other group makes its window the active one: the keyboard reaches it and
    // the menus are its own.
    ClickOnScreen(*stacked, CPoint(20, 20));
    EXPECT_EQ(frame().MDIGetActive(), &ChildOf(*stacked));
    EXPECT_TRUE(ShownFocused(*stacked));
    EXPECT_TRUE(WaitUntil([&] { return PopupOf(u"Sensitivity") < 0; }))
        << "the menus are still the dynamic sensitivity's";
    // And back.
    ClickOnScreen(*weights, CPoint(20, 20));
    EXPECT_EQ(frame().MDIGetActive(), &ChildOf(*weights));
    EXPECT_TRUE(ShownFocused(*weights));
    EXPECT_TRUE(WaitUntil([&] { return PopupOf(u"Sensitivity") >= 0; }))
        << "the menus are not the dynamic sensitivity's";
    Shoot("two-groups.png");
}

// Many windows in one strip: the active window's tab is always in sight, windows of one
// title are told apart by a number in their tabs (and the list of windows), and the dynamic
// sensitivity keeps its own caption as others open (it took the file's name).
TEST_F(TabGroupsProgram, ManyWindowsKeepTheActiveTabInSightAndApart) {
    StartWithCopyOf("car-purchase.qzn");
    auto* sens = OpenWithDefaults<DynamicSensTop>(u"D&ynamic Sensitivity");
    ASSERT_NE(sens, nullptr);
    constexpr int kRankings = 14;
    for (int i = 0; i < kRankings; ++i) {
        const std::size_t before = frame().MDIChildren().size();
        WhenModalShown([] {
            if (CWnd* options = ModalWindow()) PressButton(*options, u"OK");
        });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"Ra&nking Results"));
        ASSERT_TRUE(WaitUntil([&] { return frame().MDIChildren().size() > before; }, 20000))
            << "ranking window " << i + 1 << " did not open";
        Settle();
        CMDIChildWnd* active = frame().MDIGetActive();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return TabInSight(*active); }))
            << "the tab of the active window " << base::toUtf8(active->GetWindowText())
            << " is out of sight after " << i + 1 << " rankings";
    }
    EXPECT_EQ(Title(*sens), u"Dynamic Sensitivity");
    Groups tabs = ShownTabGroups(frame());
    ASSERT_EQ(tabs.size(), 1u);
    std::vector<std::u16string> distinct = tabs[0];
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), frame().MDIChildren().size())
        << "two tabs read the same: " << Describe(tabs);
    EXPECT_EQ(tabs[0].back(),
              Title(*dynamic_cast<CView*>(frame().lastView)) + base::format(u":%d", kRankings))
        << Describe(tabs);
    // A window left alone of its title loses its number.
    while (frame().MDIChildren().size() > 4) {
        frame().MDIGetActive()->SendMessage(WM_CLOSE);
        Settle();
    }
    std::vector<std::u16string> captions;
    for (CMDIChildWnd* child : frame().MDIChildren())
        captions.push_back(child->GetWindowText());
    Groups left = ShownTabGroups(frame());
    ASSERT_EQ(left.size(), 1u);
    std::sort(left[0].begin(), left[0].end());
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(left[0], captions) << "a tab still numbered";
}

} // namespace
