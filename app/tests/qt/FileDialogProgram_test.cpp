// The file dialogs choose files and delete none, on a real display under a window manager with
// keys and clicks given through the X server as a hand gives them (offscreen there is neither,
// and the tests are skipped): in Open and in Save As, a folder and the open analysis itself,
// selected in the list, outlive Delete with Yes to whatever it asks, and the list's context menu
// offers no Delete; and Alt with a letter no mnemonic carries types nothing into File name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/PlayedSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "platform/qt/XInput.h"

namespace filedialogs {
namespace {

using namespace platform::qt::testing;
using namespace programtest;
using namespace typedinput;
using playedsteps::Play;
using playedsteps::Step;
using Clock = std::chrono::steady_clock;

constexpr unsigned kControl = 0xffe3, kDelete = 0xffff;
// How long a question to delete is given to come.
constexpr int kQuestionMs = 1500;

QFileDialog* ActiveFileDialog() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return dialog && HasKeyboard(NativeOf(dialog)) ? dialog : nullptr;
}

// The dialog's list as shown (details or icons).
QAbstractItemView* ShownList(QFileDialog& dialog) {
    for (auto* view : dialog.findChildren<QAbstractItemView*>())
        if (view->isVisible() && (view->objectName() == QLatin1String("treeView") ||
                                  view->objectName() == QLatin1String("listView")))
            return view;
    return nullptr;
}

// The middle of the list's row for the file, on the screen; none while the list does not show
// it yet (the dialog reads its folder in the background).
std::optional<QPoint> RowOf(QFileDialog& dialog, const std::filesystem::path& file) {
    QAbstractItemView* view = ShownList(dialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model) return std::nullopt;
    const QModelIndex index = model->index(QString::fromStdString(file.string()));
    if (!index.isValid()) return std::nullopt;
    const QRect rect = view->visualRect(index);
    if (rect.isEmpty() || !view->viewport()->rect().contains(rect.center())) return std::nullopt;
    return view->viewport()->mapToGlobal(rect.center());
}

class FileDialogProgram : public ProgramTest {
protected:
    FileDialogProgram() : ProgramTest("qzn60-filedialogs-qt") {}
    void SetUp() override {
        if (!UnderWindowManager() || !CanFakeInput())
            GTEST_SKIP() << "no window manager or no X server to type through (offscreen)";
        Make();
    }

    // The steps that open the dialog, then on each of the folder and the analysis: a click on
    // its row, Delete, Yes to a question if one comes; then a right click on the row, the menu
    // looked at and closed; then Escape. What went wrong, or nothing.
    std::string TryToDelete(const std::string& name, std::function<void()> open) {
        QPointer<QFileDialog> dialog;
        std::string faults;
        std::vector<Step> steps = {
            {"the main window active", [this] { return HasKeyboard(NativeWindowOf(frame())); },
             open},
            {name + " active", [&dialog] { return (dialog = ActiveFileDialog()) != nullptr; },
             [&dialog, this] { dialog->setDirectory(QString::fromStdString(files.string())); }}};
        // When Delete was pressed last: the steps outlive the loop that makes them.
        Clock::time_point pressed;
        for (const std::filesystem::path& target : {aFolder, analysis}) {
            const std::string what = target.filename().string();
            steps.push_back({"the row of " + what,
                             [&dialog, target] { return dialog && RowOf(*dialog, target); },
                             [&dialog, target, &pressed] {
                                 ClickAt(*RowOf(*dialog, target));
                                 WaitUntil([] { return false; }, 300);
                                 Chord({kDelete});
                                 pressed = Clock::now();
                             }});
            steps.push_back(
                {"a question, or none in time",
                 [&pressed] {
                     return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) ||
                            Clock::now() - pressed > std::chrono::milliseconds(kQuestionMs);
                 },
                 [&faults, what] {
                     auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     if (!box) return;
                     faults +=
                         " Delete on " + what + " asked \"" + box->text().toStdString() + "\";";
                     Chord({kAlt, 'y'});
                 }});
            // A target the dialog deleted has no row left to click.
            steps.push_back({"the dialog active again",
                             [&dialog, target] {
                                 return dialog && ActiveFileDialog() == dialog &&
                                        (RowOf(*dialog, target) ||
                                         !std::filesystem::exists(target));
                             },
                             [&dialog, target, &faults, what] {
                                 if (!std::filesystem::exists(target)) return;
                                 ClickAt(*RowOf(*dialog, target));
                                 WaitUntil([] { return false; }, 300);
                                 const QPoint at = *RowOf(*dialog, target);
                                 FakeMove(CPoint(at.x(), at.y()));
                                 FakeButton(3, true);
                                 FakeButton(3, false);
                             }});
            // The menu runs a loop of its own: it is looked at from the steps' next look.
            steps.push_back(
                {"the context menu on " + what,
                 [target] {
                     return QApplication::activePopupWidget() || !std::filesystem::exists(target);
                 },
                 [&faults, what] {
                     auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                     if (!menu) return;
                     for (QAction* action : menu->actions())
                         if (action->isVisible() && action->text().remove('&').contains("Delete"))
                             faults += " the context menu on " + what + " offers \"" +
                                       action->text().toStdString() + "\";";
                     Chord({kEscape});
                 }});
            steps.push_back({"the context menu closed",
                             [] { return !QApplication::activePopupWidget(); }, nullptr});
        }
        steps.push_back({"the dialog active", [&dialog] { return ActiveFileDialog() == dialog; },
                         [] { Chord({kEscape}); }});
        steps.push_back({"the dialog closed",
                         [] { return QApplication::activeModalWidget() == nullptr; }, nullptr});
        const std::string stuck = Play(std::move(steps), 30000);
        if (!stuck.empty()) faults += " " + stuck + " (" + KeyboardState() + ");";
        return faults;
    }

    // What the dialog deleted, put back for the next dialog.
    std::string Lost() {
        std::string lost;
        if (!std::filesystem::exists(aFolder / "inside.txt")) lost += " the folder;";
        if (!std::filesystem::exists(analysis)) lost += " the open analysis;";
        Make();
        return lost;
    }
    void Make() {
        std::filesystem::create_directories(aFolder);
        if (!std::filesystem::exists(aFolder / "inside.txt"))
            std::ofstream(aFolder / "inside.txt") << "kept\n";
        if (!std::filesystem::exists(analysis))
            std::filesystem::copy_file(std::filesystem::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn",
                                       analysis);
    }

    const std::filesystem::path files = folder / "files";
    const std::filesystem::path aFolder = files / "a-folder";
    const std::filesystem::path analysis = files / "car-purchase.qzn";
};

TEST_F(FileDialogProgram, OpenAndSaveAsDeleteNeitherAFolderNorTheOpenAnalysis) {
    StartWith(analysis);
    const std::vector<std::uint8_t> before = testsupport::FileBytes(analysis);
    EXPECT_EQ(TryToDelete("Open", [] { Chord({kControl, 'o'}); }), "");
    EXPECT_EQ(Lost(), "") << "after Open";
    EXPECT_EQ(TryToDelete("Save As",
                          [] {
                              Chord({kAlt, 'f'});
                              Chord({'a'});
                          }),
              "");
    EXPECT_EQ(Lost(), "") << "after Save As";
    EXPECT_EQ(testsupport::FileBytes(analysis), before);
}

// Alt with letters typed through the X server in Open and in Save As: no letter lands in File
// name (Alt+Q, Alt+Z, and the Alt+Y of a question that never came); the keys typed after them
// do, and Escape closes the dialog.
TEST_F(FileDialogProgram, AltWithALetterTypesNothingIntoFileName) {
    StartWith(analysis);
    for (const bool open : {true, false}) {
        const std::string which = open ? "Open" : "Save As";
        QPointer<QFileDialog> dialog;
        QPointer<QLineEdit> name;
        QString typed;
        std::string waiting;
        std::vector<Step> steps = {
            {"the main window active", [this] { return HasKeyboard(NativeWindowOf(frame())); },
             [open] {
                 if (open) return Chord({kControl, 'o'});
                 Chord({kAlt, 'f'});
                 Chord({'a'});
             }},
            {which + " active", [&dialog] { return (dialog = ActiveFileDialog()) != nullptr; },
             [&] {
                 name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 if (name) name->setFocus();
             }},
            {"File name with the keyboard", [&name] { return name && name->hasFocus(); },
             [] {
                 Chord({kControl, 'a'});
                 Chord({kDelete});
                 Chord({kAlt, 'q'});
                 Chord({kAlt, 'z'});
                 Chord({kAlt, 'y'});
                 Chord({'x'});
             }},
            {"the x typed", [&name] { return name && name->text().endsWith(QLatin1Char('x')); },
             [&] {
                 typed = name->text();
                 Chord({kEscape});
             }},
            // Where the keyboard and the dialog stand while it is awaited, for a run that
            // sticks here: what the test closes at the end says nothing of it.
            {"the dialog closed",
             [&] {
                 QWidget* up = QApplication::activeModalWidget();
                 QWidget* popup = QApplication::activePopupWidget();
                 waiting = KeyboardState() +
                           (up ? std::string(", up: ") + up->metaObject()->className() +
                                     (up->isVisible() ? " shown" : " hidden")
                               : std::string()) +
                           (popup ? ", popup " + std::string(popup->metaObject()->className())
                                  : std::string());
                 return up == nullptr;
             },
             nullptr}};
        EXPECT_EQ(Play(std::move(steps), 30000), "")
            << which << " (" << (waiting.empty() ? KeyboardState() : waiting) << ")";
        EXPECT_EQ(typed.toStdString(), "x") << which;
    }
}

} // namespace
} // namespace filedialogs
