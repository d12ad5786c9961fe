// strvect, strsort and strarr: vectors of texts (labels, respondent names), one kept sorted,
// and a matrix of text vectors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/strobj.h"

// A vector of texts. It owns the string objects it holds: every one of them is made by the
// vector itself (add, set, read, dup). A text handed out by str stays valid while the vector
// lives, also after set replaced it.
class strvect : public strobjarr {
public:
    strvect();
    ~strvect() override;

    std::uint16_t isA() const override;
    // Record: u16 270, int count, per element its text. read appends.
    void write(analysis* a) override;
    void read(analysis* a) override;

    using strobjarr::add;
    // Appends a new strobj holding a copy of the text.
    virtual void add(const char16_t* text);
    using strobjarr::set;
    // Replaces the text at a position below the count; otherwise nothing. The replaced
    // string object is kept until the vector goes, so its text stays valid for whoever holds
    // it.
    virtual void set(const char16_t* text, int position);

    // The text at a position ("" when out of range), owned by the vector.
    const char16_t* str(int position) const { return so(position); }
    // First position whose text equals the text exactly; -1 for a null text or none.
    int getidx(const char16_t* text) const { return getstrindex(text); }
    // A copy of the text at a position (release it with dllfree); null when out of range.
    char16_t* dupstr(int position) const;
    strvect* dup() const;

private:
    // String objects that set replaced while the vector owned them.
    std::vector<std::unique_ptr<strobj>> replaced;
};

// Keeps its texts in ascending order by 16-bit character values; equal texts go after the
// existing ones and null elements stay after every text.
class strsort : public strvect {
public:
    using strvect::add;
    // A null text is ignored.
    void add(const char16_t* text) override;
};

// A matrix of text vectors; owns its rows and accepts only strvect rows. Never stored.
class strarr : public qzarray {
public:
    strarr();

    std::uint16_t isA() const override;
    bool classok(Obj* o) override;

    strvect* sv(int row) const;
    // The text at a position of a row ("" when either is out of range).
    const char16_t* str(int row, int position) const;
};

// A new, empty strvect on the library's heap; null when memory runs out.
strvect* makestrvect();
