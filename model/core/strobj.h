// strobj and strobjarr: a stored text, and the array of texts with its array record.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/QZObject.h"
#include "model/core/qzarray.h"

// One text.
class strobj : public QZObject {
public:
    explicit strobj(const char16_t* text = u"");

    std::uint16_t isA() const override;
    // Record: u16 290, int length, then the text (which repeats the length). read replaces
    // the text; a stored text longer than the first length is malformed.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // The text, valid while the object lives and its text is unchanged.
    const char16_t* text() const { return str.c_str(); }
    void settext(const char16_t* text) { str = std::u16string(text ? text : u""); }
    // Compares by 16-bit character values.
    bool operator<(const strobj* other) const { return other && str < other->str; }

    std::u16string str;
};

// Accepts only strobj elements; does not own them unless its owner says so.
class strobjarr : public qzarray {
public:
    bool classok(Obj* o) override;
    // Record: the class id, the count, and in mode 1 every element's strobj record (a null
    // element as the empty text).
    void arrwrite(int mode, analysis* a) override;
    // Reads the count and each element by mode; an element that is not a strobj is reported
    // on the standard error stream and ends the reading with the stream failure.
    void arrread(int mode, analysis* a) override;
    using qzarray::getindex;
    virtual int getindex(strobj* s);

    void add(strobj* s) { Add(s); }
    strobj* sto(int position) const;
    // The element's text (not a copy); "" for an invalid position.
    const char16_t* so(int position) const;
    strobj* getcurso();
    // First position whose text equals the text exactly; -1 when none.
    int getstrindex(const char16_t* text) const;
};

// A new strobj holding a copy of the text, on the library's heap; null when memory runs out.
strobj* makestrobj(const char16_t* text);
