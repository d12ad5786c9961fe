/*
 * Keeps object pointers in one contiguous block that realloc enlarges, and reports a capacity,
 * slots, that is counted separately from the block's real size. Whatever route an element takes in
 * or out, insert and erase do the work: they shift the neighbours, renew the change stamp and call
 * the watching hooks. Only the destructor bypasses them. The file record is written through
 * writehead and writeelement and read back through readelements, which filters with classok.
 */
#include "model/core/qzarray.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/namedclass.h"

namespace {
// Slots of the first block an array allocates.
constexpr std::size_t kFirstBlock = 8;

// Stamps are handed out by each thread from a run of its own, so that the simulation's
// workers, which make and fill arrays of their own, do not contend for one counter.
std::atomic<std::uint64_t> stampruns{1};
constexpr std::uint64_t kStampRun = 1024;

std::uint64_t newstamp() {
    // next equals end at a thread's first call, so it fetches a run: the first gets 1 to 1024, the
    // next 1025 to 2048. Relaxed order is enough because only the numbers' uniqueness matters.
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = stampruns.fetch_add(kStampRun, std::memory_order_relaxed);
        end = next + kStampRun;
    }
    return next++;
}
} // namespace

// The block is allocated on the first insertion: most of the model's arrays stay small or
// empty, and a model read from a file holds a great many of them.
qzarray::qzarray() : stamp(newstamp()) {}

qzarray::~qzarray() {
    // Deletes directly instead of through erase, so the erasing hook is not called for these
    // elements.
    if (owns)
        for (int i = 0; i < count; ++i)
            delete items[i];
    std::free(items);
}

bool qzarray::growblock(std::size_t n) {
    if (n <= allocated) return true;
    // Geometric growth, whatever the number of slots reported, keeps appending linear.
    std::size_t want = std::max({n, 2 * allocated, kFirstBlock});
    if (want > SIZE_MAX / sizeof(Obj*)) return false;
    // A failed realloc leaves the old block alive, so items is replaced only after the test.
    auto* grown = static_cast<Obj**>(std::realloc(items, want * sizeof(Obj*)));
    if (!grown) return false;
    items = grown;
    allocated = want;
    return true;
}

std::uint16_t qzarray::isA() const {
    return cid::qzarray;
}

void qzarray::reserve(long n) {
    // A block that cannot grow leaves slots unchanged without a report; insert throws later if it
    // needs the room.
    if (n <= static_cast<long>(slots) || !growblock(static_cast<std::size_t>(n))) return;
    slots = static_cast<unsigned>(std::min<long>(n, 0xFFFFFFFFL));
}

void qzarray::Grow(int position) {
    if (position >= GetItemsInContainer()) reserve(position);
}

bool qzarray::Add(Obj* o) {
    // At 99 elements this asks for the 100 slots already there; at 100 it raises slots to 101.
    if (count + 1L >= static_cast<long>(slots)) reserve(count + 1L);
    push_back(o);
    return true;
}

bool qzarray::AddAt(Obj* o, unsigned position) {
    if (position >= size()) return Add(o);
    // Position and count are added: inserting at 50 among 60 elements reserves 60 + 50 + 1 = 111
    // slots.
    if (position + size() >= slots) reserve(static_cast<long>(count) + position + 1);
    insert(position, o);
    return true;
}

void qzarray::push_back(Obj* o) {
    insert(GetItemsInContainer(), o);
}

void qzarray::insert(long position, Obj* o) {
    position = std::clamp(position, 0L, static_cast<long>(count));
    // Thrown before insert has changed any element or the count.
    if (!growblock(static_cast<std::size_t>(count) + 1)) throw std::bad_alloc();
    if (count >= static_cast<long>(slots)) ++slots;
    std::memmove(items + position + 1, items + position, (count - position) * sizeof(Obj*));
    items[position] = o;
    ++count;
    stamp = newstamp();
    if (watching) inserted(o);
}

void qzarray::add(Obj* o) {
    Add(o);
}

void qzarray::forceadd(Obj* o) {
    if (classok(o)) Add(o);
}

bool qzarray::classok(Obj*) {
    return true;
}

void qzarray::set(Obj* o, int position) {
    if (!classok(o) || position < 0 || position >= GetItemsInContainer()) return;
    // RemoveEntry leaves curind alone, so a replaced current element is succeeded by the new one.
    // If the last element goes, AddAt appends at the same position.
    RemoveEntry(position);
    AddAt(o, static_cast<unsigned>(position));
}

int qzarray::getindex(Obj* o) {
    Obj** it = std::find(items, items + count, o);
    return it == items + count ? -1 : static_cast<int>(it - items);
}

// Searches from the end, so with the same object at 0 and 2 this gives 2 while getindex gives 0.
int qzarray::Find(Obj* o) const {
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (items[i] == o) return i;
    return -1;
}

void qzarray::erase(int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    Obj* o = items[position];
    std::memmove(items + position, items + position + 1, (count - position - 1) * sizeof(Obj*));
    items[--count] = nullptr;
    stamp = newstamp();
    // The object is already out of the array but still alive here, so deletion must stay last.
    if (watching) erasing(o);
    if (owns) delete o;
}

int qzarray::Detach(int position) {
    if (position < 0 || position >= GetItemsInContainer()) return 0;
    erase(position);
    return 1;
}

void qzarray::remove(int position) {
    if (position == curind) curind = 0;
    if (position < curind) --curind;
    RemoveEntry(position);
}

void qzarray::Remove(Obj* o) {
    int position = Find(o);
    if (position >= 0) remove(position);
}

void qzarray::Flush() {
    // Going backwards, no erase has elements to move.
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        erase(i);
}

void qzarray::flush() {
    Flush();
    curind = 0;
}

void qzarray::setcurind(int i) {
    if (i >= 0 && i < GetItemsInContainer()) curind = i;
}

int qzarray::getcurind() {
    if (curind < 0 || curind >= GetItemsInContainer()) curind = 0;
    return curind;
}

void qzarray::arrwrite(int mode, analysis* a) {
    writehead(a);
    for (int i = 0; i < count; ++i)
        writeelement(i, mode, a);
}

void qzarray::writehead(analysis* a) {
    a->writestream << isA() << GetItemsInContainer();
}

void qzarray::writeelement(int position, int mode, analysis* a) {
    iostr& s = a->writestream;
    Obj* o = getobj(position);
    std::uint16_t id = o ? o->isA() : cid::Obj;
    auto* nested = id == cid::qzarray ? dynamic_cast<qzarray*>(o) : nullptr;
    // A nested array writes its own id in arrwrite's head, so writing it here would double it.
    if (!nested) s << id;
    if (mode == 1) {
        if (nested)
            nested->arrwrite(mode, a);
        else if (auto* q = dynamic_cast<QZObject*>(o))
            q->write(a);
    } else if (mode == 3) {
        auto* named = dynamic_cast<namedclass*>(o);
        s << (named ? named->index : -1);
    }
}

void qzarray::arrread(int mode, analysis* a) {
    readelements(mode, a, false);
}

void qzarray::readelements(int mode, analysis* a, bool onstderr) {
    iostr& s = a->readstream;
    std::int32_t n = s.readint();
    for (std::int32_t i = 0; i < n; ++i) {
        QZObject* o = s.readobj(mode);
        if (!classok(o)) {
            if (onstderr)
                std::fputs("read wrong object type into array\n", stderr);
            else
                a->qzerror(u"Read wrong object type into array");
            // A reference names an object the analysis owns; anything else was made here.
            if (mode != 3) delete o;
            // Elements read before the rejected one stay in the array.
            throw qzioerror();
        }
        Add(o);
    }
}
