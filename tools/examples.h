// examples: the example analyses that ship with the program, built with the model library.
#pragma once

#include <string>
#include <vector>

class analysis;

namespace examples {

// One example: the file name it is stored under and the function that builds it into an
// analysis (which it starts over first).
struct example {
    const char* file;
    void (*build)(analysis& a);
};

// The car purchase, the site selection, the project portfolio, the supplier choice (with
// uncertain levels) and the team choice (a named group of four with direct entry).
const std::vector<example>& all();

// Builds every example and saves it into the folder; false when one cannot be saved (the
// analysis reports why through its qzerror).
bool writeall(analysis& a, const std::string& folder);

} // namespace examples
