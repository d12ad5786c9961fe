// The grid's own look: margins, the drop button and the colours of lines, selection and the
// current cell, shared by drawing, measuring and hit-testing.
#pragma once

#include "platform/core/WinTypes.h"

namespace grid::look {

inline constexpr int kMarginX = 3;
inline constexpr int kMarginY = 1;
inline constexpr int kDropButtonWidth = 16;
inline constexpr COLORREF kLineColor = RGB(208, 208, 208);
inline constexpr COLORREF kHeadingLineColor = RGB(160, 160, 160);
inline constexpr COLORREF kButtonFace = RGB(225, 225, 225);
inline constexpr COLORREF kCurrentFrame = RGB(0, 0, 0);
// Selected cells are tinted this way, a quarter of the way.
inline constexpr COLORREF kSelectionTint = RGB(0, 120, 215);

} // namespace grid::look
