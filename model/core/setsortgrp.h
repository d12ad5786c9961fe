// setsortgrp and setsortgrpalts: the display orders of a portfolio scenario's groups and of a
// list of alternatives in a scenario.
#pragma once

class Scenario;
class altarr;
class analysis;
class qzint;
class qzvect;

// The positions of the analysis' portfolio groups in sorted order, as a new qzint the caller
// owns. Keys (sortkeys.h), each with its IDC_SORT_ROWS_ twin: IDC_SORT_NAME name, IDC_SORT_ID ID
// (first 255 characters, by character code), IDC_SORT_VALUE cost, IDC_SORT_NOMINAL benefit,
// IDC_SORT_BENEFIT_COST benefit/cost; with a stored portfolio the costs and benefits are those
// of the groups' selected forms, otherwise the groups' total cost and utility on the benefit
// member. A zero cost gives the ratio -1e99 (0 when the benefit is 0 too). Order
// IDC_SORT_ASCENDING or IDC_SORT_ROWS_ASCENDING ascending, anything else descending; equal keys
// keep list order. The values, when given, replace the costs (element j for group j).
qzint* setsortgrp(analysis* a, Scenario* s, int key, int order, qzvect* values = nullptr);

// The same over a list of alternatives, from the scenario's total cost, benefit and
// benefit/cost (1e99 for a zero cost), or their incremental forms.
qzint* setsortgrpalts(analysis* a, Scenario* s, altarr* list, int key, int order, bool incremental,
                      qzvect* values = nullptr);
