// directsuf: a SUF whose utilities are entered directly, per label or per alternative.
#pragma once

#include "model/core/nvect.h"
#include "model/prefs/suf.h"

class directsuf : public suf {
public:
    // Default utilities; starts from the current set's SUF when that one is assessed.
    explicit directsuf(measure* m);
    ~directsuf() override;

    std::uint16_t isA() const override;
    // The SUF record, the measure index and status again, and the utilities.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // "Direct Assessment"
    const char16_t* nameOf() override;
    void initsuf() override;
    suf* dup() override;
    void renorm() override;
    void setnum(int n, int op) override;
    void addalt(alter* a) override;
    void delalt(alter* a) override;
    void pastealt(alter* a, cutalt* c) override;
    double u(const char16_t* label) override;
    double u(alter* a) override;
    double u(double x) override;
    // Builds the pieces through the entered points; status 2.
    void calcranges() override;

    nvect utils; // per label (label measure) or per alternative; owning
};

directsuf* makedirectsuf(measure* m);
