// member: a node of the goals hierarchy, a goal or a measure, with what both kinds share.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/namedclass.h"

class Scenario;
class alter;
class goal;
class muf;
class tradeset;

// Abstract: every member is a goal or a measure. Utilities are computed on demand under a
// preference set; a null set means the analysis' current one.
class member : public namedclass {
public:
    member(analysis* a, goal* parent);
    // Member-wise copies; the units text is a value, so a copy has its own.
    member(const member&) = default;
    member& operator=(const member&) = default;
    ~member() override;

    std::uint16_t isA() const override;
    // The named-object record, units, short text, marked flag, overall weight and the parent
    // reference. read leaves the parent reference for the goal's or measure's reader.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Names and IDs are unique among goals and measures together.
    namedarr* getnamarr() override;

    // Utility of a level.
    virtual double u(double x, tradeset* t) = 0;
    // Utility of an item: an alternative (or a variant's or a portfolio's, where supported).
    virtual double u(namedclass* item, tradeset* t, Scenario* s) = 0;
    // Plain utility: goals combine their members by overall weights instead of MUFs.
    virtual double pu(namedclass* item, tradeset* t, Scenario* s) = 0;
    // The level that has a given utility.
    virtual double invu(double y, tradeset* t) = 0;
    // This member's utility when member m below it has utility x and every other member the
    // assumed utility of its goal.
    virtual double grpu(member* m, double x, tradeset* t) = 0;
    // Whether m lies below this member, by hierarchy or (grouped) by MUF grouping.
    virtual bool isunder(member* m, bool grouped, tradeset* t) = 0;
    // Preferred level by kind: 0 least preferred, 1 most preferred, 2 the middle.
    virtual double measpref(int kind) = 0;
    // Text of the level with utility 1 (kind 1) or 0 (kind 0); null for kind 2. A new text
    // the caller releases with dllfree.
    virtual char16_t* upref(int kind, tradeset* t);
    // measpref of the kind as text; a new text the caller releases with dllfree.
    virtual char16_t* strpref(int kind);
    // A level as a fraction of the range; the member form returns x.
    virtual double measpct(double x);
    // The best and the worst alternative on this member under the current set and their
    // levels; ties keep the earlier alternative. Without alternatives both are null and both
    // levels -1e99.
    virtual void altsrange(alter** best, alter** worst, double& bestlev, double& worstlev);
    virtual bool monotonic(tradeset* t);
    // A value as a utility with the analysis' decimals; a new text released with dllfree.
    virtual char16_t* strfor(double x);
    // Marks a clipboard copy as cut; nothing here.
    virtual void setwascut();
    // An empty text is ignored; otherwise the first 255 characters are kept.
    virtual void setunits(const char16_t* text);

    // Copies the named part (with the ID when keepid), units, overall weight, marked flag,
    // parent and expansion flag.
    void copymember(const member& src, bool keepid);
    // The units in the analysis' third shared buffer (valid until its next use).
    const char16_t* getunits();
    // The default ID: the parent's ID and ".1", or the index plus one without a parent; made
    // unique among all members.
    void IDFromGoal();
    // The MUF of the set that holds this member; null for the overall goal or when none does.
    muf* mufin(tradeset* t);
    // True when the MUF's member list holds this member.
    bool inmuf(muf* m);
    // The member's weight under the current set (-1 when no MUF holds it).
    double weight();
    // Sets the member's overall weight to x for sensitivity analysis: its ancestors move with
    // it, its descendants keep their shares of it and every other member is rescaled so that
    // the weights still sum as before. Marks the weights stale.
    void senweight(double x);
    // The level of this member at which a hypothetical alternative, best on every other
    // measure, has the overall utility x under the current set; -1e99 when no level reaches
    // it.
    double compequiv(double x);

    char16_t shorttext[4] = {}; // at most three characters, stored, otherwise unused
    bool marked = false;        // work flag of the tradeoff ordering; stored
    double overallweight = 0.0; // weight in the whole hierarchy
    goal* parent;               // the overall goal is its own parent
    double rangelow = 0.0;
    double rangehigh = 1.0;
    bool morebetter = true;
    bool boxopen = false;     // the application's hierarchy picture; not stored
    bool treeexpanded = true; // the application's hierarchy tree; not stored
    std::u16string units;

protected:
    // The parent reference that ends the member record: 259 and the parent's index (-1 when
    // there is none).
    void writeparent(analysis* a);
};
