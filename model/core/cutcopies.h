// Clipboard copies of goals, measures, categories, alternatives and tradeoffs: objects detached
// from the model that carry everything the model holds about them, so that a paste restores
// the object with its assessments.
#pragma once

#include <cstdint>
#include <functional>

#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"

class interact;
class muf;
class suf;

// A tradeoff of some preference set that involves the copied object. Its members are kept by
// unique number only: the objects may be gone by the time it is pasted.
class cuttrade : public trade {
public:
    // A tradeoff of the analysis filled from t; in1 and in2 tell whether t's first and second
    // member is the copied object or lies below it.
    cuttrade(trade* t, tradeset* from, bool in1, bool in2, analysis* a);
    cuttrade(const cuttrade&) = default;
    cuttrade& operator=(const cuttrade&) = default;
    ~cuttrade() override;

    std::uint16_t isA() const override;
    // Clipboard copies are never stored.
    void write(analysis*) override {}
    void read(analysis*) override {}
    virtual const char* nameOf() { return "Cut Tradeoff"; }

    std::int32_t uniqueone = -1;
    std::int32_t uniquetwo = -1;
    bool inone = false;
    bool intwo = false;
    tradeset* fromset = nullptr; // not owned
};

// A goal with its whole subtree: a cutgoal or cutmeas copy of every member, the goal's own
// MUF in every preference set and the tradeoffs of every set that involve the subtree. The
// MUF copies point into the subtree's copies, never at the model's objects.
class cutgoal : public goal {
public:
    cutgoal(goal* g, bool iscut, bool keepid, analysis* a);
    ~cutgoal() override;

    std::uint16_t isA() const override;
    void write(analysis*) override {}
    void read(analysis*) override {}
    // Marks the copy and its whole subtree as cut.
    void setwascut() override;
    virtual const char* nameOf() { return "Cut Goal"; }

    // Passes the keep-id setting to every copy in the subtree.
    void setpreserveID(bool keep);
    // The copy of the goal's own MUF in the set at the index; null when the set gave it none.
    muf* mufcopy(int setindex);

    bool wascut = false;
    qzint ownmufs;      // per preference set: 1 when the set gave the goal its own MUF
    mufarr mufcopies;   // owning, in set order, one per set with an own MUF
    tradearr cuttrades; // owning
    bool preserveid = false;
};

// A measure with its SUF and portfolio kind in every set, every alternative's level on it, its
// categories and the tradeoffs of every set that involve it.
class cutmeas : public measure {
public:
    cutmeas(measure* m, bool iscut, bool keepid, analysis* a);
    ~cutmeas() override;

    std::uint16_t isA() const override;
    void write(analysis*) override {}
    void read(analysis*) override {}
    void setwascut() override { wascut = true; }
    virtual const char* nameOf() { return "Cut Measure"; }

    bool wascut = false;
    sufarr sufcopies;   // owning, in set order, each pointed at this copy
    levarr levcopies;   // owning, in alternative order, detached
    tradearr cuttrades; // owning
    qzint portkinds;    // per set: the measure flag
    bool preserveid = false;
};

// A category with its multiplier in every set; its levels are detached duplicates.
class cutcat : public category {
public:
    explicit cutcat(category* c);
    ~cutcat() override;

    std::uint16_t isA() const override;
    void write(analysis*) override {}
    void read(analysis*) override {}
    virtual const char* nameOf() { return "Cut Category"; }

    qzvect multipliers; // per preference set
};

// An alternative with one level for every category of every measure besides its own levels.
class cutalt : public alter {
public:
    // A copy of the alternative.
    cutalt(alter* x, analysis* a);
    // An empty alternative after the last one, a default level everywhere, for the import
    // wizard to fill through setlev.
    explicit cutalt(analysis* a);
    ~cutalt() override;

    std::uint16_t isA() const override;
    virtual const char* nameOf() { return "Cut Alternative"; }
    // A clipboard alternative is never stored; the alternative's own record stays available.
    using alter::read;
    using alter::write;
    virtual void write() {}
    virtual void read() {}

    // The position of the category in catlevels, measures in order and their categories in
    // order; -1 when the category is not one of the analysis.
    int getcatnum(category* c);
    // A category's level comes from catlevels; anything else as for an alternative.
    double getlev(namedclass* x) override;
    void setlev(namedclass* x, double v) override;

    levarr catlevels; // owning
};

cutalt* makecutalt(analysis* a);

// Pointing a MUF at other members: every member pointer a MUF holds (its members, SMART and AHP
// representatives, the interaction term's member or tradeoff, the tradeoffs of a ratio MUF) is
// replaced by what the map gives. The map answers null for a member it cannot place.
using membermap = std::function<member*(member*)>;
// False when some member (not a representative or term member) could not be placed.
bool repoint(muf* m, const membermap& to);
// Points the SUF (and a balance-beam SUF's bound set) at the measure.
void pointsuf(suf* s, measure* m);
// A copy of the term with its member pointers mapped, or a plain term when they cannot be;
// with fitto, a tradeoff term is also fitted to that MUF (trade::quickfixup). The copy keeps
// the term's status.
interact* repointedterm(interact* term, const membermap& to, muf* fitto);
