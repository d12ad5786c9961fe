// A question the program asks while a dialog opens, on a real display under a window manager
// (openbox in the xvfb runs; offscreen nothing stacks windows, and the test is skipped), as a
// facilitator meets it on a fresh copy of the team example: a group answers the Price weight in
// Direct Entry; the Comfort box, Begin Group Assessment. The results dialog asks "Average has
// changed.  Change consensus?" as it opens: the box is the program's window on top, never
// beneath the dialog nor the window the dialog stands on, a click or Return given to the dialog
// meanwhile changes nothing (then or once the box is answered), and the dialog then comes up
// with its proposal. Comfort's weight is the one the dialog stored, never 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/assess/DirectAssWin.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/tests/qt/GroupQuestionSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/member.h"
#include "model/core/nvect.h"
#include "model/prefs/muf.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/XStacking.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

constexpr int kWindowManagerMs = 10000;
constexpr char16_t kChangeConsensus[] = u"Average has changed.  Change consensus?";
constexpr int kConsensusBox = 111;

// The group results dialog open below the window (a dialog's parent lists it), or null.
QEndDlg* ResultsDialogIn(CWnd& w) {
    for (CWnd* child : w.Children()) {
        if (auto* d = dynamic_cast<QEndDlg*>(child)) return d;
        if (QEndDlg* d = ResultsDialogIn(*child)) return d;
    }
    return nullptr;
}

class BoxOverDialogProgram : public ProgramTest {
protected:
    BoxOverDialogProgram() : ProgramTest("qzn60-boxoverdialog-qt") {}
    void SetUp() override {
        if (!UnderWindowManager())
            GTEST_SKIP() << "no window manager here (offscreen): nothing stacks the windows";
    }

    DirectAssWin* DirectEntry() {
        return AssessOverallWeights<DirectAssWin>(u"Direct Entry (additive)", 1100, 700);
    }
    static int RowOf(DirectAssWin& w, std::u16string_view name) {
        for (int r = 0; r < w.Rows(); ++r)
            if (w.assessedMuf->members.mem(w.MemberOfRow(r))->name() == name) return r;
        return -1;
    }
    // The Direct Entry window's box of the row made the active one, as a click on it does.
    void PickRow(DirectAssWin& w, int row) {
        ASSERT_GE(row, 0);
        Click(*w.edits[static_cast<std::size_t>(row)]);
        Settle();
        ASSERT_EQ(w.activeRow, row);
    }
    // Done, then OK: the weights stored and the window closed.
    void Store(DirectAssWin& w) {
        ASSERT_TRUE(PressButton(w, u"Done"));
        Settle();
        ASSERT_TRUE(PressButton(w, u"OK"));
        ASSERT_TRUE(WaitUntil([&] { return !dynamic_cast<DirectAssWin*>(frame().lastView); }))
            << base::toUtf8(ModalText());
        Settle();
    }

    // The facilitator's first question, answered by scripted dialogs: Price, Ann 0.5, Ben 0.4,
    // Cleo 0.6, Dev 0.45, the question window closed, OK, Done, OK.
    void GroupAnswersPrice() {
        platform::ScriptedResponder user{platform::testing::FailTest()};
        platform::ServiceScope answering{{.dialogs = &user}};
        DirectAssWin* direct = DirectEntry();
        ASSERT_NE(direct, nullptr) << base::toUtf8(ModalText());
        PickRow(*direct, RowOf(*direct, u"Price"));
        QWin* window = AskTheGroup(frame(), user, {u"0.5", u"0.4", u"0.6", u"0.45"});
        ASSERT_NE(window, nullptr);
        user.RunDialog(kQEndDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
        window->GetParentFrame()->PostMessage(WM_CLOSE);
        ASSERT_TRUE(WaitUntil([&] { return QWin::OpenWindow() == nullptr && user.Done(); }))
            << "the question did not end; " << base::toUtf8(ModalText());
        Settle();
        Store(*direct);
    }
};

// What the test saw while the box was up.
struct WhileAsked {
    bool seen = false;
    std::string faults;
    std::u16string answered; // the text of the box the test answered
};


TEST_F(BoxOverDialogProgram, TeamChoiceConsensusBoxAboveTheResultsDialog) {
    StartWithCopyOf("team-choice.qzn");
    GroupAnswersPrice();
    if (HasFatalFailure()) return;

    // Comfort, Begin Group Assessment: the program's own dialogs and boxes from here on.
    DirectAssWin* direct = DirectEntry();
    ASSERT_NE(direct, nullptr) << base::toUtf8(ModalText());
    muf* weights = direct->assessedMuf;
    const int comfortRow = RowOf(*direct, u"Comfort");
    PickRow(*direct, comfortRow);
    const int comfort = direct->MemberOfRow(comfortRow);
    const std::uint32_t main = NativeWindowOf(frame());

    WhileAsked asked;
    std::u16string proposed;
    bool resultsShown = false;
    // The question's own dialog, should it come first: Start.
    auto started = std::make_shared<bool>(false);
    for (int delay = 20; delay <= 10000; delay += 20)
        platform::qt::RunLater(
            [started] {
                if (auto* start = dynamic_cast<QDlg*>(ModalWindow()); start && !*started)
                    *started = PressButton(*start, u"Start");
            },
            delay);
    WhenBoxSays(kChangeConsensus, [&] {
        asked.seen = true;
        const std::uint32_t box = ModalNativeWindow();
        QEndDlg* dialog = ResultsDialogIn(frame());
        if (!box || !dialog) {
            asked.faults += " no box or no results dialog;";
            AnswerModal(IDCANCEL);
            return;
        }
        const std::uint32_t beneath = NativeWindowOf(*dialog);
        // The box is the program's window on top, above the main window, and no window stands
        // on it (the dialog a transient of the box would be kept above it, and take input).
        if (!WaitUntil([&] { return !StackingOrder().empty() && StackingOrder().back() == box; },
                       kWindowManagerMs))
            asked.faults += " the box is not on top;";
        if (!WaitUntilAbove(box, main, kWindowManagerMs)) asked.faults += " below the main window;";
        if (beneath && TransientFor(beneath) == box) asked.faults += " the dialog stands on the box;";
        // The dialog activated as the user would (Alt+Tab, a click on it): the box stays on top.
        if (beneath && ShownVisible(*dialog)) {
            AskToActivate(beneath);
            if (!StaysAbove(box, beneath, 1500)) asked.faults += " under the dialog once activated;";
        }
        // A click on the dialog's OK and Return in it, while the box is up.
        ClickOnScreen(*dialog->GetDlgItem(IDOK), CPoint(5, 5));
        PressKey(*dialog->GetDlgItem(kConsensusBox), VK_RETURN);
        Settle();
        if (dialog->IsEnded()) asked.faults += " the dialog took the click;";
        if (ModalText() != kChangeConsensus)
            asked.faults += " another window on top: " + base::toUtf8(ModalText()) + ";";
        asked.answered = ModalText();
        // No: the consensus stored stays proposed; the dialog then comes up and takes input.
        WhenModal<QEndDlg>([&](QEndDlg& results) {
            resultsShown = ShownVisible(results);
            const std::uint32_t own = NativeWindowOf(results);
            if (!WaitUntil([&] { return ActiveNativeWindow() == own; }, kWindowManagerMs))
                asked.faults += " the results dialog never became the active window;";
            proposed = results.GetDlgItemText(kConsensusBox);
            EXPECT_TRUE(PressButton(results, u"OK"));
        });
        AnswerModal(IDNO);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Begin Group Assessment..."));
    ASSERT_TRUE(WaitUntil([&] { return asked.seen && !ModalWindow() && ModalText().empty(); },
                          30000))
        << "the question did not end; on top: " << base::toUtf8(ModalText());
    EXPECT_TRUE(asked.seen) << "the box was never asked";
    EXPECT_EQ(asked.faults, "");
    EXPECT_EQ(asked.answered, kChangeConsensus);
    EXPECT_TRUE(resultsShown) << "the results dialog did not come up after the answer";
    EXPECT_FALSE(proposed.empty()) << "the dialog proposed no consensus";

    // Done, OK: Comfort's weight is the proposal the dialog stored, never 0.
    Store(*direct);
    ASSERT_NE(weights, nullptr);
    const double stored = weights->weights.d(comfort);
    EXPECT_GT(stored, 0.0) << "Comfort's weight stored as " << stored;
}

} // namespace
