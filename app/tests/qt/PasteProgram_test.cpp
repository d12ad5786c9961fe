// Every kind of box the program has, pasted into from every state the clipboard may be in and
// in every way a user pastes: Ctrl+V, Shift+Insert, the box's context menu and, where the
// display has a primary selection, a middle click. A box ends holding what was pasted as an
// edit takes a paste (cut at a NUL, at a single-line box's first line break and at its limit),
// or what it held when there was no text to paste; a box without text keeps its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/assess/QZSmart.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZStackWin.h"
#include "app/results/QZStackDlg.h"
#include "app/shell/SelectionDialogs.h"
#include "app/tests/qt/ClipboardStates.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/EditText.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

enum class Way { ctrlV, shiftInsert, contextMenu, middleClick };
constexpr Way kWays[] = {Way::ctrlV, Way::shiftInsert, Way::contextMenu, Way::middleClick};

const char* NameOf(Way way) {
    switch (way) {
    case Way::ctrlV:
        return "Ctrl+V";
    case Way::shiftInsert:
        return "Shift+Insert";
    case Way::contextMenu:
        return "the context menu's Paste";
    default:
        return "a middle click";
    }
}

void Paste(const CWnd& box, Way way) {
    switch (way) {
    case Way::ctrlV:
        return PressKey(box, 'V', false, true);
    case Way::shiftInsert:
        return PressKey(box, VK_INSERT, true);
    case Way::contextMenu:
        ChooseFromContextMenu(box, u"&Paste");
        return;
    case Way::middleClick:
        return MiddleClickAt(box, CPoint(4, 4));
    }
}

std::u16string WithCrLf(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\n') out.push_back(u'\r');
        out.push_back(c);
    }
    return out;
}

// What an empty box holds after a paste of the text, in the core's form (line breaks CR LF).
std::u16string Taken(std::u16string text, const CEdit& box) {
    const bool multiline = box.GetStyle() & ES_MULTILINE;
    text.resize(std::min<std::size_t>(text.size(), text.find(u'\0')));
    text.resize(
        std::min<std::size_t>(text.size(), std::min(box.GetLimitText(), platform::qt::kMostTyped)));
    if (!multiline) {
        text.resize(std::min(text.size(), text.find_first_of(u"\r\n")));
        return text;
    }
    // A CR LF, or a CR alone, is one line break.
    std::u16string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        lines.push_back(text[i] == u'\r' ? u'\n' : text[i]);
        if (crlf) ++i;
    }
    std::u16string core = WithCrLf(lines);
    if (static_cast<int>(core.size()) > box.GetLimitText()) {
        core.resize(static_cast<std::size_t>(box.GetLimitText()));
        if (!core.empty() && core.back() == u'\r') core.pop_back();
    }
    return core;
}

std::u16string WithoutCr(std::u16string text) {
    std::erase(text, u'\r');
    return text;
}

class PasteProgram : public ProgramTest {
protected:
    PasteProgram() : ProgramTest("qzn60-paste-qt") {}

    // Every state, every way, into the box emptied first: what it holds after, on the screen
    // and in the program.
    static void PasteIntoBox(const CEdit& box, const char* what) {
        const HWND h = box.GetSafeHwnd();
        for (const ClipboardState& state : ClipboardStates())
            for (Way way : kWays) {
                SCOPED_TRACE(std::string(what) + ", " + state.name + ", " + NameOf(way));
                auto* edit = dynamic_cast<CEdit*>(CWnd::FromHandle(h));
                ASSERT_NE(edit, nullptr) << "the box went";
                edit->SetWindowText(u"");
                Click(*edit);
                SetClipboardState(state);
                Paste(*edit, way);
                edit = dynamic_cast<CEdit*>(CWnd::FromHandle(h));
                ASSERT_NE(edit, nullptr) << "the box went";
                const std::u16string pasted = way != Way::middleClick ? state.text
                                              : HasPrimarySelection() ? state.selected
                                                                      : u"";
                const std::u16string expected = Taken(pasted, *edit);
                EXPECT_EQ(edit->GetWindowText().size(), expected.size());
                EXPECT_TRUE(edit->GetWindowText() == expected)
                    << base::toUtf8(edit->GetWindowText().substr(0, 80));
                EXPECT_TRUE(ShownText(*edit) == WithoutCr(expected))
                    << base::toUtf8(ShownText(*edit).substr(0, 80));
            }
    }
    // Every state, every way, into a box that shows no text: it keeps its state.
    static void PasteIntoTextless(const CWnd& box, const char* what,
                                  const std::function<int()>& state) {
        const int before = state();
        for (const ClipboardState& clip : ClipboardStates())
            for (Way way : kWays) {
                SCOPED_TRACE(std::string(what) + ", " + clip.name + ", " + NameOf(way));
                Click(box);
                SetClipboardState(clip);
                Paste(box, way);
                EXPECT_EQ(state(), before);
            }
    }

    // Answers every message box that shows, tried every 10 ms while live holds, and keeps its
    // text.
    static void AnswerMessages(std::shared_ptr<std::vector<std::u16string>> messages,
                               std::shared_ptr<bool> live) {
        platform::qt::RunLater(
            [messages, live] {
                if (!*live) return;
                if (!ModalText().empty()) {
                    messages->push_back(ModalText());
                    AnswerModal(IDOK);
                }
                AnswerMessages(messages, live);
            },
            10);
    }
    // A paste of the state into the emptied number box, and the key that ends the edit: the
    // messages the box answers with (each answered at once). Waits, ten seconds at most, until
    // the edit has ended (ended holds) and the expected count of messages has come, then runs
    // what is still posted, so that a message too many is caught as well.
    static std::vector<std::u16string> PasteAndEnd(
        const CEdit& box, const ClipboardState& state, int key, std::size_t expected,
        const std::function<bool()>& ended = [] { return true; }) {
        const HWND h = box.GetSafeHwnd();
        const_cast<CEdit&>(box).SetWindowText(u"");
        Click(box);
        SetClipboardState(state);
        PressKey(box, 'V', false, true);
        auto messages = std::make_shared<std::vector<std::u16string>>();
        auto live = std::make_shared<bool>(true);
        AnswerMessages(messages, live);
        if (CWnd* still = CWnd::FromHandle(h)) PressKey(*still, key);
        EXPECT_TRUE(WaitUntil([&] { return messages->size() >= expected && ended(); }, 10000))
            << "within 10 s the edit did not end with " << expected << " message(s); "
            << messages->size() << " came";
        CurrentSession().ProcessEvents();
        *live = false;
        return *messages;
    }
    static const ClipboardState& State(std::string_view name) {
        static const std::vector<ClipboardState> states = ClipboardStates();
        for (const ClipboardState& state : states)
            if (state.name == name) return state;
        throw std::logic_error("no such state");
    }
};

// The one message a text that is no number gets.
const std::vector<std::u16string> kNotANumber = {u"Data entry error.  Old value kept"};

// The goal's sheet: its name, ID number and nominal utility (single-line), its comments
// (multi-line) and, on its second page, the goal above (a drop-down list). A paste into the
// comments with nothing on the clipboard crashed the program.
TEST_F(PasteProgram, TheBoxesOfAPropertySheet) {
    StartWithCopyOf("car-purchase.qzn");
    bool acted = false;
    WhenModal<CPropertySheet>(
        [this](CPropertySheet& sheet) {
            CWnd* page = sheet.GetActivePage();
            ASSERT_NE(page, nullptr);
            for (int id : {1001, 1010, 1011, 1007}) {
                auto* box = dynamic_cast<CEdit*>(page->GetDlgItem(id));
                ASSERT_NE(box, nullptr) << id;
                PasteIntoBox(*box, ("box " + std::to_string(id)).c_str());
            }
            ChooseTab(sheet, 1);
            Settle();
            auto* above = dynamic_cast<CComboBox*>(sheet.GetActivePage()->GetDlgItem(1003));
            ASSERT_NE(above, nullptr);
            PasteIntoTextless(*above, "the goal above", [above] { return above->GetCurSel(); });
            CancelModal();
        },
        &acted);
    frame().EditObjectProperties(theAnalysis->g(0), true);
    EXPECT_TRUE(acted);
}

// The ranking options' count of segments (a number box read when the dialog ends), and the
// box of Add Label on the ranking window that opens.
TEST_F(PasteProgram, TheBoxesOfDialogs) {
    StartWithCopyOf("car-purchase.qzn");
    bool counted = false, labelled = false;
    // The command is posted: the dialog may show inside the first try.
    WhenModalShown(u"Ranking Results Graph Options", [&counted] {
        auto* dialog = dynamic_cast<QZStackDlg*>(ModalWindow());
        ASSERT_NE(dialog, nullptr);
        auto* count = dynamic_cast<CEdit*>(dialog->GetDlgItem(114));
        ASSERT_NE(count, nullptr);
        PasteIntoBox(*count, "the count of segments");
        count->SetWindowText(u"4");
        counted = PressButton(*dialog, u"OK");
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Re&sults"), u"&Rank Alternatives..."));
    ASSERT_TRUE(WaitUntil([&] { return counted; }, 10000)) << "no ranking options";
    auto* ranking = WaitForView<CQZStackWin>();
    ASSERT_NE(ranking, nullptr);
    WhenModal<CInputDlg>(
        [](CInputDlg& dialog) {
            auto* box = dynamic_cast<CEdit*>(dialog.GetDlgItem(IDC_INPUT_EDIT));
            ASSERT_NE(box, nullptr);
            PasteIntoBox(*box, "the label box");
            CancelModal();
        },
        &labelled);
    ranking->SendMessage(WM_COMMAND, ID_ADD_LABEL);
    EXPECT_TRUE(labelled);
}

// The data matrix's cell editor: every paste, then a pasted number is the level, and a pasted
// text that is no number is refused with the matrix's message, the level kept.
TEST_F(PasteProgram, TheGridsCellEditor) {
    StartWithCopyOf("car-purchase.qzn");
    QZSpread* matrix = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (CMDIChildWnd* child : frame().MDIChildren())
            if (auto* m = dynamic_cast<QZSpread*>(child->GetActiveView())) {
                matrix = m;
                frame().MDIActivate(child);
            }
        return matrix != nullptr;
    })) << "no data matrix";
    const int row = 1;
    int col = -1;
    for (int c = 0; c < static_cast<int>(matrix->columnObjects.size()) && col < 0; ++c) {
        auto* m = dynamic_cast<measure*>(matrix->columnObjects[c]);
        if (m && !m->labelled && m->numcats() == 0 && !matrix->grid.IsCellReadOnly(c, row)) col = c;
    }
    ASSERT_GE(col, 0);
    alter* x = matrix->rowObjects[row - 1];
    namedclass* o = matrix->columnObjects[col];
    auto edit = [&] {
        matrix->grid.SetFocus();
        matrix->grid.GotoCell(col, row);
        Settle();
        EXPECT_TRUE(matrix->grid.StartEdit(col, row));
        return dynamic_cast<CEdit*>(matrix->grid.Editor());
    };
    CEdit* editor = edit();
    ASSERT_NE(editor, nullptr);
    PasteIntoBox(*editor, "the cell editor");
    ASSERT_NE(matrix->grid.Editor(), nullptr) << "the edit ended";
    PressKey(*matrix->grid.Editor(), VK_ESCAPE);

    ASSERT_NE(editor = edit(), nullptr);
    EXPECT_TRUE(PasteAndEnd(*editor, State("plain text"), VK_RETURN, 0, [&] {
                    return x->getlev(o) == 0.25;
                }).empty());
    EXPECT_EQ(x->getlev(o), 0.25);
    ASSERT_NE(editor = edit(), nullptr);
    EXPECT_EQ(PasteAndEnd(*editor, State("text not valid UTF-8"), VK_RETURN, kNotANumber.size()),
              kNotANumber);
    EXPECT_EQ(x->getlev(o), 0.25);
    EXPECT_EQ(matrix->grid.CellText(col, row), u"0.25");
}

// The swing boxes of the SMART window: every paste, then a pasted number is the swing, and a
// pasted text that is no number is refused with the box's message, the swing kept.
TEST_F(PasteProgram, TheValueBoxesOfAnAssessmentWindow) {
    StartWithCopyOf("car-purchase.qzn");
    MUFSheet& sheet = WeightsPane();
    Pick(sheet.weights, IDC_MUF_GOALS, u"OVERALL");
    Pick(sheet.weights, IDC_WEIGHTS_METHODS, u"Smart Method (swing weights)");
    sheet.weights.ClickButton(IDC_WEIGHTS_ASSESS);
    QZSmart* smart = WaitForView<QZSmart>();
    ASSERT_NE(smart, nullptr) << base::toUtf8(ModalText());
    ASSERT_GE(smart->Rows(), 2);
    QZEdit& box = *smart->edits[1];
    PasteIntoBox(box, "a swing box");
    EXPECT_TRUE(PasteAndEnd(box, State("plain text"), VK_TAB, 0, [&] {
                    return smart->swings->d(smart->MemberOfRow(1)) == 0.25;
                }).empty());
    EXPECT_EQ(smart->swings->d(smart->MemberOfRow(1)), 0.25);
    EXPECT_EQ(
        PasteAndEnd(*smart->edits[1], State("text not valid UTF-8"), VK_TAB, kNotANumber.size()),
        kNotANumber);
    EXPECT_EQ(smart->swings->d(smart->MemberOfRow(1)), 0.25);
    ASSERT_TRUE(PressButton(*smart, u"Cancel"));
}

} // namespace
