// Promoting and demoting hierarchy members without retyping data: a measure with categories
// becomes a goal over measures, a goal over measures becomes a measure with categories, a
// category becomes a measure. Names, ID texts, units, comments and the alternatives' levels
// move with them. For the hierarchy windows' Promote command.
#pragma once

class CView;
class analysis;
class category;
class goal;
class measure;
class namedclass;

// A new goal under the measure's parent in its place; each category becomes a measure under
// it, in the categories' order. Null, changing nothing, for the analysis's only measure when
// it has no categories (the model keeps one measure).
goal* PromoteMeasureToGoal(analysis& a, measure* m);
// A new measure under the goal's parent in its place; each measure of the goal becomes a
// category (a label measure's levels become their label numbers). Goals under it are deleted
// with everything under them, so the user is asked first; null, changing nothing, when the
// user declines or for the overall goal.
measure* DemoteGoalToMeasure(analysis& a, goal* g);
// A new measure under the goal in the category's place.
measure* PromoteCategoryToMeasure(analysis& a, category* c, goal* under);

// The Promote command of the hierarchy windows for the selected member or category: asks
// "OK to promote %s to %s?", "OK to demote %s to %s?" or "OK to promote %s category to %s?",
// moves it, recalculates every preference set, empties the undo list and announces hint 18
// with the new object in its changed-object slot. The new object, or null when nothing moved.
namedclass* PromoteOrDemote(namedclass* selected, CView* sender);
