/*
 * Changes a member's kind by building the new object beside the old one, copying the levels across
 * and deleting the old one afterwards. Name and ID wait in an Identity during the deletion and
 * then go to the new object. PromoteOrDemote picks the move by the selected object's class, asks
 * the user, and then brings the preference sets, the undo list and the windows up to date. The
 * three move functions leave that updating to their caller.
 */
#include "app/shell/HierarchyMoves.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

// Names and IDs wait in buffers of 305 characters while the old object is deleted, so a name
// never exists twice among the members.
constexpr std::size_t kNameBuffer = 304;

struct Identity {
    std::u16string name;
    std::u16string id;

    // Longer texts are cut to 304 characters.
    explicit Identity(const namedclass& o)
        : name(o.namestr().substr(0, kNameBuffer)), id(o.idstr().substr(0, kNameBuffer)) {}
    void GiveTo(namedclass& o) const {
        o.setname(name.c_str());
        o.setid(id.c_str());
    }
};

// The range the new measure's levels span; a measure without alternatives keeps the default
// range of a new measure. Every set's SUF for it starts over on that range.
void FitRangeAndSufs(analysis& a, measure* m) {
    if (a.numalts() > 0) {
        // Both start beyond any ordinary level, so the first one read replaces them: levels 3, 7
        // and 5 give the range 3 to 7.
        double low = 1e99;
        double high = -1e99;
        for (int j = 0; j < a.numalts(); ++j) {
            double v = a.a(j)->getlev(m);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        m->rangelow = low;
        m->rangehigh = high;
    }
    // Comes after the range is set, because initsuf starts from it.
    for (int i = 0; i < a.numtradesets(); ++i)
        if (suf* s = a.getsuf(a.tset(i), m)) s->initsuf();
}

measure* NewMeasure(analysis& a, goal* parent, const std::u16string& units,
                    const std::u16string& comments) {
    // The count is read before the measure is added: with 4 measures the new one is made with 4.
    measure* m = makemeasure(a.nummeas(), &a, parent);
    m->setunits(units.c_str());
    m->setcomments(comments.c_str());
    a.addmeas(m);
    return m;
}

// Each alternative's level on the category, duplicated, as its level on the measure.
void MoveCategoryLevels(analysis& a, category* c, measure* m) {
    for (int j = 0; j < a.numalts(); ++j) {
        alter* x = a.a(j);
        // A category's levels are indexed by alternative, an alternative's by measure, so the
        // level is read at j and stored at m->index.
        level* source = c->levels.l(j);
        if (!source) continue;
        level* moved = source->dup();
        moved->owner = m;
        moved->alt = x;
        x->levels.set(moved, m->index);
    }
}

// Looks at direct members only.
bool HasSubgoal(goal* g) {
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
        if (g->members.mem(i)->isA() == cid::goal) return true;
    return false;
}

// The measure's levels as a new category's: a label measure's as their label numbers.
category* CategoryFromMeasure(analysis& a, measure* old, measure* into) {
    // The category is filled here but not added to the analysis; DemoteGoalToMeasure does that
    // once the old measure is gone.
    category* c = makecategory(into, &a);
    for (int j = 0; j < a.numalts(); ++j) {
        alter* x = a.a(j);
        level* source = x->levels.l(old->index);
        if (!source) continue;
        if (old->labelled) {
            // The label's number: its position in the labels, the most preferred first.
            if (level* plain = c->levels.l(j)) plain->setlev(x->getlev(old));
            continue;
        }
        level* moved = source->dup();
        moved->owner = c;
        moved->alt = x;
        c->levels.set(moved, j);
    }
    c->setunits(old->units.c_str());
    c->setcomments(old->comments.c_str());
    return c;
}

} // namespace

goal* PromoteMeasureToGoal(analysis& a, measure* m) {
    // An only measure with 2 categories may go: the count runs from 1 to 3 as the new measures
    // join, then to 2.
    if (!m || (m->numcats() == 0 && a.nummeas() <= 1)) return nullptr;
    goal* g = makegoal(a.numgoals(), &a, m->parent);
    a.addgoal(g);
    std::vector<category*> categories;
    std::vector<measure*> made;
    for (int i = 0; i < m->numcats(); ++i) {
        category* c = m->categories.c(i);
        measure* nm = NewMeasure(a, g, c->units, c->comments);
        MoveCategoryLevels(a, c, nm);
        FitRangeAndSufs(a, nm);
        categories.push_back(c);
        made.push_back(nm);
    }
    // Deletion waits until every measure is built, so the loop above reads an unchanged category
    // list. The saved pointers pair each category with its measure while that list shrinks.
    for (std::size_t i = categories.size(); i-- > 0;) {
        Identity identity(*categories[i]);
        a.delcat(categories[i], false);
        identity.GiveTo(*made[i]);
    }
    g->setcomments(m->comments.c_str());
    Identity identity(*m);
    a.delmeas(m, false);
    identity.GiveTo(*g);
    return g;
}

measure* DemoteGoalToMeasure(analysis& a, goal* g) {
    if (!g || g == a.g(0) || a.numgoals() <= 1) return nullptr;
    // Asked before anything is made, so declining leaves the analysis untouched.
    if (HasSubgoal(g)) {
        std::u16string name = g->longname();
        std::u16string question =
            base::format(u"The goals under %s and everything they hold will be deleted. OK?", name);
        if (ConfirmBox(question) != IDOK) return nullptr;
    }
    // Made before any deletion, so the analysis still has a measure even if this goal held all the
    // others.
    measure* nm = NewMeasure(a, g->parent, {}, {});
    // Destroying a goal changes the member list, so the scan starts again from the front after
    // each one and ends when a full pass destroys none.
    for (bool found = true; found;) {
        found = false;
        for (int i = 0; i < g->members.GetItemsInContainer() && !found; ++i) {
            member* sub = g->members.mem(i);
            if (sub->isA() == cid::goal) found = sub->destroy();
        }
    }
    // Collected first, because delmeas in the next loop changes the member list.
    std::vector<measure*> olds;
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
        if (g->members.mem(i)->isA() == cid::measure)
            olds.push_back(static_cast<measure*>(g->members.mem(i)));
    for (measure* old : olds) {
        // The levels, units and comments must be copied while the old measure still exists.
        category* c = CategoryFromMeasure(a, old, nm);
        Identity identity(*old);
        a.delmeas(old, false);
        identity.GiveTo(*c);
        a.addcat(c);
    }
    // Runs once all categories are in and before the range is fitted, which reads the measure's
    // levels.
    nm->calccats();
    FitRangeAndSufs(a, nm);
    nm->setcomments(g->comments.c_str());
    Identity identity(*g);
    a.delgoal(g, false);
    identity.GiveTo(*nm);
    return nm;
}

measure* PromoteCategoryToMeasure(analysis& a, category* c, goal* under) {
    if (!c || !under) return nullptr;
    measure* nm = NewMeasure(a, under, c->units, c->comments);
    MoveCategoryLevels(a, c, nm);
    FitRangeAndSufs(a, nm);
    Identity identity(*c);
    a.delcat(c, false);
    identity.GiveTo(*nm);
    return nm;
}

namespace {

bool Agrees(const char16_t* form, namedclass* object, const std::u16string& word) {
    std::u16string name = object->longname();
    // No and Cancel both decline.
    return AskYesNoCancel(base::format(form, name, word)) == IDYES;
}

} // namespace

namedclass* PromoteOrDemote(namedclass* selected, CView* sender) {
    analysis* a = theAnalysis;
    CMainFrame* frame = theMainFrame;
    if (!a || !selected) return nullptr;
    std::u16string goalWord = a->word(vocab::goal);
    std::u16string measureWord = a->word(vocab::measure);
    namedclass* made = nullptr;
    switch (selected->isA()) {
    case cid::measure:
        // Stricter than PromoteMeasureToGoal: an only measure stays as it is here even when it has
        // categories.
        if (a->nummeas() <= 1 || !Agrees(u"OK to promote %s to %s?", selected, goalWord)) break;
        made = PromoteMeasureToGoal(*a, static_cast<measure*>(selected));
        if (frame) frame->changedGoal = static_cast<goal*>(made);
        break;
    case cid::goal: {
        auto* g = static_cast<goal*>(selected);
        // PromoteOrDemote checks this before asking, so the user isn't asked about a move that
        // DemoteGoalToMeasure would refuse.
        if (a->numgoals() <= 1 || g == a->g(0)) break;
        if (!Agrees(u"OK to demote %s to %s?", selected, measureWord)) break;
        made = DemoteGoalToMeasure(*a, g);
        if (frame) frame->changedMeasure = static_cast<measure*>(made);
        break;
    }
    case cid::category: {
        auto* c = static_cast<category*>(selected);
        if (!c->catmeasure || !Agrees(u"OK to promote %s category to %s?", selected, measureWord))
            break;
        made = PromoteCategoryToMeasure(*a, c, c->catmeasure->parent);
        if (frame) frame->changedMeasure = static_cast<measure*>(made);
        break;
    }
    }
    if (!made) return nullptr;
    // Recalculated before the announcement, so that windows answering it read current results.
    a->recalctrades();
    if (frame) {
        frame->ClearUndo();
        frame->AnalysisChanged(18, sender);
    }
    return made;
}
