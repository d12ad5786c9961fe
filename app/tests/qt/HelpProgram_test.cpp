// The facilitator, the help and the preference-set sheet in the real program on the Qt backend,
// offscreen, over an example analysis.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program/WindowKinds.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CHHCtrl.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/Facilitator.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/CView.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// Stands for a window whose own view is not part of the program yet.
class PlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

class HelpProgram : public ProgramTest {
protected:
    HelpProgram() : ProgramTest("qzn60-qt-help") {}

    void StartWith(const fs::path& file, int show = SW_SHOWDEFAULT) {
        std::vector<WindowKindSpec> kinds = WindowKinds();
        for (WindowKindSpec& k : kinds)
            if (k.id == 108 && !k.view) k.view = [] { return static_cast<CView*>(new PlainView); };
        app.SetWindowKinds(kinds);
        ProgramTest::StartWith(file, show);
    }

    CMDIChildWnd* Matrix() {
        for (CWnd* child : frame().Children())
            if (auto* f = dynamic_cast<CMDIChildWnd*>(child); f && f->GetResourceId() == 108)
                return f;
        return nullptr;
    }
};

// The modal window the focus is in.
CWnd* FocusedModal() {
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus->GetTopLevelParent() : nullptr;
}

} // namespace

TEST_F(HelpProgram, FacilitatorPreferenceSetsSheetAndHelpOnTheMatrix) {
    fs::path copy = folder / "car-purchase.qzn";
    fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", copy);
    StartWith(copy);
    ASSERT_TRUE(WaitUntil([&] { return Matrix() != nullptr; })) << "the matrix shows";
    ASSERT_TRUE(WaitUntil([&] { return frame().m_wndFacilitator.IsVisible(); }));

    // "Preference Sets " in the facilitator: its page shows, and the preference sets dialog
    // opens; from it the set's properties, where Escape does nothing and OK applies.
    CTreeCtrl& tree = *frame().m_wndFacilitator.Tree();
    for (HTREEITEM b = tree.GetChildItem(tree.GetRootItem()); b; b = tree.GetNextSiblingItem(b))
        tree.Expand(b, TVE_EXPAND);
    Settle();
    std::vector<std::u16string> steps = ShownItems(tree);
    auto row = std::find(steps.begin(), steps.end(), u"Preference Sets ");
    ASSERT_NE(row, steps.end());

    bool sheetStayed = false;
    std::u16string weightsShown;
    WhenModalShown(u"Select/Change Preference Sets", [&] {
        CWnd* dialog = FocusedModal();
        ASSERT_NE(dialog, nullptr);
        WhenModalShown(u"Preference Set Properties", [&] {
            CWnd* sheet = FocusedModal();
            ASSERT_NE(sheet, nullptr);
            ChooseTab(*sheet, 2);
            CWnd* page = CWnd::GetFocus()->GetParent();
            CWnd* weights = page ? page->GetDlgItem(IDC_PREFSET_WEIGHTS) : nullptr;
            ASSERT_NE(weights, nullptr);
            ChooseRow(*weights, 2);
            weightsShown = ShownText(*weights);
            PressKey(*CWnd::GetFocus(), VK_ESCAPE);
            Settle();
            sheetStayed = ModalTitle() == u"Preference Set Properties";
            PressButton(*sheet, u"OK");
        });
        Click(*dialog->GetDlgItem(ID_PROPERTIES));
        Click(*dialog->GetDlgItem(IDCANCEL));
    });
    ChooseRow(tree, static_cast<int>(row - steps.begin()));
    ASSERT_TRUE(WaitUntil([&] { return sheetStayed || !weightsShown.empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return ModalTitle().empty(); }));
    EXPECT_NE(ShownText(*frame().m_wndFacilitator.Browser()).find(u"Preference Sets"),
              std::u16string::npos);
    EXPECT_EQ(weightsShown, u"Smart method");
    EXPECT_TRUE(sheetStayed) << "Escape left the sheet open";
    EXPECT_EQ(theAnalysis->curtrades()->spare, 2);

    // A pane made narrower than its controls' places (its edge dragged, or squeezed by the
    // main window) keeps the step tree and the help page inside it, the page's scroll bar in
    // sight; wider again, they take their places back.
    Facilitator& pane = frame().m_wndFacilitator;
    CRect client;
    pane.GetClientRect(&client);
    for (int width : {200, client.Width()}) {
        pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, client.Height()));
        Settle();
        for (CWnd* control :
             {static_cast<CWnd*>(pane.Tree()), static_cast<CWnd*>(pane.Browser())}) {
            CRect r;
            control->GetWindowRect(&r);
            pane.ScreenToClient(&r);
            EXPECT_EQ(r.right, std::min(275, width - 15)) << "in a pane " << width << " px wide";
            EXPECT_EQ(ShownRect(*control).Width(), r.Width())
                << "in a pane " << width << " px wide";
        }
    }

    // F1 in the matrix shows its page in the help window.
    CMDIChildWnd* matrix = Matrix();
    ASSERT_NE(matrix, nullptr);
    frame().MDIActivate(matrix);
    Settle();
    PressKey(*matrix->GetActiveView(), VK_F1);
    ASSERT_TRUE(WaitUntil([] { return HelpWindow::Current() != nullptr; }));
    HelpWindow* help = HelpWindow::Current();
    EXPECT_TRUE(help->Browser().PageFound());
    EXPECT_NE(help->Browser().LocationURL().find(u"/html/win108.htm"), std::u16string::npos);
    EXPECT_NE(ShownText(help->Browser()).find(u"Data Matrix Window"), std::u16string::npos);
    // Pictures of the help window and of the main window with the facilitator beside the matrix
    // (kept in QZN_SCREENSHOT_DIR when it is set).
    for (CWnd* shown : {static_cast<CWnd*>(help), static_cast<CWnd*>(&frame())}) {
        fs::path file = folder / (shown == help ? "help.png" : "main.png");
        if (const char* keep = std::getenv("QZN_SCREENSHOT_DIR"))
            file = fs::path(keep) / file.filename();
        EXPECT_TRUE(platform::qt::SaveScreenshot(*shown, file));
        EXPECT_GT(LoadPicture(file).width, 0);
    }
}

// F1 in a dialog without a Help button shows the dialog's own page, not the page of the window
// beneath it: a sheet and a dialog of their own, opened from the menus as the user opens them.
TEST_F(HelpProgram, F1InADialogShowsItsOwnPage) {
    fs::path copy = folder / "car-purchase.qzn";
    fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", copy);
    StartWith(copy);
    ASSERT_TRUE(WaitUntil([&] { return Matrix() != nullptr; })) << "the matrix shows";
    struct Row {
        std::u16string caption;
        std::u16string popup, item;
        std::u16string page; // the topic, and a text of its page
        std::u16string title;
    };
    const Row rows[] = {
        {u"Goal Properties", u"&Edit", u"P&roperties", u"/html/dlg325.htm", u"Goal Properties"},
        {u"Monte Carlo Simulation Parameters", u"&Preferences", u"&Simulation Preferences",
         u"/html/dlg350.htm", u"Monte Carlo Simulation Parameters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(base::toUtf8(row.caption));
        auto acted = std::make_shared<bool>(false);
        std::u16string location, text;
        bool helpClosed = false;
        WhenModalShown(row.caption, [&, acted] {
            *acted = true;
            CWnd* dialog = FocusedModal();
            ASSERT_NE(dialog, nullptr);
            PressKey(*CWnd::GetFocus(), VK_F1);
            if (WaitUntil([] { return HelpWindow::Current() != nullptr; })) {
                HelpWindow* help = HelpWindow::Current();
                location = help->Browser().LocationURL();
                text = ShownText(help->Browser());
                PressKey(help->Browser(), VK_ESCAPE);
                helpClosed = WaitUntil([] { return HelpWindow::Current() == nullptr; });
            }
            PressButton(*dialog, u"Cancel");
        });
        // A dialog other than the one expected is put away, and the row fails below.
        platform::qt::RunLater(
            [acted] {
                if (!*acted) CancelModal();
            },
            8000);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(row.popup), row.item));
        ASSERT_TRUE(WaitUntil([&] { return *acted && ModalTitle().empty(); }, 10000))
            << "the dialog did not show, or stayed open";
        EXPECT_NE(location.find(row.page), std::u16string::npos) << base::toUtf8(location);
        EXPECT_NE(text.find(row.title), std::u16string::npos) << base::toUtf8(text.substr(0, 80));
        EXPECT_TRUE(helpClosed) << "Escape left the help open";
    }
}

// The main window shows its windows as tabs, a close button on the active one only, and a menu
// of the windows beside them.
TEST_F(HelpProgram, WindowsShowAsTabs) {
    fs::path copy = folder / "car-purchase.qzn";
    fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", copy);
    StartWith(copy);
    frame().OpenWindow(IDR_DATA_MATRIX);
    frame().OpenWindow(IDR_DATA_MATRIX);
    Settle();
    QMdiArea* area = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* a = qobject_cast<QMdiArea*>(w); a && a->isVisible()) area = a;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    auto* bar = area->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->count(), 2);
    for (int i = 0; i < bar->count(); ++i) {
        QWidget* close = bar->tabButton(i, QTabBar::RightSide);
        if (!close) close = bar->tabButton(i, QTabBar::LeftSide);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->isVisible(), i == bar->currentIndex()) << i;
    }
    auto* menu = area->findChild<QToolButton*>(QStringLiteral("documentMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    // The windows button sits beside the tabs, not over the last tab's close button, also
    // after the main window changes size.
    auto lastCloseIsClear = [&] {
        bar->setCurrentIndex(bar->count() - 1);
        Settle();
        QWidget* close = bar->tabButton(bar->count() - 1, QTabBar::RightSide);
        if (!close) close = bar->tabButton(bar->count() - 1, QTabBar::LeftSide);
        const QRect closeRect(close->mapTo(area, QPoint(0, 0)), close->size());
        return !closeRect.intersects(menu->geometry());
    };
    EXPECT_TRUE(lastCloseIsClear());
    area->window()->resize(area->window()->width() - 150, area->window()->height());
    Settle();
    EXPECT_TRUE(lastCloseIsClear());
}

// The area and the core agree on the active window and stop there, in tabbed mode: started
// minimised and then shown, with windows opened and one closed. Activating one window when the
// other side was activating another once moved the focus back and forth without end; a focus
// change past the limit here disables the windows (a disabled window does not activate), which
// ends such a run, and the test fails.
TEST_F(HelpProgram, TabbedWindowsSettleOnOneActiveWindow) {
    constexpr int kLimit = 200;
    int focusMoves = 0;
    bool runaway = false;
    QMetaObject::Connection counting = QObject::connect(
        qApp, &QApplication::focusChanged, qApp, [&focusMoves, &runaway](QWidget*, QWidget*) {
            if (++focusMoves <= kLimit || runaway) return;
            runaway = true;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) sub->setEnabled(false);
        });
    auto agreed = [this](const char* when) {
        SCOPED_TRACE(when);
        QMdiArea* area = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* a = qobject_cast<QMdiArea*>(w); a && a->isVisible()) area = a;
        ASSERT_NE(area, nullptr);
        CMDIChildWnd* active = frame().MDIGetActive();
        ASSERT_NE(active, nullptr);
        ASSERT_NE(area->activeSubWindow(), nullptr);
        EXPECT_EQ(area->activeSubWindow()->windowTitle().toStdU16String(), active->GetWindowText());
    };
    fs::path copy = folder / "car-purchase.qzn";
    fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", copy);
    StartWith(copy, SW_SHOWMINIMIZED);
    ASSERT_FALSE(runaway) << "the focus moved more than " << kLimit << " times at the start";
    frame().ShowWindow(SW_SHOWMAXIMIZED);
    Settle();
    agreed("shown");
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"a window opened", [this] { frame().OpenWindow(IDR_DATA_MATRIX); }},
        {"another opened", [this] { frame().OpenWindow(IDR_DATA_MATRIX); }},
        {"the active one closed", [this] { frame().MDIGetActive()->SendMessage(WM_CLOSE); }},
    };
    for (const Step& step : steps) {
        focusMoves = 0;
        step.act();
        Settle();
        ASSERT_FALSE(runaway) << step.what << ": the focus moved more than " << kLimit << " times";
        EXPECT_LE(focusMoves, 20) << step.what;
        agreed(step.what);
    }
    QObject::disconnect(counting);
}
