// level and labellevel: an alternative's certain level on a measure or category, and a label.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/QZObject.h"
#include "model/core/number.h"

class alter;
class namedclass;
class tradeset;

// The plain, certain level and the base of every level kind. Every level turns into one number
// (its value's current value) that the utility functions read.
class level : public QZObject {
public:
    // Kind 0, value 0, not entered; owner and alternative come from the reader.
    level();
    // Kind 0, not entered; the value is the least preferred level of a measure owner, 0 for a
    // category.
    level(namedclass* owner, alter* alt);
    level& operator=(const level&) = delete;
    ~level() override;

    std::uint16_t isA() const override;
    bool isalevel() override { return true; }
    // value (as a number record), entered, comments, kind, owner reference.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // A new level of the same class with its own copies of everything.
    virtual level* dup();
    // Gives out a duplicate of the value and copies of comments, alternative, owner, entered.
    virtual void dup1(level* out);
    virtual bool isprob() { return false; }
    // True when the value is a group number.
    virtual bool isgrp();
    virtual void assess() {}
    // The certainty equivalent of an uncertain kind into the value; nothing here. Only the
    // uncertain kinds (isprob) have one, so the preference sets call it on those alone.
    virtual void calcce(tradeset* t) {}
    // The certainty equivalent by integration: for a measure owner, the inverse utility of the
    // mean utility of invp at 1 %, 2 %, ..., 99 % under t (made current meanwhile; null: the
    // current set); for a category owner invp(0.5); 0 for any other owner.
    virtual double cehard(tradeset* t);
    // The inverse cumulative distribution; a certain level answers its value.
    virtual double invp(double p);
    // The current value with "%g" (magnitude below 1e-10 prints 0); a new text released with
    // dllfree.
    virtual char16_t* strlev();
    // A plain level's text for the value, as strlev gives it.
    static char16_t* strvalue(double v);
    // value = a * value + b
    virtual void xform(double a, double b);
    // Respondent-slot edits; code 0 makes the value a plain number of respondent 0's value.
    virtual void setnum(int slot, int code);
    // Takes ownership of the number as the value; null is ignored. A plain number's value is
    // taken into the level's own and the number released: the caller keeps no hold on it.
    virtual void setlev(number* n);
    // invp(1) for the upper end, invp(0) for the lower.
    virtual double probRange(bool high);

    // The current value. Inline, and without a virtual call for the plain value the level
    // holds itself: utilities read it for every measure of every alternative.
    double cv() const {
        if (value == &ownvalue) return ownvalue.value;
        return value ? value->cv() : 0.0;
    }
    void setlev(double x);
    // A null text is ignored.
    void setcomments(const char16_t* text);
    // Replaces the owner analysis' clipboard object by a duplicate with no owner or
    // alternative.
    void setcut();

    // Owned: a group number, or any number given to setlev, lives on the heap; a plain value
    // the level makes itself is its own ownvalue, so that a large analysis holds (and frees)
    // one block per level rather than two.
    number* value;

private:
    // Beside value, so that reading a level's value touches one cache line.
    number ownvalue;

public:
    std::int32_t kind = 0;
    namedclass* owner = nullptr; // the measure or category; not owned
    alter* alt = nullptr;        // not owned
    bool entered = false;
    std::u16string comments;

protected:
    // A deep copy: the value is duplicated. Used by dup of every kind.
    level(const level& other);

private:
    // The value becomes a plain number holding x, kept in the level itself.
    void setplain(double x);
    // The value becomes n (owned); the previous one is released.
    void replacevalue(number* n);
    // Gives out a copy of the value.
    void dupvalue(level* out) const;
};

// A label of a labelled measure; its value is the label's 1-based position in the labels.
class labellevel : public level {
public:
    labellevel();
    // The level, kind 8, a copy of the text (none for null), value 0.
    labellevel(namedclass* owner, alter* alt, const char16_t* text);
    ~labellevel() override;

    std::uint16_t isA() const override;
    // The level record, then the label.
    void write(analysis* a) override;
    void read(analysis* a) override;
    level* dup() override;
    // A copy of the label.
    char16_t* strlev() override;
    void setnum(int slot, int code) override;
    using level::setlev;
    // Takes the number and the owner's label at the rounded value (clamped to 1 ... n).
    void setlev(number* n) override;

    // The label becomes (at most 255 characters of) the text, the value its position in the
    // owner's labels plus 1 (0 when it is not one), and the level is entered.
    void setstrlev(const char16_t* text);

    std::u16string label;

protected:
    labellevel(const labellevel& other) = default;

private:
    // The label for the rounded value, clamped to the owner's label list.
    void labelfromvalue();
};

// New levels on the library's heap; null when memory runs out.
level* makelevel(namedclass* owner, alter* alt);
labellevel* makelabellevel(namedclass* owner, alter* alt, const char16_t* text);
