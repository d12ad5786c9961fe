/*
 * Remembers where a goal, measure, category or alternative stands, so that a pasted copy can later
 * take its exact place. The constructor must run while the object is still in the analysis, since
 * it looks up positions there and keeps the records of the preference sets, groups and scenarios.
 * putback then matches the copy to the kept places, moves it, rereads the records that differ and
 * finally adds the kept own levels. Moves are logged, and a failed reread undoes them. settle and
 * unchanged tell whether the analysis still has the form it had at a chosen moment.
 */
#include "model/core/restorepoint.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/filerepair.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"

namespace {

// Moves an element within the array without releasing it.
void movein(qzarray& arr, int from, int to) {
    Obj* o = arr.getobj(from);
    // to is the index the element ends up at: moving 3 to 1 in A, B, C, D gives A, D, B, C, and
    // moving 1 to 3 undoes it. The undo log relies on this symmetry.
    if (!o || from == to || to < 0 || to >= arr.GetItemsInContainer()) return;
    const bool owns = arr.GetOwnsElements();
    // Detach would release the element of an owning array, so ownership is switched off for the
    // call and then put back as it was.
    arr.SetOwnsElements(false);
    arr.Detach(from);
    arr.SetOwnsElements(owns);
    arr.insert(to, o);
}

// A measure moves with its cell in every alternative's levels.
void movemeasure(analysis& a, int from, int to) {
    movein(a.measures, from, to);
    a.measures.renumber();
    for (int j = 0; j < a.numalts(); ++j)
        a.a(j)->levels.move(from, to);
}

// An alternative moves with its level in every category.
void movealt(analysis& a, int from, int to) {
    movein(a.alts, from, to);
    a.alts.renumber();
    for (int i = 0; i < a.nummeas(); ++i)
        for (int k = 0; k < a.m(i)->numcats(); ++k)
            movein(a.m(i)->categories.c(k)->levels, from, to);
}

void movegoal(analysis& a, int from, int to) {
    movein(a.goals, from, to);
    a.goals.renumber();
}

void movecategory(measure* m, int from, int to) {
    movein(m->categories, from, to);
    m->categories.renumber();
}

std::size_t hashof(const std::string& record) {
    // Forms keep this hash in place of the record's bytes; equal hashes are taken as equal
    // records.
    return std::hash<std::string_view>()(record);
}

bool isgoal(const namedclass* o) {
    return o && o->isA() == cid::goal;
}

bool ismeasure(const namedclass* o) {
    return o && o->isA() == cid::measure;
}

// The goal or measure and everything below it, each before its members, in member order:
// the order in which a paste of its copy makes them.
void subtree(member* m, std::vector<namedclass*>& out) {
    // A goal G with the members M and H, where H holds N, gives G, M, H, N.
    out.push_back(m);
    if (!isgoal(m)) return;
    auto* g = static_cast<goal*>(m);
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
        subtree(g->members.mem(i), out);
}

} // namespace

// The moves made so far, each with its reverse, so that a put-back that cannot be finished
// leaves the places as the paste made them.
class restorepoint::movelog {
public:
    void done(std::function<void()> reverse) { reverses.push_back(std::move(reverse)); }
    void reverse() {
        // Runs from the last move to the first, because a later move's positions count on the
        // earlier ones having been made.
        for (auto it = reverses.rbegin(); it != reverses.rend(); ++it)
            (*it)();
        reverses.clear();
    }

private:
    std::vector<std::function<void()>> reverses;
};

restorepoint::restorepoint(analysis& an, namedclass* object) : a(an) {
    // keepplaces runs first, as its list of leaving objects decides which own levels are kept.
    keepownlevels(keepplaces(object));
    for (QZObject* o : stored())
        records.push_back({o->isA(), a.recordof(*o)});
}

restorepoint::~restorepoint() = default;

std::vector<QZObject*> restorepoint::stored() const {
    // The order of sets, groups and scenarios has to stay fixed: readback pairs these objects with
    // the kept records by position.
    std::vector<QZObject*> all;
    for (int i = 0; i < a.numtradesets(); ++i)
        all.push_back(a.tset(i));
    for (int i = 0; i < a.groups.GetItemsInContainer(); ++i)
        all.push_back(a.groups.g(i));
    for (int i = 0; i < a.scenarios.GetItemsInContainer(); ++i)
        all.push_back(a.scen(i));
    return all;
}

std::vector<namedclass*> restorepoint::keepplaces(namedclass* object) {
    std::vector<namedclass*> going;
    if (!object) return going;
    switch (object->isA()) {
    case cid::goal:
    case cid::measure: {
        auto* m = static_cast<member*>(object);
        subtree(m, going);
        // A member that is its own parent has no place in another goal's list, so parentplace is
        // left alone.
        if (m->parent && m->parent != m) parentplace = m->parent->members.Find(m);
        break;
    }
    case cid::category:
    case cid::alter:
        going.push_back(object);
        break;
    default:
        // Any other kind leaves places empty, which makes unchanged and putback return false.
        return going;
    }
    // places and gone grow together, so entry i of both describes the same object. The index
    // refers to the list of the object's own kind; the member position refers to the common list
    // of goals and measures and is -1 for other kinds.
    for (namedclass* o : going) {
        int index = -1;
        if (isgoal(o)) index = a.goals.Find(o);
        if (ismeasure(o)) index = a.measures.Find(o);
        if (o->isA() == cid::alter) index = a.alts.Find(o);
        if (auto* c = dynamic_cast<category*>(o); c && c->catmeasure)
            index = c->catmeasure->categories.Find(c);
        auto* m = isgoal(o) || ismeasure(o) ? static_cast<member*>(o) : nullptr;
        places.push_back({o->isA(), index, m ? a.members.Find(m) : -1, m && m->boxopen});
        gone.push_back(o);
    }
    return going;
}

// A group set's displaced own levels on a measure or of an alternative leave with it; a
// paste brings back the levels standing in the alternatives, not those.
void restorepoint::keepownlevels(const std::vector<namedclass*>& going) {
    auto leaving = [&](const namedclass* o) {
        return o && std::find(going.begin(), going.end(), o) != going.end();
    };
    for (int s = 0; s < a.numtradesets(); ++s) {
        levarr& own = a.tset(s)->ownlevs;
        for (int i = 0; i < own.GetItemsInContainer(); ++i) {
            level* l = own.l(i);
            auto* m = l ? dynamic_cast<measure*>(l->owner) : nullptr;
            // A level is kept when its measure or its alternative is leaving; one not owned by a
            // measure, or without an alternative, is passed over.
            if (!m || !l->alt || (!leaving(m) && !leaving(l->alt))) continue;
            // Positions are kept in place of pointers, because the objects will be replaced by
            // pasted copies. They become valid again once placeall has moved the copies.
            ownlevels.push_back({s, l->alt->index, m->index, std::unique_ptr<level>(l->dup())});
        }
    }
}

restorepoint::form restorepoint::formnow() {
    form f;
    // Counts come first, then the categories of each measure and the members of each goal, so that
    // an added or removed object shows even if no stored record changes.
    f.sizes = {a.nummeas(),
               a.numgoals(),
               a.numalts(),
               a.nummembers(),
               a.numtradesets(),
               a.groups.GetItemsInContainer(),
               a.scenarios.GetItemsInContainer()};
    for (int i = 0; i < a.nummeas(); ++i)
        f.sizes.push_back(a.m(i)->numcats());
    for (int i = 0; i < a.numgoals(); ++i)
        f.sizes.push_back(a.g(i)->members.GetItemsInContainer());
    for (QZObject* o : stored())
        f.records.push_back(hashof(a.recordof(*o)));
    return f;
}

void restorepoint::settle() {
    // Takes the form that unchanged compares with; until this has run, unchanged returns false.
    settled = formnow();
    hassettled = true;
}

bool restorepoint::unchanged() {
    return hassettled && !places.empty() && formnow() == settled;
}

std::vector<namedclass*> restorepoint::restored(namedclass* pasted) const {
    std::vector<namedclass*> made;
    // The copy must be of the same kind as the object that left, which is the first entry of
    // places.
    if (!pasted || places.empty() || pasted->isA() != places.front().kind) return made;
    if (isgoal(pasted) || ismeasure(pasted))
        subtree(static_cast<member*>(pasted), made);
    else
        made.push_back(pasted);
    // The copy has to match in size and, position by position, in kind. The result then runs
    // parallel to places, which placeall and replacements index with the same number. An empty
    // result means no match.
    if (made.size() != places.size()) return {};
    for (std::size_t i = 0; i < made.size(); ++i)
        if (made[i]->isA() != places[i].kind) return {};
    return made;
}

// Each list takes its objects back in the order of their old positions: every object then
// finds the ones before it in place, whatever the paste appended after them.
void restorepoint::placeall(const std::vector<namedclass*>& made, movelog& log) {
    std::vector<std::size_t> order(made.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto byindex = [&](std::size_t x, std::size_t y) { return places[x].index < places[y].index; };
    // With B and D gone from A, B, C, D, E, a paste gives A, C, E, B, D. Moving B to 1 and then D
    // to 3 restores the order; D first would leave A, B, C, E, D. Kinds may mix in the sort, since
    // each object moves within its own list.
    std::stable_sort(order.begin(), order.end(), byindex);
    for (std::size_t i : order) {
        namedclass* o = made[i];
        const int to = places[i].index;
        if (isgoal(o)) {
            // The current position is looked up just before the move, as earlier moves may have
            // shifted it.
            const int from = a.goals.Find(o);
            movegoal(a, from, to);
            log.done([this, from, to] { movegoal(a, to, from); });
        } else if (ismeasure(o)) {
            const int from = a.measures.Find(o);
            movemeasure(a, from, to);
            log.done([this, from, to] { movemeasure(a, to, from); });
        } else if (o->isA() == cid::alter) {
            const int from = a.alts.Find(o);
            movealt(a, from, to);
            log.done([this, from, to] { movealt(a, to, from); });
        } else if (auto* c = dynamic_cast<category*>(o); c && c->catmeasure) {
            measure* m = c->catmeasure;
            const int from = m->categories.Find(c);
            movecategory(m, from, to);
            log.done([m, from, to] { movecategory(m, to, from); });
        }
    }
    auto bymember = [&](std::size_t x, std::size_t y) {
        return places[x].member < places[y].member;
    };
    // The common member list needs a pass of its own, because its order is independent of the goal
    // and measure lists.
    std::stable_sort(order.begin(), order.end(), bymember);
    for (std::size_t i : order) {
        if (places[i].member < 0) continue;
        static_cast<member*>(made[i])->boxopen = places[i].open;
        const int from = a.members.Find(made[i]);
        const int to = places[i].member;
        movein(a.members, from, to);
        log.done([this, from, to] { movein(a.members, to, from); });
    }
    // Just the topmost object needs a place in its parent; those below it were matched in member
    // order by restored.
    auto* top = dynamic_cast<member*>(made.front());
    goal* parent = top && parentplace >= 0 ? top->parent : nullptr;
    if (parent && parent != top) {
        const int from = parent->members.Find(top);
        movein(parent->members, from, parentplace);
        log.done([parent, from, this] { movein(parent->members, parentplace, from); });
    }
}

// Every record that differs is first read into a throwaway object, which shows that it reads
// whole and, for a set, needs no repair in the analysis as it now stands; only then are the
// objects of the analysis given their records back.
bool restorepoint::readback(movelog& log) {
    struct pending {
        QZObject* live;
        const std::string* record;
        tradeset* set;
    };
    const std::vector<QZObject*> now = stored();
    bool same = now.size() == records.size();
    // Records are paired by position, so the number and the kinds must agree before any record is
    // read.
    for (std::size_t i = 0; same && i < now.size(); ++i)
        same = now[i]->isA() == records[i].kind;
    if (!same) {
        log.reverse();
        return false;
    }
    std::vector<pending> todo;
    // Objects whose record is still the same are left untouched.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (a.recordof(*now[i]) != records[i].bytes)
            todo.push_back({now[i], &records[i].bytes, dynamic_cast<tradeset*>(now[i])});
    for (const pending& p : todo) {
        std::unique_ptr<QZObject> trial(buildobject(p.live->isA(), &a));
        bool whole = trial && a.readrecord(*trial, *p.record);
        if (whole && p.set) {
            filerepair fix(a);
            fix.set(static_cast<tradeset*>(trial.get()));
            // Any repair means that the record does not fit the analysis as it now stands, so the
            // whole put-back is given up while the live objects are still unread.
            whole = fix.repairs.empty();
        }
        if (!whole) {
            log.reverse();
            return false;
        }
    }
    for (const pending& p : todo) {
        // The record does not hold whether the set's group levels stand in the alternatives.
        const bool standing = p.set && p.set->grpalloc;
        // standing was taken before this read and is written back after the repair pass, so
        // neither step decides its final value.
        a.readrecord(*p.live, *p.record);
        if (!p.set) continue;
        filerepair(a).set(p.set);
        p.set->grpalloc = standing;
    }
    return true;
}

void restorepoint::ownlevelsback() {
    for (const ownlevel& o : ownlevels) {
        tradeset* t = a.tset(o.set);
        alter* x = a.a(o.alt);
        measure* m = a.m(o.meas);
        if (!t || !x || !m) continue;
        // Adds a duplicate, so the kept level stays with this object. Its alternative and measure
        // are set anew from the positions, which now lead to the pasted copies.
        level* copy = o.copy->dup();
        copy->alt = x;
        copy->owner = m;
        t->ownlevs.add(copy);
    }
}

std::vector<std::pair<const void*, namedclass*>>
restorepoint::replacements(namedclass* pasted) const {
    const std::vector<namedclass*> made = restored(pasted);
    std::vector<std::pair<const void*, namedclass*>> pairs;
    // The old addresses serve as keys and are not dereferenced here.
    for (std::size_t i = 0; i < made.size(); ++i)
        pairs.emplace_back(gone[i], made[i]);
    return pairs;
}

bool restorepoint::putback(namedclass* pasted) {
    std::vector<namedclass*> made = restored(pasted);
    // Nothing has been moved yet, so a copy that does not match leaves the analysis as it was.
    if (made.empty()) return false;
    movelog log;
    // The places come first, because the records are checked against the analysis in its restored
    // order. The own levels come last: they are looked up by position and added to sets that
    // readback may have just reread.
    placeall(made, log);
    if (!readback(log)) return false;
    ownlevelsback();
    // A measure's levels are sums over its categories, which are back in their order.
    if (auto* c = dynamic_cast<category*>(made.front()); c && c->catmeasure)
        c->catmeasure->calccats();
    // The moves and reread sets can change the weights, so they are marked for recomputation.
    a.wtsstale = true;
    return true;
}
