// libFuzzer target of the analysis file reader: any input is either refused or read into a
// model that is consistent, computes, and saves into a file that reads back and saves again
// unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

class quietanalysis : public analysis {
public:
    void qzerror(const char16_t* text) override { last = text; }
    std::u16string last;
};

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// What the rest of the library relies on after a read.
void checkmodel(analysis& a) {
    int nm = a.nummeas();
    int ng = a.numgoals();
    int na = a.numalts();
    require(ng > 0 && a.numtradesets() > 0);
    require(a.nummembers() == nm + ng);
    require(a.g(0)->parent == a.g(0));
    for (int i = 0; i < nm; ++i) {
        measure* m = a.m(i);
        require(m->index == i && m->parent && m->parent->members.Find(m) >= 0);
        for (int c = 0; c < m->numcats(); ++c) {
            category* cat = m->categories.c(c);
            require(cat->catmeasure == m && cat->levels.GetItemsInContainer() == na);
        }
    }
    for (int i = 1; i < ng; ++i)
        require(a.g(i)->parent->members.Find(a.g(i)) >= 0);
    for (int j = 0; j < na; ++j) {
        require(a.a(j)->levels.GetItemsInContainer() == nm);
        for (int i = 0; i < nm; ++i)
            require(a.a(j)->levels.l(i)->owner == a.m(i));
    }
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        require(t->sufs.GetItemsInContainer() == nm && t->catvals.GetItemsInContainer() == nm);
        require(t->mufflags.GetItemsInContainer() == ng &&
                t->measflags.GetItemsInContainer() == nm);
        for (int k = 0; k < t->mufs.GetItemsInContainer(); ++k) {
            muf* m = t->mufs.mu(k);
            require(m->members.GetItemsInContainer() == m->weights.GetItemsInContainer());
            for (int i = 0; i < m->members.GetItemsInContainer(); ++i)
                require(m->mgoal->isunder(m->members.mem(i), false, nullptr));
        }
    }
    for (int i = 0; i < a.scenarios.GetItemsInContainer(); ++i)
        require(a.scen(i)->benefitMember && a.scen(i)->prefSet);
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
