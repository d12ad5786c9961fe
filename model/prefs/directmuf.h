// directmuf: a MUF whose weights are entered directly, as additive weights or as the scaling
// constants of a multiplicative MUF.
#pragma once

#include "model/prefs/muf.h"

class directmuf : public muf {
public:
    directmuf(goal* g, tradeset* t);

    std::uint16_t isA() const override;
    // The MUF record, bool additive.
    void write(analysis* a) override;
    void read(analysis* a) override;
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    // Additive: the weights normalised; otherwise k solved from them as scaling constants.
    void solvek() override;
    void copydata(muf* src) override;
    // "direct entry"
    const char16_t* mufname() override;
    bool isNonAdditive() override { return !additive; }

    bool additive = true;
};

directmuf* makedirectmuf(goal* g, tradeset* t);
