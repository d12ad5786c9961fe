/*
 * Counts every beep, then calls the installed sound if one is set.
 */
#include "platform/core/Beep.h"

namespace {

int beeps = 0;
// Created on first use, so even static initialisers can set it.
std::function<void()>& Sound() {
    static std::function<void()> sound;
    return sound;
}

} // namespace

void MessageBeep(unsigned) {
    ++beeps;
    if (Sound()) Sound()();
}

namespace platform {

int BeepCount() {
    return beeps;
}

void ResetBeepCount() {
    beeps = 0;
}

void SetBeepSound(std::function<void()> sound) {
    Sound() = std::move(sound);
}

} // namespace platform
