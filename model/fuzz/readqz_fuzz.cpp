// libFuzzer target of the analysis file reader: any input is either refused or read, with
// what it repaired, into a model that is consistent, computes, and saves into a file that reads
// back without repairs and saves again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/prefs/tradeset.h"
#include "model/tests/modelcheck.h"

namespace {

class quietanalysis : public analysis {
public:
    void qzerror(const char16_t* text) override { last = text; }
    std::u16string last;
};

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// A model the rest of the library can rely on: every invariant of modelcheck.h holds.
void checkmodel(analysis& a) {
    std::vector<std::string> faults = modelfaults(a);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "inconsistent model: %s\n", fault.c_str());
    require(faults.empty());
}

// Reads the bytes; true when the analysis took them.
bool readbytes(quietanalysis& a, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* f = ::fmemopen(copy.data(), size ? size : 1, "rb");
    if (!f) return false;
    if (size == 0) std::fgetc(f);
    a.last.clear();
    bool ok = a.readqzfp(f);
    if (a.last != u"Not a Corvane File") std::fclose(f);
    return ok;
}

// The bytes saveqz writes for the analysis.
std::vector<char> saved(analysis& a) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&data, &size);
    require(out && a.saveqz(out));
    std::fclose(out);
    std::vector<char> bytes(data, data + size);
    std::free(data);
    return bytes;
}

bool readback(quietanalysis& a, const std::vector<char>& bytes) {
    return readbytes(a, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietanalysis a;
    if (!readbytes(a, data, size)) return 0;
    checkmodel(a);
    a.recalctrades();
    for (int s = 0; s < a.numtradesets(); ++s)
        for (int j = 0; j < a.numalts(); ++j)
            a.g(0)->u(a.a(j), a.tset(s), nullptr);
    // What was read saves into a file that reads back and saves again unchanged; only a file
    // of a type before scenarios gains one, the first time it is read as the current type.
    std::vector<char> first = saved(a);
    quietanalysis b;
    require(readback(b, first));
    // The repaired form was saved: it reads as stored.
    require(b.lastreadrepairs().empty());
    checkmodel(b);
    std::vector<char> second = saved(b);
    if (a.scenarios.GetItemsInContainer() == 0) {
        quietanalysis c;
        require(readback(c, second));
        first = second;
        second = saved(c);
    }
    require(first == second);
    return 0;
}
