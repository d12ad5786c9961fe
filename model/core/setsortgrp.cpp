/*
 * Orders portfolio groups, or a given list of alternatives, by name, ID, cost, benefit or
 * benefit/cost ratio as a scenario sees them. Both entry points collect the items and a parallel
 * list of cost and benefit pairs, then hand them to sortby, which builds one key per item and
 * leaves the sorting to sortedpositions. The result holds positions in the input list, not the
 * items themselves, so it holds good only while that list keeps its order.
 */
#include "model/core/setsortgrp.h"

#include <string>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/namedclass.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"

namespace {

enum class grpkey { text, id, cost, benefit, ratio, none };

// The same key codes mean other things here than in setsort: the nominal keys choose benefit, not
// the index, and the value keys choose cost.
grpkey keyof(int key) {
    switch (key) {
    case IDC_SORT_NAME:
    case IDC_SORT_ROWS_NAME:
        return grpkey::text;
    case IDC_SORT_ID:
    case IDC_SORT_ROWS_ID:
        return grpkey::id;
    case IDC_SORT_VALUE:
    case IDC_SORT_ROWS_VALUE:
        return grpkey::cost;
    case IDC_SORT_NOMINAL:
    case IDC_SORT_ROWS_NOMINAL:
        return grpkey::benefit;
    case IDC_SORT_BENEFIT_COST:
    case IDC_SORT_ROWS_BENEFIT_COST:
        return grpkey::ratio;
    default:
        return grpkey::none;
    }
}

// One item's cost and benefit.
struct costbenefit {
    double cost = 0.0;
    double benefit = 0.0;
};

// Orders the named items by the key: texts from the items, numbers from the cost and benefit
// of each item and the ratio rule given.
qzint* sortby(const std::vector<namedclass*>& items, const std::vector<costbenefit>& values,
              int key, int order, double (*ratio)(double, double)) {
    bool ascending = order == IDC_SORT_ASCENDING || order == IDC_SORT_ROWS_ASCENDING;
    grpkey k = keyof(key);
    if (k == grpkey::text || k == grpkey::id) {
        std::vector<std::u16string> keys;
        for (namedclass* x : items)
            keys.push_back(sorttext(k == grpkey::text ? x->name() : x->id()));
        return sortedpositions(keys, ascending);
    }
    // An unknown key gives every item 0, and since equal keys keep list order, the result is the
    // list as it stands.
    std::vector<double> keys;
    for (const costbenefit& v : values) {
        if (k == grpkey::cost)
            keys.push_back(v.cost);
        else if (k == grpkey::benefit)
            keys.push_back(v.benefit);
        else if (k == grpkey::ratio)
            keys.push_back(ratio(v.benefit, v.cost));
        else
            keys.push_back(0.0);
    }
    return sortedpositions(keys, ascending);
}

// A benefit at no cost has no finite ratio, so it gets -1e99 and falls below ordinary ratios:
// benefit 6 at cost 3 gives 2, benefit 6 at cost 0 comes after it in descending order. Nothing for
// nothing counts as 0.
double groupratio(double b, double c) {
    if (c == 0.0) return b != 0.0 ? -1e99 : 0.0;
    return b / c;
}

} // namespace

qzint* setsortgrp(analysis* a, Scenario* s, int key, int order, qzvect* values) {
    std::vector<namedclass*> items;
    std::vector<costbenefit> cb;
    // Without an analysis the result is empty; without a scenario the costs and benefits stay 0.
    int n = a ? a->groups.GetItemsInContainer() : 0;
    for (int j = 0; j < n; ++j) {
        Group* g = a->groups.g(j);
        items.push_back(g);
        costbenefit v;
        // With a portfolio in the scenario, a group counts by what that portfolio selects from it,
        // otherwise by its total cost and its utility on the benefit member.
        if (s && s->portfolio) {
            v.cost = g->selectedCost(s->portfolio, s);
            v.benefit = g->selectedBenefit(s->portfolio, s);
        } else if (s) {
            v.cost = g->totCost(s);
            v.benefit = g->u(s->benefitMember);
        }
        cb.push_back(v);
    }
    // The values replace the costs for the cost key only.
    if (values && keyof(key) == grpkey::cost)
        for (int j = 0; j < n && j < values->GetItemsInContainer(); ++j)
            cb[j].cost = values->d(j);
    return sortby(items, cb, key, order, groupratio);
}

qzint* setsortgrpalts(analysis*, Scenario* s, altarr* list, int key, int order, bool incremental,
                      qzvect* values) {
    std::vector<namedclass*> items;
    std::vector<costbenefit> cb;
    int n = list ? list->GetItemsInContainer() : 0;
    grpkey k = keyof(key);
    for (int j = 0; j < n; ++j) {
        alter* x = list->a(j);
        items.push_back(x);
        costbenefit v;
        // Scenario figures are worked out only for the keys that use them; a sort by name or ID
        // leaves them at 0.
        if (s && k == grpkey::ratio) {
            // The incremental ratio is its own value, not one of the two below divided.
            v.benefit = incremental ? s->incBenCost(x) : s->benCost(x);
            v.cost = 1.0;
        } else if (s && (k == grpkey::cost || k == grpkey::benefit)) {
            v.cost = incremental ? s->incTotalCost(x) : s->totalCost(x);
            v.benefit = incremental ? s->incBenefit(x) : s->benefit(x);
        }
        // Alternatives beyond the end of values keep the scenario's cost.
        if (values && k == grpkey::cost && j < values->GetItemsInContainer()) v.cost = values->d(j);
        cb.push_back(v);
    }
    return sortby(items, cb, key, order, bcratio);
}
