// Numbers typed into the options dialogs of the results windows: a field is taken only when
// its whole text (blanks around it allowed) is the number.
#pragma once

#include <string_view>

// A whole number within int; false for anything else ("12x", "", "1.5").
bool ReadWholeCount(std::u16string_view text, int& value);
// A finite number ("inf", "nan" and trailing text refused).
bool ReadFiniteNumber(std::u16string_view text, double& value);
