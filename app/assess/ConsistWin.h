// ConsistWin: settles a conflict between a tradeoff just assessed in a consistency check (N)
// and a stored tradeoff of the current set (O). The members are split by how the set's
// tradeoffs tie them: B the chain from N's first side to O's, C the chain from N's second side
// to O's other, A tied to B, D tied to C; each set is a circle whose area is its share of the
// weight. The user revises O alone, or also the tradeoffs tying A to B or D to C; each revision
// is shown and kept only on Yes; then the weights of the sets before and after.
//
// The set's tradeoff list is rebuilt by every revision, so the window keeps no pointer into it
// across one: it finds O and the marked tradeoffs again by goal and member pair.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "app/views/CQZNAssess.h"

class goal;
class member;
class trade;
class tradearr;
class tradeset;

class ConsistWin : public CQZNAssess {
public:
    enum Command { kAllSets = 501, kSetB = 502, kSetC = 503, kCancel = 104, kOk = 101 };
    // A stored tradeoff by what identifies it across rebuilds of the list.
    struct PairKey {
        goal* g = nullptr;
        member* first = nullptr;
        member* second = nullptr;
    };

    ConsistWin();
    ~ConsistWin() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    virtual void ShowAdjustedWeights();
    virtual void DrawSets(int y0, int gap, int labelGap);

    // The tradeoff of the current set's list with the key's goal and members; null when none.
    static trade* FindByPair(tradeset* set, const PairKey& key);
    static PairKey KeyOf(const trade* t);
    // Marks every member, fills the set counts and weights; false (after the message) when
    // N's sides cannot be linked to O's.
    bool MarkSets();
    // The radius of a set's circle for its weight.
    static int RadiusFor(double weight);

    // ---- commands ----
    void OnAdjust(int which);
    void OnAllSets() { OnAdjust(kAllSets); }
    void OnSetB() { OnAdjust(kSetB); }
    void OnSetC() { OnAdjust(kSetC); }
    void OnCancelButton();
    void OnOkButton();

    std::vector<int> memberMarks;   // per member of the analysis (+1); see the sets above
    int counts[4] = {};             // A, B, C, D
    double weights[4] = {};
    int radius[4] = {};             // of the last sets drawn; 0 for an empty set
    trade* old = nullptr;           // O: a tradeoff of the set's list (found again by key)
    PairKey oldKey;
    std::unique_ptr<trade> saved;   // O as it was when the window opened
    trade* adjusted = nullptr;      // N: the hand-over's consistency copy, freed on closing
    member *n1 = nullptr, *n2 = nullptr, *o1 = nullptr, *o2 = nullptr;
    bool kept = false;
    bool done = false;
    bool linked = false;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;

private:
    // Shows X against R and asks whether to keep R; R takes X back otherwise. The set's
    // tradeoffs go back to their MUFs either way. True for Yes.
    bool Revise(const trade& before, trade* revised);
    // O revised so the weights agree with N; on failure O keeps its old contents.
    trade* AdjustOld();
    int MarkOf(member* m) const;
    void SetMark(member* m, int mark);
    void MarkLinks(int mark);
    void SpreadMarks();
    void SumSets();
    void Finish();
    void CloseFrame();

    std::unique_ptr<tradearr> links_; // the analysis's collector list while the window lives
    std::unordered_map<const member*, int> index_; // position in the analysis's members
};
