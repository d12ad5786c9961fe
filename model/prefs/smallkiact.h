// smallkiact: the interaction term assessed by a scaling constant given for one member
// ("Set a Small k").
#pragma once

#include "model/prefs/interact.h"

class smallkiact : public interact {
public:
    // Not assessed (status 0).
    explicit smallkiact(::member* m = nullptr, double k = 0.0);

    std::uint16_t isA() const override;
    // int status, the member as u16 class id and int index (258 and -1 for none), kval.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Makes the member's scaling constant kval, the others keeping their ratios; on an
    // additive MUF by iterating the tradeoffs. 1 when k was set.
    int solvek(muf* m) override;
    // "Set a Small k"
    const char16_t* intername() override;
    // On the MUF's own member a plain copy; for a MUF being pasted, the term on the pasted
    // member found by the recorded unique number; otherwise a plain term. The source is left
    // as it is.
    interact* dup(muf* target) override;
    // Its member is deleted: no member, kval 0, not assessed.
    void delmember(::member* m) override;
    // Records the member's unique number and lets go of the member, for a clipboard copy.
    void recordunique() override;

    ::member* member;         // not owned
    std::int32_t memnum = -1; // unique number recorded for pasting; -1 when none
    double kval;

private:
    int solveadditive(muf* m, int i);
};

smallkiact* makesmallkiact(::member* m, double k, analysis* a);
