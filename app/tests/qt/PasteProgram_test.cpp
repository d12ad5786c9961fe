// Every kind of box the program has, pasted into from every state the clipboard may be in and
// in every way a user pastes: Ctrl+V, Shift+Insert, the box's context menu and, where the
// display has a primary selection, a middle click. A box ends holding what was pasted as an
// edit takes a paste (cut at a NUL, at a single-line box's first line break and at its limit),
// or what it held when there was no text to paste; a box without text keeps its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/qt/ClipboardStates.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "model/core/goal.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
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
};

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

} // namespace
