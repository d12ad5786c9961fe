// Bitmap 112, the start-up picture, drawn on the platform's memory device.
#pragma once

class CBitmap;

namespace app {

inline constexpr int kSplashWidth = 420;
inline constexpr int kSplashHeight = 240;

// Draws the start-up picture into bitmap; false when the platform cannot make it.
bool LoadSplashBitmap(CBitmap& bitmap);

} // namespace app
