// restorepoint: what deleting a goal, a measure, a category or an alternative changes beyond
// what the object's clipboard copy keeps, so that taking the deletion back leaves the analysis
// as it was before, to the byte of its file.
//
// A clipboard copy holds the object with its SUFs, levels, own MUFs and tradeoffs; a paste
// of it appends the object after the others and lets every preference set take it in as a new
// member. What the deletion changed elsewhere stays changed: the weights of the MUF the object
// belonged to (SMART and SMARTER swings, AHP rows, balance-beam positions, direct weights,
// statuses, k), the MUFs recomputed or started afresh after it, the portfolio budgets and
// constraints on the object, the group memberships of an alternative, and the object's place in
// every list. A restore point keeps the records of the preference sets, portfolio groups and
// scenarios as the file holds them and the places the object and its subtree held; once the
// object is pasted back it returns it to those places and reads those records back, so the
// analysis holds what it held before the deletion.
//
//     restorepoint point(a, m);     // before the deletion
//     a.delmeas(m, true);
//     a.recalctrades();
//     point.settle();               // the analysis as the deletion left it
//     ...
//     bool exact = point.unchanged();
//     measure* back = a.pastemeas(copy, true, true);
//     if (exact) point.putback(back);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QZObject;
class analysis;
class level;
class namedclass;

class restorepoint {
public:
    // Taken just before the object (a goal, measure, category or alternative of the analysis)
    // is deleted or cut.
    restorepoint(analysis& a, namedclass* object);
    ~restorepoint();
    restorepoint(const restorepoint&) = delete;
    restorepoint& operator=(const restorepoint&) = delete;

    // Taken once the deletion and the recomputation after it are over: what the analysis then
    // holds in the lists and records the restore point puts back.
    void settle();
    // Whether those lists and records are still as settle found them: nothing that the restore
    // point would overwrite has changed since the deletion. False before settle.
    bool unchanged();
    // After the paste that takes the deletion back, given the object the paste made: the
    // object and its subtree go back to the places they held, and every preference set,
    // portfolio group and scenario whose record differs from the one it had before the deletion
    // reads that record back. Ask unchanged before the paste. False when the pasted objects do
    // not match the deleted ones or a record cannot be read: the analysis is then left as the
    // paste made it.
    bool putback(namedclass* pasted);
    // Given the object the paste made: each deleted object (the object, then its subtree),
    // by its old address only, with the object the paste made in its place. Empty when the
    // pasted objects do not match the deleted ones. Records kept from before the deletion that
    // name a deleted goal as a parent can follow the new one.
    std::vector<std::pair<const void*, namedclass*>> replacements(namedclass* pasted) const;

private:
    // One deleted object: its class, its position in its own list (measures, goals,
    // alternatives, or its measure's categories) and in the analysis' member list (-1 for a
    // category or an alternative), and for a member whether the hierarchy picture showed it
    // open, which no copy keeps.
    struct place {
        std::uint16_t kind;
        int index;
        int member;
        bool open;
    };
    // A level that a group set's displaced own levels held for a deleted measure or
    // alternative, by the positions of its set, alternative and measure.
    struct ownlevel {
        int set;
        int alt;
        int meas;
        std::unique_ptr<level> copy;
    };
    // What settle and unchanged compare: the sizes of the lists and a hash of each record.
    struct form {
        std::vector<int> sizes;
        std::vector<std::size_t> records;
        bool operator==(const form&) const = default;
    };
    // A stored object's record before the deletion, with the class it is of.
    struct record {
        std::uint16_t kind;
        std::string bytes;
    };
    class movelog;

    // The places of the object and its subtree; the objects, in the same order.
    // Every preference set, portfolio group and scenario, in that order: the objects beside
    // the deleted one whose records a deletion can change.
    std::vector<QZObject*> stored() const;
    std::vector<namedclass*> keepplaces(namedclass* object);
    void keepownlevels(const std::vector<namedclass*>& going);
    form formnow();
    std::vector<namedclass*> restored(namedclass* pasted) const;
    void placeall(const std::vector<namedclass*>& made, movelog& log);
    bool readback(movelog& log);
    void ownlevelsback();

    analysis& a;
    std::vector<place> places;     // the object, then its subtree in the order a paste makes it
    std::vector<const void*> gone; // their addresses, in the same order; never dereferenced
    int parentplace = -1;          // a goal's or measure's position in its parent's member list
    std::vector<record> records;   // of the stored objects, before the deletion
    std::vector<ownlevel> ownlevels;
    form settled;
    bool hassettled = false;
};
