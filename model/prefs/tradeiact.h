// tradeiact and probiact: interaction terms assessed by an additional tradeoff ("An Additional
// Tradeoff") or by a probability judgement ("Probability Method").
#pragma once

#include "model/prefs/interact.h"

class trade;

// The tradeoff says that alternative A (levA1 of mem1, levA2 of mem2) is as good as B (levB1,
// levB2); k follows from it and the MUF's weights.
class tradeiact : public interact {
public:
    // A copy of the tradeoff, or a new empty tradeoff of the analysis; not assessed.
    explicit tradeiact(trade* t = nullptr, analysis* a = nullptr);
    ~tradeiact() override;
    tradeiact(const tradeiact&) = delete;
    tradeiact& operator=(const tradeiact&) = delete;

    std::uint16_t isA() const override;
    // int status, then the tradeoff's record.
    void write(analysis* a) override;
    void read(analysis* a) override;
    int solvek(muf* m) override;
    // "An Additional Tradeoff"
    const char16_t* intername() override;
    // A term of the same kind holding a copy of the tradeoff fitted to the target MUF; a plain
    // term when there is no tradeoff or it does not lie under the target's goal. The source is
    // left as it is.
    interact* dup(muf* target) override;
    // A tradeoff that involves the member is replaced by an empty one; not assessed.
    void delmember(member* m) override;

    trade* trd = nullptr; // owned; null only after a failed paste copy

protected:
    // A new term of this kind holding the tradeoff (taken over).
    virtual tradeiact* make(trade* t);
    // The tradeoff is set up for the MUF: its goal, both traded members; reports otherwise.
    bool ready(muf* m, const char16_t* error);
    // The common step: k from x (k times the scaling constant of side 1's MUF member, whose
    // weight is w1), then the weights rescaled into scaling constants.
    static int fromx(muf* m, double x, double w1);
};

// The tradeoff's levA1 holds the probability judgement p; p = 0.5 means no interaction.
class probiact : public tradeiact {
public:
    explicit probiact(trade* t = nullptr, analysis* a = nullptr) : tradeiact(t, a) {}

    std::uint16_t isA() const override;
    int solvek(muf* m) override;
    // "Probability Method"
    const char16_t* intername() override;

protected:
    tradeiact* make(trade* t) override;
};

tradeiact* maketradeiact(trade* t, analysis* a);
probiact* makeprobiact(trade* t, analysis* a);
