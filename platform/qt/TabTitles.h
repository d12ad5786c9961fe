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

// The title itself when it fits the room. Otherwise it is cut once, by one ellipsis: its first
// word (the kind of window: "Ranking", "Compare:") stays, then as much of its end as fits, for
// that is where titles name what the window shows. Beside a title of the same kind that ends
// as the part shown does, the beginning up to the word that tells the two apart stays instead
// of the first word alone, and as much of the end as fits after it. A first word too long for
// the room keeps as much of the title's beginning as fits.
std::u16string TabTitleText(std::u16string_view title, const std::vector<std::u16string>& others,
                            int room, const TextWidth& width);

} // namespace platform::qt
