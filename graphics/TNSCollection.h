// TNSCollection: an array of untyped pointers with its own growth rule (the palette's base).
#pragma once

#include <cstddef>

namespace pxg {

class TNSCollection {
public:
    static constexpr int maxLimit = 16380;

    TNSCollection(int limit, int delta);
    virtual ~TNSCollection();
    TNSCollection(const TNSCollection&) = delete;
    TNSCollection& operator=(const TNSCollection&) = delete;

    // Index of the item, or -1 when it is not held.
    virtual int indexOf(const void* item) const;
    // Appends; returns the index used, or -1 when the collection is full at its largest limit.
    virtual int insert(void* item);
    virtual void setLimit(int limit);
    // Releases the item's memory; a collection of objects overrides this to destroy them.
    virtual void freeItem(void* item);

    // Null for an index outside 0 to count - 1.
    void* at(int index) const;
    // Index operations out of range change nothing.
    bool atInsert(int index, void* item);
    void atPut(int index, void* item);
    void atRemove(int index);
    void remove(void* item);
    void atFree(int index);
    void free(void* item);
    void freeAll();
    void forEach(void (*action)(void* item, void* data), void* data) const;

    int getCount() const { return count_; }
    int getLimit() const { return limit_; }
    int getDelta() const { return delta_; }
    bool getShouldDelete() const { return shouldDelete_ != 0; }
    void setShouldDelete(bool on) { shouldDelete_ = on ? 1 : 0; }

protected:
    void setCount(int count) { count_ = count; }

private:
    void** items_ = nullptr;
    int count_ = 0;
    int limit_ = 0;
    int delta_ = 0;
    int shouldDelete_ = 1;
};

} // namespace pxg
