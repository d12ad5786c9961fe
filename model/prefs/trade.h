// trade: one tradeoff, two hypothetical alternatives alike but on two members, equally preferred.
#pragma once

#include <cstdint>

#include "model/core/namedclass.h"

class goal;
class member;
class muf;
class tradeset;

// The 48-byte tradeoff record of files of type 7 and older.
struct oldtrade {
    std::int32_t mufmem1 = 0; // -1: the side-1 member itself; else the goal index
    std::int32_t mufmem2 = 0;
    std::int32_t mem1 = 0; // negative: goal -code; else measure code - 1
    std::int32_t mem2 = 0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

class trade : public namedclass {
public:
    // No goal or members, levels 0, the default name.
    explicit trade(analysis* a);
    trade(const trade&) = default;
    trade& operator=(const trade&) = default;
    ~trade() override;

    std::uint16_t isA() const override;
    // The named record, five member references, four levels.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // "<side-1 member> vs. <side-2 member>" in the analysis' second shared buffer.
    const char16_t* longname() override;
    // Null builds the default name from the MUF members.
    void setname(const char16_t* text) override;

    virtual trade* dup();
    // Changes the units of the member's levels: level = a level + b.
    virtual void xform(member* m, double a, double b);
    virtual void setnum(int n, int op) {}
    // Appends the group mark to a caption; nothing for a plain tradeoff.
    virtual void addg(std::u16string& text) {}
    virtual int getreplace() { return -1; }
    virtual bool isgrp() { return false; }

    void copynew(const trade& other);
    // Fills the tradeoff from an old file's record. A member code whose goal index cannot be
    // formed (the least int) is malformed: the stream failure (qzioerror) of the file reading
    // that handed the record over.
    void copyold(const oldtrade& old);
    // Default levels: side 1 from worst to best, side 2 from best to worst.
    void init();
    // The traded member's utility of the level of alternative 'A' or 'B' on side 1 or 2.
    double u(char alt, int side);
    // The ratio of the side-1 weight to the side-2 weight implied for the MUF.
    double calcratio(muf* m);
    bool consistant();
    void optrng(trade* t);
    int trdmemfor(member* m);
    int trdmeas(member* m);
    member* othertrd(member* m);
    bool quickfixup(muf* m);
    void fixupgoals(tradeset* t);
    void updmeas();
    void inschg(double u);

    goal* tgoal = nullptr;
    member* mufmem1 = nullptr;
    member* mufmem2 = nullptr;
    member* mem1 = nullptr;
    member* mem2 = nullptr;
    double levA1 = 0.0;
    double levA2 = 0.0;
    double levB1 = 0.0;
    double levB2 = 0.0;
};

trade* maketrade(analysis* a);
