// addmuf and ratiomuf: MUFs whose weights come from tradeoffs or entered weight ratios.
#pragma once

#include "model/prefs/muf.h"

class qzint;

class addmuf : public muf {
public:
    addmuf(goal* g, tradeset* t);
    ~addmuf() override;

    std::uint16_t isA() const override;
    // The MUF record, then the tradeoffs (whole).
    void write(analysis* a) override;
    void read(analysis* a) override;
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    void solvek() override;
    void copydata(muf* src) override;
    // "tradeoffs"
    const char16_t* mufname() override;
    void createtrades(tradearr* list) override;
    // 0 without tradeoffs, 2 with one fewer than weights, else 1.
    int setstat() override;
    void addmember(member* m, double w) override;
    // The member leaves, and with it every own tradeoff that trades it or stands for it.
    void delmember(member* m) override;
    // Removes redundant tradeoffs.
    void chktrds() override;
    void setnum(int n, int op) override;

    // Appends a copy of every own tradeoff.
    virtual void gettrades(tradearr* list);
    // One pass of the redundancy check; true when it removed a tradeoff.
    virtual bool chktrds1();

    trade* matchtrade(member* m1, member* m2);
    // The members no chain of tradeoffs connects to m; a new list the caller owns.
    memberarr* cantreach(member* m);
    int linkmeas(member* m1, member* m2, trade* t);
    int linkmeas1(member* m1, member* m2, trade* t, qzint* marks);

    tradearr trades; // owning

protected:
    // The weights from the first tradeoff's ratio and the chain of the others (steps common
    // to both kinds); false when the MUF was found invalid.
    bool solvefrom(double ratio, bool propagate);
    // Copies of the source's tradeoffs, or implied ones, in place of the own (copydata).
    void takeimplied(muf* src);
    void duptrades(addmuf* target);
};

class ratiomuf : public addmuf {
public:
    ratiomuf(goal* g, tradeset* t);

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    void read(analysis* a) override;
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    void solvek() override;
    void copydata(muf* src) override;
    // "pairwise weight ratios"
    const char16_t* mufname() override;
};

addmuf* makeaddmuf(goal* g, tradeset* t);
ratiomuf* makeratiomuf(goal* g, tradeset* t);
