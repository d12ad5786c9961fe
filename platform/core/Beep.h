// The warning sound of a refused action. The backend plays it; every beep is also counted so
// headless tests can see that one came.
#pragma once

#include <functional>

inline constexpr unsigned MB_OK_SOUND = 0;

void MessageBeep(unsigned type = MB_OK_SOUND);

namespace platform {
// How many beeps came since the program (or the last reset) began.
int BeepCount();
void ResetBeepCount();
// The backend's sound; none plays without one.
void SetBeepSound(std::function<void()> sound);
} // namespace platform
