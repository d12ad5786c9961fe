// qzarray: the model's growable array of object pointers, with optional ownership of its
// elements, a current position and the array record of the analysis file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/core/QZObject.h"

class qzarray : public QZObject {
public:
    // The number of slots a new array has.
    static constexpr unsigned initialcapacity = 100;

    qzarray();
    // When owning, deletes every element in position order.
    ~qzarray() override;
    // Copies would share the elements; deep copies are made by the derived classes' dup.
    qzarray(const qzarray&) = delete;
    qzarray& operator=(const qzarray&) = delete;

    std::uint16_t isA() const override;

    int GetItemsInContainer() const { return count; }
    unsigned size() const { return static_cast<unsigned>(count); }
    // The number of slots: 100 at first, then the largest number ever reserved. The array grows
    // one slot per append past it, so capacity() follows the largest count the array has held.
    unsigned capacity() const { return slots; }
    // Makes room for n slots; never shrinks.
    void reserve(long n);
    // reserve(position) when the position is not below the count.
    void Grow(int position);

    // Appends; always true.
    bool Add(Obj* o);
    // Inserts at a position from 0 to the count (the count appends); always true.
    bool AddAt(Obj* o, unsigned position);
    void push_back(Obj* o);
    // Inserts at the position (clamped to 0..count), moving the elements from there up by one.
    void insert(long position, Obj* o);
    // Add without any test.
    virtual void add(Obj* o);
    // Add when classok accepts the object; otherwise nothing.
    virtual void forceadd(Obj* o);
    // Whether the object may be an element; the typed arrays and vectors narrow it.
    virtual bool classok(Obj* o);
    // Replaces the element at a position below the count when classok accepts the object
    // (the old element is deleted when owning).
    void set(Obj* o, int position);

    // The element, or null when the position is out of range.
    Obj* getobj(int position) const {
        return position < 0 || position >= count ? nullptr : items[position];
    }
    Obj* at(int position) const { return getobj(position); }
    Obj* operator[](int position) const { return getobj(position); }
    // First position holding this very object; -1 when absent.
    virtual int getindex(Obj* o);
    // Last position holding this very object; -1 when absent.
    int Find(Obj* o) const;
    bool HasMember(Obj* o) const { return Find(o) >= 0; }

    // Removes the element at a position (deleting it when owning); nothing when out of range.
    void erase(int position);
    // erase and 1 for a valid position; 0 and nothing done otherwise.
    int Detach(int position);
    int Detach(Obj* o) { return Detach(Find(o)); }
    void RemoveEntry(int position) { Detach(position); }
    // Removes the element and keeps the current element current: removing the current element
    // makes position 0 current, removing one below it moves the current index down by one.
    void remove(int position);
    // remove of the position Find gives; nothing when the array does not hold the object.
    void Remove(Obj* o);
    // Erases every element from the last to the first; the current index is kept.
    void Flush();
    // Flush, then current index 0.
    void flush();

    // Sets the current index when it is from 0 to count - 1; otherwise nothing.
    void setcurind(int i);
    // The current index, brought back to 0 when it has fallen out of range.
    int getcurind();
    // The current element; null for an empty array.
    Obj* getcur() { return getobj(getcurind()); }

    // A number no other array and no other state of this array has had: while it is the same,
    // the array holds the same elements in the same order, and a large list need not be walked
    // to know that nothing in it moved.
    std::uint64_t changestamp() const { return stamp; }

    bool GetOwnsElements() const { return owns; }
    // Elements already held are affected only when they are removed.
    void SetOwnsElements(bool own) { owns = own; }

    // Writes the array record: its class id, the count, then per element its class id (none
    // for a nested array) and, by mode, 1 its record or 3 its index as a named object.
    virtual void arrwrite(int mode, analysis* a);
    // The parts of that record, each alone: the head (class id and count), and one element's
    // class id (none for a nested array) with what the mode writes of it.
    void writehead(analysis* a);
    void writeelement(int position, int mode, analysis* a);
    // Reads the body of an array record (the class id has been read) and appends the elements.
    // An element that classok rejects is reported with "Read wrong object type into array" and
    // ends the reading with the stream failure.
    virtual void arrread(int mode, analysis* a);

protected:
    // While watching is set, every element entering the array is passed to inserted and every
    // element leaving it (before an owning array deletes it) to erasing: the named arrays keep
    // their index of texts in step through them.
    virtual void inserted(Obj* o) {}
    virtual void erasing(Obj* o) {}
    bool watching = false;

    // Reads a count and that many elements by mode, appending each. An element that classok
    // rejects is reported, "Read wrong object type into array" through the analysis' qzerror
    // (or, with onstderr, in lower case on the standard error stream), released when it was
    // made here, and ends the reading with the stream failure.
    void readelements(int mode, analysis* a, bool onstderr);
    // Removes (with remove, so the current element stays current) every element for which
    // pred answers true.
    template <typename Pred> void removewhere(Pred pred) {
        for (int i = 0; i < GetItemsInContainer();) {
            if (pred(items[i]))
                remove(i);
            else
                ++i;
        }
    }

private:
    // Makes room for n elements in the block; false when the heap cannot supply it.
    bool growblock(std::size_t n);

    Obj** items = nullptr; // the elements in positions 0 to count - 1
    int count = 0;
    std::size_t allocated = 0; // slots of the block, grown geometrically
    unsigned slots = initialcapacity;
    int curind = 0;
    bool owns = false;
    std::uint64_t stamp;
};
