#include "platform/qt/QtApplication.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "QtTestProgram.h"
#include "QtTestSupport.h"
#include "base/tests/Scratch.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CListBox.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/Services.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using qtprogram::OptionsDialog;

class Program : public QtTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(CurrentSession().Start(app));
        Settle();
    }
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        Settle();
    }
    CWnd& Item(CDialog& d, int id) { return *d.GetDlgItem(id); }
    qtprogram::PictureView* ActiveView() {
        return dynamic_cast<qtprogram::PictureView*>(app.frame->GetActiveView());
    }
    qtprogram::App app;
};

TEST_F(Program, StartsMaximisedWithItsMenusBarsAndPane) {
    ASSERT_NE(app.frame, nullptr);
    EXPECT_TRUE(app.frame->IsZoomed());
    EXPECT_TRUE(ShownMaximized(*app.frame));
    EXPECT_EQ(MenuTitles(*app.frame),
              (std::vector<std::u16string>{u"&File", u"&Edit", u"&View", u"&Window", u"&Help"}));
    EXPECT_EQ(ToolbarCommands(*app.frame),
              (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, qtprogram::kOpenOptions,
                                qtprogram::kShowPane, ID_HELP_FINDER}));
    // The status bar's second pane takes its text from the frame's update handler.
    EXPECT_EQ(StatusTexts(*app.frame), (std::vector<std::u16string>{u"Ready", u"PS: Base case"}));
    EXPECT_EQ(ShownPanes(*app.frame), std::vector<std::u16string>{u"Helper"});
    EXPECT_EQ(ShownItems(*app.frame->pane.GetDlgItem(qtprogram::kPaneList)).size(), 3u);
    EXPECT_EQ(MdiWindowCount(*app.frame), 1);
    // The frame's size is the window's on screen.
    CRect r;
    app.frame->GetWindowRect(&r);
    EXPECT_GT(r.Width(), 1000);
}

TEST_F(Program, ScreenshotShowsTheMenuBarAndTheDrawing) {
    const testsupport::TempFolder dir;
    std::filesystem::path file = dir / "program.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(*app.frame, file));
    platform::Image shot = LoadPicture(file);
    CRect frame;
    app.frame->GetClientRect(&frame);
    ASSERT_EQ(shot.width, frame.Width());
    ASSERT_EQ(shot.height, frame.Height());
    // Not blank: the menu titles put dark pixels on the light menu bar along its first row
    // of text, and the view's coloured boxes show.
    std::set<COLORREF> colours;
    int dark = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            COLORREF c = shot.At(x, y);
            colours.insert(c);
            if (y < 16 && x < 200 && GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80)
                ++dark;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(colours.count(RGB(0, 120, 255))) << "the first box of the view";
}

TEST_F(Program, DialogFromItsTemplateRoundTripsItsControlValues) {
    OptionsDialog dialog;
    std::vector<std::string> problems;
    bool ran = false;
    platform::qt::RunLater([&] {
        ran = true;
        // What the program set shows in the widgets.
        EXPECT_EQ(ShownText(dialog), u"Options");
        EXPECT_EQ(ShownText(Item(dialog, qtprogram::kName)), u"Base case");
        EXPECT_EQ(ShownText(Item(dialog, qtprogram::kCount)), u"3");
        EXPECT_TRUE(ShownChecked(Item(dialog, qtprogram::kGrid)));
        EXPECT_TRUE(ShownChecked(Item(dialog, qtprogram::kGreen)));
        EXPECT_FALSE(ShownChecked(Item(dialog, qtprogram::kRed)));
        EXPECT_EQ(ShownItems(Item(dialog, qtprogram::kItems)),
                  (std::vector<std::u16string>{u"Cost", u"Safety", u"Comfort"}));
        EXPECT_EQ(ShownRow(Item(dialog, qtprogram::kItems)), 1);
        EXPECT_EQ(ShownRow(Item(dialog, qtprogram::kKind)), 0);
        EXPECT_EQ(ShownText(Item(dialog, qtprogram::kNotes)), u"first line\nsecond line");
        // The user changes every one of them.
        CWnd& name = Item(dialog, qtprogram::kName);
        PressKey(name, VK_END);
        Type(name, u" 2");
        PressKey(Item(dialog, qtprogram::kCount), VK_END);
        Type(Item(dialog, qtprogram::kCount), u"x5"); // a number field takes no letters
        Click(Item(dialog, qtprogram::kGrid));
        Click(Item(dialog, qtprogram::kBlue));
        ChooseRow(Item(dialog, qtprogram::kItems), 2);
        ChooseRow(Item(dialog, qtprogram::kKind), 2);
        CWnd& notes = Item(dialog, qtprogram::kNotes);
        PressKey(notes, VK_END, false, true);
        Type(notes, u"\rthird");
        // The radio buttons of the group exclude one another through the core.
        EXPECT_FALSE(ShownChecked(Item(dialog, qtprogram::kGreen)));
        Click(Item(dialog, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialog.name, u"Base case 2");
    EXPECT_EQ(dialog.count, 35);
    EXPECT_FALSE(dialog.grid);
    EXPECT_EQ(dialog.colour, qtprogram::kBlue);
    EXPECT_EQ(dialog.item, 2);
    EXPECT_EQ(dialog.selectionChanges, 1);
    EXPECT_EQ(dialog.kind, 2);
    EXPECT_EQ(dialog.notes, u"first line\r\nsecond line\r\nthird");
}

TEST_F(Program, DialogLaysLabelsBesideFieldsAndButtonsAtTheBottom) {
    OptionsDialog dialog;
    platform::qt::RunLater([&] {
        CRect name = ShownRect(Item(dialog, qtprogram::kName));
        CRect count = ShownRect(Item(dialog, qtprogram::kCount));
        CRect ok = ShownRect(Item(dialog, IDOK));
        CRect cancel = ShownRect(Item(dialog, IDCANCEL));
        CRect list = ShownRect(Item(dialog, qtprogram::kItems));
        CRect red = ShownRect(Item(dialog, qtprogram::kRed));
        CRect blue = ShownRect(Item(dialog, qtprogram::kBlue));
        EXPECT_GT(name.Width(), 150);
        EXPECT_GT(count.top, name.top);   // one row after the other
        EXPECT_EQ(count.left, name.left); // fields line up in their column
        EXPECT_GT(red.top, count.bottom); // the group comes after the fields
        EXPECT_GT(blue.top, red.top);     // radio buttons one under another
        EXPECT_GT(list.Height(), 100);
        EXPECT_GE(ok.top, list.bottom);       // buttons at the bottom ...
        EXPECT_EQ(ok.top, cancel.top);        // ... in one row ...
        EXPECT_GT(cancel.left, ok.right - 1); // ... in template order, to the right
        EXPECT_GT(name.left, 40);             // labels stand left of their fields
        // The dialog had its size when its initialisation asked, and went where it put itself.
        CRect shown = ShownScreenRect(dialog);
        EXPECT_EQ(dialog.sizeAtInit.Width(), shown.Width());
        EXPECT_EQ(dialog.sizeAtInit.Height(), shown.Height());
        EXPECT_EQ(shown.left, (1280 - shown.Width()) / 2);
        EXPECT_EQ(shown.top, (800 - shown.Height()) / 2);
        // The core knows where its controls are.
        CRect core;
        Item(dialog, qtprogram::kName).GetWindowRect(&core);
        dialog.ScreenToClient(&core);
        EXPECT_EQ(core.Width(), name.Width());
        EXPECT_EQ(core.Height(), name.Height());
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Program, TreesAndOwnerDrawnControlsInADialog) {
    qtprogram::GoalsDialog dialog;
    int afterInit = 0;
    platform::qt::RunLater([&] {
        afterInit = dialog.selections;
        CWnd& tree = Item(dialog, qtprogram::kGoals);
        EXPECT_EQ(ShownItems(tree), (std::vector<std::u16string>{u"Overall", u"Cost", u"Safety"}));
        EXPECT_EQ(ShownRow(tree), 1);
        ChooseRow(tree, 2);
        EXPECT_EQ(CWnd::GetFocus(), &tree) << "the click gave the tree the focus";
        EXPECT_EQ(ShownPixel(Item(dialog, qtprogram::kSwatch), CPoint(4, 4)), RGB(200, 0, 0));
        Click(Item(dialog, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.chosen, u"Safety");
    EXPECT_EQ(dialog.selections, afterInit + 1);
}

// The core hit-tests the rows the user sees, also after the tree was scrolled: a drag begun
// on a scrolled row must take that row, not the one scrolled away above it.
TEST_F(Program, ATreeScrolledByTheUserHitTestsTheRowsItShows) {
    qtprogram::GoalsDialog dialog;
    platform::qt::RunLater([&] {
        auto& tree = static_cast<CTreeCtrl&>(Item(dialog, qtprogram::kGoals));
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM last = nullptr;
        for (int i = 0; i < 80; ++i)
            last = tree.InsertItem(u"Row " + std::u16string(1, char16_t(u'A' + i % 26)) +
                                       std::u16string(1, char16_t(u'a' + i / 26)),
                                   root);
        const std::u16string lastText = tree.GetItemText(last);
        const CRect shown = ShownItemRect(tree, lastText); // scrolls it into view
        ASSERT_FALSE(shown.IsRectEmpty());
        EXPECT_GT(tree.GetTopRow(), 0) << "the tree did not scroll";
        EXPECT_EQ(tree.HitTest(shown.CenterPoint()), last);
        // The bar that came with the rows is outside the client area, as the frame is.
        CRect client;
        tree.GetClientRect(&client);
        EXPECT_EQ(client.Size(), ShownMouseArea(tree));
        ShownItemRect(tree, u"Overall"); // and back to the top
        EXPECT_EQ(tree.GetTopRow(), 0);
        Click(Item(dialog, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(Program, PopupWindowsShowOverTheirOwnerAndPaint) {
    struct Splash : CWnd {
        void OnPaint() override {
            CPaintDC dc(this);
            dc.FillSolidRect(CRect(0, 0, 200, 100), RGB(0, 128, 0));
        }
    } splash;
    ASSERT_TRUE(splash.Create(u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), app.frame, 0));
    splash.CenterWindow();
    Settle();
    EXPECT_TRUE(ShownVisible(splash));
    EXPECT_EQ(ShownPixel(splash, CPoint(10, 10)), RGB(0, 128, 0));
    CRect r;
    splash.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 200);
    splash.DestroyWindow();
}

TEST_F(Program, TooltipsComeFromTheDialog) {
    OptionsDialog dialog;
    platform::qt::RunLater([&] {
        EXPECT_EQ(ToolTipOf(Item(dialog, qtprogram::kName)), u"The name of the case");
        EXPECT_EQ(ToolTipOf(Item(dialog, qtprogram::kCount)), u"") << "no text: no tooltip";
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(Program, EscapeAndTheCloseBoxCancelADialog) {
    OptionsDialog dialog;
    platform::qt::RunLater([&] {
        Type(Item(dialog, qtprogram::kName), u"changed");
        PressKey(Item(dialog, qtprogram::kName), VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.name, u"Base case");
}

TEST_F(Program, EnterPressesTheDefaultButton) {
    OptionsDialog dialog;
    platform::qt::RunLater([&] { PressKey(Item(dialog, qtprogram::kName), VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(Program, NewChildWindowsOpenAndArrange) {
    // Ctrl+N reaches the frame's accelerators from the view that has the focus.
    PressKey(*ActiveView(), 'N', false, true);
    ASSERT_TRUE(WaitUntil([&] { return MdiWindowCount(*app.frame) == 2; }));
    EXPECT_EQ(app.frame->MDIChildren().size(), 2u);
    EXPECT_EQ(ShownText(*app.frame->MDIGetActive()), u"Picture2");
    app.frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_CASCADE, 0), 0);
    Settle();
    std::vector<CRect> cascaded = MdiWindowRects(*app.frame);
    ASSERT_EQ(cascaded.size(), 2u);
    EXPECT_NE(cascaded[0].TopLeft(), cascaded[1].TopLeft());
    app.frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_TILE_HORZ, 0), 0);
    Settle();
    std::vector<CRect> tiled = MdiWindowRects(*app.frame);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(tiled[0], tiled[1])) << "tiles do not overlap";
    // The views fill their frames and know their size.
    CRect client;
    ActiveView()->GetClientRect(&client);
    EXPECT_GT(client.Width(), 100);
}

TEST_F(Program, ViewsGetKeysAndClicksAtTheirPlace) {
    qtprogram::PictureView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    Type(*view, u"ab");
    EXPECT_EQ(view->typed, u"ab");
    ClickAt(*view, CPoint(30, 40));
    ASSERT_EQ(view->clicks.size(), 1u);
    EXPECT_EQ(view->clicks[0], CPoint(30, 40));
}

TEST_F(Program, ScrollBarsFollowTheViewAndScrollIt) {
    qtprogram::PictureView* view = ActiveView();
    CRect client;
    view->GetClientRect(&client);
    ASSERT_LT(client.Width(), 900) << "the drawing is wider than the window";
    EXPECT_EQ(ShownScrollPosition(*view), CPoint(0, 0));
    StepScrollBar(*view, true);
    Settle();
    EXPECT_GT(view->GetDeviceScrollPosition().y, 0);
    EXPECT_EQ(ShownScrollPosition(*view).y, view->GetDeviceScrollPosition().y);
    view->ScrollToPosition(CPoint(50, 0));
    Settle();
    EXPECT_EQ(ShownScrollPosition(*view), CPoint(50, 0));
    // The bars leave the view's client area out: what scrolls into view is the drawing's end.
    view->ScrollToDevicePosition(CPoint(100000, 100000));
    Settle();
    CRect after;
    view->GetClientRect(&after);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(900 - after.Width(), 700 - after.Height()));
}

TEST_F(Program, RubberBandsDrawnOutsideAPaintComeOffAgain) {
    qtprogram::PictureView* view = ActiveView();
    Settle();
    COLORREF before = ShownPixel(*view, CPoint(10, 10));
    {
        CClientDC dc(view);
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(10, 10, 60, 50);
    }
    COLORREF during = ShownPixel(*view, CPoint(10, 10));
    EXPECT_NE(during, before);
    {
        CClientDC dc(view);
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(10, 10, 60, 50);
    }
    EXPECT_EQ(ShownPixel(*view, CPoint(10, 10)), before);
}

TEST_F(Program, ToolbarAndPaneFollowTheProgram) {
    EXPECT_EQ(ShownPanes(*app.frame).size(), 1u);
    // The pane's toolbar button hides it, through the posted command.
    app.frame->PostMessage(WM_COMMAND, MAKEWPARAM(qtprogram::kShowPane, 0), 0);
    EXPECT_EQ(ShownPanes(*app.frame).size(), 1u) << "posted commands wait for the loop";
    Settle();
    EXPECT_TRUE(ShownPanes(*app.frame).empty());
    app.frame->toolBar.SetButtonVisible(app.frame->toolBar.CommandToIndex(ID_FILE_SAVE), false);
    Settle();
    EXPECT_EQ(ToolbarCommands(*app.frame),
              (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, qtprogram::kOpenOptions,
                                qtprogram::kShowPane, ID_HELP_FINDER}));
}

TEST_F(Program, MenusAreRebuiltWhenTheProgramChangesThem) {
    CMenu menu;
    menu.LoadMenu(qtprogram::kMainResource);
    menu.RemoveMenu(1, MF_BYPOSITION);
    app.frame->menuBar.CreateFromMenu(menu, true, true);
    Settle();
    EXPECT_EQ(MenuTitles(*app.frame),
              (std::vector<std::u16string>{u"&File", u"&View", u"&Window", u"&Help"}));
    EXPECT_EQ(MenuItems(*app.frame, 0),
              (std::vector<std::u16string>{u"&New\tCtrl+N", u"&Open...\tCtrl+O", u"&Save\tCtrl+S",
                                           u"-", u"E&xit"}));
}

TEST_F(Program, MessageBoxesAreAnsweredOnScreen) {
    std::u16string text;
    std::u16string caption;
    platform::qt::RunLater([&] {
        text = ModalText();
        caption = ModalTitle();
        EXPECT_TRUE(AnswerModal(IDOK));
    });
    app.frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    EXPECT_EQ(app.frame->aboutShown, 1);
    EXPECT_EQ(text, u"Test Program 1.0");
    // A box without a caption of its own is captioned with the program's name, and the name is
    // not the toolkit's display name, which X would add to every title ("Open — Test Program").
    EXPECT_EQ(caption, u"Test Program");
    EXPECT_EQ(ToolkitDisplayName(), u"");
    platform::qt::RunLater([&] { EXPECT_TRUE(AnswerModal(IDNO)); });
    EXPECT_EQ(AfxMessageBox(u"Save changes?", MB_YESNOCANCEL), IDNO);
}

TEST_F(Program, TimersFireFromTheLoopAndSettingAgainReplaces) {
    struct Ticker : CWnd {
        int ticks = 0;
        void OnTimer(int) override { ++ticks; }
    } ticker;
    ASSERT_TRUE(ticker.Create(u"", WS_CHILD, CRect(0, 0, 10, 10), app.frame, 77));
    ticker.SetTimer(5, 60000);
    ticker.SetTimer(5, 20); // replaces the minute
    EXPECT_TRUE(WaitUntil([&] { return ticker.ticks >= 2; }, 3000));
    ticker.KillTimer(5);
    ticker.DestroyWindow();
}

TEST(ProgramRun, SavesAScreenshotOfTheMainWindowWhenAsked) {
    const testsupport::TempFolder dir;
    std::filesystem::path file = dir / "demo.png";
    std::string command = std::string("\"") + QT_DEMO_PROGRAM + "\" --screenshot=" + file.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    platform::Image shot = LoadPicture(file);
    EXPECT_GT(shot.width, 1000);
    int dark = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetRValue(shot.At(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 20) << "the menu bar's titles";
}

class MinimisedProgram : public QtTest {};

TEST_F(MinimisedProgram, StaysMinimisedWhenAskedTo) {
    qtprogram::App app;
    app.m_nCmdShow = SW_SHOWMINIMIZED;
    ASSERT_TRUE(CurrentSession().Start(app));
    Settle();
    EXPECT_TRUE(app.frame->IsIconic());
    EXPECT_TRUE(ShownMinimized(*app.frame));
    app.frame->DestroyWindow();
    Settle();
}

// A path typed into an editable combo box: a selection made with the keys holds while the box
// takes the keys, so what is typed next replaces it.
TEST_F(Program, AComboBoxFieldKeepsItsSelectionWhileTyping) {
    constexpr int kPathDialog = 9301, kPath = 9302;
    using platform::ControlKind;
    platform::Resources().AddDialog(
        {kPathDialog,
         u"Port",
         {platform::ControlTemplate(kPath, ControlKind::ComboBox, {}, CBS_DROPDOWN),
          platform::ControlTemplate(IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON)}});
    CDialog dialog(kPathDialog);
    platform::qt::RunLater([&] {
        auto* path = dialog.GetDlgItemAs<CComboBox>(kPath);
        path->AddString(u"/dev/ttyS0");
        path->SetCurSel(0);
        Settle();
        PressKey(*path, VK_END);
        PressKey(*path, 'A', false, true);
        Type(*path, u"/tmp/ttyUSB-test");
        EXPECT_EQ(path->GetWindowText(), u"/tmp/ttyUSB-test");
        PressKey(*path, VK_HOME, true);
        Type(*path, u"COM3");
        EXPECT_EQ(path->GetWindowText(), u"COM3");
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

} // namespace

// A wait inside the program lets Qt's events and the core's timers run, and lasts its time.
TEST_F(Program, WaitingKeepsTheLoopRunning) {
    int ran = 0;
    platform::qt::RunLater([&] { ++ran; });
    struct Ticker : CWnd {
        int ticks = 0;
        void OnTimer(int) override { ++ticks; }
    } ticker;
    ASSERT_TRUE(ticker.Create(u"", WS_OVERLAPPED, CRect(), nullptr, 0));
    ticker.SetTimer(1, 20);
    auto start = std::chrono::steady_clock::now();
    // The program's clock counts whole milliseconds: the wait lasts 150 of them on it.
    std::int64_t before = platform::CurrentClock().NowMs();
    platform::WaitFor(150);
    EXPECT_GE(platform::CurrentClock().NowMs() - before, 150);
    EXPECT_EQ(ran, 1);
    // A busy machine may hold the process up for the whole wait: the timer then ticks on
    // later waits, which are what this runs on.
    auto deadline = start + std::chrono::seconds(60);
    while (ticker.ticks < 2 && std::chrono::steady_clock::now() < deadline)
        platform::WaitFor(20);
    EXPECT_GE(ticker.ticks, 2) << "no ticks while waiting for a minute";
    ticker.DestroyWindow();
}
