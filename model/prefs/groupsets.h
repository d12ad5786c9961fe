// namedgroup and anongroup: preference sets that hold the answers of a group of respondents and
// show one respondent's answers at a time.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/qzint.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

// A group whose respondents are counted but not named. Slot 0 is the consensus, slot 1 the
// average, slots from 2 the respondents.
class anongroup : public tradeset {
public:
    // An empty set for the file reader.
    explicit anongroup(analysis* a);
    // A new set n for r respondents, showing the consensus.
    anongroup(int n, int respondents, analysis* a);
    // A group set made from the set s (its number and contents) for r respondents; every MUF
    // gets a plain interaction term.
    anongroup(tradeset* s, int respondents, analysis* a);
    ~anongroup() override;

    std::uint16_t isA() const override;
    // The preference-set record, curmem, nslots, devmap.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // In a single-user analysis a plain set with the same contents takes its place.
    QZObject* fixupgrp(bool group) override;

    tradeset* dupts() override;
    // The set's setnum; the slot becomes the current respondent whatever the code.
    void setnum(int slot, int code) override;
    void setcurmem(bool show) override;
    // "-Consensus" for slot 0, "-Average" for any other slot.
    void addcurname(std::u16string& text) override;
    int grpsize() override { return nslots; }
    const char16_t* grpTyp() override { return u"Anonymous Group"; }

    void copyats(anongroup* src);

    // The most slots a group has: fewer than 100 respondents, and the two summary slots.
    static constexpr std::int32_t kMostSlots = 99 + 2;

    std::int32_t nslots = 2; // respondents plus the two summary slots
    // Entry k: the respondent (0-based, slot k + 2) who answers on input device k + 1; -1 for
    // none.
    qzint devmap;
};

// A group whose respondents have names: "Consensus", "Average", then the respondents.
class namedgroup : public tradeset {
public:
    // An empty set for the file reader.
    explicit namedgroup(analysis* a);
    // A new set n with the two summary slots only, showing the consensus.
    namedgroup(int n, analysis* a);
    // A group set made from the set s (its number, analysis and contents), with s's
    // respondents when s is a group set; every MUF gets a plain interaction term.
    explicit namedgroup(tradeset* s);
    ~namedgroup() override;

    std::uint16_t isA() const override;
    // The preference-set record, curmem, respnames, devmap.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // In a single-user analysis a plain set with the same contents takes its place.
    QZObject* fixupgrp(bool group) override;

    tradeset* dupts() override;
    void setnum(int slot, int code) override;
    // A current respondent past the names becomes the consensus first.
    void setcurmem(bool show) override;
    // "-" and the current respondent's name.
    void addcurname(std::u16string& text) override;
    int grpsize() override { return respnames.GetItemsInContainer(); }
    const char16_t* grpTyp() override { return u"Named Group"; }

    void copynts(namedgroup* src);

    strvect respnames; // per slot its name
    // Entry k: the respondent (0-based, slot k + 2) who answers on input device k + 1; -1 for
    // none.
    qzint devmap;
};
