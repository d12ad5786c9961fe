// How many records the main frame's undo list keeps.
#pragma once

#include <cstddef>

// Past it the oldest records go (Undo takes the newest first), so a long session's edits do
// not hold memory without end.
inline constexpr std::size_t kUndoLimit = 10000;
