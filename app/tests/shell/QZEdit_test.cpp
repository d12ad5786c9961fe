/*
 * Checks the QZEdit text box in two ways. The plain tests pass character buffers to TrimLineBreaks
 * on a box that is never created as a window. The fixture tests create boxes inside a parent
 * window and check their geometry, label, styles and handling of typed text.
 */
#include "app/shell/QZEdit.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "graphics/TLabel.h"
#include "platform/tests/TestSupport.h"

namespace {

class QZEditTest : public platform::testing::Headless {
protected:
    QZEditTest() { parent.Create({}, WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0); }
    CWnd parent;
};

// Runs the trim on a zero-filled buffer of the given capacity and returns what stands before the
// first zero, or the whole buffer when there is none. The text must not be longer than the
// capacity, because the copy does not check it.
std::u16string Trim(std::u16string text, int capacity = 32) {
    std::vector<char16_t> buffer(static_cast<std::size_t>(capacity), u'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    QZEdit edit(nullptr, 1, u"", 0, 0, 10, 10, 10, false);
    edit.TrimLineBreaks(buffer.data(), capacity);
    return std::u16string(buffer.data(),
                          std::find(buffer.begin(), buffer.end(), u'\0') - buffer.begin());
}

} // namespace

TEST(QZEditTrim, LeadingBreaksGoAndTheTextEndsAtTheFirstBreak) {
    struct Case {
        std::u16string in, out;
    };
    // The cases fix the order of the steps: leading CRs are dropped first, then leading LFs, and
    // the rest ends at the first break of either kind. So CR CR LF LF x leaves x, but LF LF CR CR
    // x leaves nothing.
    for (const Case& c : std::vector<Case>{{u"\r\nabc", u"abc"},
                                           {u"ab\r\ncd", u"ab"},
                                           {u"abc\n", u"abc"},
                                           {u"", u""},
                                           // A CR after leading LFs ends the text first.
                                           {u"\n\n\r\rx", u""},
                                           {u"\r\r\n\nx", u"x"},
                                           {u"a\nb\rc", u"a"},
                                           {u"\r\n", u""},
                                           {u"plain", u"plain"}})
        EXPECT_EQ(Trim(c.in), c.out) << base::toUtf8(c.in);
}

// A buffer filled to its capacity without a terminator keeps within it.
TEST(QZEditTrim, AFullBufferStaysInside) {
    // Dropping the CR moves four characters down and leaves one place for the terminator. The next
    // case has no break and no spare place, so all five characters must stay and nothing may be
    // written behind them.
    EXPECT_EQ(Trim(u"\rabcd", 5), u"abcd");
    EXPECT_EQ(Trim(u"abcde", 5), u"abcde");
}

TEST_F(QZEditTest, TheBoxMirrorsItsTextInItsLabel) {
    QZEdit edit(&parent, 3001, u"0.5", 10, 20, 60, 18, 12, false);
    EXPECT_EQ(edit.isA(), 406);
    // The arguments are left, top, width and height, so the right edge is 10 + 60 = 70 and the
    // bottom 20 + 18 = 38.
    EXPECT_EQ(edit.rect, CRect(10, 20, 70, 38));
    EXPECT_EQ(edit.initialText, u"0.5");
    EXPECT_FALSE(edit.textSaved);
    EXPECT_FALSE(edit.keepFocus);
    ASSERT_NE(edit.label, nullptr);
    EXPECT_EQ(edit.label->Origin(), pxg::TGPoint(0, 0));
    ASSERT_TRUE(edit.CreateEdit());
    EXPECT_EQ(edit.GetDlgCtrlID(), 3001);
    EXPECT_EQ(edit.GetParent(), &parent);
    edit.SetText(u"0.75");
    EXPECT_EQ(edit.GetWindowText(), u"0.75");
    EXPECT_EQ(std::u16string(edit.label->GetText()), u"0.75");
}

TEST_F(QZEditTest, TheStyleFollowsTheMultiLineFlag) {
    constexpr unsigned common =
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    QZEdit single(&parent, 1, u"", 0, 0, 10, 10, 255, false);
    ASSERT_TRUE(single.CreateEdit());
    // The mask includes the two multi-line styles, so equality with the common set also proves
    // that they are absent.
    EXPECT_EQ(single.GetStyle() & (common | ES_MULTILINE | ES_WANTRETURN), common);
    QZEdit multi(&parent, 2, u"", 0, 0, 10, 10, 255, true);
    ASSERT_TRUE(multi.CreateEdit());
    EXPECT_EQ(multi.GetStyle() & (common | ES_MULTILINE | ES_WANTRETURN),
              common | ES_MULTILINE | ES_WANTRETURN);
    // The length given is not a limit.
    QZEdit limited(&parent, 3, u"", 0, 0, 10, 10, 2, false);
    ASSERT_TRUE(limited.CreateEdit());
    platform::SendText(limited, u"12345");
    EXPECT_EQ(limited.GetWindowText(), u"12345");
}
