// The real program on the Qt backend, offscreen, as the tests that use it as a person would
// start it: settings and files in a folder of the test's own, the start-up picture out of the
// way, examples opened through File > Open, and the program closed after the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include <gtest/gtest.h>

#include "app/assess/MUFSheet.h"
#include "app/assess/SufAssDlg.h"
#include "app/program/ProgramParts.h"
#include "app/resources/AssessDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/measure.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace programtest {

// Acts on a dialog of the kind once it is the modal window on top (below).
template <class Window>
void WhenModal(std::function<void(Window&)> act, bool* acted = nullptr, int triesLeft = 500);
// Acts once a modal window of the title shows (below).
inline void WhenModalShown(std::u16string title, std::function<void()> act);

class ProgramTest : public platform::qt::testing::QtTest {
protected:
    explicit ProgramTest(const std::string& scratchName) : scratch{scratchName} {}
    ~ProgramTest() override {
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        Settle();
    }

    // Starts the program and puts the start-up picture away: it would take the first click.
    void Start(int show = SW_SHOWDEFAULT) {
        if (!answersEveryBox) WatchForUnansweredBoxes();
        app.m_nCmdShow = show;
        ASSERT_TRUE(platform::qt::testing::CurrentSession().Start(app));
        Settle();
        ASSERT_NE(theMainFrame, nullptr);
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        Settle();
        // The user types once the window manager has made the window the active one.
        if (show != SW_SHOWMINIMIZED && show != SW_HIDE) {
            ASSERT_TRUE(platform::qt::testing::WaitUntilActive(frame(), 30000))
                << "the main window was never activated";
        }
    }
    // Starts the program on the file, as its command line would name it.
    void StartWith(const std::filesystem::path& file, int show = SW_SHOWDEFAULT) {
        app.SetCommandLine({u"-nosplash", base::fromUtf8(file.string())});
        Start(show);
    }
    // Starts the program on a copy of the example in the test's folder; the copy's path.
    std::filesystem::path StartWithCopyOf(const char* example) {
        const std::filesystem::path copy = folder / example;
        std::filesystem::copy_file(std::filesystem::path(QZN_EXAMPLES_DIR) / example, copy);
        StartWith(copy);
        return copy;
    }

    CMainFrame& frame() { return *theMainFrame; }
    // Saves a picture of the program in the test's folder, or in QZN_SCREENSHOT_DIR when that
    // names one, and reads it back.
    void Shoot(const char* name) {
        std::filesystem::path file = folder / name;
        if (const char* keep = std::getenv("QZN_SCREENSHOT_DIR"))
            file = std::filesystem::path(keep) / name;
        EXPECT_TRUE(platform::qt::SaveScreenshot(frame(), file));
        EXPECT_GT(platform::qt::testing::LoadPicture(file).width, 0) << file;
    }
    // The position of the menu bar's popup with the title; -1 when there is none.
    int PopupOf(std::u16string_view title) { return platform::qt::testing::MenuIndex(frame(), title); }
    // The user's choice of the row with exactly the text in a list of the pane or dialog.
    void Pick(CWnd& pane, int list, std::u16string_view text) {
        auto* box = pane.GetDlgItemAs<CListBox>(list);
        ASSERT_NE(box, nullptr);
        const int row = box->FindStringExact(-1, text);
        ASSERT_GE(row, 0) << base::toUtf8(text);
        box->UserSelect(row);
        Settle();
    }

    // Assess > Weights: the pane shown at its Weights tab.
    MUFSheet& WeightsPane() {
        using namespace platform::qt::testing;
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Weights..."));
        auto* sheet = dynamic_cast<MUFSheet*>(&frame().m_wndWeightsPane);
        EXPECT_TRUE(sheet && WaitUntil([&] { return ShownVisible(*sheet); }));
        ChooseTab(*sheet, 0);
        Settle();
        return *sheet;
    }
    // Assess > Weights, the overall goal, the method, Assess: the method's window, sized for
    // its rows (null after 20 s).
    template <class Window>
    Window* AssessOverallWeights(std::u16string_view method, int width, int height) {
        MUFSheet& sheet = WeightsPane();
        Pick(sheet.weights, IDC_MUF_GOALS, u"OVERALL");
        Pick(sheet.weights, IDC_WEIGHTS_METHODS, method);
        sheet.weights.ClickButton(IDC_WEIGHTS_ASSESS);
        return Framed(WaitForView<Window>(), width, height);
    }
    // The window's frame at the top left at the size, so that what it draws does not depend on
    // where and how large the last window was; the window itself.
    template <class Window> Window* Framed(Window* w, int width, int height) {
        if (w) w->GetParentFrame()->MoveWindow(0, 0, width, height);
        Settle();
        return w;
    }

    // The example's first measure of numbers, or its first labelled one: the measures whose
    // utility the Common Units pane assesses (one with categories has none); null when none.
    static measure* FirstMeasure(bool labelled) {
        for (int i = 0; i < theAnalysis->nummeas(); ++i) {
            measure* m = theAnalysis->m(i);
            if (bool(m->labelled) == labelled && m->numcats() == 0) return m;
        }
        return nullptr;
    }
    // Assess > Common Units, the measure, the method, Assess: the method's window (null after
    // 20 s). Leaving a method that holds an assessment asks whether to give it up, on screen
    // when no dialog service answers for the user; the user agrees.
    template <class Window = CView> Window* AssessUtility(measure& m, std::u16string_view method) {
        using namespace platform::qt::testing;
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"Common &Units ..."));
        auto* pane = dynamic_cast<SufAssDlg*>(&frame().m_wndSufPane);
        EXPECT_TRUE(pane && WaitUntil([&] { return ShownVisible(*pane); }))
            << "no Common Units pane";
        if (!pane) return nullptr;
        Settle();
        Pick(*pane, IDC_SUF_MEASURES, m.name());
        WhenModalShown(u"Confirm", [] { AnswerModal(IDOK); });
        Pick(*pane, IDC_SUF_METHODS, method);
        // The window looked for is the one this Assess opens, not one opened before.
        frame().lastView = nullptr;
        pane->ClickButton(IDC_SUF_ASSESS);
        return WaitForView<Window>();
    }
    // The window of the kind the program opened last, once it is there (null after 20 s).
    template <class View> View* WaitForView() {
        View* v = nullptr;
        platform::qt::testing::WaitUntil(
            [&] { return (v = dynamic_cast<View*>(frame().lastView)) != nullptr; }, 20000);
        return v;
    }

    // File > Print Preview, looked at once it shows a page, and closed: what the look saw;
    // nothing when no page showed within ten seconds. The preview is modal, so the tries are
    // queued before the command and run inside its loop.
    template <class Seen> std::optional<Seen> LookAtPreview(std::function<Seen()> look) {
        using namespace platform::qt::testing;
        struct Tries {
            std::optional<Seen> seen;
            bool closed = false;
        };
        // The tries outlive the preview: they share what they saw.
        auto tries = std::make_shared<Tries>();
        for (int delay = 20; delay <= 10000; delay += 20)
            platform::qt::RunLater(
                [tries, look] {
                    if (tries->closed || PreviewPageCount() < 1) return;
                    tries->seen = look();
                    tries->closed = CancelModal();
                },
                delay);
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"Print Previe&w"));
        EXPECT_TRUE(WaitUntil([&] { return tries->closed; })) << "no preview appeared";
        return tries->seen;
    }

    // Opens the example through File > Open and waits until its alternatives are there.
    void OpenExample(const char* name) {
        // A copy of the test's own: tests side by side would otherwise read one file at once.
        const std::filesystem::path copies = folder / "examples";
        std::filesystem::create_directories(copies);
        std::filesystem::copy_file(std::filesystem::path(QZN_EXAMPLES_DIR) / name, copies / name,
                                   std::filesystem::copy_options::overwrite_existing);
        platform::qt::testing::FileDialogAnswer open(copies / name, true);
        ASSERT_TRUE(platform::qt::testing::ChooseMenuItem(frame(), PopupOf(u"&File"),
                                                          u"&Open...\tCtrl+O"));
        ASSERT_TRUE(open.Wait()) << "no Open dialog";
        ASSERT_TRUE(platform::qt::testing::WaitUntil([] { return theAnalysis->numalts() > 1; }))
            << "the example did not open";
    }

    // File > Export... of the kind of table (its button in the dialog) in the format of the
    // list's row, into the file.
    void Export(int kindButton, int formatRow, const std::filesystem::path& file) {
        using namespace platform::qt::testing;
        bool chosen = false;
        WhenModal<CDialog>(
            [kindButton, formatRow](CDialog& options) {
                Click(*options.GetDlgItem(kindButton));
                ChooseRow(*options.GetDlgItem(1108), formatRow);
                EXPECT_TRUE(PressButton(options, u"OK"));
            },
            &chosen);
        {
            FileDialogAnswer save(file, false);
            ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Export..."));
            ASSERT_TRUE(save.Wait()) << "no Save As dialog";
        }
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); })) << "nothing exported";
    }

    // A message box still on top after this long is one the test did not expect: a test that
    // expects one answers it as it shows (WhenModalShown), well within this.
    static constexpr int kUnansweredBoxMs = 10000;
    // Set by a test that answers whatever shows, in its own time.
    bool answersEveryBox = false;

    const testsupport::TempFolder scratch;
    const std::filesystem::path folder = scratch.path();
    const testsupport::ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.string()};
    CQzn60App app{ProgramComposition()};

private:
    // Fails the test with the box's title and text, and answers it, so that the command that
    // showed it returns and the test goes on to fail on what it then finds.
    void WatchForUnansweredBoxes() {
        unansweredBoxes = std::make_unique<platform::qt::testing::UnansweredBoxWatch>(
            kUnansweredBoxMs, [](const std::u16string& title, const std::u16string& text) {
                ADD_FAILURE() << "a message box nobody answered: \"" << base::toUtf8(title)
                              << "\": \"" << base::toUtf8(text) << "\"";
            });
    }

    std::unique_ptr<platform::qt::testing::UnansweredBoxWatch> unansweredBoxes;
};

// Replaces the whole text of a one-line field as a user would: click, select to the end, type.
inline void Retype(const CWnd& field, std::u16string_view text) {
    using namespace platform::qt::testing;
    Click(field);
    PressKey(field, VK_HOME);
    PressKey(field, VK_END, true);
    Type(field, text);
}

// The row of a list whose text starts with the name; -1 when none does.
inline int RowStarting(CListBox& list, std::u16string_view name) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetText(i).starts_with(name)) return i;
    return -1;
}

// Acts once a modal window shows (whose title is the given one, when one is given), tried every
// 10 ms for five seconds. Every try is queued up front: the first one may itself run the posted
// command that shows the window, and a later one then acts inside the window's loop.
inline void WhenModalShown(std::u16string title, std::function<void()> act) {
    using namespace platform::qt::testing;
    auto done = std::make_shared<bool>(false);
    for (int delay = 10; delay <= 5000; delay += 10)
        platform::qt::RunLater(
            [act, title, done] {
                if (*done) return;
                if (title.empty() ? ModalTitle().empty() && ModalText().empty()
                                  : ModalTitle() != title)
                    return;
                *done = true;
                act();
            },
            delay);
}
inline void WhenModalShown(std::function<void()> act) { WhenModalShown({}, std::move(act)); }

// Whether the modal dialog or sheet has been ended (its loop ends once the test's turn in it
// returns); another window, once it is no longer shown.
inline bool Ended(CWnd& window) {
    if (auto* dialog = dynamic_cast<CDialog*>(&window)) return dialog->IsEnded();
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) return sheet->IsEnded();
    return !platform::qt::testing::ShownVisible(window);
}

// Acts once a message box with the text is the modal window on top, tried every 20 ms for ten
// seconds (each try queued up front: the first may run inside the command that asks).
inline void WhenBoxSays(std::u16string text, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    for (int delay = 20; delay <= 10000; delay += 20)
        platform::qt::RunLater(
            [act, text, done] {
                if (*done || platform::qt::testing::ModalText() != text) return;
                *done = true;
                act();
            },
            delay);
}

// Acts on a dialog of the kind once it is the modal window on top (tried every 20 ms for ten
// seconds); acted, when given, tells whether it did. A dialog of another kind still on top at the
// end is cancelled, so that the command that opened it returns and the test fails on what it then
// finds, instead of waiting for ever.
template <class Window>
void WhenModal(std::function<void(Window&)> act, bool* acted, int triesLeft) {
    platform::qt::RunLater(
        [act, acted, triesLeft] {
            using namespace platform::qt::testing;
            if (auto* w = dynamic_cast<Window*>(ModalWindow())) {
                act(*w);
                if (acted) *acted = true;
            } else if (triesLeft > 0) {
                WhenModal<Window>(act, acted, triesLeft - 1);
            } else {
                ADD_FAILURE() << "no " << typeid(Window).name() << " shown; on top: \""
                              << base::toUtf8(ModalTitle()) << "\"; closed: "
                              << (CancelModal() || AnswerModal(IDCANCEL) || AnswerModal(IDOK));
            }
        },
        20);
}

} // namespace programtest
