// The fixed layout of analysis files of types 1 to 7, read into an emptied analysis.
#pragma once

#include <cstdio>

class analysis;

// Reads the body that follows the header: measures, goals, alternatives, preference sets,
// uncertain levels and direct weights. False when the file holds no preference set (reported
// as "No Preference Sets Defined!.  Can't Use File."). A file that ends early, a hierarchy that
// is not a tree, or a record naming an object the file does not hold raises the stream
// failure.
bool readoldfile(analysis& a, std::FILE* f, int type);
