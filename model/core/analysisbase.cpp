/*
 * Supplies the analysis' starting vocabulary and the neutral answers that stand until a derived
 * class overrides the hooks. The constructor fills words from a table, and nameext later picks
 * from words by class id, so a changed word shows in its next result.
 */
#include "model/core/analysisbase.h"

#include <iterator>

#include "model/core/classids.h"

namespace {

// Entry i becomes words[i], so the order must follow the vocab enum: u"Group" at 8 is
// vocab::group.
const char16_t* const kDefaultWords[] = {
    u"Measure", u"Goal",     u"Alternative", u"Preference Set",
    u"Utility", u"Level",    u"Weight",      u"Importance",
    u"Group",   u"Scenario", u"Portfolio",   u"Efficient Frontier",
};
// Checks the count only; two swapped words would still compile.
static_assert(std::size(kDefaultWords) == static_cast<std::size_t>(vocab::count));

} // namespace

analysisbase::analysisbase(bool grp) : group(grp) {
    for (int i = 0; i < static_cast<int>(vocab::count); ++i)
        words[i] = kDefaultWords[i];
}

analysisbase::~analysisbase() = default;

int analysisbase::message(const char16_t*) {
    return 6;
}

void analysisbase::qzerror(const char16_t*) {}

namedclass* analysisbase::refobj(std::uint16_t, std::int32_t) {
    return nullptr;
}

member* analysisbase::refmember(std::uint16_t, std::int32_t) {
    return nullptr;
}

// Vocabulary cases return a pointer into words, not a copy, so it must not be kept across a change
// of that word or the analysis' destruction.
const char16_t* analysisbase::nameext(std::uint16_t classid) const {
    switch (classid) {
    case cid::measure:
        return word(vocab::measure).c_str();
    case cid::goal:
        return word(vocab::goal).c_str();
    case cid::alter:
        return word(vocab::alternative).c_str();
    case cid::tradeset:
        return word(vocab::prefset).c_str();
    case cid::Scenario:
        return word(vocab::scenario).c_str();
    case cid::Group:
        return word(vocab::group).c_str();
    case cid::trade:
        return u"Tradeoff";
    case cid::category:
        return u"Category";
    default:
        return u"";
    }
}
