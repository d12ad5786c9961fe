// Group: a named group of alternatives for the portfolio model.
#pragma once

#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

class alter;
class member;

class Group : public namedclass {
public:
    // Named "New Group", ID n, not hidden, no alternatives.
    Group(int n, analysis* a);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group() override;

    std::uint16_t isA() const override;
    // The named record, the alternatives as references, hidden.
    void write(analysis* a) override;
    void read(analysis* a) override;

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

    altarr alts;         // owns no alternative
    bool hidden = false; // left out of the portfolio window
};
