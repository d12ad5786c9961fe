#include "model/core/setsort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/sortkeys.h"
#include "model/prefs/Group.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeset.h"

namespace {

enum class keykind { text, id, number, index };

keykind kindof(int key) {
    switch (key) {
    case IDC_SORT_NAME:
    case IDC_SORT_ROWS_NAME:
        return keykind::text;
    case IDC_SORT_ID:
    case IDC_SORT_ROWS_ID:
        return keykind::id;
    case IDC_SORT_NOMINAL:
    case IDC_SORT_ROWS_NOMINAL:
        return keykind::index;
    default:
        return keykind::number;
    }
}

// The items of a list and their values, in list order. The utilities of alternatives and
// groups are a pass over every level, so they are worked out only for a sort by value.
struct listing {
    std::vector<namedclass*> items;
    std::vector<double> values;
};

void byoverallweight(listing& l) {
    for (namedclass* x : l.items)
        l.values.push_back(static_cast<member*>(x)->overallweight);
}

// The items a SMART or AHP MUF lists for its members: their representatives.
const memberarr* representatives(muf* mf) {
    if (!mf) return nullptr;
    if (mf->isA() == cid::smartmuf) return &static_cast<smartmuf*>(mf)->reps;
    if (mf->isA() == cid::ahpmuf) return &static_cast<ahpmuf*>(mf)->ahpmat->reps;
    return nullptr;
}

// True when list -7 of the context goal ranks a SMARTER MUF's members.
bool smarterlist(namedclass* context, int list) {
    auto* g = list == sortlist::mufmembers ? dynamic_cast<goal*>(context) : nullptr;
    muf* mf = g ? g->muffor(nullptr) : nullptr;
    return mf && mf->isA() == cid::smartermuf;
}

listing listof(analysis* a, namedclass* context, int list, bool valued) {
    listing l;
    switch (list) {
    case sortlist::measures:
        for (int j = 0; j < a->nummeas(); ++j)
            l.items.push_back(a->m(j));
        byoverallweight(l);
        break;
    case sortlist::alternatives: {
        member* by = context ? dynamic_cast<member*>(context) : a->g(0);
        for (int j = 0; j < a->numalts(); ++j)
            l.items.push_back(a->a(j));
        if (valued) l.values = altutilities(a, by);
        break;
    }
    case sortlist::goals:
        for (int j = 0; j < a->numgoals(); ++j)
            l.items.push_back(a->g(j));
        byoverallweight(l);
        break;
    case sortlist::categories:
        if (auto* m = dynamic_cast<measure*>(context))
            for (int j = 0; j < m->numcats(); ++j) {
                l.items.push_back(m->categories.c(j));
                l.values.push_back(m->categories.c(j)->curmult());
            }
        break;
    case sortlist::members:
        if (auto* g = dynamic_cast<goal*>(context))
            for (int j = 0; j < g->members.GetItemsInContainer(); ++j)
                l.items.push_back(g->members.mem(j));
        else
            for (int j = 0; j < a->nummembers(); ++j)
                l.items.push_back(a->mem(j));
        byoverallweight(l);
        break;
    case sortlist::prefsets:
        for (int j = 0; j < a->numtradesets(); ++j) {
            l.items.push_back(a->tset(j));
            l.values.push_back(1.0);
        }
        break;
    case sortlist::mufmembers: {
        auto* g = dynamic_cast<goal*>(context);
        muf* mf = g ? g->muffor(nullptr) : nullptr;
        const memberarr* reps = representatives(mf);
        for (int j = 0; mf && j < mf->members.GetItemsInContainer(); ++j) {
            member* item = reps ? reps->mem(j) : nullptr;
            l.items.push_back(item ? item : mf->members.mem(j));
            l.values.push_back(mf->weights.d(j));
        }
        break;
    }
    case sortlist::groups:
        for (int j = 0; j < a->groups.GetItemsInContainer(); ++j) {
            l.items.push_back(a->groups.g(j));
            if (valued) l.values.push_back(a->groups.g(j)->u(nullptr));
        }
        break;
    default:
        break;
    }
    return l;
}

// Orders the positions stably by the keys: equal keys keep list order in both directions.
// A value that is not a number sorts as the lowest.
template <typename Key> std::vector<int> order(const std::vector<Key>& keys, bool ascending);

// Below this many keys, comparisons are cheaper than the radix passes' counting.
constexpr std::size_t kRadixFrom = 256;

// Numbers are sorted as pairs of the key and its position, ties going by position: the order
// a stable sort gives, without looking each key up through its position.
std::vector<int> comparedorder(const std::vector<double>& keys, bool ascending) {
    struct keyed {
        double key;
        int position;
    };
    std::vector<keyed> pairs(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        pairs[i] = {keys[i], static_cast<int>(i)};
    auto less = [](double x, double y) {
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && !std::isnan(y);
        return x < y;
    };
    std::sort(pairs.begin(), pairs.end(), [&](const keyed& x, const keyed& y) {
        if (ascending ? less(x.key, y.key) : less(y.key, x.key)) return true;
        if (ascending ? less(y.key, x.key) : less(x.key, y.key)) return false;
        return x.position < y.position;
    });
    std::vector<int> positions(keys.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        positions[i] = pairs[i].position;
    return positions;
}

// The number as an unsigned word that orders as the comparison above: every NaN the lowest
// and alike, -0 and +0 alike, negatives below positives. Descending takes the complement, so
// that one rising sort serves both directions.
std::uint64_t radixkey(double x, bool ascending) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x + 0.0); // -0 + 0 is +0
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    bits = std::isnan(x) ? 0 : bits;
    return ascending ? bits : ~bits;
}

// A long list of numbers: a stable least-significant-digit radix sort of (word, position)
// pairs, 11 bits a pass, skipping a pass whose digit is alike in every word. Being stable
// and starting in list order, equal keys keep list order, as the comparison orders them.
std::vector<int> radixorder(const std::vector<double>& keys, bool ascending) {
    constexpr int kBits = 11;
    constexpr int kPasses = (64 + kBits - 1) / kBits;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    struct keyed {
        std::uint64_t key;
        std::uint32_t position;
    };
    const std::size_t n = keys.size();
    std::vector<keyed> from(n), to(n);
    std::vector<std::uint32_t> counts(kPasses * kBuckets, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t k = radixkey(keys[i], ascending);
        from[i] = {k, static_cast<std::uint32_t>(i)};
        for (int p = 0; p < kPasses; ++p)
            ++counts[p * kBuckets + ((k >> (p * kBits)) & (kBuckets - 1))];
    }
    for (int p = 0; p < kPasses; ++p) {
        std::uint32_t* count = &counts[p * kBuckets];
        const int shift = p * kBits;
        if (count[(from[0].key >> shift) & (kBuckets - 1)] == n) continue;
        std::uint32_t start = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::uint32_t c = count[b];
            count[b] = start;
            start += c;
        }
        for (const keyed& x : from)
            to[count[(x.key >> shift) & (kBuckets - 1)]++] = x;
        from.swap(to);
    }
    std::vector<int> positions(n);
    for (std::size_t i = 0; i < n; ++i)
        positions[i] = static_cast<int>(from[i].position);
    return positions;
}

template <> std::vector<int> order(const std::vector<double>& keys, bool ascending) {
    return keys.size() < kRadixFrom ? comparedorder(keys, ascending) : radixorder(keys, ascending);
}

template <typename Key> std::vector<int> order(const std::vector<Key>& keys, bool ascending) {
    std::vector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    auto less = [&keys](int x, int y) {
        if constexpr (std::is_floating_point_v<Key>) {
            if (std::isnan(keys[x]) || std::isnan(keys[y]))
                return std::isnan(keys[x]) && !std::isnan(keys[y]);
        }
        return keys[x] < keys[y];
    };
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int x, int y) { return ascending ? less(x, y) : less(y, x); });
    return positions;
}

qzint* asqzint(const std::vector<int>& positions) {
    auto* result = new qzint();
    for (int p : positions)
        result->add(p);
    return result;
}

} // namespace

qzint* setsort(analysis* a, namedclass* context, int list, int key, int ord, qzvect* values) {
    keykind k = kindof(key);
    listing l = listof(a, context, list, k == keykind::number && !values);
    int n = static_cast<int>(l.items.size());
    bool ascending = ord == IDC_SORT_ASCENDING || ord == IDC_SORT_ROWS_ASCENDING;

    if (k == keykind::text || k == keykind::id) {
        std::vector<std::u16string> keys(n);
        for (int j = 0; j < n; ++j)
            keys[j] = sorttext(k == keykind::text ? l.items[j]->name() : l.items[j]->id());
        return sortedpositions(keys, ascending);
    }
    if (k == keykind::index) {
        std::vector<double> keys(n);
        for (int j = 0; j < n; ++j)
            keys[j] = l.items[j]->index;
        return sortedpositions(keys, ascending);
    }
    std::vector<double> keys = std::move(l.values);
    keys.resize(n, 0.0);
    if (values)
        for (int j = 0; j < n; ++j)
            keys[j] = values->d(j);
    // Rising SMARTER weights list the members without importance (weight 0) last.
    if (ascending && smarterlist(context, list))
        for (double& x : keys)
            if (x == 0.0) x = std::numeric_limits<double>::infinity();
    return sortedpositions(keys, ascending);
}

qzint* rankalts(analysis* a, member* by, int order, std::vector<double>& utilities) {
    return asqzint(rankorder(a, by, order, utilities));
}

std::vector<int> rankorder(analysis* a, member* by, int ord, std::vector<double>& utilities) {
    utilities = altutilities(a, by ? by : a->g(0));
    return rankorder(utilities, ord);
}

std::vector<int> rankorder(const std::vector<double>& utilities, int ord) {
    return order(utilities, ord == IDC_SORT_ASCENDING || ord == IDC_SORT_ROWS_ASCENDING);
}

qzint* sortedpositions(const std::vector<double>& keys, bool ascending) {
    return asqzint(order(keys, ascending));
}

qzint* sortedpositions(const std::vector<std::u16string>& keys, bool ascending) {
    return asqzint(order(keys, ascending));
}

std::u16string sorttext(const char16_t* text) {
    return std::u16string(std::u16string_view(text).substr(0, namedclass::maxname));
}
