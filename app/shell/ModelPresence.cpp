/*
 * Answers whether a pointer still belongs to the analysis by walking the analysis's own arrays.
 * Measures, goals and alternatives are looked up in one array each, categories in the list inside
 * each measure, and InAnalysis tries these and the remaining arrays in turn until one matches.
 */
#include "app/shell/ModelPresence.h"

#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"

// Null counts as not held, whatever the array contains.
bool Holds(const qzarray& array, const void* object) {
    if (!object) return false;
    for (int i = 0; i < array.GetItemsInContainer(); ++i)
        if (static_cast<const void*>(array.getobj(i)) == object) return true;
    return false;
}

bool HasMeasure(analysis& a, const void* object) {
    return Holds(a.measures, object);
}

bool HasGoal(analysis& a, const void* object) {
    return Holds(a.goals, object);
}

bool HasAlternative(analysis& a, const void* object) {
    return Holds(a.alts, object);
}

bool HasCategory(analysis& a, const void* object) {
    for (int i = 0; i < a.nummeas(); ++i)
        if (Holds(a.m(i)->categories, object)) return true;
    return false;
}

bool InAnalysis(analysis& a, const void* object) {
    return HasMeasure(a, object) || HasGoal(a, object) || HasAlternative(a, object) ||
           HasCategory(a, object) || Holds(a.tsets, object) || Holds(a.scenarios, object) ||
           Holds(a.groups, object);
}

// A null g is held by no array, so it gives goal 0 as well.
goal* GoalOrOverall(analysis& a, goal* g) {
    return HasGoal(a, g) ? g : a.g(0);
}
