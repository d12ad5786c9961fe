// goal: an inner node of the goals hierarchy, combining its members' utilities through its MUF.
#pragma once

#include "model/core/member.h"
#include "model/core/typedarrs.h"

class measure;
class portfolio;

class goal : public member {
public:
    // Named "OVERALL" for index 0, else "NEW GOAL"; default ID; units the utility word.
    goal(int index, analysis* a, goal* parent);
    ~goal() override;

    std::uint16_t isA() const override;
    // The member record, otherutility, and the member list as references.
    void write(analysis* a) override;
    // Reads the parent reference into the analysis' pending goal parents and the member list
    // as placeholders, which the file reader replaces.
    void read(analysis* a) override;
    // The status of the goal's own MUF in the current set; -1 without one.
    int getstatus() override;
    // Puts a clipboard copy on the analysis' clipboard, then destroy.
    void cut(bool keepid) override;
    // A clipboard copy of the goal and its subtree (cutgoal), marked as cut when cutting.
    QZObject* newcut(bool iscut, bool keepid) override;
    // Deletes the subtree and the goal through the analysis. Checks first that the whole
    // subtree can go: when any part of it would be refused, nothing is deleted.
    bool destroy() override;
    bool isGoal() override { return true; }

    using member::u;
    double u(double x, tradeset* t) override;
    double u(namedclass* item, tradeset* t, Scenario* s) override;
    double pu(namedclass* item, tradeset* t, Scenario* s) override;
    double invu(double y, tradeset* t) override;
    double grpu(member* m, double x, tradeset* t) override;
    bool isunder(member* m, bool grouped, tradeset* t) override;
    double measpref(int kind) override;
    // The sum over the portfolio's selected candidates of their utility on this goal (u with
    // the goal's own MUF in the set, else pu); a variant counts its alternative's utility
    // times its benefit factor.
    virtual double portu(portfolio* p, tradeset* t, Scenario* s);

    // A new goal after the last one, same parent, no members, copied from this one.
    goal* dup(bool keepid);
    void copygoal(const goal& src, bool keepid);
    // The goal's own MUF in the set; null when the set gives it none.
    muf* muffor(tradeset* t);
    // The MUF that combines this goal's members: its own, else the nearest ancestor's.
    muf* membersmuf(tradeset* t);
    // The member directly under this goal on m's path (whereund), or with grouped the member
    // of this goal's combining MUF that stands for m (wherebg). Null when m is not below.
    member* whereunder(member* m, member* cand, bool grouped, tradeset* t);
    member* whereund(member* m);
    member* wherebg(member* m, member* cand, tradeset* t);
    // Measures below the goal through all levels.
    int numunder();
    // Depth of the subtree; a measure counts 1.
    int numlevs();
    // Overall weight as the sum of the members', for goals without their own MUF.
    void pweights();
    // Removes the measure from the member list (not deleted).
    void del(measure* m);
    // Hands g's members to this goal, then removes g from the member list.
    void del(goal* g);
    // Moves m under this goal and re-files it in every set's MUFs. Refuses (false, with a
    // report) to move a goal under itself or one of its descendants.
    bool movemem(member* m);
    // Whether destroy may delete the goal with its subtree; reports the refusal ("Can't delete
    // last goal", "Can't delete overall goal", "Can't delete last measure") when not.
    bool deletable();

    memberarr members;         // not owning (owning only while read placeholders stand in it)
    double otherutility = 1.0; // utility of the members not varied in grpu
};

// A new goal on the library's heap; null when memory runs out.
goal* makegoal(int index, analysis* a, goal* parent);
