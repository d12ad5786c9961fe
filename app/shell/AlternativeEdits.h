// The work of the Edit menu's commands on all alternatives at once, apart from their questions.
#pragma once

class alter;
class analysis;

// The most alternatives Generate Random Alternatives makes in one go.
inline constexpr int kMaxRandomAlternatives = 10000;

// Adds count alternatives named "Random Alternative %03d" (k = 1 ... count, made unique), each
// with a random level on every measure without categories: a label drawn evenly on a label
// measure, else a level between the range ends. The last one added; null when none was.
alter* AddRandomAlternatives(analysis& a, int count);
// Deletes every alternative and adds one new alternative in their place.
void ReplaceAllAlternatives(analysis& a);
