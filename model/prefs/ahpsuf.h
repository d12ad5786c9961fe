// The AHP SUFs: utilities from pairwise comparisons of the alternatives (ahpsuf, ahpaltsuf)
// or of a label measure's labels (ahplabsuf), over their common base mavahpsuf.
#pragma once

#include "model/prefs/ahparray.h"
#include "model/prefs/suf.h"

// Owns the comparison matrix and builds the piecewise SUF through the priorities. Answers the
// suf class id; never made on its own.
class mavahpsuf : public suf {
public:
    // A matrix with one item per label of a label measure, else per alternative; adjust 0.
    explicit mavahpsuf(measure* m);
    ~mavahpsuf() override;

    void setnum(int n, int op) override;
    // Priorities without iteration.
    void calcsuf() override;
    // The status follows the matrix: 0 none, 1 some, 2 all comparisons assessed.
    int setstat() override;

    // The piecewise SUF through (level of alternative, its priority), for the alternatives
    // that are the matrix's items in order; with rescale, rescaled to run from 0 to 1 when
    // the levels span the whole range.
    void calcrngs(altarr& alternatives, bool rescale);
    double lambdamax() const { return ahpmat->lmax; }
    double ci() const { return ahpmat->ci; }
    double cr() const { return ahpmat->cr; }

    // The priorities and the pieces through them again, as a file read again gives them, so
    // that what is shown is what the saved file gives: after an alternative joined or left,
    // or the alternatives' levels moved (a measure's levels follow its categories).
    void refit();

    ahparray* ahpmat; // owned

protected:
    // The number of matrix items the measure calls for.
    int itemcount() const;
    // A fresh matrix of default items, keeping adjust.
    void newmatrix(int n);
    // Inserts a default item at a position of the matrix.
    void insertitem(int position);
    // The adjust setting and figures of the label and alternatives kinds' records.
    void writeadjusted(analysis* a);
    void readadjusted(analysis* a);
    // The priority of item i as a utility; 0 below 1e-10 or for no such item.
    double priorityutility(int i) const;
    // The one straight piece and a matrix of default items; status 0.
    void initdefault();
    // Gives the copy this SUF's status, pieces, adjust and comparisons (as stored); this
    // SUF's priorities are recomputed.
    void copycomparisons(mavahpsuf* d);
};

// Compares the alternatives of a numeric measure; the priorities define the piecewise SUF
// through the alternatives' levels, which gives every utility.
class ahpsuf : public mavahpsuf {
public:
    explicit ahpsuf(measure* m);
    ~ahpsuf() override;

    std::uint16_t isA() const override;
    // The SUF record, ci, cr, lmax, the alternatives (whole records), the matrix record.
    void write(analysis* a) override;
    // The stored alternatives stand for the analysis' own ones with the same index; the
    // copies the record builds are discarded.
    void read(analysis* a) override;
    // "AHP SUF"
    const char16_t* nameOf() override;
    void initsuf() override;
    suf* dup() override;
    void addalt(alter* a) override;
    void delalt(alter* a) override;
    void pastealt(alter* a, cutalt* c) override;
    void calcranges() override;

    altarr alts; // not owning: the compared alternatives, one per matrix item
};

// Compares the alternatives themselves: an alternative's utility is its priority.
class ahpaltsuf : public mavahpsuf {
public:
    explicit ahpaltsuf(measure* m);
    // The same measure, adjust and comparisons as the label SUF, priorities recomputed.
    explicit ahpaltsuf(class ahplabsuf& from);

    std::uint16_t isA() const override;
    // The SUF record, int adjust, ci, cr, lmax, the matrix record.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // "Analytic Hierarchy Process", "Adjusted AHP" or "Ideal AHP" by adjust.
    const char16_t* nameOf() override;
    void initsuf() override;
    suf* dup() override;
    void addalt(alter* a) override;
    void delalt(alter* a) override;
    void pastealt(alter* a, cutalt* c) override;
    double u(const char16_t* label) override;
    // The priority of an alternative of the analysis; the piecewise SUF for any other.
    double u(alter* a) override;
    double u(double x) override;
    void calcranges() override;

    virtual void setadjust(int mode) { ahpmat->adjust = mode; }
    int getadjust() const { return ahpmat->adjust; }
};

// Compares the labels of a label measure: a label's utility is its priority.
class ahplabsuf : public mavahpsuf {
public:
    explicit ahplabsuf(measure* m);

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    void read(analysis* a) override;
    // A label SUF read for a measure without labels turns into an alternatives SUF with the
    // same comparisons (and deletes itself).
    QZObject* fixupgrp(bool group) override;
    // "Analytic Hierarchy Process", "Adjusted AHP", "Ideal AHP" by adjust, else "".
    const char16_t* nameOf() override;
    void initsuf() override;
    suf* dup() override;
    // The priority of the label's position; 0 for a label not in the list.
    double u(const char16_t* label) override;
    // The utility of the alternative's label, or of its level's value.
    double u(alter* a) override;
    double u(double x) override;
    void calcranges() override;

    virtual void setadjust(int mode) { ahpmat->adjust = mode; }
    int getadjust() const { return ahpmat->adjust; }
};

ahpsuf* makeahpsuf(measure* m);
ahpaltsuf* makeahpaltsuf(measure* m);
ahplabsuf* makeahplabsuf(measure* m);
