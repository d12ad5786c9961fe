// makeexamples: writes the example analyses into a folder (by default examples/ of the
// current folder).
#include <cstdio>
#include <memory>
#include <string>

#include "base/text.h"
#include "model/core/analysis.h"
#include "tools/examples.h"

namespace {

// Shows the library's reports on the standard error stream.
class reporting : public analysis {
public:
    void qzerror(const char16_t* text) override {
        std::fprintf(stderr, "%s\n", base::toUtf8(text).c_str());
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "examples";
    auto fresh = [] { return std::make_unique<reporting>(); };
    if (!examples::writeall(fresh, folder)) return 1;
    for (const examples::example& e : examples::all())
        std::printf("%s/%s\n", folder.c_str(), e.file);
    return 0;
}
