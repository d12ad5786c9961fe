/*
 * Keeps object pointers packed in slots 0 to last_ of a vector whose size is the capacity, not the
 * count. The count comes from first_ and last_, which are both -1 while the array is empty.
 * Removals end in erase, which also deletes the element when the array owns its elements. The
 * current index is a separate cursor that remove, flush and setcurind maintain.
 */
#include "graphics/basearray.h"

namespace pxg {

basearray::basearray() : elements_(10, nullptr) {}

basearray::~basearray() {
    if (!owns_) return;
    for (int i = 0; i <= last_; ++i)
        delete elements_[static_cast<std::size_t>(i)];
}

int basearray::getindex(const Obj* element) const {
    for (int i = 0; i <= last_; ++i)
        if (elements_[static_cast<std::size_t>(i)] == element) return i;
    return -1;
}

bool basearray::classok(const Obj*) const {
    return true;
}

bool basearray::forceadd(Obj* element) {
    return classok(element) && Add(element);
}

// Does not consult classok, unlike forceadd and set, and accepts null as an element.
bool basearray::Add(Obj* element) {
    const int count = GetItemsInContainer();
    if (static_cast<unsigned int>(count + 1) >= capacity())
        reserve(static_cast<unsigned int>(count + 1));
    push_back(element);
    if (first_ < 0) first_ = 0;
    return true;
}

void basearray::push_back(Obj* element) {
    if (static_cast<unsigned int>(last_ + 1) >= capacity())
        reserve(static_cast<unsigned int>(last_ + 2));
    elements_[static_cast<std::size_t>(++last_)] = element;
    if (first_ < 0) first_ = 0;
}

void basearray::insert(int position, Obj* element) {
    if (position < 0 || position > last_ + 1) return;
    // True when no free slot follows last_: with capacity 10 and last_ 9 the difference is 1, so
    // one slot is added.
    if (static_cast<int>(capacity()) - last_ < 2) reserve(capacity() + 1);
    // Runs from the top down so that no element is overwritten before it has moved.
    for (int i = last_; i >= position; --i)
        elements_[static_cast<std::size_t>(i + 1)] = elements_[static_cast<std::size_t>(i)];
    elements_[static_cast<std::size_t>(position)] = element;
    ++last_;
    if (first_ < 0) first_ = 0;
}

bool basearray::AddAt(Obj* element, int index) {
    const int count = GetItemsInContainer();
    if (index < 0 || index > count) return false;
    if (index == count) return Add(element);
    if (static_cast<unsigned int>(index + count) >= capacity())
        reserve(static_cast<unsigned int>(count + index + 1));
    insert(index, element);
    if (first_ < 0) first_ = 0;
    return true;
}

// Beyond the count there is no element to give; the array is not grown for a mere look.
Obj* basearray::at(int index) {
    return getobj(index);
}

Obj* basearray::operator[](int index) {
    return getobj(index);
}

Obj* basearray::getobj(int index) const {
    if (index < 0 || index >= GetItemsInContainer()) return nullptr;
    return elements_[static_cast<std::size_t>(index)];
}

// Searches from the end, so with duplicates Remove and Detach by element take out the last one.
int basearray::Find(const Obj* element) const {
    for (int i = last_; i >= 0; --i)
        if (elements_[static_cast<std::size_t>(i)] == element) return i;
    return -1;
}

// Returns 1 when a slot was removed and 0 for an index out of range. An owned element is deleted,
// not handed back.
int basearray::Detach(int index) {
    if (index < 0 || index >= GetItemsInContainer()) return 0;
    erase(index);
    return 1;
}

void basearray::RemoveEntry(int index) {
    if (index <= last_) Detach(index);
}

void basearray::remove(int index) {
    // Keeps the cursor on the same element: with current_ at 3, removing index 1 makes it 2.
    // Removing the current element itself sends the cursor to 0.
    if (index == current_)
        current_ = 0;
    else if (index < current_)
        --current_;
    RemoveEntry(index);
}

void basearray::erase(int position) {
    if (position < 0 || position > last_) return;
    auto& slot = elements_[static_cast<std::size_t>(position)];
    if (owns_ && slot) delete slot;
    // Closes the gap: erasing position 1 of three elements moves slot 2 into slot 1, clears slot 2
    // and lowers last_ from 2 to 1.
    for (int i = position; i < last_; ++i)
        elements_[static_cast<std::size_t>(i)] = elements_[static_cast<std::size_t>(i + 1)];
    elements_[static_cast<std::size_t>(last_)] = nullptr;
    --last_;
    // Erasing the sole element leaves last_ at -1, and first_ must follow or the array would not
    // return to its empty state.
    if (last_ < first_) first_ = last_;
}

void basearray::set(Obj* element, int index) {
    if (!classok(element) || index < 0 || index >= GetItemsInContainer()) return;
    RemoveEntry(index);
    // If index was the last one, it now equals the count and AddAt appends.
    AddAt(element, index);
}

void basearray::Flush() {
    // Going backwards means erase never has to shift anything. The capacity is kept, and so is
    // current_, which only flush resets.
    for (int i = last_; i >= 0 && i >= first_; --i)
        erase(i);
    first_ = last_ = -1;
}

void basearray::flush() {
    Flush();
    current_ = 0;
}

void basearray::Grow(int index) {
    if (index >= GetItemsInContainer()) reserve(static_cast<unsigned int>(index));
}

// Only ever enlarges; new slots are null and the count does not change.
void basearray::reserve(unsigned int slots) {
    if (capacity() < slots) elements_.resize(slots, nullptr);
}

void basearray::setcurind(int index) {
    if (index >= 0 && index < GetItemsInContainer()) current_ = index;
}

} // namespace pxg
