// basearray: an ordered array of Obj pointers that optionally owns them.
#pragma once

#include "graphics/PXGObject.h"
#include "graphics/TGraphicPool.h"

#include <vector>

namespace pxg {

class basearray : public Obj {
public:
    basearray();
    ~basearray() override;
    basearray(const basearray&) = delete;
    basearray& operator=(const basearray&) = delete;

    uint16_t isA() const override { return ClassId::basearray; }
    // Lowest index that holds the element, or -1.
    virtual int getindex(const Obj* element) const;
    virtual bool classok(const Obj* element) const;
    // Adds only elements classok accepts.
    virtual bool forceadd(Obj* element);
    virtual bool add(Obj* element) { return Add(element); }

    bool Add(Obj* element);
    void push_back(Obj* element);
    // Puts the element at position (0 to count); later elements move up one slot.
    void insert(int position, Obj* element);
    // False, adding nothing, for an index outside 0 to count.
    bool AddAt(Obj* element, int index);

    // Null for an index outside 0 to count - 1.
    Obj* at(int index);
    Obj* operator[](int index);
    Obj* getobj(int index) const;
    // Highest index that holds the element, or -1.
    int Find(const Obj* element) const;
    bool HasMember(const Obj* element) const { return Find(element) >= 0; }

    int Detach(int index);
    int Detach(const Obj* element) { return Detach(Find(element)); }
    void RemoveEntry(int index);
    void remove(int index);
    void Remove(const Obj* element) { remove(Find(element)); }
    void erase(int position);
    void set(Obj* element, int index);

    void Flush();
    void flush();
    void Grow(int index);
    void reserve(unsigned int slots);
    int size() const { return GetItemsInContainer(); }
    int GetItemsInContainer() const { return first_ < 0 ? 0 : last_ - first_ + 1; }
    unsigned int capacity() const { return static_cast<unsigned int>(elements_.size()); }

    bool GetOwnsElements() const { return owns_; }
    void SetOwnsElements(bool owns) { owns_ = owns; }
    Obj* getcur() const { return getobj(current_); }
    int getcurind() const { return current_; }
    void setcurind(int index);

    int firstIndex() const { return first_; }
    int lastIndex() const { return last_; }

private:
    int current_ = 0;
    int first_ = -1;
    int last_ = -1;
    std::vector<Obj*, graphicpool::Allocator<Obj*>> elements_; // its size is the capacity
    bool owns_ = false;
};

} // namespace pxg
