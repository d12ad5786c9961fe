// Bound and BoundSet: the balance beam's judgements, each item weighed against sums of others,
// and the ratio-scale scores computed from them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/QZObject.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/typedarrs.h"

class alter;
class cutalt;
class namedclass;

// The bound of one item: its score lies at pos between the sum of the scores on its lower list
// and the sum on its upper list, or is factor times the lower sum, or is set (fixed). -1 means
// not set throughout.
class Bound : public QZObject {
public:
    Bound() = default;
    Bound(analysis* a, namedclass* item) : ana(a), item(item) {}

    std::uint16_t isA() const override;
    // u16 item class id, int item index, lower and upper (qzint records), pos, score, factor,
    // bool fixed, lbound, ubound.
    void write(analysis* a) override;
    void read(analysis* a) override;

    virtual Bound* dup();
    // Empties both lists; unless fixed, score, factor and the bounds become -1.
    virtual void init();
    // Removes the first occurrence of the index from each list.
    virtual void purge(int i);
    // The item's score from the scores known so far; a fixed bound rescales every score and
    // bound to agree with its own score. -1 when it cannot be computed.
    virtual double calcScore(qzvect* scores, int self, boundarr* bounds);

    // Item indices from the position on are moved up by one (an item was inserted there).
    void shiftfrom(int position);
    // The index leaves both lists; higher indices move down by one (an item was removed).
    void removeindex(int position);

    analysis* ana = nullptr;
    qzint lower; // item indices
    qzint upper;
    namedclass* item = nullptr; // not owned
    double pos = 0.5;
    double score = -1.0;
    double factor = -1.0;
    double lbound = -1.0;
    double ubound = -1.0;
    bool fixed = false;

private:
    // The sum of the listed scores; -1 when one of them is not scored (or names no item).
    static double sumof(const qzint& list, qzvect* scores);
    // Multiplies every known score and every other bound's values by r.
    void rescaleall(double r, qzvect* scores, int self, boundarr* bounds);
};

// The bounds of all items of one measure (over its alternatives) or goal (over its MUF's
// members), with the scores computed from them.
class BoundSet : public QZObject {
public:
    // n items: scores -1, order 0 ... n-1, no bounds yet.
    BoundSet(analysis* a, namedclass* owner, int n);
    explicit BoundSet(analysis* a) : ana(a) { bounds.SetOwnsElements(true); }
    BoundSet(const BoundSet&) = delete;
    BoundSet& operator=(const BoundSet&) = delete;

    std::uint16_t isA() const override;
    // u16 owner class id, int owner index, int count, bvec1, bvec2, scores, order, bounds.
    void write(analysis* a) override;
    void read(analysis* a) override;

    virtual BoundSet* dup();
    // Scores from the end of order towards its start; the last item is the unit.
    virtual void calcScores();
    // The largest score; -1e99 when there is none.
    virtual double maxScore();
    // -1 for an index outside the scores.
    virtual double getScore(int i);
    virtual double getUBound(int i);
    virtual double getLBound(int i);
    // An alternative leaves or joins at its index; the item indices held in order and in the
    // bounds' lists follow.
    virtual void delalt(alter* a);
    virtual void addalt(alter* a);
    virtual void pastealt(alter* a, cutalt* c);
    // Clears item i's bound, drops i from every other list and recomputes.
    virtual void purge(int i);

    // An item joins at the position with a new bound and no lists, first in the order: it is
    // weighed last, against any of the others, and scores nothing until it is placed, while
    // the unit and every other score stay as they were. The indices follow.
    void additem(namedclass* item, int position);
    // The item at the position leaves; the indices follow. The others keep their scores in
    // proportion: a bound that weighed the item is stated again against the unit.
    void delitem(int position);
    // The unit: the item last in the order; -1 for an empty set.
    int unit() const;
    // The item's bound becomes ratio times the unit, its other lists emptied; false when the
    // item is the unit or the ratio is not above 0.
    bool placeagainstunit(int item, double ratio);
    // Empties the set (no items).
    void clear();

    analysis* ana = nullptr;
    boundarr bounds; // owning: one bound per item, at the item's index
    namedclass* owner = nullptr;
    qzvect scores;
    qzvect bvec1;
    qzvect bvec2;
    qzint order; // the items from the largest to the smallest as first ranked
    std::int32_t count = 0;

private:
    void resetvectors();
    // The scores the bounds give now, computed on a copy (scoring changes the bounds).
    std::vector<double> scoresgiven();
    // After an item left: the bounds stated again where they no longer give the kept scores.
    void keepscores(const std::vector<double>& kept, const std::vector<bool>& weighedit);
    // The item, scored in the kept scores, made the last of the order (the unit).
    void makeunit(int item);
};
