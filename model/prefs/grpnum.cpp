/*
 * Holds a group's answers in two parallel vectors, the numbers in slotvals and whether each was
 * given in assessed, and derives the shown value from them. Selecting a slot through setnum copies
 * its answer, or the consensus where none was given, into value, and set(x) then writes to that
 * slot. Inserting, moving and deleting slots changes both vectors together so that their indexes
 * keep matching. The statistics skip the two summary slots and unassessed respondents, and mean
 * and gmean store their result in the average slot.
 */
#include "model/prefs/grpnum.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredgrpnum = registerfactory(
    cid::grpnum, [](analysis* a) -> QZObject* { return new (std::nothrow) grpnum(a); });

// The question, comments and benchmark are stored from this file type on.
constexpr std::int32_t kFirstQuestion = 30;

// The slots a new number gets: the current set's group size when it is a group set.
int slotsfor(analysis* a) {
    tradeset* t = a ? a->curtrades() : nullptr;
    // A plain set, or no set at all, still needs room for the consensus and the average.
    if (!t || t->grpkind == 0) return 2;
    return std::max(2, t->grpsize());
}

void skipnumid(analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
}

} // namespace

grpnum::grpnum(analysis* a) : grpnum(0.0, 0, a) {}

grpnum::grpnum(double x, int method, analysis* a) : number(x), aggmethod(method), grpan(a) {
    // The slots must exist before the two summary values can be stored. Their flags stay 0, so v
    // of the average slot gives the consensus until an average is computed.
    grow(slotsfor(a));
    slotvals.set(x, consensus);
    slotvals.set(x, average);
}

grpnum* makegrpnum(double x, int method, analysis* a) {
    return new (std::nothrow) grpnum(x, method, a);
}

std::uint16_t grpnum::isA() const {
    return cid::grpnum;
}

void grpnum::write(analysis* a) {
    iostr& s = a->writestream;
    s << isA() << value << aggmethod;
    slotvals.write(a);
    assessed.write(a);
    s << grpcomments << question << benchmark << hasbench;
}

void grpnum::read(analysis* a) {
    iostr& s = a->readstream;
    s >> value;
    aggmethod = s.readint();
    slotvals.Flush();
    // Each vector was written with its class id in front, which is skipped before its contents are
    // read.
    skipnumid(a);
    slotvals.read(a);
    assessed.Flush();
    skipnumid(a);
    assessed.read(a);
    // For older files the text and benchmark fields keep the values they had before the read.
    if (a->filetype >= kFirstQuestion) {
        s >> grpcomments >> question >> benchmark >> hasbench;
    }
    // Both vectors describe the same slots; a file that stores them unequal is evened out.
    grow(std::max(slotvals.GetItemsInContainer(), assessed.GetItemsInContainer()));
    wasread = true;
}

// When a plain number is returned this object has been deleted, so the caller must put the
// returned pointer in its place.
QZObject* grpnum::fixupgrp(bool group) {
    if (group) return this;
    auto* plain = new number(getv(consensus));
    delete this;
    return plain;
}

// ---- slots ----

void grpnum::grow(int n) {
    while (slotvals.GetItemsInContainer() < n)
        slotvals.add(0.0);
    while (assessed.GetItemsInContainer() < n)
        assessed.add(0);
}

// Gives the stored number whatever its flag says, unlike v, which falls back to the consensus.
// Asking for a missing slot changes the object: getv(4) on two slots grows both vectors to five.
double grpnum::getv(int slot) {
    if (slot < 0) return value;
    grow(slot + 1);
    return slotvals.d(slot);
}

bool grpnum::getass(int slot) {
    if (slot < 0) return false;
    grow(slot + 1);
    return assessed.i(slot) != 0;
}

void grpnum::setass(bool flag, int slot) {
    if (hasslot(slot)) assessed.set(flag ? 1 : 0, slot);
}

double grpnum::v(int slot) {
    if (!hasslot(slot)) return value;
    return assessed.i(slot) != 0 ? slotvals.d(slot) : slotvals.d(consensus);
}

// The slot comes from the current set's curmem, not from curslot, so the result follows the set
// even if this number had another slot selected.
double grpnum::cv() {
    tradeset* t = grpan ? grpan->curtrades() : nullptr;
    return t ? v(t->curmem) : getv(consensus);
}

// The assessed flag is left alone, so v keeps giving the consensus for an unassessed slot until
// setass marks it.
void grpnum::set(double x) {
    value = x;
    if (hasslot(curslot)) slotvals.set(x, curslot);
}

void grpnum::set(double x, int slot) {
    if (!hasslot(slot)) return;
    value = x;
    slotvals.set(x, slot);
    curslot = slot;
}

void grpnum::insertslot(int position) {
    slotvals.insert(0.0, position);
    assessed.insert(0, position);
}

// The target is the slot's final index, counted after the removal: moving slot 2 to 3 in 5, 6, 7,
// 8 first leaves 5, 6, 8 and then gives 5, 6, 8, 7. The flag travels with its answer.
void grpnum::moveslot(int from, int to) {
    double x = slotvals.d(from);
    int flag = assessed.i(from);
    deleteslot(from);
    insertslot(to);
    slotvals.set(x, to);
    assessed.set(flag, to);
}

void grpnum::deleteslot(int position) {
    slotvals.erase(position);
    assessed.erase(position);
}

void grpnum::aggregate() {
    if (aggmethod == 1)
        gmean();
    else
        mean();
}

// Each code checks the slot against what it touches: moving and deleting need an existing
// slot (and a move toward the front one before it), inserting may name the end but nothing
// beyond it, selecting falls back to the consensus for a slot the number does not have, and
// growing is asked for sizes beyond the current one.
void grpnum::setnum(int s, int code) {
    if (s < 0) return;
    int n = getsize();
    switch (code) {
    case respcode::select:
        if (s >= n) s = consensus;
        value = v(s);
        curslot = s;
        break;
    case respcode::average:
        aggregate();
        break;
    case respcode::insertat:
        if (s <= n) insertslot(s);
        break;
    case respcode::moveup:
        if (s >= 1 && s < n) moveslot(s, s - 1);
        break;
    case respcode::insertafter:
        // The cap turns a position at the end into an append: with four slots, 1 inserts at 2,
        // while 3 and 4 both insert at 4.
        if (s <= n) insertslot(std::min(s + 1, n));
        break;
    case respcode::movedown:
        if (s < n - 1) moveslot(s, s + 1);
        break;
    case respcode::remove:
        if (s < n) {
            deleteslot(s);
            // The average may have included the removed answer, so it is worked out again.
            aggregate();
        }
        break;
    case respcode::grow:
        grow(s);
        break;
    default:
        break;
    }
}

// Flags are not consulted, so unassessed slots and both summary slots are transformed along with
// the answers.
void grpnum::xform(double a, double b) {
    value = a * value + b;
    benchmark = a * benchmark + b;
    for (int i = 0; i < slotvals.GetItemsInContainer(); ++i)
        slotvals.set(a * slotvals.d(i) + b, i);
}

number* grpnum::dup() {
    auto* copy = new grpnum(value, aggmethod, grpan);
    copy->grpcomments = grpcomments;
    copy->question = question;
    copy->hasbench = hasbench;
    copy->benchmark = benchmark;
    copy->curslot = curslot;
    copy->wasread = wasread;
    // The constructor sized the copy by the current set's group, which may differ from this
    // number's slots; emptying both vectors first gives the copy exactly the same slots.
    copy->slotvals.Flush();
    copy->assessed.Flush();
    for (int i = 0; i < slotvals.GetItemsInContainer(); ++i)
        copy->slotvals.add(slotvals.d(i));
    for (int i = 0; i < assessed.GetItemsInContainer(); ++i)
        copy->assessed.add(assessed.i(i));
    return copy;
}

void grpnum::addg(std::u16string& text) {
    text += u" (G)";
}

void grpnum::setcomments(const char16_t* text) {
    if (text) grpcomments = text;
}

void grpnum::setquestion(const char16_t* text) {
    if (text) question = text;
}

// ---- statistics ----

int grpnum::numresp() {
    int n = 0;
    for (int i = firstrespondent; i < assessed.GetItemsInContainer(); ++i)
        if (assessed.i(i) != 0) ++n;
    return n;
}

// Answers 2 and 4 beside an unassessed slot give 3, since the empty slot counts in neither the sum
// nor the divisor.
double grpnum::mean() {
    double sum = 0.0;
    int n = 0;
    for (int i = firstrespondent; i < getsize(); ++i)
        if (assessed.i(i) != 0) {
            sum += slotvals.d(i);
            ++n;
        }
    double m = n > 0 ? sum / n : value;
    // The average slot has to exist before the result can be stored there.
    grow(firstrespondent);
    slotvals.set(m, average);
    assessed.set(1, average);
    return m;
}

// The n-th root of the product; over logarithms when every answer is positive, so that many
// large answers do not overflow the product.
double grpnum::gmean() {
    double product = 1.0;
    double logsum = 0.0;
    bool positive = true;
    int n = 0;
    for (int i = firstrespondent; i < getsize(); ++i)
        if (assessed.i(i) != 0) {
            double x = slotvals.d(i);
            product *= x;
            if (x > 0.0)
                logsum += std::log(x);
            else
                positive = false;
            ++n;
        }
    double g = value;
    // Answers 2 and 8 give exp((ln 2 + ln 8) / 2) = 4. A zero has no logarithm, so 0 and 8 go
    // through the product and give 0.
    if (n > 0) g = positive ? std::exp(logsum / n) : std::pow(product, 1.0 / n);
    grow(firstrespondent);
    slotvals.set(g, average);
    assessed.set(1, average);
    return g;
}

// Answers 2, 4 and 6 have mean 4 and squared deviations adding up to 8, which divided by 2 gives a
// deviation of 2.
double grpnum::stddev() {
    double m = mean();
    double sum = 0.0;
    int n = 0;
    for (int i = firstrespondent; i < getsize(); ++i)
        if (assessed.i(i) != 0) {
            double d = slotvals.d(i) - m;
            sum += d * d;
            ++n;
        }
    if (sum == 0.0) return 0.0;
    return std::sqrt(sum / (n < 2 ? 1 : n - 1));
}

// The first answer is taken whatever its size; otherwise the starting 0 would win over answers
// that are all positive.
double grpnum::minval() {
    bool any = false;
    double lo = 0.0;
    for (int i = firstrespondent; i < getsize(); ++i)
        if (assessed.i(i) != 0 && (!any || slotvals.d(i) < lo)) {
            lo = slotvals.d(i);
            any = true;
        }
    return lo;
}

// The same first-answer rule lets -5 and -3 give -3 instead of the starting 0.
double grpnum::maxval() {
    bool any = false;
    double hi = 0.0;
    for (int i = firstrespondent; i < getsize(); ++i)
        if (assessed.i(i) != 0 && (!any || slotvals.d(i) > hi)) {
            hi = slotvals.d(i);
            any = true;
        }
    return hi;
}
