// Fuzz target of the preferences file reader: any input is either refused without a change or
// read into settings that stay in the option dialogs' ranges, and what was read saves into a
// document that loads into the same settings and saves again unchanged.
#include <cstdint>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "app/shell/PreferencesFile.h"
#include "app/shell/ViewColours.h"
#include "app/tests/shell/PreferencesRanges.h"
#include "model/core/analysis.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// The document as the file holds it.
std::string text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::string saved(const analysis& a, const ViewColourTable& colours) {
    pugi::xml_document doc;
    BuildPreferencesDocument(doc, a, colours);
    return text(doc);
}

// Loads the bytes as the program loads a file: parsed in place, then applied.
PreferencesLoad load(std::string bytes, analysis& a, ViewColourTable& colours) {
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(bytes.data(), bytes.size())) return PreferencesLoad::unreadable;
    return ApplyPreferencesDocument(doc, a, colours);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    analysis a;
    a.initqz(true);
    ViewColourTable colours;
    colours.ForView(105)->modified = true;
    const std::string before = saved(a, colours);
    const PreferencesLoad result =
        load(std::string(reinterpret_cast<const char*>(data), size), a, colours);
    if (result != PreferencesLoad::loaded) {
        require(saved(a, colours) == before);
        return 0;
    }
    require(shelltest::OutOfRange(a, colours).empty());

    const std::string first = saved(a, colours);
    analysis b;
    b.initqz(true);
    ViewColourTable other;
    require(load(first, b, other) == PreferencesLoad::loaded);
    require(shelltest::OutOfRange(b, other).empty());
    require(saved(b, other) == first);
    return 0;
}
