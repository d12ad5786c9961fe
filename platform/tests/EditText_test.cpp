// What an edit box takes of a change its widget made on its own: one range replaced, its
// inserted text cut at a NUL, at a single-line box's first line break and at the box's limit.
#include "platform/qt/EditText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::qt::ChangeBetween;

struct Case {
    const char* what;
    std::u16string before, after;
    bool singleLine;
    int limit;
    int start, end;
    std::u16string inserted;
};

TEST(EditText, ChangesAreOneRangeCutAsAPasteIsCut) {
    using namespace std::string_literals;
    const Case cases[] = {
        // Inserted, deleted, replaced.
        {"typed in the middle", u"abcd", u"abXYcd", true, 100, 2, 2, u"XY"},
        {"deleted at the end", u"abcd", u"ab", true, 100, 2, 4, u""},
        {"the whole text replaced", u"abc", u"xyz", true, 100, 0, 3, u"xyz"},
        {"into an empty box", u"", u"12.5", true, 100, 0, 0, u"12.5"},
        {"the same letter again", u"aa", u"aaa", true, 100, 2, 2, u"a"},
        // A NUL ends the inserted text, in any box; what follows the change is kept.
        {"a NUL in a single-line box", u"ab", u"aX\0Yb"s, true, 100, 1, 1, u"X"},
        {"a NUL in a multi-line box", u"ab", u"a\0Xb"s, false, 100, 1, 1, u""},
        // A single-line box takes the first line of a pasted text.
        {"lines into a single-line box", u"ab", u"ax\r\ny\r\nb", true, 100, 1, 1, u"x"},
        {"a cell's copy with its line end", u"", u"12\r\n", true, 100, 0, 0, u"12"},
        {"lines into a multi-line box", u"ab", u"ax\r\nyb", false, 100, 1, 1, u"x\r\ny"},
        // The limit counts the text kept around the change.
        {"cut at the limit", u"abcd", u"abXYZcd", true, 6, 2, 2, u"XY"},
        {"no room at all", u"abcd", u"abXcd", true, 4, 2, 2, u""},
        {"a replaced range makes room", u"abcd", u"aXYZd", true, 4, 1, 3, u"XY"},
        {"over the limit already", u"abcdef", u"abcdefX", true, 4, 6, 6, u""},
        {"never a CR without its LF", u"ab", u"ax\r\nyb", false, 4, 1, 1, u"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto change = ChangeBetween(c.before, c.after, c.singleLine, c.limit);
        EXPECT_EQ(change.start, c.start);
        EXPECT_EQ(change.end, c.end);
        EXPECT_EQ(change.inserted, c.inserted);
        const std::u16string applied = change.AppliedTo(c.before);
        EXPECT_EQ(applied, c.before.substr(0, c.start) + c.inserted + c.before.substr(c.end));
    }
}

} // namespace
