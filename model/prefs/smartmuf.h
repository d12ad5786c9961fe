// smartmuf and smartermuf: MUFs whose weights come from swing points (SMART) or from an
// importance ranking by the rank order centroid (SMARTER).
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/nvect.h"
#include "model/prefs/muf.h"

class qzint;

class smartmuf : public muf {
public:
    // The members represent themselves, 100 points each.
    smartmuf(goal* g, tradeset* t);
    ~smartmuf() override;

    std::uint16_t isA() const override;
    // The MUF record, bool smartflag, the representatives (references), the points.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // A copy; for a clipboard copy with recorded numbers the representatives are the pasted
    // ones (the members where none is found).
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    void solvek() override;
    // The weights of the source, with points from them (the largest 100).
    void copydata(muf* src) override;
    // "Smart method"
    const char16_t* mufname() override;
    void movemembers(goal* g, muf* old, double x) override;
    // The new member represents itself; its points follow from its weight and the top
    // member's, all rescaled when they would pass 100.
    void addmember(member* m, double w) override;
    // A member leaves with its points; a deleted representative gives way to its parent.
    void delmember(member* m) override;
    void setnum(int n, int op) override;
    void flushall() override;
    void recordunique() override;

    // Points from the weights, the largest weight 100 when it is positive.
    void pointsfromweights();

    memberarr reps;          // not owning: one representative per member
    qzint* repids = nullptr; // owned: unique numbers of the representatives when recorded
    nvect points;            // swing points per member
    std::uint8_t smartflag = 0;
};

class smartermuf : public muf {
public:
    // Ranks 1 ... n in member order.
    smartermuf(goal* g, tradeset* t);

    std::uint16_t isA() const override;
    // The MUF record, double minweight, the ranks.
    void write(analysis* a) override;
    void read(analysis* a) override;
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    // Rank order centroid weights; ties share the value of their first position, rank 0
    // gives weight 0, every ranked member gets at least minweight.
    void solvek() override;
    // The weights of the source, with ranks from them.
    void copydata(muf* src) override;
    // "Smarter method"
    const char16_t* mufname() override;
    void movemembers(goal* g, muf* old, double x) override;
    // The new member's rank follows from its weight; members ranked below move down.
    void addmember(member* m, double w) override;
    // The remaining positive ranks are renumbered densely.
    void delmember(member* m) override;
    void setnum(int n, int op) override;
    void flushall() override;

    // Ranks from the weights: equal weights share a rank, the next one takes its place.
    void ranksfromweights();

    nvect ranks; // 1 most important, equal values tie, 0 no importance
    double minweight = 0.0;
};

// The SMARTER weights of order numbers (1 most important, equal numbers tie, 0 or below no
// importance) with a minimum weight for every ranked member: rank order centroid weights, a
// tie group taking the value of its first position, scaled by 1 - m x minweight and raised
// by minweight, so that they sum to 1 (m the ranked members). Unranked members get 0.
std::vector<double> smarterweights(const std::vector<double>& numbers, double minweight);

smartmuf* makesmartmuf(goal* g, tradeset* t);
smartermuf* makesmartermuf(goal* g, tradeset* t);
