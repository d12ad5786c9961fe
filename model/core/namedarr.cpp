#include "model/core/namedarr.h"

#include <algorithm>
#include <functional>
#include <memory_resource>
#include <new>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/namedclass.h"
#include "model/core/qzint.h"
#include "model/core/sortkeys.h"

namespace {

// What setsort compares.
enum class sortkey { name, id, number, index, none };

sortkey keyfor(int code) {
    switch (code) {
    case IDC_SORT_NAME:
    case IDC_SORT_ROWS_NAME:
        return sortkey::name;
    case IDC_SORT_ID:
    case IDC_SORT_ROWS_ID:
        return sortkey::id;
    case IDC_SORT_VALUE:
    case IDC_SORT_BENEFIT_COST:
    case IDC_SORT_ROWS_VALUE:
        return sortkey::number;
    case IDC_SORT_NOMINAL:
    case IDC_SORT_ROWS_NOMINAL:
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

std::size_t hashof(std::u16string_view text) {
    return std::hash<std::u16string_view>{}(text);
}

const std::u16string& textof(const namedclass* o, bool isname) {
    return isname ? o->namestr() : o->idstr();
}

// Elements by the hash of a text, open-addressed in one block: a lookup reads the slots from
// the hash's own on, most often a single cache line, where a map of nodes would follow a
// pointer or two to each entry. One slot stands for each hash (its tag); the further elements
// under it (texts held twice, an element an array holds twice) hang from it in a list, so
// that many equal texts never lengthen the searches for others.
class hashslots {
public:
    void insert(std::size_t hash, const namedclass* o) {
        if (4 * (used + 1) > 3 * slots.size()) grow();
        const std::uint32_t h = tagof(hash);
        std::size_t i = h & mask();
        for (; slots[i].element; i = (i + 1) & mask())
            if (slots[i].tag == h) {
                slots[i].more = link(o, slots[i].more);
                return;
            }
        slots[i] = slot{o, h, none};
        ++used;
    }
    // Removes one entry of the element under the hash; nothing when there is none.
    void erase(std::size_t hash, const namedclass* o) {
        const std::size_t i = find(tagof(hash));
        if (i == nowhere) return;
        slot& s = slots[i];
        if (s.element == o) {
            if (s.more == none) {
                vacate(i);
                return;
            }
            s.element = extra[s.more].element;
            s.more = unlink(s.more);
            return;
        }
        for (std::uint32_t* at = &s.more; *at != none; at = &extra[*at].next)
            if (extra[*at].element == o) {
                *at = unlink(*at);
                return;
            }
    }
    // Whether the test holds for an element under the hash.
    template <class Test> bool any(std::size_t hash, Test&& test) const {
        const std::size_t i = find(tagof(hash));
        if (i == nowhere) return false;
        if (test(slots[i].element)) return true;
        for (std::uint32_t k = slots[i].more; k != none; k = extra[k].next)
            if (test(extra[k].element)) return true;
        return false;
    }

private:
    static constexpr std::uint32_t none = ~std::uint32_t{0};
    static constexpr std::size_t nowhere = ~std::size_t{0};
    // Sixteen bytes, so that the slots of a large array stay in the nearer caches. The tag is
    // the hash's low half: texts whose hashes share it share the slot, and the test tells
    // them apart.
    struct slot {
        const namedclass* element = nullptr; // null: empty
        std::uint32_t tag = 0;
        std::uint32_t more = none; // the further elements under the tag
    };
    static std::uint32_t tagof(std::size_t hash) { return static_cast<std::uint32_t>(hash); }
    struct further {
        const namedclass* element;
        std::uint32_t next;
    };
    std::size_t mask() const { return slots.size() - 1; }
    std::size_t find(std::uint32_t h) const {
        if (slots.empty()) return nowhere;
        for (std::size_t i = h & mask(); slots[i].element; i = (i + 1) & mask())
            if (slots[i].tag == h) return i;
        return nowhere;
    }
    // The slots after the emptied one move up into it wherever their search passes it, so
    // that every search still finds its slot before the first empty one.
    void vacate(std::size_t i) {
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & mask(); slots[j].element; j = (j + 1) & mask()) {
            const std::size_t home = slots[j].tag & mask();
            if (((j - home) & mask()) >= ((j - hole) & mask())) {
                slots[hole] = slots[j];
                hole = j;
            }
        }
        slots[hole] = slot{};
        --used;
    }
    std::uint32_t link(const namedclass* o, std::uint32_t next) {
        if (freed != none) {
            const std::uint32_t k = freed;
            freed = extra[k].next;
            extra[k] = further{o, next};
            return k;
        }
        extra.push_back(further{o, next});
        return static_cast<std::uint32_t>(extra.size() - 1);
    }
    // Frees the list entry and returns the one after it.
    std::uint32_t unlink(std::uint32_t k) {
        const std::uint32_t next = extra[k].next;
        extra[k].next = freed;
        freed = k;
        return next;
    }
    // At most three quarters full, so that searches stay short.
    void grow() {
        std::vector<slot> old(std::max<std::size_t>(64, 2 * slots.size()));
        old.swap(slots);
        for (const slot& e : old) {
            if (!e.element) continue;
            std::size_t i = e.tag & mask();
            while (slots[i].element)
                i = (i + 1) & mask();
            slots[i] = e;
        }
    }
    std::vector<slot> slots; // a power of two of them
    std::size_t used = 0;    // slots in use
    std::vector<further> extra;
    std::uint32_t freed = none; // the first of the freed list entries
};

// Runs are looked up by a prefix that is part of a longer text.
struct texthash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return hashof(text); }
};

} // namespace

// The elements by the hashes of the name and the ID each had when last seen (empty texts are
// left out). A lookup compares the candidates' current texts, so a collision never answers
// wrongly.
class namedarr::nameindex {
public:
    void add(const namedclass* o) {
        auto [it, fresh] = elements.try_emplace(o, seenof(o));
        ++it->second.copies;
        enter(o, it->second);
    }
    // Needs only the element's address, so the element may be on its way out.
    void remove(const Obj* o) {
        auto it = elements.find(o);
        if (it == elements.end()) return;
        seen& s = it->second;
        leave(s);
        released(s.name, true);
        released(s.id, false);
        if (--s.copies == 0) elements.erase(it);
    }
    void update(const namedclass* o) {
        auto it = elements.find(o);
        if (it == elements.end()) return;
        seen& s = it->second;
        for (int i = 0; i < s.copies; ++i)
            leave(s);
        if (std::u16string_view(s.name) != o->namestr()) released(s.name, true);
        if (std::u16string_view(s.id) != o->idstr()) released(s.id, false);
        int copies = s.copies;
        s = seenof(o);
        s.copies = copies;
        for (int i = 0; i < s.copies; ++i)
            enter(o, s);
    }
    bool holds(std::u16string_view text, const namedclass* self, bool isname) const {
        return (isname ? names : ids).any(hashof(text), [&](const namedclass* o) {
            return o != self && textof(o, isname) == text;
        });
    }
    std::uint64_t lowestfree(const std::u16string& prefix, std::uint64_t first,
                             const namedclass* self, bool isname) {
        run& r = runfor(prefix, first, isname);
        std::uint64_t k = r.taken;
        // The candidates are written into one buffer, which keeps its room from walk to walk.
        for (;; ++k) {
            candidate.assign(prefix);
            candidate += numbertext(k);
            if (!holds(candidate, self, isname)) break;
        }
        r.taken = k;
        return k;
    }

private:
    struct seen {
        std::pmr::u16string name; // from the pool, as the maps
        std::pmr::u16string id;
        std::size_t namehash = 0;
        std::size_t idhash = 0;
        int copies = 0;
        const namedclass* element = nullptr;
    };
    // The numbers from first up to taken (excluded) after a prefix were all held when last
    // looked at; a text that leaves the index brings taken back to its number.
    struct run {
        std::uint64_t first;
        std::uint64_t taken;
    };
    // Runs are kept per prefix, one prefix per text walked from: measures added under many
    // goals each walk from their own goal's ID, and a run forgotten as others come would make
    // every such add walk its goal's numbers from the start again.
    using runsbyprefix =
        std::unordered_map<std::u16string, std::vector<run>, texthash, std::equal_to<>>;
    static constexpr std::size_t kMaxRuns = 16;

    seen seenof(const namedclass* o) {
        return {std::pmr::u16string(o->namestr(), &pool),
                std::pmr::u16string(o->idstr(), &pool),
                hashof(o->namestr()),
                hashof(o->idstr()),
                0,
                o};
    }
    void enter(const namedclass* o, const seen& s) {
        if (!s.name.empty()) names.insert(s.namehash, o);
        if (!s.id.empty()) ids.insert(s.idhash, o);
    }
    void leave(const seen& s) {
        if (!s.name.empty()) names.erase(s.namehash, s.element);
        if (!s.id.empty()) ids.erase(s.idhash, s.element);
    }
    // A prefix never ends in a digit, so the only runs a text can belong to are those of the
    // text without its trailing digits: found at once, however many runs there are.
    void released(std::u16string_view text, bool isname) {
        std::size_t start = text.size();
        while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9')
            --start;
        if (start == text.size()) return;
        auto& byprefix = isname ? namerunsbyprefix : idrunsbyprefix;
        auto found = byprefix.find(text.substr(0, start));
        if (found == byprefix.end()) return;
        std::optional<std::uint64_t> k = numberafter(text, found->first);
        if (!k) return;
        for (run& r : found->second)
            if (*k >= r.first && *k < r.taken) r.taken = *k;
    }
    run& runfor(const std::u16string& prefix, std::uint64_t first, bool isname) {
        auto& byprefix = isname ? namerunsbyprefix : idrunsbyprefix;
        auto found = byprefix.find(prefix);
        if (found != byprefix.end())
            for (run& r : found->second)
                if (r.first == first) return r;
        // What is forgotten is found again by walking: the bound only keeps texts renamed
        // away from many prefixes from holding memory for good.
        if (runcount >= kMaxRuns + 2 * elements.size()) {
            namerunsbyprefix.clear();
            idrunsbyprefix.clear();
            runcount = 0;
            found = byprefix.end();
        }
        if (found == byprefix.end()) found = byprefix.try_emplace(prefix).first;
        ++runcount;
        return found->second.emplace_back(run{first, first});
    }

    // The entries come from a pool of their own, so that the index of a large array is freed
    // in a few large blocks, not entry by entry. The map is never destroyed: every byte it
    // holds is the pool's, which gives it back as a whole when the index goes, and its
    // destructor would only visit every entry of a large array to hand it back one by one.
    struct tables {
        explicit tables(std::pmr::memory_resource* r) : elements(r) {}
        std::pmr::unordered_map<const Obj*, seen> elements; // by address
    };
    union unswept {
        explicit unswept(std::pmr::memory_resource* r) : maps(r) {}
        ~unswept() {}
        tables maps;
    };
    std::pmr::unsynchronized_pool_resource pool;
    unswept held{&pool};
    std::pmr::unordered_map<const Obj*, seen>& elements = held.maps.elements;
    hashslots names;
    hashslots ids;
    std::u16string candidate;
    runsbyprefix namerunsbyprefix;
    runsbyprefix idrunsbyprefix;
    std::size_t runcount = 0;
};

namedarr::namedarr() {
    SetOwnsElements(true);
}

namedarr::~namedarr() = default;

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
    renumber();
}

void namedarr::renumber() {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (nc(i)) nc(i)->index = i;
}

void namedarr::set(namedclass* o, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    RemoveEntry(position);
    AddAt(o, static_cast<unsigned>(position));
}

void namedarr::flush() {
    // Emptied as a whole, the index goes as a whole rather than element by element. It is
    // built again once the array is large enough to need it.
    index.reset();
    watching = false;
    Flush();
    setcurind(0);
}

bool namedarr::holds(std::u16string_view text, const namedclass* self, bool isname) {
    int n = GetItemsInContainer();
    if (!index && n >= indexfrom) {
        index = std::make_unique<nameindex>();
        for (int i = 0; i < n; ++i)
            if (nc(i)) index->add(nc(i));
        watching = true;
    }
    if (index && !text.empty()) return index->holds(text, self, isname);
    for (int i = 0; i < n; ++i) {
        namedclass* other = nc(i);
        if (other && other != self && textof(other, isname) == text) return true;
    }
    return false;
}

void namedarr::renamed(const namedclass* o) {
    if (index && o) index->update(o);
}

std::uint64_t namedarr::lowestfree(const std::u16string& prefix, std::uint64_t first,
                                   const namedclass* self, bool isname) {
    if (index) return index->lowestfree(prefix, first, self, isname);
    // As at most n texts are held, one pass marking the numbers in range finds it.
    const int n = GetItemsInContainer();
    std::vector<bool> held(static_cast<std::size_t>(n) + 1, false);
    for (int i = 0; i < n; ++i) {
        namedclass* other = nc(i);
        if (!other || other == self) continue;
        std::optional<std::uint64_t> k = numberafter(textof(other, isname), prefix);
        if (k && *k >= first && *k - first < held.size()) held[*k - first] = true;
    }
    std::size_t free = 0;
    while (held[free])
        ++free;
    return first + free;
}

void namedarr::inserted(Obj* o) {
    if (auto* x = dynamic_cast<namedclass*>(o); x && index) index->add(x);
}

void namedarr::erasing(Obj* o) {
    if (index && o) index->remove(o);
}

qzint* namedarr::setsort(analysis* a, int key, int order) {
    qzint* result = makeqzint();
    if (!result) return nullptr;
    int n = GetItemsInContainer();
    std::vector<int> positions(n);
    std::iota(positions.begin(), positions.end(), 0);

    sortkey k = keyfor(key);
    bool ascending = order == IDC_SORT_ASCENDING || order == IDC_SORT_ROWS_ASCENDING;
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

std::u16string numbertext(std::uint64_t n) {
    std::u16string d;
    do {
        d.insert(d.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n);
    return d;
}

std::optional<std::uint64_t> numberafter(std::u16string_view text, std::u16string_view prefix) {
    constexpr std::size_t kMaxDigits = 18; // far inside 64 bits
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::size_t digits = text.size() - prefix.size();
    if (digits > kMaxDigits || text[prefix.size()] == u'0') return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
    }
    return value;
}

namedarr* makenamedarr() {
    return new (std::nothrow) namedarr();
}
