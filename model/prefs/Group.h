// Group: a named group of alternatives for the portfolio model.
#pragma once

#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

class Scenario;
class alter;
class member;
class portfolio;
class qzint;

class Group : public namedclass {
public:
    // Named "New Group" (made unique among the analysis' groups), ID n, not hidden, no
    // alternatives.
    Group(int n, analysis* a);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group() override;

    std::uint16_t isA() const override;
    // The named record, the alternatives as references, hidden. A name already taken by a
    // group read before is made unique, since constraints find their group by name.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Names are unique among the analysis' groups.
    namedarr* getnamarr() override;

    // A copy with the same alternatives and hidden flag.
    virtual Group* dup();
    // Copies the named data and the alternatives; hidden stays.
    virtual void copy(Group* other);
    // Removes the alternative from the list (not deleted).
    virtual void del(alter* x);
    // The alternative at a position; null out of range.
    virtual alter* a(int i);

    // True when the item's alternative is in the group.
    bool inGroup(namedclass* item);
    // Sum of the member's utility over the alternatives whose groupflag is set; a null member
    // means the current scenario's benefit member, or the overall goal.
    double u(member* m);
    // Sum of the alternatives' levels on the member (groupflag set).
    double lev(member* m);

    // A new non-owning list of the group's candidates: each alternative followed by its
    // non-identity variants when the scenario gives it more than one variant.
    namedarr* allMembers(Scenario* s);
    // A new list of the positions of the list's items in selection order: by ratio from the
    // largest benefit/cost down, else from the smallest total cost up; incremental takes the
    // values over each item's rival. Ties keep list order.
    qzint* sortBC(namedarr* list, Scenario* s, bool incremental, bool ratio);
    // The cheapest candidate of the group with a better benefit/cost ratio than the item;
    // failing that the cheapest candidate when the group must be picked from, else null. Null
    // for an item that is not one of the group's candidates.
    namedclass* comesBefore(namedclass* item, Scenario* s);
    // The number of the group's alternatives the portfolio selects themselves.
    int numSelected(portfolio* p, Scenario* s);
    // Sum of the alternatives' total costs.
    double totCost(Scenario* s);
    // Sums over the alternatives' included forms (the alternative or its included variant).
    double selectedCost(portfolio* p, Scenario* s);
    double selectedBenefit(portfolio* p, Scenario* s);

    altarr alts;         // owns no alternative
    bool hidden = false; // left out of the portfolio window
};
