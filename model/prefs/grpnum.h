// grpnum: a number that keeps one answer per respondent of a group, with its consensus, average,
// question, comments and benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/number.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"

// The respondent-list edits passed down through setnum(slot, code) to every group number.
namespace respcode {
inline constexpr int select = 129;      // show the slot's answer
inline constexpr int average = 131;     // aggregate the respondents into the average slot
inline constexpr int insertat = 136;    // a new slot at the position
inline constexpr int moveup = 137;      // the slot swaps with the one before it
inline constexpr int insertafter = 138; // a new slot after the position
inline constexpr int movedown = 139;    // the slot swaps with the one after it
inline constexpr int remove = 142;      // the slot goes
inline constexpr int grow = 290;        // slots up to the size
} // namespace respcode

// Slot 0 holds the consensus, slot 1 the average, slots from 2 the respondents in group order.
// The inherited value is the value shown: the selected slot's answer.
class grpnum : public number {
public:
    static constexpr int consensus = 0;
    static constexpr int average = 1;
    static constexpr int firstrespondent = 2;

    // Value 0, aggregation 0 (arithmetic mean).
    explicit grpnum(analysis* a);
    // Value x in the value and both summary slots; every respondent slot 0 and unassessed. The
    // number of slots is the current set's group size when it is a group set, else 2.
    grpnum(double x, int method, analysis* a);

    std::uint16_t isA() const override;
    // Record: class id 322, value, aggmethod, slotvals, assessed, comments, question,
    // benchmark, hasbench. read starts after the class id; files before type 30 end after
    // the flags.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // In a single-user analysis a plain number holding the consensus replaces it.
    QZObject* fixupgrp(bool group) override;

    // The slot's answer when it is assessed, else the consensus; the value for a slot outside
    // the slots.
    double v(int slot) override;
    // v of the current preference set's respondent; the consensus without a current set.
    double cv() override;
    // The value and the slot last selected become x.
    void set(double x) override;
    // The value and the slot become x and the slot is selected; ignored outside the slots.
    void set(double x, int slot) override;
    // A respondent-list edit (a respcode); see the source.
    void setnum(int slot, int code) override;
    // The answers and the benchmark become a * x + b; so does the value shown.
    void xform(double a, double b) override;
    number* dup() override;
    void addg(std::u16string& text) override;
    bool isgrp() override { return true; }

    virtual void setass(bool flag, int slot);
    // The slot's answer and flag; a slot past the end first grows both vectors.
    virtual double getv(int slot);
    virtual bool getass(int slot);
    virtual int getsize() const { return assessed.GetItemsInContainer(); }

    // Statistics over the assessed respondent slots. mean and gmean store their result in the
    // average slot and mark it assessed; with no answer they give the value.
    double mean();
    double gmean();
    // Sample standard deviation about mean (which it refreshes); divides by 1 below two answers.
    double stddev();
    // 0 when nobody answered.
    double minval();
    double maxval();
    int numresp();

    // Null texts are ignored.
    void setcomments(const char16_t* text);
    void setquestion(const char16_t* text);

    qzvect slotvals;
    qzint assessed;
    bool wasread = false;
    bool hasbench = false;
    std::u16string grpcomments;
    std::u16string question;
    std::int32_t curslot = 0;
    std::int32_t aggmethod = 0; // 0 arithmetic, 1 geometric mean
    double benchmark = -1.0;    // -1: none
    analysis* grpan = nullptr;  // not owned

private:
    // Appends empty, unassessed slots until there are n.
    void grow(int n);
    // Inserts an empty, unassessed slot at the position (0 ... size).
    void insertslot(int position);
    // Moves slot from to position to (both within the slots).
    void moveslot(int from, int to);
    void deleteslot(int position);
    // Recomputes the average slot by aggmethod.
    void aggregate();
    bool hasslot(int slot) const { return slot >= 0 && slot < slotvals.GetItemsInContainer(); }
};

// A new group number on the library's heap; null when memory runs out.
grpnum* makegrpnum(double x, int method, analysis* a);
