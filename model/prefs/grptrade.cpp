#include "model/prefs/grptrade.h"

#include <memory>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/prefs/grpnum.h"

namespace {

[[maybe_unused]] const bool registeredgrptrade = registerfactory(
    cid::grptrade, [](analysis* a) -> QZObject* { return new (std::nothrow) grptrade(a); });

} // namespace

grptrade::grptrade(analysis* a) : trade(a), responses(new grpnum(a)) {}

grptrade::grptrade(trade* t, grpnum* answers, int code)
    : trade(t ? t->owner : nullptr), responses(nullptr), replace(code) {
    if (t) copynew(*t);
    if (answers) responses = static_cast<grpnum*>(answers->dup());
    if (!responses) responses = new grpnum(owner);
}

grptrade::~grptrade() {
    delete responses;
}

grptrade* makegrptrade(trade* t, grpnum* answers, int code) {
    return new (std::nothrow) grptrade(t, answers, code);
}

std::uint16_t grptrade::isA() const {
    return cid::grptrade;
}

void grptrade::write(analysis* a) {
    trade::write(a);
    a->writestream << replace;
    responses->write(a);
}

void grptrade::read(analysis* a) {
    trade::read(a);
    replace = a->readstream.readint();
    std::uint16_t id;
    a->readstream >> id; // always a group number
    auto fresh = std::make_unique<grpnum>(a);
    fresh->read(a);
    delete responses;
    responses = fresh.release();
}

QZObject* grptrade::fixupgrp(bool group) {
    if (group) return this;
    setreplaced(responses->getv(grpnum::consensus));
    auto* plain = new trade(owner);
    plain->copynew(*this);
    plain->index = index;
    delete this;
    return plain;
}

trade* grptrade::dup() {
    return new grptrade(this, responses, replace);
}

void grptrade::xform(member* m, double a, double b) {
    trade::xform(m, a, b);
    if (!m) return;
    bool side1 = m == mem1 && (replace == replaceA1 || replace == replaceB1);
    bool side2 = m == mem2 && (replace == replaceA2 || replace == replaceB2);
    if (side1 || side2) responses->xform(a, b);
}

// The replaced level takes the answer just selected (the consensus for a respondent who gave
// none). That is the current set's respondent whenever the set selects for itself, and it is
// the consensus when a set turns its group tradeoffs into plain ones by selecting slot 0,
// whichever respondent the current set shows.
void grptrade::setnum(int slot, int code) {
    responses->setnum(slot, code);
    if (code == respcode::select && slot >= 0) setreplaced(responses->value);
}

void grptrade::setreplaced(double x) {
    switch (replace) {
    case replaceA1:
        levA1 = x;
        break;
    case replaceA2:
        levA2 = x;
        break;
    case replaceB1:
        levB1 = x;
        break;
    case replaceB2:
        levB2 = x;
        break;
    default:
        break;
    }
}

void grptrade::addg(std::u16string& text, int code) {
    if (code == replace) text += u" (G)";
}
