// The windows' text files: lines as UTF-16 little-endian text with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class strvect;

// The lines as UTF-16 little-endian text, each cut to 32767 units and ended by CR LF.
std::vector<std::uint8_t> TextFileBytes(const strvect& lines);
// Writes the lines so, through a file that replaces the old one only when complete; false
// after "Could not open file for writing" (the old file, if any, intact).
bool SaveTextLines(const std::u16string& path, const strvect& lines);
