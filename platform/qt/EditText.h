// What an edit box takes of a change its widget made on its own (a paste, a drop, a middle
// click, the widget's own undo): one range of the text replaced, cut as an edit cuts a paste.
#pragma once

#include <string>
#include <string_view>

namespace platform::qt {

// The most characters a box takes from the user through its widget: Qt's line edit's own
// limit, and the multi-line box's too, as Qt lays out a longer text in a box by the minute.
inline constexpr int kMostTyped = 32767;

struct TextChange {
    int start = 0; // the range replaced, in positions of the text before
    int end = 0;
    std::u16string inserted; // what takes its place

    std::u16string AppliedTo(std::u16string_view before) const;
};

// The change from before to after as one range replaced. What was inserted ends at a NUL, as
// a clipboard's text does, and in a single-line box at its first line break, as an edit takes a
// pasted text; it is cut where the whole text would grow past limit characters, and never
// between a CR and its LF.
TextChange ChangeBetween(std::u16string_view before, std::u16string_view after, bool singleLine,
                         int limit);

} // namespace platform::qt
