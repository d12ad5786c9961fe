// What a tab shows of its window's title when the tab is too narrow for all of it: the part
// that tells the window apart from the others of its strip stays in sight.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::qt {

// The width a text takes, in the units of the room given.
using TextWidth = std::function<int(std::u16string_view)>;

// The title itself when it fits the room. Otherwise its first word (the kind of window:
// "Ranking", "Compare:") stays, then an ellipsis, then as much of its end as fits, for that
// is where titles name what the window shows; a beginning it shares with another title of
// the strip is the first to give way, and when what parts it from the others still does not
// fit, an end it shares with them goes too.
std::u16string TabTitleText(std::u16string_view title, const std::vector<std::u16string>& others,
                            int room, const TextWidth& width);

} // namespace platform::qt
