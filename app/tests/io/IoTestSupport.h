// Fixtures of the import and export tests: a small analysis built through the model library,
// files written and read byte by byte, and a headless program without windows.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/io/QZExport.h"
#include "base/tests/Scratch.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/tests/TestSupport.h"

namespace iotest {

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The text's UTF-16 units, little- or big-endian, without a mark.
inline std::string Utf16(std::u16string_view text, bool little) {
    std::string out;
    for (char16_t c : text) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
    }
    return out;
}

// The same with the byte-order mark in front, as a UTF-16 text file begins.
inline std::string Utf16File(std::u16string_view text, bool little) {
    return std::string(little ? "\xFF\xFE" : "\xFE\xFF", 2) + Utf16(text, little);
}

inline measure* AddMeasure(analysis& a, const char16_t* name, double low, double high) {
    measure* m = makemeasure(a.nummeas(), &a, a.g(0));
    a.addmeas(m);
    m->setname(name);
    m->rangelow = low;
    m->rangehigh = high;
    if (suf* s = a.curtrades()->sufs.s(m->index)) s->initsuf();
    return m;
}

inline measure* AddLabelMeasure(analysis& a, const char16_t* name,
                                std::initializer_list<const char16_t*> labels) {
    measure* m = AddMeasure(a, name, 1.0, double(labels.size()));
    strvect list;
    for (const char16_t* l : labels)
        list.add(l);
    m->setlabels(&list);
    return m;
}

inline category* AddCategory(analysis& a, measure* m, const char16_t* name) {
    category* c = makecategory(m, &a);
    a.addcat(c);
    c->setname(name);
    return c;
}

inline alter* AddAlternative(analysis& a, const char16_t* name) {
    alter* x = makealter(a.numalts(), &a);
    a.addalt(x);
    x->setname(name);
    return x;
}

inline void SetLabel(alter* x, measure* m, const char16_t* label) {
    if (x->getlevel(m)->isA() != cid::labellevel)
        x->setlevel(m, makelabellevel(m, x, nullptr));
    static_cast<labellevel*>(x->getlevel(m))->setstrlev(label);
}

inline std::u16string LabelOf(alter* x, measure* m) {
    return static_cast<labellevel*>(x->getlevel(m))->label;
}

// The example of the delimited tables: Risk (labels), Cost with its category Parts, A and B.
inline void BuildRiskCost(analysis& a) {
    a.initqz(false);
    measure* risk = AddLabelMeasure(a, u"Risk", {u"High", u"Low"});
    measure* cost = AddMeasure(a, u"Cost", 0, 1000);
    category* parts = AddCategory(a, cost, u"Parts");
    alter* x = AddAlternative(a, u"A");
    SetLabel(x, risk, u"High");
    x->setlev(cost, 250);
    x->setlev(parts, 4);
    alter* y = AddAlternative(a, u"B");
    SetLabel(y, risk, u"Low");
    y->setlev(cost, 310);
    y->setlev(parts, 2);
}

class IoTest : public platform::testing::Headless {
protected:
    IoTest() { ana.initqz(true); }
    analysis ana;
    testsupport::TempFolder scratch{"qzn60-io"};
};

} // namespace iotest
