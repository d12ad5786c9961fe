// The window table's windows in groups of tabs, on the Qt backend: every kind the site selection
// opens that leaves the model free to edit, opened through its command on the objects the table
// names, and spread by Window > Tile over groups side by side. Each is made the active window in
// its group and clicked into; the analysis then saves to the same bytes and is not marked changed.
// At a laptop's width then, and at two wider ones, whichever window is active the work area holds
// still under the toolbar and the toolbar shows no empty row. A measure many of them show is
// deleted through Edit > Delete: the windows that showed it close, the others go on in their
// groups, no group is left empty and the strips hold the program's windows. File Open leaves
// one group.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QtWidgets/QWidget>

#include "app/editing/BrainstormFrame.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewKind.h"
#include "app/tests/qt/WindowRowProgram.h"
#include "app/tests/views/WindowTable.h"
#include "base/tests/Scratch.h"
#include "platform/core/Services.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using windowtable::GoAheadUser;
using windowtable::Kind;
using windowtable::WindowRow;

// Whether the row's window closes when the measure goes.
bool ClosesWithout(const WindowRow& row, std::u16string_view measure) {
    for (const windowtable::Target& t : row.shows)
        if (t.kind == Kind::kMeasure && t.name == measure) return t.closes;
    return false;
}

class GroupedWindowTable : public WindowRowProgram {
protected:
    using Opened = std::vector<std::pair<const WindowRow*, HWND>>;

    GroupedWindowTable() : WindowRowProgram("qzn60-groupedtable-qt") {}

    // The row's window, opened through its command while the user picks the table's names; its
    // frame, null when none opened.
    HWND Open(const WindowRow& row) {
        CMDIChildWnd* opened = OpenRow(row);
        return opened ? opened->GetSafeHwnd() : HWND{};
    }
    static bool IsOpen(HWND h) { return CWnd::FromHandle(h) != nullptr; }
    static CMDIChildWnd* Frame(HWND h) { return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h)); }

    // Every group shows a tab, every window of the program is in one, and the strips hold as
    // many tabs as the program has windows.
    void ExpectGroupsHoldTheWindows(const char* when) {
        SCOPED_TRACE(when);
        std::size_t tabs = 0;
        for (const std::vector<std::u16string>& group : ShownTabGroups(frame())) {
            EXPECT_FALSE(group.empty()) << "a group was left without a window";
            tabs += group.size();
        }
        EXPECT_EQ(tabs, frame().MDIChildren().size());
        for (CMDIChildWnd* child : frame().MDIChildren())
            EXPECT_GE(ShownTabGroup(*child), 0) << base::toUtf8(child->GetWindowText());
        CMDIChildWnd* active = frame().MDIGetActive();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(ShownVisible(*active)) << "the active window is hidden in its group";
    }

    // The main window as wide as a screen, and as high as they come.
    void SetWidth(int width) {
        QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
        window->showNormal();
        window->setGeometry(0, 0, width, 900);
        Settle();
    }
    // Where the work area stands under the toolbar, the row's window active (and each pane of
    // the brainstorming window, whose board shows the most buttons and its outline the fewest);
    // no row of the toolbar stands empty.
    void LookAtTheWorkArea(int width, const WindowRow& row, CMDIChildWnd& child) {
        auto look = [&] {
            const std::string name = std::string(row.name) + " (kind " +
                                     std::to_string(ClassifyView(child.GetActiveView())) + ")";
            tops[width][ShownWorkArea(frame()).top] += " " + name;
            EXPECT_EQ(EmptyToolbarRows(frame()), 0)
                << "at " << width << " pixels wide, with " << name << " active";
        };
        look();
        if (auto* brainstorm = dynamic_cast<BrainstormFrame*>(&child))
            for (CView* pane : {static_cast<CView*>(brainstorm->Board()),
                                static_cast<CView*>(brainstorm->Tree())}) {
                brainstorm->ActivatePane(pane);
                Settle();
                look();
            }
    }
    // At the width the work area stood at one place whatever window was active.
    void ExpectTheWorkAreaHeldStill(int width) {
        std::string seen;
        for (const auto& [top, names] : tops[width])
            seen += "\n  at " + std::to_string(top) + ":" + names;
        EXPECT_EQ(tops[width].size(), 1u)
            << "at " << width << " pixels wide the work area stands" << seen;
    }

    // For each width, the windows under each top the work area takes.
    std::map<int, std::map<int, std::string>> tops;
};

TEST_F(GroupedWindowTable, WindowsInSeveralGroupsOnlyLookedAtChangeNothingAndGoWithWhatTheyShow) {
    StartWithCopyOf("site-selection.qzn");
    platform::ServiceScope answering{{.dialogs = &user}};
    const fs::path before = folder / "before.qzn", after = folder / "after.qzn";
    ASSERT_TRUE(theAnalysis->saveqz(before.u16string().c_str()));

    Opened opened;
    for (const WindowRow& row : windowtable::Rows()) {
        if (row.locksEditing || std::string_view(row.example) != "site-selection.qzn") continue;
        const HWND h = Open(row);
        EXPECT_NE(h, HWND{}) << row.name << ": no window opened";
        if (h) opened.emplace_back(&row, h);
    }
    ASSERT_GT(opened.size(), 20u);

    // Window > Tile: groups side by side, each window in one.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Window"), u"&Tile"));
    Settle();
    ASSERT_EQ(ShownTabGroups(frame()).size(), std::size_t{4});
    ExpectGroupsHoldTheWindows("tiled");

    // Looked at: each made the active window, shown in its group and clicked into, the main
    // window as wide as a laptop's screen.
    SetWidth(1366);
    for (const auto& [row, h] : opened) {
        SCOPED_TRACE(row->name);
        CMDIChildWnd* child = Frame(h);
        ASSERT_NE(child, nullptr) << "the window closed";
        frame().MDIActivate(child);
        Settle();
        EXPECT_EQ(frame().MDIGetActive(), child);
        EXPECT_TRUE(ShownVisible(*child)) << "not shown in its group";
        if (CView* view = child->GetActiveView()) ClickOnScreen(*view, CPoint(3, 3));
        EXPECT_EQ(frame().MDIGetActive(), child) << "a click into it made another active";
        LookAtTheWorkArea(1366, *row, *child);
    }
    ExpectTheWorkAreaHeldStill(1366);
    ExpectGroupsHoldTheWindows("looked at");
    ASSERT_TRUE(theAnalysis->saveqz(after.u16string().c_str()));
    EXPECT_TRUE(testsupport::FileBytes(after) == testsupport::FileBytes(before))
        << "the analysis saves to other bytes";
    EXPECT_FALSE(theCurrentDoc->IsModified()) << "the analysis is marked changed";

    // As wide as a desktop's screen and a wide one, each made the active window again.
    for (int width : {1600, 1920}) {
        SetWidth(width);
        for (const auto& [row, h] : opened) {
            CMDIChildWnd* child = Frame(h);
            ASSERT_NE(child, nullptr) << row->name << " closed";
            frame().MDIActivate(child);
            Settle();
            LookAtTheWorkArea(width, *row, *child);
        }
        ExpectTheWorkAreaHeldStill(width);
    }

    // Edit > Delete, the measure Grants, from a window that leaves the command to the frame.
    const auto ranking = std::find_if(opened.begin(), opened.end(), [](const auto& o) {
        return std::string_view(o.first->name) == "RankAlternatives";
    });
    ASSERT_NE(ranking, opened.end());
    frame().MDIActivate(Frame(ranking->second));
    Settle();
    user.scripts[IDD_OBJECT_CHOOSER] = [](CDialog& d) {
        d.CheckRadioButton(IDC_CHOOSE_ALTERNATIVE, IDC_CHOOSE_PREFSET, IDC_CHOOSE_MEASURE);
        d.ClickButton(IDOK);
    };
    user.picks = {u"Grants"};
    frame().SendMessage(WM_COMMAND, ID_EDIT_DELETE);
    Settle();
    user.picks.clear();
    user.scripts.clear();
    for (int i = 0; i < theAnalysis->nummeas(); ++i)
        ASSERT_NE(std::u16string_view(theAnalysis->m(i)->name()), u"Grants") << "not deleted";
    for (const auto& [row, h] : opened)
        EXPECT_EQ(IsOpen(h), !ClosesWithout(*row, u"Grants")) << row->name;
    ExpectGroupsHoldTheWindows("after the deletion");
    Shoot("groups-after-deletion.png");

    // File Open of another analysis closes every window, and every group but one.
    const fs::path other = folder / "car-purchase.qzn";
    fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", other);
    user.openPath = other.u16string();
    frame().SendMessage(WM_COMMAND, ID_FILE_OPEN);
    Settle();
    EXPECT_TRUE(WaitUntil([&] { return ShownTabGroups(frame()).size() == 1u; }))
        << ShownTabGroups(frame()).size() << " groups";
    for (const auto& [row, h] : opened)
        EXPECT_FALSE(IsOpen(h)) << row->name << " outlived the analysis it showed";
    ExpectGroupsHoldTheWindows("after File Open");
}

} // namespace
