// ahpmuf: a MUF whose weights are the priorities of AHP pairwise comparisons of its members,
// corrected for members represented by a member below them.
#pragma once

#include "model/prefs/ahparray.h"
#include "model/prefs/muf.h"

class ahpmuf : public muf {
public:
    // One default item per member, each its own representative; plain priorities.
    ahpmuf(goal* g, tradeset* t);
    ~ahpmuf() override;

    std::uint16_t isA() const override;
    // The MUF record, then the matrix record. Reading sets the plain priority scale.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // A copy; for a clipboard copy with recorded numbers the representatives are the pasted
    // ones (the members where none is found).
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    void solvek() override;
    // The weights of the source, with a fully assessed matrix consistent with them.
    void copydata(muf* src) override;
    // "Analytic Hierarchy Process"
    const char16_t* mufname() override;
    void movemembers(goal* g, muf* old, double x) override;
    // A member leaves with its item; a deleted representative gives way to its parent.
    void delmember(member* m) override;
    // The status follows the matrix's marks.
    int setstat() override;
    // Only a member not yet in the list; weight 0 stands for 1/(n + 1).
    void addmember(member* m, double w) override;
    void setnum(int n, int op) override;
    void flushall() override;
    void recordunique() override;

    double ci() const { return ahpmat->ci; }
    double cr() const { return ahpmat->cr; }
    double lambdamax() const { return ahpmat->lmax; }

    ahpreparray* ahpmat; // owned
};

ahpmuf* makeahpmuf(goal* g, tradeset* t);
