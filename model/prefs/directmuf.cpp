/*
 * Implements the MUF that solves in one of two ways: with additive set it renormalizes, otherwise
 * it computes k. The flag is written after the base record and must be read back in that order.
 */
#include "model/prefs/directmuf.h"

#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"

namespace {

[[maybe_unused]] const bool registereddirectmuf =
    registerfactory(cid::directmuf, [](analysis* a) -> QZObject* {
        // Made without a goal; the set is the one being read, or null without an analysis.
        return new (std::nothrow) directmuf(nullptr, a ? a->readingset : nullptr);
    });

// Record layout changes by file type.
constexpr std::int32_t kFirstAdditive = 19;
constexpr std::int32_t kFirstBoolAdditive = 26;

} // namespace

directmuf::directmuf(goal* g, tradeset* t) : muf(g, t) {}

std::uint16_t directmuf::isA() const {
    return cid::directmuf;
}

void directmuf::write(analysis* a) {
    muf::write(a);
    a->writestream << additive;
}

void directmuf::read(analysis* a) {
    muf::read(a);
    iostr& s = a->readstream;
    // File type 26 and up streams additive itself, 19 to 25 a 16-bit integer, older ones nothing.
    // Type 22 takes the middle branch; a wrong width would misalign every later read.
    if (a->filetype >= kFirstBoolAdditive) {
        s >> additive;
    } else if (a->filetype >= kFirstAdditive) {
        std::int16_t flag;
        s >> flag;
        additive = flag != 0;
    } else {
        additive = false;
    }
}

muf* directmuf::dup() {
    auto* d = new directmuf(mgoal, prefset);
    d->copy(this);
    // Set after copy, so the duplicate ends with this flag whatever copy did.
    d->additive = additive;
    return d;
}

muf* directmuf::fresh(goal* g, tradeset* t) {
    return new directmuf(g, t);
}

void directmuf::solvek() {
    // Status 0 falls back to the defaults, and neither solver runs.
    if (status == 0) {
        zeroout();
        setdefault();
        return;
    }
    if (additive)
        renorm();
    else
        computek();
    solved = 1;
}

void directmuf::copydata(muf* src) {
    // A null source, itself or one with status 0 or less changes nothing. Otherwise status becomes
    // 2, so solvek goes past its defaults branch.
    if (!src || src == this || src->status <= 0) return;
    muf::copydata(src);
    status = 2;
}

const char16_t* directmuf::mufname() {
    return u"direct entry";
}

// Gives null when memory runs out, where dup and fresh throw.
directmuf* makedirectmuf(goal* g, tradeset* t) {
    return new (std::nothrow) directmuf(g, t);
}
