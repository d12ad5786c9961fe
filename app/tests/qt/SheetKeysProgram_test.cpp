// The property dialogs of the program's dialog table used by the keyboard alone, editable and
// read-only (as they open while an assessment window is open): a sheet ignores Escape and turns
// its pages with Ctrl+Page Down, Ctrl+Tab, Ctrl+Page Up and Ctrl+Shift+Tab; on every page Tab
// goes on to Cancel, each press visibly moving the keyboard; Space on Cancel closes the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "app/shell/DialogRegistry.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/tests/qt/PropertyObjects.h"
#include "base/text.h"
#include "platform/core/CDialog.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace sheetkeys {
namespace {

using namespace platform::qt::testing;
using namespace programtest;

constexpr int kOpenMs = 15000;
// Tab presses allowed from a page's first stop to Cancel: far more than any dialog has stops.
constexpr int kMostStops = 40;

// Where the keyboard is, for a fault message.
std::string Place() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "nowhere";
    const std::u16string stop = KeyboardStop();
    return stop.empty() ? focus->metaObject()->className() : base::toUtf8(stop);
}

bool InModalWindow() {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == QApplication::activeModalWidget();
}

// Tab from where the keyboard is on to Cancel, every press changing what the dialog shows; the
// faults.
std::string TabToCancel(CWnd& window, const std::string& where) {
    for (int presses = 0; KeyboardStop() != u"Cancel"; ++presses) {
        if (presses == kMostStops) return " " + where + ": Tab never reached Cancel;";
        const platform::Image before = ShownPicture(window);
        const std::string from = Place();
        PressKeyWhereFocused(VK_TAB);
        if (!InModalWindow()) return " " + where + ": Tab from " + from + " left the dialog;";
        if (ShownPicture(window) == before)
            return " " + where + ": Tab from " + from + " to " + Place() + " showed no change;";
    }
    return {};
}

// The keyboard alone on the modal dialog on top; the faults. It leaves the dialog closed.
std::string Walk(CWnd& window) {
    if (!WaitUntilActive(window, 5000)) return " never active;";
    // Under a window manager the keyboard follows the activation in its own time.
    if (!WaitUntil(InModalWindow, 3000)) return " the keyboard never came to it;";
    std::string faults;
    auto* sheet = dynamic_cast<CPropertySheet*>(&window);
    if (sheet) {
        PressKeyWhereFocused(VK_ESCAPE);
        if (Ended(window)) return " Escape closed the sheet;";
        const int count = sheet->GetPageCount();
        struct Turn {
            const char* name;
            int key;
            bool shift;
            int step;
        };
        for (Turn t : {Turn{"Ctrl+Page Down", VK_NEXT, false, 1}, Turn{"Ctrl+Tab", VK_TAB, false, 1},
                       Turn{"Ctrl+Page Up", VK_PRIOR, false, -1},
                       Turn{"Ctrl+Shift+Tab", VK_TAB, true, -1}}) {
            const int expected = (sheet->GetActiveIndex() + t.step + count) % count;
            PressKeyWhereFocused(t.key, t.shift, true);
            if (sheet->GetActiveIndex() != expected)
                faults += std::string(" ") + t.name + " did not turn the page;";
            if (!InModalWindow()) faults += std::string(" ") + t.name + " left the sheet;";
        }
        // Every page, from where turning to it left the keyboard.
        for (int page = 0; page < count; ++page) {
            faults += TabToCancel(window, "page " + std::to_string(sheet->GetActiveIndex()));
            PressKeyWhereFocused(VK_NEXT, false, true);
        }
    }
    faults += TabToCancel(window, "at last");
    if (KeyboardStop() != u"Cancel") return faults;
    PressKeyWhereFocused(VK_SPACE);
    if (!WaitUntil([&] { return Ended(window); }, 2000)) faults += " Space on Cancel left it open;";
    return faults;
}

class SheetKeys : public ProgramTest {
protected:
    SheetKeys() : ProgramTest("qzn60-sheet-keys") {}

    // Opens the row's property dialog as the commands do, walks it by the keyboard and returns
    // the faults, prefixed with the row's name.
    std::string RunRow(const PropertyObject& row, bool editable) {
        std::string faults = " never opened;";
        bool returned = false, walked = false;
        std::function<void(int)> poll = [&](int left) {
            platform::qt::RunLater(
                [&, left] {
                    if (walked || returned) return;
                    CWnd* top = ModalWindow();
                    if (top && ShownVisible(*top)) {
                        walked = true;
                        faults = Walk(*top);
                        // Whatever the keyboard left open is closed, so that the run goes on.
                        if (!Ended(*top)) CancelModal();
                    } else if (left > 0) {
                        poll(left - 1);
                    } else {
                        CancelModal() || AnswerModal(IDOK) || AnswerModal(IDCANCEL);
                    }
                },
                20);
        };
        poll(kOpenMs / 20);
        platform::qt::RunLater([&] {
            if (const PropertyRunner* run = FindPropertyDialog(row.classId))
                (*run)(row.object(), editable);
            returned = true;
        });
        if (!WaitUntil([&] { return returned; }, kOpenMs + 20000))
            faults += " still open at the end;";
        if (faults.empty()) return {};
        return row.name + (editable ? "" : " (read-only)") + ":" + faults + "\n";
    }
};

TEST_F(SheetKeys, EveryPropertyDialogIsLeftByTheKeyboardAlone) {
    Start();
    std::string faults;
    ForEachPropertyObject([this](const char* example) { OpenExample(example); },
                          [&](const PropertyObject& row) {
                              for (bool editable : {true, false})
                                  faults += RunRow(row, editable);
                          });
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace sheetkeys
