/*
 * Checks the text, selection, typing and clipboard behaviour of an edit control. The fixture
 * creates a parent window that records the notification codes it receives, and each test then
 * makes the edit inside it with the styles it needs. Input is sent as key and character messages,
 * and the result is read back from the control, the parent or the clipboard.
 */
#include "platform/core/CEdit.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using Parent = platform::testing::NotifyRecorder;

class Edits : public platform::testing::Headless {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(), nullptr, 0)); }
    void TearDown() override {
        // The child goes before its parent, the reverse of the order in which they were created.
        edit.DestroyWindow();
        parent.DestroyWindow();
    }
    void Make(unsigned style, std::u16string_view text = {}) {
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(edit.Create(text, WS_CHILD | WS_VISIBLE | style, CRect(), &parent, 4090));
    }
    Parent parent;
    CEdit edit;
};

} // namespace

// Reading with a cap of n keeps at most n - 1 characters and the terminator.
TEST_F(Edits, ReadingWithACapKeepsOneLess) {
    Make(0, u"abcdefghijklmnopqrstuvwxyz");
    char16_t buffer[20];
    EXPECT_EQ(edit.GetWindowText(buffer, 20), 19);
    EXPECT_EQ(std::u16string(buffer), u"abcdefghijklmnopqrs");
    EXPECT_EQ(edit.GetWindowText(20), u"abcdefghijklmnopqrs");
    EXPECT_EQ(parent.GetDlgItemText(4090, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    // A cap of 1 has room for the terminator alone.
    EXPECT_EQ(edit.GetWindowText(1), u"");
    EXPECT_EQ(edit.GetWindowText(0), u"");
    EXPECT_EQ(edit.GetWindowText(100), edit.GetWindowText());
    // A character outside the basic plane is never cut in half.
    edit.SetWindowText(u"ab\U0001F600cd");
    // The emoji takes two UTF-16 units. A cap of 4 leaves three, which would split it, so it is
    // dropped whole; a cap of 5 leaves four and it fits.
    EXPECT_EQ(edit.GetWindowText(4), u"ab");
    EXPECT_EQ(edit.GetWindowText(5), u"ab\U0001F600");
}

TEST_F(Edits, SelectionFollowsTheWindowsRules) {
    Make(0, u"hello world");
    int s = -1, e = -1;
    edit.SetSel(0, -1);
    edit.GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 11);
    edit.SetSel(8, 3);
    edit.GetSel(s, e);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 8);
    // A start of -1 removes the selection and leaves the caret at its lower end, here 3.
    edit.SetSel(-1, 0);
    edit.GetSel(s, e);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 3);
    edit.SetSel(6, 11);
    edit.ReplaceSel(u"there");
    EXPECT_EQ(edit.GetWindowText(), u"hello there");
    edit.GetSel(s, e);
    EXPECT_EQ(s, 11);
    EXPECT_EQ(e, 11);
}

TEST_F(Edits, SettingTheTextNotifiesSingleLineEditsOnly) {
    Make(0);
    edit.SetWindowText(u"x");
    // Setting the same text again still notifies, as the old and new text are not compared.
    edit.SetWindowText(u"x");
    EXPECT_EQ(parent.codes, (std::vector<int>{EN_CHANGE, EN_CHANGE}));
    EXPECT_FALSE(edit.GetModify());
    CEdit multi;
    ASSERT_TRUE(multi.Create(u"", WS_CHILD | ES_MULTILINE, CRect(), &parent, 4091));
    parent.codes.clear();
    multi.SetWindowText(u"a\r\nb");
    EXPECT_TRUE(parent.codes.empty());
    EXPECT_EQ(multi.GetLineCount(), 2);
    EXPECT_EQ(multi.GetLine(1), u"b");
    multi.DestroyWindow();
}

TEST_F(Edits, TypingRespectsLimitStylesAndKeys) {
    Make(ES_NUMBER);
    edit.LimitText(4);
    // ES_NUMBER drops the "a", and "1234" fills the limit of 4, so the "5" is refused with
    // EN_MAXTEXT.
    platform::SendText(edit, u"12a345");
    EXPECT_EQ(edit.GetWindowText(), u"1234");
    EXPECT_TRUE(edit.GetModify());
    EXPECT_EQ(parent.codes.back(), EN_MAXTEXT);
    platform::SendChar(edit, u'\b');
    EXPECT_EQ(edit.GetWindowText(), u"123");
    platform::SendKeyDown(edit, VK_HOME);
    platform::SendKeyDown(edit, VK_DELETE);
    EXPECT_EQ(edit.GetWindowText(), u"23");
    edit.SetReadOnly();
    platform::SendText(edit, u"9");
    EXPECT_EQ(edit.GetWindowText(), u"23");
}

TEST_F(Edits, CutCopyAndPasteUseTheClipboard) {
    Make(0, u"alpha beta");
    edit.SetSel(6, 10);
    edit.Cut();
    EXPECT_EQ(edit.GetWindowText(), u"alpha ");
    EXPECT_EQ(std::get<std::u16string>(*clipboard.GetData(platform::kTextFormat)), u"beta");
    edit.SetSel(0, 0);
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), u"betaalpha ");
}
