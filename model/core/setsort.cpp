#include "model/core/setsort.h"

#include <algorithm>
#include <cmath>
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

// Numbers are sorted as pairs of the key and its position, ties going by position: the order
// a stable sort gives, without looking each key up through its position.
template <> std::vector<int> order(const std::vector<double>& keys, bool ascending) {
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
