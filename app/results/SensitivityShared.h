// SensitivityShared: what the sensitivity windows (graph, table, dynamic sensitivity,
// percentage weights, ranking graph, equivalents) share: counts typed into their dialogs and
// the weights put back after a window varied them.
#pragma once

#include <string>
#include <vector>

class CDialog;
class analysis;
class tradeset;

// The whole number typed in the control: text that is not a number gets "Data entry error.
// Old value kept", a negative one is refused alike; both keep value and show it again and
// answer false. The text is read up to limit characters.
bool ReadCount(CDialog& dialog, int control, int& value, std::size_t limit = 78);

// Every member's overall weight as the set's assessments give it (weights marked stale and
// recomputed), so that no window leaves varied weights for the others to show.
void RestoreWeights(analysis& a, tradeset* set);

// The legend's label text of a weight marker: "%4.1f" of the percentage.
std::u16string WeightMarkerText(double weight);
