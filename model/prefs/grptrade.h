// grptrade: a tradeoff one of whose four levels the group answered, respondent by respondent.
#pragma once

#include <cstdint>
#include <string>

#include "model/prefs/trade.h"

class grpnum;

class grptrade : public trade {
public:
    // The codes of the level the answers replace (the application's four tradeoff level edits).
    static constexpr int replaceA1 = 3001;
    static constexpr int replaceA2 = 3002;
    static constexpr int replaceB1 = 3003;
    static constexpr int replaceB2 = 3004;

    // An empty tradeoff with an empty group number; replaces A1.
    explicit grptrade(analysis* a);
    // The tradeoff's members and levels (copynew), a duplicate of the answers and the code.
    grptrade(trade* t, grpnum* answers, int code);
    grptrade(const grptrade&) = delete;
    grptrade& operator=(const grptrade&) = delete;
    ~grptrade() override;

    std::uint16_t isA() const override;
    // The tradeoff record, the replaced level's code, then the answers' record with its id.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // In a single-user analysis a plain tradeoff takes its place, its replaced level holding
    // the consensus.
    QZObject* fixupgrp(bool group) override;

    trade* dup() override;
    // Also the answers when they replace a level of that member.
    void xform(member* m, double a, double b) override;
    // The answers perform the respondent-list edit; selecting a respondent puts the selected
    // answer into the replaced level.
    void setnum(int slot, int code) override;
    int getreplace() override { return replace; }
    bool isgrp() override { return true; }
    // Appends " (G)" to the caption of the level edit whose code is the replaced one.
    virtual void addg(std::u16string& text, int code);
    using trade::addg;

    grpnum* responses; // owned
    std::int32_t replace = replaceA1;

private:
    // The replaced level takes x.
    void setreplaced(double x);
};

// A new group tradeoff on the library's heap; null when memory runs out.
grptrade* makegrptrade(trade* t, grpnum* answers, int code);
