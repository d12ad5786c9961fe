// levelrow: an alternative's levels, one per measure, kept compactly.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class alter;
class analysis;
class level;
class measure;
class namedclass;

// An alternative's levels in measure order: cell i is the level on measure i.
//
// Nearly every cell of a large analysis is a plain level or a plain label level. Such a cell is
// kept compactly: its number in a dense block of doubles, beside it a word of flags (entered,
// a comment, the label); comments lie in side storage, labels in a pool of texts shared by all
// alternatives. Its owner is the measure at its position in the alternative's analysis and its
// alternative the row's own, as the analysis keeps them after every change it makes. Any other
// level (an uncertain kind, a group value, a level that belongs elsewhere, or any level object
// handed to the row) is kept as an object of its own.
//
// The array interface (l, at, getobj, add, set, erase, ...) behaves as the level array's: asking
// for a compact cell's level object makes the object once and keeps it in that cell from then
// on, so a pointer handed out stays valid until the level is replaced or removed, and changes
// made through it are the level's. The operations that name no object (value, entered,
// comments, setvalue, the copies, the file records) read and change compact cells in place, so
// that the passes over every level of an analysis make no object.
class levelrow {
public:
    explicit levelrow(alter* self) : self(self) {}
    ~levelrow();
    levelrow(const levelrow&) = delete;
    levelrow& operator=(const levelrow&) = delete;

    // ---- the level array's interface ----

    int GetItemsInContainer() const { return count; }
    unsigned size() const { return static_cast<unsigned>(count); }
    // The level object of a cell (made now for a compact cell); null out of range or for an
    // empty cell.
    level* l(int position) const;
    level* at(int position) const { return l(position); }
    level* getobj(int position) const { return l(position); }
    level* operator[](int position) const { return l(position); }
    // Appends the level (owned from now on); a null leaves an empty cell.
    void add(level* x);
    bool Add(level* x) {
        add(x);
        return true;
    }
    // Replaces the cell below the count (its level released) by the level, which the row owns
    // from now on; nothing for a position out of range (the caller keeps the level).
    void set(level* x, int position);
    // Removes the cell (its level released); nothing out of range.
    void erase(int position);
    // erase and 1 for a valid position; 0 and nothing done otherwise.
    int Detach(int position);
    // Moves the cell at from to position to, the cells between moving up or down by one, as
    // when the measure at from moves to to in the analysis's list; nothing out of range.
    void move(int from, int to);
    // Removes every cell, the last first.
    void Flush();
    // Removes every level of the measure.
    void del(measure* m);
    // How many cells hold an uncertain level (isprob). Only objects can be uncertain.
    int uncertain() const { return uncertaincount; }
    // The array record as the level array writes it: the array's class id, the count, per cell
    // the level's class id and record (mode 1).
    void arrwrite(int mode, analysis* a);
    // Reads the body of an array record (the class id has been read) and appends the levels:
    // plain and label levels of the measure at their position straight into compact cells,
    // anything else as an object. A record of another class than a level is reported with "Read
    // wrong object type into array" and ends the reading with the stream failure.
    void arrread(int mode, analysis* a);

    // ---- cells without objects ----

    // A new level of a measure for the alternative, as the alternative's constructor and the
    // file repair make one: a label level holding the least preferred label on a labelled
    // measure, a plain level of the least preferred level otherwise.
    void addnew(measure* m);
    // A new plain level of the measure (makelevel).
    void addplain(measure* m);
    // Appends a copy of the level (dup) for this alternative and the owner given.
    void addcopy(level* from, namedclass* owner);
    // Appends a copy of a row's cell (dup) for this alternative and the owner given; without
    // one, the cell's own.
    void addcopy(const levelrow& from, int position, namedclass* owner);
    void addcopy(const levelrow& from, int position);
    // The cell becomes a new label level of the measure for the alternative (makelabellevel):
    // the text, value 0, not entered.
    void setlabel(int position, measure* m, const char16_t* text);

    // The measure (or whatever else) the level belongs to; null for an empty cell.
    namedclass* ownerat(int position) const;
    // The cell becomes a new plain level of the measure for the alternative (makelevel) holding
    // the value, not entered.
    void setplain(int position, measure* m, double v);
    // The comment of the cell's level; nothing for an empty cell.
    void setcomments(int position, const std::u16string& text);
    // A label level's label becomes the text; nothing for any other cell.
    void setlabeltext(int position, const char16_t* text);
    // The level's number takes the value (number::set); nothing for an empty cell.
    void setnumber(int position, double v);
    // The level's change of units (level::xform): the number becomes a * number + b, and an
    // uncertain kind's parameters change with it.
    void xform(int position, double a, double b);
    // The level's current value (cv); 0 for an empty cell or out of range.
    double value(int position) const;
    // What the alternative's setlev does to the level: the value through the number's set
    // (value, respondent), and the level marked entered. Nothing for an empty cell.
    void setvalue(int position, double v, int respondent);
    bool entered(int position) const;
    const std::u16string& comments(int position) const;
    // The level's class id; 0 for an empty cell or out of range.
    std::uint16_t classid(int position) const;
    // The level as text (level::strlev); null for an empty cell or out of range.
    char16_t* strlev(int position) const;
    // A label level's label; null for any other cell.
    const std::u16string* label(int position) const;
    // A new duplicate (dup) of the cell's level, which the caller owns; null for an empty cell
    // or out of range. Makes no object in the row.
    level* dupat(int position) const;
    // The object a cell holds; null for a compact or an empty cell. Makes nothing.
    level* stored(int position) const;
    // After reading or pasting: every level belongs to this alternative and to the measure of
    // the analysis at its position.
    void claim(analysis& a);
    // Makes room for n cells.
    void reserve(int n);

    // The plain numbers of the compact plain cells, for passes that read many alternatives: a
    // cell whose plain(i) is true has value(i) == numbers()[i].
    const double* numbers() const { return values; }
    bool plain(int position) const { return (tags[position] & kFormMask) == kPlain; }
    // A number that differs from any it gave before once some cell of some row may have
    // changed since (a number, a form, a count): passes that keep what they worked out from
    // the compact numbers know by it whether the numbers are still those. Changes made
    // through a level object a row handed out do not count; such a cell is no longer compact.
    static std::uint64_t generation();
    // Asks the memory system for the whole row ahead of a pass that reads it. Only a hint.
    void prefetch() const {
        const char* first = reinterpret_cast<const char*>(values);
        const char* end = reinterpret_cast<const char*>(tags + count);
        for (const char* p = first; p < end; p += 64)
            __builtin_prefetch(p);
    }

private:
    // The word beside each number: the cell's form, flags and, for a label, its label's number
    // in the pool.
    static constexpr std::uint32_t kFormMask = 3;
    static constexpr std::uint32_t kPlain = 0;
    static constexpr std::uint32_t kLabel = 1;
    static constexpr std::uint32_t kObject = 2;
    static constexpr std::uint32_t kEmpty = 3;
    static constexpr std::uint32_t kEntered = 4;
    static constexpr std::uint32_t kComment = 8;
    static constexpr std::uint32_t kNoAlt = 16; // read from a file, its alternative not yet set
    static constexpr int kLabelShift = 5;

    std::uint32_t form(int position) const { return tags[position] & kFormMask; }
    // Marks that some row changed, for generation.
    static void touch();
    level* object(int position) const;
    // The measure a compact cell belongs to.
    namedclass* owner(int position) const;
    // Appends a cell; its number and word.
    void push(double number, std::uint32_t tag);
    void pushobject(level* x);
    // The compact form of the level, owned by o, for a cell at the position (false when it has
    // none): a plain or label level of exactly those classes, with a plain number, of the
    // measure at the position.
    bool compactform(const level* x, namedclass* o, int position, double& number,
                     std::uint32_t& tag);
    // A new level object of a compact cell's level.
    level* makeobject(int position) const;
    // The cell's comment in side storage.
    void setcomment(int position, const std::u16string& text);
    // Makes the cell's level object and keeps it in the cell.
    level* materialize(int position) const;
    // Releases the cell's object or comment.
    void release(int position);
    void readcell(std::uint16_t id, analysis* a);

    alter* self;
    // One block: count numbers (an object cell keeps its level's address in its number's
    // place), then the words.
    mutable double* values = nullptr;
    mutable std::uint32_t* tags = nullptr;
    int count = 0;
    int capacity = 0;
    int uncertaincount = 0;
    // Whether a cell has ever held an object; the destructor reads the words only then.
    mutable bool hadobjects = false;
    // Comments of compact cells, by position, in position order.
    mutable std::vector<std::pair<int, std::u16string>>* notes = nullptr;
};
