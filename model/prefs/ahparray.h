// ahparray and ahpreparray: AHP pairwise-comparison matrices with their priorities and
// consistency figures, the second over a goal's members with a representative per member.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/core/typedarrs.h"

class cellrefarr;

// An n by n matrix of numbers. Cell (i, j): for i < j the comparison a_ij (how many times item
// i outweighs item j, 1 when not assessed), for i = j the priority of item i, for i > j the
// assessment mark of the pair (j, i) (1 assessed, -1 not).
class ahparray : public narray {
public:
    static constexpr int plain = 0;
    static constexpr int adjusted = 1; // rescaled to run from 0 to 1
    static constexpr int ideal = 2;    // divided by the largest

    // n default items (comparisons 1, marks -1, each row's priority 1/size when added).
    explicit ahparray(int n = 0, int mode = plain);

    std::uint16_t isA() const override;
    // double ci, cr, lmax, then the matrix record (u16 class id, int 1, rows).
    void write(analysis* a) override;
    // The record after its class id; before file type 17 without the three doubles, before
    // type 20 with an old double-array matrix. The matrix is made square.
    void read(analysis* a) override;

    // Grows the matrix by one default item.
    void addrow();
    // Adds an item from the weights of all items, the new one last: comparisons w_i / w_n
    // in the new column, marks 1 in the new row, w_n as its priority.
    void addrow(nvect* w);
    // Removes the item; nothing for a position out of range.
    void delrow(int i);
    // Appends the default cells to every row.
    void init();
    // Rebuilds every cell from weights: fully assessed and consistent.
    void fillfromks(nvect* w);
    // The pair of items p and q compared as their weights say, marked assessed.
    void comparebyweights(int p, int q, double wp, double wq);
    // The comparison of item a over item b; the priority for a = b; 1e99 for a zero cell.
    double ratio(int a, int b) const;
    // 0 when no pair is marked assessed, 2 when all are, 1 otherwise.
    int setstat() const;
    // Priorities as the principal eigenvector; with iterate, comparisons not assessed are
    // completed from the priorities until they settle. Ends with calcadj.
    void calcahp(bool iterate);
    // Rescales the priorities by adjust.
    void calcadj();
    // lmax, ci and cr from the priorities.
    void calclmax();
    // Up to count assessed pairs that deviate most from the priorities, largest first; a new
    // list that owns its cells and that the caller releases.
    cellrefarr* findoutliers(int count) const;
    // A copy with every cell duplicated; its priorities and figures recomputed.
    virtual ahparray* dup() const;
    // A copy with every cell duplicated and the same adjust; nothing recomputed.
    ahparray* dupcells() const;

    // The number of items (rows).
    int items() const { return GetItemsInContainer(); }
    // The priority (diagonal) of an item; 0 for a position out of range.
    double priority(int i) const;
    // The cell's value, -1 when the cell is missing.
    double cell(int row, int column) const { return cd(row, column); }
    // True when the pair (i, j), i != j, is marked assessed.
    bool assessed(int i, int j) const;
    // Pads short rows with default cells and trims the matrix to a square of its row count.
    void fitsquare();

    double lmax = 0.0;
    double ci = 0.0;
    double cr = 0.0;
    double adjb = 0.0;
    double adjm = 1.0;
    std::int32_t adjust;

protected:
    // The three doubles (from file type 17) and the matrix record with its class id.
    void readfigures(analysis* a);
    void readmatrix(analysis* a);
    // The priorities in a vector.
    std::vector<double> priorities() const;
    void setpriorities(const std::vector<double>& p);
    // The full reciprocal matrix, row-major.
    std::vector<double> fullmatrix() const;
    // Copies every cell of the other matrix as duplicates, keeping adjust.
    void copycells(const ahparray& from);
};

// The AHP matrix of an AHP MUF: one item per MUF member, each with its representative.
class ahpreparray : public ahparray {
public:
    // The members as representatives (copied into a new list), n default items.
    ahpreparray(memberarr* members, int n, int mode = plain);
    ~ahpreparray() override;

    std::uint16_t isA() const override;
    // double ci, cr, lmax, the representatives (references), then the matrix record.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // Empties the representatives and the rows.
    virtual void flushall();
    // Same size, adjust, representatives and unique numbers; cells duplicated, nothing
    // recomputed.
    ahpreparray* dup() const override;

    // Appends the member as a representative and an item from the weights.
    void addmember(member* m, nvect* w);
    // Removes the representative and the item at the position.
    void delmember(int i);
    // Records the unique numbers of the representatives, for a clipboard copy.
    void recordunique();

    memberarr reps;          // not owning
    qzint* repids = nullptr; // owned; null until recorded
};
