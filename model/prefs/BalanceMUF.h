// BalanceMUF: a MUF whose weights are the balance-beam scores of its members.
#pragma once

#include "model/prefs/muf.h"

class BoundSet;

class BalanceMUF : public muf {
public:
    // The members of the current set's MUF for the goal, a bound set over them ordered by
    // their weight there, one bound per member.
    BalanceMUF(analysis* a, goal* g, tradeset* t);
    ~BalanceMUF() override;

    std::uint16_t isA() const override;
    // The MUF record, then the bound set's record.
    void write(analysis* a) override;
    void read(analysis* a) override;
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    // Weights from the scores; the default weights when not assessed or nothing scores.
    void solvek() override;
    // Takes the weights and states them as bounds (each member a multiple of the smallest
    // weighted one), so that the scores give the weights back.
    void copydata(muf* src) override;
    // "Balance beam"
    const char16_t* mufname() override;
    // The bound set follows the member list.
    void addmember(member* m, double w) override;
    void delmember(member* m) override;
    void flushall() override;

    BoundSet* bset = nullptr; // owned
    analysis* ana;

private:
    // Bounds that reproduce the current weights.
    void boundsfromweights();
};

BalanceMUF* makeBalanceMUF(analysis* a, goal* g, tradeset* t);
