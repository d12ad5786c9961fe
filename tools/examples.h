// examples: the example analyses that ship with the program, built with the model library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/core/analysisbase.h"

class analysis;

namespace examples {

// One example: the file name it is stored under, the function that builds its content into
// an analysis (which it starts over first), and the terms it uses in place of a new
// analysis' ("Site" for the alternatives).
struct example {
    const char* file;
    void (*build)(analysis& a);
    std::vector<std::pair<vocab, const char16_t*>> words;
};

// The car purchase, the site selection, the project portfolio, the supplier choice (with
// uncertain levels) and the team choice (a named group of four with direct entry).
const std::vector<example>& all();

// Builds the example into a new analysis: a new analysis' defaults, the example's terms, then
// its content. Nothing of an analysis built before carries over.
void build(const example& e, analysis& fresh);

// Builds every example, each into a new analysis that fresh makes, and saves it into the
// folder; false when one cannot be saved (its analysis reports why through its qzerror).
bool writeall(const std::function<std::unique_ptr<analysis>()>& fresh, const std::string& folder);

} // namespace examples
