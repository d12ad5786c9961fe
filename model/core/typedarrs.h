// The typed arrays of the model's classes: each admits only its element class, offers a typed
// accessor (null out of range) and passes model edits on to its elements. Their operations are
// defined in the source files of their element classes.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/namedarr.h"
#include "model/core/qzarray.h"
#include "model/core/typedarr.h"

class Bound;
class Constraint;
class Group;
class Scenario;
class ViewPreference;
class alter;
class budget;
class category;
class cutalt;
class cutcat;
class cutgoal;
class cutmeas;
class goal;
class level;
class measure;
class member;
class muf;
class portfolio;
class qzvect;
class scenarioBudget;
class sensitivity;
class suf;
class sufrng;
class trade;
class tradeset;
class variant;
class variantSet;

// ---- arrays of named objects (own their elements unless said otherwise) ----

class altarr : public typedarr<alter, namedarr> {
public:
    alter* a(int position) const;
    alter* getcuralt();
    using namedarr::add;
    // Passed on to every alternative.
    void add(measure* m);
    void del(measure* m);
    void dup(measure* m, measure* copy);
    void paste(cutmeas* c, measure* m);
    void del(goal* g);
    // The number of portfolio items: per alternative its variant count in the scenario, at
    // least 1.
    int varcnt(Scenario* s);
};

class catarr : public typedarr<category, namedarr> {
public:
    category* c(int position) const;
    category* getcurcat();
    using namedarr::add;
    // Passed on to every category.
    void add(alter* a);
    void del(alter* a);
    void paste(alter* a, cutalt* c);
};

class tradearr : public typedarr<trade, namedarr> {
public:
    trade* tr(int position) const;
    trade* getcurtr();
    // Removes every tradeoff that trades the member or stands for it in a MUF.
    void del(member* m);
    // A dup of every tradeoff, renumbered; owns them.
    tradearr* dup();
};

class goalarr : public typedarr<goal, namedarr> {
public:
    goal* g(int position) const;
    goal* getcurgoal();
    using namedarr::add;
    void add(goal* g); // plain Add
};

class measarr : public typedarr<measure, namedarr> {
public:
    measure* m(int position) const;
    measure* getcurmeas();
    using namedarr::add;
    void add(measure* m); // plain Add
    // Passed on to every measure's categories.
    void add(alter* a);
    void del(alter* a);
    void paste(alter* a, cutalt* c);
};

class tsetarr : public typedarr<tradeset, namedarr> {
public:
    tradeset* tset(int position) const;
    tradeset* getcurtset();
    using namedarr::add;
    void add(tradeset* t); // plain Add
    // Passed on to every preference set.
    void add(measure* m);
    void del(measure* m);
    void add(goal* g);
    void del(goal* g);
    void add(alter* a);
    void del(alter* a);
    void add(category* c);
    void del(category* c);
    void dup(measure* m, measure* copy);
    void dup(category* c);
    void paste(cutmeas* c, measure* m, bool withtrades, bool restore);
    void paste(cutgoal* c, goal* g, bool withtrades, bool restore);
    void paste(alter* a, cutalt* c);
    void paste(cutcat* c);
};

// Points into the measure and goal arrays: does not own its elements.
class memberarr : public typedarr<member, namedarr> {
public:
    memberarr(); // switches ownership off
    member* mem(int position) const;
    member* getcurmem();
    using namedarr::add;
    void add(member* m); // plain Add
    // The same member pointers, not owned.
    memberarr* dup();
};

class grouparr : public typedarr<Group, namedarr> {
public:
    Group* g(int position) const;
    void del(alter* a);
    grouparr* dup();
};

class scenarioarr : public typedarr<Scenario, namedarr> {
public:
    Scenario* s(int position) const;
    void del(member* m);
    void del(alter* a);
    void del(Group* g);
    void del(tradeset* t);
    void swap(tradeset* a, tradeset* b);
    scenarioarr* dup();
};

class sensitivityarr : public typedarr<sensitivity, namedarr> {
public:
    sensitivity* s(int position) const;
    // Removes every stored analysis of the budget index.
    void del(int budget);
    sensitivityarr* dup();
};

class portfolioarr : public typedarr<portfolio, namedarr> {
public:
    portfolio* p(int position) const;
    // The number of portfolios that select alternative k.
    int timesSelected(int k);
    // Each portfolio's benefit-cost ratio; with percent, as percentages of the largest value
    // below 1e99 when it is positive.
    qzvect* benCstArr(Scenario* s, bool percent);
    portfolioarr* dup();
};

class variantarr : public typedarr<variant, namedarr> {
public:
    variant* v(int position) const;
    // Orders by ascending total cost; equal costs keep their order. Owns its elements after.
    void sort();
    variantarr* dup();
};

// An array of alternative lists, read from files of types 36 to 40 and discarded.
class altarrarr : public typedarr<altarr, qzarray> {
public:
    // Empties the array, then reads a count and per entry a non-owning altarr in mode 3.
    void arrread(int mode, analysis* a) override;
};

// ---- arrays of other model objects (do not own their elements unless their owner says so) --

class levarr : public typedarr<level, qzarray> {
public:
    levarr();
    level* l(int position) const;
    level* getobj(int position) const;
    level* getcurlev();
    using qzarray::add;
    void add(level* l); // plain Add
    using qzarray::set;
    void set(level* l, int position); // no class test
    // Removes every level of the measure (or category), or of the alternative.
    void del(measure* m);
    void del(alter* a);
    levarr* dup();
    // How many of the elements are uncertain levels (isprob). A level never changes its kind,
    // so the count follows the elements entering and leaving: the certainty-equivalent passes
    // skip an array without any instead of visiting every level of a large analysis.
    int uncertain() const { return uncertaincount; }

protected:
    void inserted(Obj* o) override;
    void erasing(Obj* o) override;

private:
    int uncertaincount = 0;
};

class sufarr : public typedarr<suf, qzarray> {
public:
    suf* s(int position) const;
    suf* getcursuf();
    using qzarray::add;
    // Passed on to every SUF (addalt, delalt, pastealt).
    void add(alter* a);
    void del(alter* a);
    void paste(alter* a, cutalt* c);
    using qzarray::set;
    void set(suf* s, int position); // no class test
    sufarr* dup();
};

// An unassessed additive MUF that was just made afresh may be told to owe its weights: it
// then takes further members it holds by the hierarchy (extend) with no weights given, and as
// soon as any MUF is asked of the array (or the owing one leaves it) it becomes what a fresh
// MUF would be: every member gets 1/n, and when a member was added anywhere but at the end
// of the goal's subtree, the members are listed again in the order of the hierarchy. Several
// MUFs may owe at once, so that adding measures to many goals in turn costs each add time
// that does not grow with the number of measures.
class mufarr : public typedarr<muf, qzarray> {
public:
    mufarr();
    // The element, its weights settled.
    muf* mu(int position) const;
    muf* getcurmuf();
    // qzarray's accessors, the weights settled first.
    Obj* getobj(int position) const {
        settle();
        return qzarray::getobj(position);
    }
    Obj* at(int position) const { return getobj(position); }
    Obj* operator[](int position) const { return getobj(position); }
    Obj* getcur() {
        settle();
        return qzarray::getcur();
    }
    // The element as it stands, for a caller that reads neither members' weights nor keeps
    // the MUF: its goal, its tradeoffs.
    muf* peek(int position) const;
    // Passed on to every MUF (delmember).
    void del(member* m);
    using qzarray::set;
    void set(muf* m, int position); // no class test
    using qzarray::getindex;
    int getindex(muf* m);
    using qzarray::Remove;
    // Removes the MUF and keeps the current MUF current.
    void Remove(muf* m);
    // A dup of every MUF, each pointed to the given set.
    mufarr* dup(tradeset* t);
    void arrwrite(int mode, analysis* a) override;

    // The MUF at the position (made afresh, members in the order its goal lists them) owes
    // its weights from now on, beside any others that owe theirs.
    void owe(int position);
    // When the MUF at the position owes its weights: takes the member, which must be in the
    // hierarchy under the MUF's goal where the MUF holds it (as the set's inmuf finds), and
    // true. False, with nothing done, when that MUF does not owe its weights.
    bool extend(int position, member* m);
    // Makes every owing MUF what a fresh MUF would be: members in the order of the
    // hierarchy, 1/n each.
    void settle() const {
        if (!owing.empty()) settleowing();
    }

protected:
    void erasing(Obj* o) override;

private:
    struct debt {
        muf* owed;    // not owned: an element of the array
        bool reorder; // a member was added out of the hierarchy's order
    };
    void settleowing() const;
    debt* debtof(const muf* m) const;
    mutable std::vector<debt> owing;
};

class sufrngarr : public typedarr<sufrng, qzarray> {
public:
    sufrng* sr(int position) const;
    sufrng* getcursufrng();
    using qzarray::add;
    void add(sufrng* r); // plain Add
};

class budgetarr : public typedarr<budget, qzarray> {
public:
    budget* b(int position) const;
};

class scenariobudgetarr : public typedarr<scenarioBudget, qzarray> {
public:
    scenarioBudget* sb(int position) const;
    // The first budget whose measure is the member; null when none.
    scenarioBudget* sb(member* m);
    void del(member* m);
    scenariobudgetarr* dup();
};

class constraintarr : public typedarr<Constraint, qzarray> {
public:
    Constraint* c(int position) const;
    void setScenario(Scenario* s);
    void del(alter* a);
    void del(Group* g);
    void del(member* m);
    constraintarr* dup();
};

class boundarr : public typedarr<Bound, qzarray> {
public:
    Bound* b(int position) const;
    boundarr* dup();
};

class variantsetarr : public typedarr<variantSet, qzarray> {
public:
    variantSet* vs(int position) const;
    void addbudget(int index);
    void delbudget(int index);
    void setScenario(Scenario* s);
    void del(alter* a);
    // For an alternative the position of its variant set, for a variant the position of the
    // set holding it; -1 otherwise.
    int getIdx(namedclass* o);
    variantSet* getSet(namedclass* o);
    // Replaces the alternative's variant set, or appends the new one.
    void savSet(alter* a, variantSet* s);
    variantsetarr* dup();
};

class viewpreferencearr : public typedarr<ViewPreference, qzarray> {
public:
    ViewPreference* vp(int position) const;
    viewpreferencearr* dup();
};

// New empty arrays on the library's heap; null when memory runs out.
memberarr* makememberarr();
catarr* makecatarr();
tradearr* maketradearr();
altarr* makealtarr();
tsetarr* maketsetarr();
measarr* makemeasarr();
goalarr* makegoalarr();
altarrarr* makealtarrarr();
