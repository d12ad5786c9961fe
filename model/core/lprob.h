// lprob: an uncertain level of a labelled measure, as one probability per label.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/level.h"
#include "model/core/qzvect.h"

class strvect;

// probs holds one probability per label of the owner measure, in label order; a label beyond
// the vector has probability 0. label is the label shown for the level.
class lprob : public level {
public:
    // Kind 9, no probabilities, no label, entered; for the file reader.
    lprob();
    // Entered; probability 1 for the owner measure's label equal to the text, 0 for every
    // other label; the label a copy of the text (none for null).
    lprob(namedclass* owner, alter* alt, const char16_t* text);
    ~lprob() override;

    std::uint16_t isA() const override;
    // The level record, the probability vector's record and the label.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    bool isprob() override { return true; }
    // The owner measure's inverse utility of the probability-weighted label utilities.
    void calcce(tradeset* t) override;
    // The utility under the current set of the label drawn at p.
    double invp(double p) override;
    // Units do not apply to labels: nothing changes, not even the number.
    void xform(double a, double b) override {}
    // A copy of the label, released with dllfree.
    char16_t* strlev() override;
    // The label becomes the most probable label; a tie goes to the earlier label and
    // all-zero probabilities give the first.
    virtual void setlabel();

    // The label drawn at p: the first at which the running probability reaches p, else the
    // last. The owner measure's own text (valid until its labels change); null without
    // labels.
    const char16_t* invstr(double p);
    // Carries the probabilities from the old label list over to the new one: a text kept
    // takes its old probability; otherwise, when the lists are equally long, the old
    // probability at the same position; otherwise 0.
    void relabel(const strvect* from, const strvect* to);

    qzvect probs;
    std::u16string label;

protected:
    lprob(const lprob& other);

private:
    // The probability of label i (0 beyond the vector).
    double prob(int i) const;
};

// A new label-probability level on the library's heap; null when memory runs out.
lprob* makelprob(namedclass* owner, alter* alt, const char16_t* text);
