/*
 * Items sit in one contiguous slot array in index order, and atInsert grows it through setLimit
 * when it is full. Removing closes the gap but does not shrink the array. The remove calls only
 * forget a pointer, while the free calls also pass it to freeItem, as the destructor does for what
 * is left if shouldDelete_ is set.
 */
#include "graphics/TNSCollection.h"

#include <algorithm>
#include <new>

namespace pxg {

TNSCollection::TNSCollection(int limit, int delta) : delta_(delta) {
    setLimit(limit);
}

TNSCollection::~TNSCollection() {
    // freeItem is virtual: a derived collection frees its own items before this runs.
    if (shouldDelete_) freeAll();
    // Items that are not freed still leave the slot array behind.
    delete[] items_;
}

int TNSCollection::indexOf(const void* item) const {
    for (int i = 0; i < count_; ++i)
        if (items_[i] == item) return i;
    return -1;
}

int TNSCollection::insert(void* item) {
    const int index = count_;
    return atInsert(index, item) ? index : -1;
}

void TNSCollection::setLimit(int limit) {
    // The limit cannot drop below the items held: asking for 3 with 5 items gives 5.
    limit = std::clamp(limit, count_, maxLimit);
    if (limit == limit_) return;
    void** items = limit > 0 ? new void*[static_cast<std::size_t>(limit)] : nullptr;
    std::copy_n(items_, count_, items);
    delete[] items_;
    items_ = items;
    limit_ = limit;
}

void TNSCollection::freeItem(void* item) {
    ::operator delete(item);
}

void* TNSCollection::at(int index) const {
    return index >= 0 && index < count_ ? items_[index] : nullptr;
}

bool TNSCollection::atInsert(int index, void* item) {
    if (index < 0 || index > count_) return false;
    // Growth is at least one slot even for a delta of 0. With 16378 items and a delta of 8, 16386
    // is requested and 16380 granted; once that is full, the next test refuses the item.
    if (count_ == limit_) setLimit(count_ + std::max(delta_, 1));
    if (count_ == limit_) return false;
    // The ranges overlap, so the copy runs from the back to avoid overwriting slots not yet moved.
    std::copy_backward(items_ + index, items_ + count_, items_ + count_ + 1);
    items_[index] = item;
    ++count_;
    return true;
}

// The replaced pointer is not freed.
void TNSCollection::atPut(int index, void* item) {
    if (index >= 0 && index < count_) items_[index] = item;
}

void TNSCollection::atRemove(int index) {
    if (index < 0 || index >= count_) return;
    std::copy(items_ + index + 1, items_ + count_, items_ + index);
    --count_;
}

void TNSCollection::remove(void* item) {
    // An item not held gives -1, which atRemove ignores; of duplicates only the first goes.
    atRemove(indexOf(item));
}

void TNSCollection::atFree(int index) {
    void* item = at(index);
    // The index is tested rather than the pointer, so a stored null can be removed too and reaches
    // freeItem.
    if (index < 0 || index >= count_) return;
    atRemove(index);
    freeItem(item);
}

void TNSCollection::free(void* item) {
    const int index = indexOf(item);
    if (index < 0) return;
    atRemove(index);
    freeItem(item);
}

// An item held twice would be freed twice. The slots stay allocated for reuse.
void TNSCollection::freeAll() {
    for (int i = 0; i < count_; ++i)
        freeItem(items_[i]);
    count_ = 0;
}

void TNSCollection::forEach(void (*action)(void*, void*), void* data) const {
    if (!action) return;
    // The count is read again each pass, so an action that removes its own item makes the loop
    // skip the next one.
    for (int i = 0; i < count_; ++i)
        action(items_[i], data);
}

} // namespace pxg
