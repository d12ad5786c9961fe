// Dialogs on a small screen. On X (the test's run on a 1366 x 768 Xvfb screen with openbox) a
// desktop panel first takes the bottom 40 pixels, as a laptop's does; offscreen the screen is
// the platform's own. Every dialog template of the program, and the scenario sheet with each
// page of its Add Constraints sheet, must open with its frame inside the work area the window
// manager reports, its buttons there too, and stay there, at one size, when the user goes through
// its pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <xcb/xcb.h>

#include "app/portfolio/ConstraintSheet.h"
#include "app/portfolio/ScenarioSheet.h"
#include "app/portfolio/SelScenDlg.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "platform/core/CDialog.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/Resources.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

constexpr int kPanelHeight = 40;

// A panel along the bottom of the X screen that the window manager keeps windows off, as a
// desktop's task bar; ended with the object.
class BottomPanel {
public:
    BottomPanel() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 ? x11->connection() : nullptr;
        if (!connection_) return;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        const std::uint32_t width = screen->width_in_pixels, height = screen->height_in_pixels;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0,
                          static_cast<std::int16_t>(height - kPanelHeight),
                          static_cast<std::uint16_t>(width), kPanelHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_atom_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                            Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        // Left, right, top, bottom, then the start and end of each side's stretch.
        const std::uint32_t strut[12] = {0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, width - 1};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                            Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }
    ~BottomPanel() {
        if (!connection_) return;
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
    BottomPanel(const BottomPanel&) = delete;
    BottomPanel& operator=(const BottomPanel&) = delete;
    bool Shown() const { return connection_ != nullptr; }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
};

QRect WorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

bool InScrolledBody(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p)) return true;
    return false;
}

// What of the dialog lies outside the work area: its frame, or a button that no scrolling
// brings into view. Empty when all is inside.
std::string OutsideWorkArea(const CWnd& dialog, const std::string& name) {
    platform::qt::QtPeer* peer = platform::qt::PeerOf(dialog);
    QWidget* window = peer ? peer->Widget() : nullptr;
    if (!window) return name + ": no window\n";
    const QRect area = WorkArea();
    std::string out;
    if (!area.contains(window->frameGeometry()))
        out += name + ": frame " + Describe(window->frameGeometry()) + " outside " +
               Describe(area) + "\n";
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisible() || InScrolledBody(button, window)) continue;
        const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!area.contains(r))
            out += name + ": button \"" + base::toUtf8(button->text().toStdU16String()) + "\" at " +
                   Describe(r) + "\n";
    }
    return out;
}

class DialogScreenFit : public ProgramTest {
protected:
    DialogScreenFit() : ProgramTest("qzn60-screenfit-qt") {}

    // Starts the program; on X, with the panel in place and the work area without it.
    void StartWithPanel() {
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            panel_ = std::make_unique<BottomPanel>();
            ASSERT_TRUE(panel_->Shown());
            const int full = QGuiApplication::primaryScreen()->geometry().height();
            ASSERT_TRUE(WaitUntil([&] { return WorkArea().height() <= full - kPanelHeight; }))
                << "the window manager kept no room for the panel";
        }
        StartWithCopyOf("project-portfolio.qzn");
    }
    // The dialog stays inside the work area once the window manager has framed it (the frame
    // comes after the window shows, and the dialog is moved in again then).
    std::string SettledOutside(const CWnd& dialog, const std::string& name) {
        platform::qt::QtPeer* peer = platform::qt::PeerOf(dialog);
        QWidget* window = peer ? peer->Widget() : nullptr;
        if (window && QGuiApplication::platformName() == QStringLiteral("xcb"))
            WaitUntil([&] { return !platform::qt::FrameMargins(window).isNull(); }, 10000);
        // A loaded machine's window manager may take seconds to frame and move it.
        WaitUntil([&] { return OutsideWorkArea(dialog, name).empty(); }, 10000);
        return OutsideWorkArea(dialog, name);
    }

    std::unique_ptr<BottomPanel> panel_;
};

TEST_F(DialogScreenFit, EveryDialogOpensInsideTheWorkArea) {
    StartWithPanel();
    std::string outside;
    int shown = 0;
    for (int id : platform::Resources().DialogIds()) {
        const platform::DialogTemplate& t = *platform::Resources().FindDialog(id);
        CDialog dialog;
        if (!dialog.Create(id, &frame())) {
            ADD_FAILURE() << "dialog " << id << " was not made";
            continue;
        }
        // Pages and panes live inside their sheets and frames; the sheets are looked at below.
        if (dialog.GetStyle() & WS_CHILD) {
            dialog.DestroyWindow();
            continue;
        }
        dialog.ShowWindow(SW_SHOW);
        Settle();
        ++shown;
        outside += SettledOutside(dialog, "dialog " + std::to_string(id) + " \"" +
                                              base::toUtf8(t.caption) + "\"");
        dialog.DestroyWindow();
        Settle();
    }
    EXPECT_GT(shown, 60) << "the program's dialogs are not all there";
    EXPECT_EQ(outside, "");
}

// Portfolio > Select/Change Scenarios > Properties > Constraints > Add Constraints: each page of
// both sheets, the tallest ones among them, keeps the sheet and its buttons inside.
TEST_F(DialogScreenFit, TheScenarioSheetsStayInsideThroughTheirPages) {
    StartWithPanel();
    std::string outside;
    int pagesSeen = 0;
    // The sheet opens at the size of its largest page: going through the pages it keeps it.
    std::string grown;
    auto visit = [&](CPropertySheet& sheet, const std::string& name) {
        const CRect first = ShownScreenRect(sheet);
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            ChooseTab(sheet, page);
            Settle();
            ++pagesSeen;
            outside += SettledOutside(sheet, name + " page " + std::to_string(page));
            const CRect now = ShownScreenRect(sheet);
            if (now.Size() != first.Size())
                grown += name + " page " + std::to_string(page) + ": " +
                         std::to_string(now.Width()) + "x" + std::to_string(now.Height()) +
                         ", opened at " + std::to_string(first.Width()) + "x" +
                         std::to_string(first.Height()) + "\n";
        }
    };
    bool done = false;
    WhenModal<SelScenDlg>([&](SelScenDlg& scenarios) {
        outside += SettledOutside(scenarios, "Select/Change Scenarios");
        WhenModal<ScenarioSheet>([&](ScenarioSheet& sheet) {
            visit(sheet, "Scenario Properties");
            ChooseTab(sheet, 3);
            Settle();
            // Looked for only once the button is about to be pressed: going through the pages
            // above can take longer than the look lasts on a loaded machine.
            WhenModal<ConstraintSheet>([&](ConstraintSheet& add) {
                visit(add, "Add Constraints");
                EXPECT_TRUE(PressButton(add, u"Cancel"));
            });
            EXPECT_TRUE(PressButton(*sheet.GetActivePage(), u"Add Constraints"));
            EXPECT_TRUE(PressButton(sheet, u"Cancel"));
        });
        EXPECT_TRUE(PressButton(scenarios, u"&Properties"));
        EXPECT_TRUE(PressButton(scenarios, u"&Close"));
        done = true;
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Select/&Change Scenarios"));
    ASSERT_TRUE(WaitUntil([&] { return done && !ModalWindow(); }, 20000))
        << "the sheets were not gone through";
    EXPECT_EQ(pagesSeen, 4 + 5);
    EXPECT_EQ(outside, "");
    EXPECT_EQ(grown, "");
}

} // namespace
