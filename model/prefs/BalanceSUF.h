// BalanceSUF: a SUF whose utilities are the alternatives' balance-beam scores divided by the
// largest score.
#pragma once

#include "model/prefs/suf.h"

class BoundSet;

class BalanceSUF : public suf {
public:
    BalanceSUF(measure* m, analysis* a);
    ~BalanceSUF() override;

    std::uint16_t isA() const override;
    // The SUF record, int measure index, int status, the bound set's record.
    void write(analysis* a) override;
    // The scale is not stored: it is recomputed from the scores read.
    void read(analysis* a) override;
    // "Balance Beam SUF"
    const char16_t* nameOf() override;
    // The base pieces and a new bound set over the alternatives, ordered by their utility on
    // the measure under the current preference set; scale -1.
    void initsuf() override;
    suf* dup() override;
    void addalt(alter* a) override;
    void delalt(alter* a) override;
    void pastealt(alter* a, cutalt* c) override;
    double u(const char16_t* label) override;
    // The alternative's score divided by the scale.
    double u(alter* a) override;
    double u(double x) override;
    // scale = the largest score; 100 when none is positive.
    void calcranges() override;

    BoundSet* bset = nullptr; // owned
    double scale = -1.0;
    analysis* ana;
};

BalanceSUF* makeBalanceSUF(measure* m, analysis* a);
