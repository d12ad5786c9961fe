#include "model/core/namedarr.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/namedclass.h"
#include "model/core/qzint.h"

namespace {

// What setsort compares.
enum class sortkey { name, id, number, index, none };

sortkey keyfor(int code) {
    switch (code) {
    case 111:
    case 120:
        return sortkey::name;
    case 112:
    case 121:
        return sortkey::id;
    case 113:
    case 115:
    case 122:
        return sortkey::number;
    case 114:
    case 123:
        return sortkey::index;
    default:
        return sortkey::none;
    }
}

// The value an object ranks by. Only alternatives (overall utility), categories (multiplier)
// and goals and measures (overall weight) have one; other named objects rank equal.
double rankvalue(namedclass* o, analysis* a) {
    if (auto* x = dynamic_cast<alter*>(o)) {
        goal* top = a ? a->g(0) : nullptr;
        return top ? top->u(x, nullptr, nullptr) : 0.0;
    }
    if (auto* c = dynamic_cast<category*>(o)) return c->curmult();
    if (auto* m = dynamic_cast<member*>(o)) return m->overallweight;
    return 0.0;
}

std::u16string first255(const char16_t* text) {
    return std::u16string(std::u16string_view(text).substr(0, namedclass::maxname));
}

} // namespace

namedarr::namedarr() {
    SetOwnsElements(true);
}

bool namedarr::classok(Obj* o) {
    return dynamic_cast<namedclass*>(o) != nullptr;
}

namedclass* namedarr::nc(int position) const {
    return static_cast<namedclass*>(getobj(position));
}

int namedarr::getstrindex(const char16_t* text) {
    if (!text) return -1;
    std::u16string_view t(text);
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (nc(i) && t == nc(i)->name()) return i;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (nc(i) && t == nc(i)->getname()) return i;
    return -1;
}

int namedarr::getlongindex(const char16_t* text) {
    if (!text) return -1;
    std::u16string_view t(text);
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (nc(i) && t == nc(i)->longname()) return i;
    return -1;
}

void namedarr::add(namedclass* o) {
    Add(o);
    if (!o) return;
    if (GetOwnsElements()) o->index = GetItemsInContainer() - 1;
    setcurind(o->index);
}

void namedarr::delnamed(namedclass* o) {
    int position = getindex(o);
    if (position < 0) return;
    remove(position);
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (nc(i)) nc(i)->index = i;
}

void namedarr::set(namedclass* o, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    RemoveEntry(position);
    AddAt(o, static_cast<unsigned>(position));
}

void namedarr::flush() {
    Flush();
    setcurind(0);
}

qzint* namedarr::setsort(analysis* a, int key, int order) {
    qzint* result = makeqzint();
    if (!result) return nullptr;
    int n = GetItemsInContainer();
    std::vector<int> positions(n);
    std::iota(positions.begin(), positions.end(), 0);

    sortkey k = keyfor(key);
    bool ascending = order == 116 || order == 125;
    auto sortby = [&](const auto& keys) {
        std::stable_sort(positions.begin(), positions.end(), [&](int x, int y) {
            return ascending ? keys[x] < keys[y] : keys[y] < keys[x];
        });
    };
    if (k == sortkey::name || k == sortkey::id) {
        std::vector<std::u16string> keys(n);
        for (int i = 0; i < n; ++i)
            if (nc(i)) keys[i] = first255(k == sortkey::name ? nc(i)->name() : nc(i)->id());
        sortby(keys);
    } else if (k == sortkey::number || k == sortkey::index) {
        std::vector<double> keys(n);
        for (int i = 0; i < n; ++i)
            if (nc(i)) keys[i] = k == sortkey::index ? nc(i)->index : rankvalue(nc(i), a);
        sortby(keys);
    }
    for (int p : positions)
        result->add(p);
    return result;
}

namedarr* makenamedarr() {
    return new (std::nothrow) namedarr();
}
