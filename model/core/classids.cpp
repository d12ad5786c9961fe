/*
 * Holds the table that tells which class ids the library knows, what answers to them and whether
 * the object factory builds them. Lookups go through one binary search, findclassid, and
 * factorybuilds reads its flag from the row found there. The search relies on strictly rising ids,
 * which a compile-time check enforces, so a new row must go in at its place by number.
 */
#include "model/core/classids.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted by id.
constexpr classidinfo kTable[] = {
    {cid::Obj, "Obj, budget", false},
    {cid::member, "member", false},
    {cid::measure, "measure", true},
    {cid::goal, "goal", true},
    {cid::alter, "alter", true},
    {cid::level, "level", true},
    {cid::tradeset, "tradeset", true},
    {cid::muf, "muf", false},
    {cid::trade, "trade", true},
    {cid::suf, "suf, mavahpsuf", true},
    {cid::sufrng, "sufrng", true},
    {cid::intelem, "int element marker", false},
    {cid::doubleelem, "double element marker", false},
    {cid::qzarray, "qzarray and the arrays without an id of their own", false},
    {cid::namedclass, "namedclass", true},
    {cid::addmuf, "addmuf", true},
    {cid::directmuf, "directmuf", true},
    {cid::smallkiact, "smallkiact", true},
    {cid::tradeiact, "tradeiact", true},
    {cid::probiact, "probiact", true},
    {cid::norm, "norm", true},
    {cid::unif, "unif", true},
    {cid::disc, "disc", true},
    {cid::plc, "plc", true},
    {cid::threept, "threept", true},
    {cid::typenum, "typenum", false},
    {cid::QZObject, "QZObject, cellref", false},
    {cid::strobj, "strobj", true},
    {cid::category, "category", true},
    {cid::interact, "interact", true},
    {cid::ratiomuf, "ratiomuf", true},
    {cid::smartmuf, "smartmuf", true},
    {cid::smartermuf, "smartermuf", true},
    {cid::ahpmuf, "ahpmuf", true},
    {cid::ahpsuf, "ahpsuf", true},
    {cid::oldahplabsuf, "ahplabsuf (older id)", true},
    {cid::cutcat, "cutcat", false},
    {cid::cutmeas, "cutmeas", false},
    {cid::cutalt, "cutalt", false},
    {cid::cutgoal, "cutgoal", false},
    {cid::cuttrade, "cuttrade", false},
    {cid::doublearray, "doublearray", false},
    {cid::qzint, "qzint", false},
    {cid::qzvect, "qzvect, qzsort", false},
    {cid::intarray, "intarray", false},
    {cid::strvect, "strvect, strsort", false},
    {cid::labellevel, "labellevel", true},
    {cid::directsuf, "directsuf", true},
    {cid::lprob, "lprob", true},
    {cid::number, "number", true},
    {cid::nvect, "nvect", false},
    {cid::narray, "narray", false},
    {cid::grpnum, "grpnum", true},
    {cid::appgrpinput, "application group-input device", false},
    {cid::appfleetwood, "application group-input device", false},
    {cid::namedgroup, "namedgroup", true},
    {cid::anongroup, "anongroup", true},
    {cid::appdirectentry, "application group-input device", false},
    {cid::appnetworkentry, "application group-input device", false},
    {cid::grptrade, "grptrade", true},
    {cid::analysis, "analysis", false},
    {cid::ahpaltsuf, "ahpaltsuf", true},
    {cid::ahplabsuf, "ahplabsuf", true},
    {cid::appreplyps, "application group-input device", false},
    {cid::strarr, "strarr", false},
    {cid::ahparray, "ahparray", false},
    {cid::ahpreparray, "ahpreparray", false},
    {cid::mavgrpinput, "mavgrpinput", false},
    {cid::mavfleetwood, "mavfleetwood", false},
    {cid::mavnetworkentry, "mavnetworkentry", false},
    {cid::mavdirectentry, "mavdirectentry", false},
    {cid::mavreplyps, "mavreplyps", false},
    {cid::doubleobj, "doubleobj", false},
    {cid::intobj, "intobj", false},
    {cid::longobj, "longobj", false},
    {cid::longarr, "longarr", false},
    {cid::longelem, "32-bit integer element marker", false},
    {cid::budget, "budget (which answers 0)", true},
    {cid::Constraint, "Constraint", true},
    {cid::scenarioBudget, "scenarioBudget", true},
    {cid::sensitivity, "sensitivity", true},
    {cid::Scenario, "Scenario", true},
    {cid::Triangle, "Triangle", true},
    {cid::multiact, "multiact", true},
    {cid::ViewPreference, "ViewPreference", true},
    {cid::Group, "Group", true},
    {cid::altConstraint, "altConstraint", true},
    {cid::grpConstraint, "grpConstraint", true},
    {cid::resConstraint, "resConstraint", true},
    {cid::pctConstraint, "pctConstraint", true},
    {cid::ifThenConstraint, "ifThenConstraint", true},
    {cid::intmatrix, "intmatrix", false},
    {cid::portfolio, "portfolio", true},
    {cid::variant, "variant", true},
    {cid::variantSet, "variantSet", true},
    {cid::Bound, "Bound", true},
    {cid::BoundSet, "BoundSet", true},
    {cid::BalanceSUF, "BalanceSUF", true},
    {cid::BalanceMUF, "BalanceMUF", true},
};

// Compares neighbouring rows at compile time. The test is >=, so a repeated id fails just as a row
// out of order does: 299 then 300 passes, while 300 then 300 or 301 then 300 does not.
constexpr bool sorted() {
    // Starts at the second row, as the first has none before it to compare with.
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].id >= kTable[i].id) return false;
    return true;
}
// Without this check a misplaced row would still compile, and the binary search could miss ids
// that are in the table.
static_assert(sorted(), "the class-id table must be sorted by id");

} // namespace

const classidinfo* findclassid(std::uint16_t id) {
    // Finds the first row whose id is not below the one asked for. For 262 that is the row of 263,
    // as the table goes from 261 to 263; for 500 it is the end.
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                               [](const classidinfo& row, std::uint16_t v) { return row.id < v; });
    // The end test must come before the row is read, since an id above 435 leaves no row to look
    // at. The id is then compared because the search also stops at a larger neighbour: 262 stops
    // at 263 and gives null. The pointer leads into the static table and must not be freed.
    return it != std::end(kTable) && it->id == id ? &*it : nullptr;
}

bool factorybuilds(std::uint16_t id) {
    // An unknown id and a known one without the flag both give false: 262 has no row, and 304 has
    // one that says false.
    const classidinfo* row = findclassid(id);
    return row && row->factory;
}
