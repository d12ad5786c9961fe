// A plain notice owned by the main window and captioned with the program's name: the solver's
// last line, a constraint's confirmation.
#pragma once

#include <string_view>

void ShowProgramMessage(std::u16string_view text);
