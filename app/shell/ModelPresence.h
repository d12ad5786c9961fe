// Whether a model object a window or record kept a pointer to still belongs to the analysis.
// Objects are compared by address only, so a pointer to an object that has gone is never
// dereferenced.
#pragma once

class analysis;
class goal;
class measure;
class qzarray;

// The array holds the object.
bool Holds(const qzarray& array, const void* object);
// The object is a measure, goal, alternative, category, preference set, scenario or group of
// the analysis.
bool InAnalysis(analysis& a, const void* object);
bool HasMeasure(analysis& a, const void* object);
bool HasGoal(analysis& a, const void* object);
bool HasAlternative(analysis& a, const void* object);
bool HasCategory(analysis& a, const void* object);
// The goal when it is still one of the analysis, else the overall goal.
goal* GoalOrOverall(analysis& a, goal* g);
