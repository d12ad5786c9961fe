#include "model/core/qzarray.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/namedclass.h"

qzarray::qzarray() {
    items.reserve(initialcapacity);
}

qzarray::~qzarray() {
    if (owns)
        for (Obj* o : items)
            delete o;
}

std::uint16_t qzarray::isA() const {
    return cid::qzarray;
}

void qzarray::reserve(long n) {
    if (n <= static_cast<long>(slots)) return;
    // The block grows geometrically, whatever the number of slots reported, so that appending
    // one element at a time stays linear.
    if (static_cast<std::size_t>(n) > items.capacity()) {
        try {
            items.reserve(std::max(static_cast<std::size_t>(n), 2 * items.capacity()));
        } catch (const std::length_error&) {
            return;
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    slots = static_cast<unsigned>(std::min<long>(n, 0xFFFFFFFFL));
}

void qzarray::Grow(int position) {
    if (position >= GetItemsInContainer()) reserve(position);
}

bool qzarray::Add(Obj* o) {
    long count = GetItemsInContainer();
    if (count + 1 >= static_cast<long>(slots)) reserve(count + 1);
    push_back(o);
    return true;
}

bool qzarray::AddAt(Obj* o, unsigned position) {
    unsigned count = size();
    if (position >= count) return Add(o);
    if (position + count >= slots) reserve(static_cast<long>(count) + position + 1);
    insert(position, o);
    return true;
}

void qzarray::push_back(Obj* o) {
    insert(GetItemsInContainer(), o);
}

void qzarray::insert(long position, Obj* o) {
    long count = GetItemsInContainer();
    position = std::clamp(position, 0L, count);
    if (count >= static_cast<long>(slots)) ++slots;
    items.insert(items.begin() + position, o);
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
    RemoveEntry(position);
    AddAt(o, static_cast<unsigned>(position));
}

Obj* qzarray::getobj(int position) const {
    if (position < 0 || position >= GetItemsInContainer()) return nullptr;
    return items[position];
}

int qzarray::getindex(Obj* o) {
    auto it = std::find(items.begin(), items.end(), o);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

int qzarray::Find(Obj* o) const {
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (items[i] == o) return i;
    return -1;
}

void qzarray::erase(int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    Obj* o = items[position];
    items.erase(items.begin() + position);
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
    iostr& s = a->writestream;
    s << isA() << GetItemsInContainer();
    for (Obj* o : items) {
        std::uint16_t id = o ? o->isA() : cid::Obj;
        auto* nested = id == cid::qzarray ? dynamic_cast<qzarray*>(o) : nullptr;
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
            throw qzioerror();
        }
        Add(o);
    }
}
