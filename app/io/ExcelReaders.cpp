// Reading the data tables back: structure, weights, probabilities and utility functions. Each
// checks its marker in A1 and reads the rows in the layout the writers use.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <unordered_map>

#include "app/io/QZExcel.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CWinApp.h"
#include "platform/workbook/XlsxParts.h"

namespace {

// Names and the references to them are read with this same limit in the checking and the building
// pass, so a long name is treated alike wherever it is compared.
constexpr std::size_t kLongestText = 255;
constexpr std::size_t kLongestRowText = 1079;

// A cutoff cell: "none" is no cutoff, anything else the number its text begins with.
double Cutoff(const std::u16string& text, double none, double number, bool isNumber) {
    if (text == u"none") return none;
    if (isNumber) return number;
    std::string utf8 = base::toUtf8(text);
    // strtod stops at the first character that does not fit a number: "12.5 days" gives 12.5 and
    // text without a leading number gives 0. It also accepts words such as "inf" and "nan", which
    // the test below turns into 0.
    double v = std::strtod(utf8.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

bool Finite(double v) {
    return std::isfinite(v);
}

} // namespace

// ---- the frame the four share ----

bool QZExcel::CheckMarker(const char16_t* marker, const char16_t* refusal) {
    // The workbook has to be loaded before any cell is read. False means the user has already been
    // told why, so callers add no message of their own. Cell positions are given column first,
    // then row: (2, 4) is B4.
    if (!LoadWorkbook()) {
        ShowError(u"Problem reading worksheet");
        return false;
    }
    if (ReadCellText(1, 1) != marker) {
        ShowError(refusal);
        return false;
    }
    return true;
}

// A line is taken only when its caption is in column A and column B holds text; otherwise the
// analysis keeps the title or note it has. The result is true in either case.
bool QZExcel::TakeTitleAndNote() {
    if (ReadCellText(1, 2) == u"Title:" && !ReadCellText(2, 2).empty())
        ana->title = ReadCellText(2, 2, kLongestText);
    if (ReadCellText(1, 3) == u"Note:" && !ReadCellText(2, 3).empty())
        ana->othertext = ReadCellText(2, 3, kLongestText);
    return true;
}

// Common ending of the readers. The mode tells which table was read: 5 for weights, 6 for
// structure, 7 for probabilities and 8 for utility functions.
void QZExcel::EndRead(int mode, bool reopen) {
    importMode = mode;
    ana->modified = true;
    if (reopen && theMainFrame) theMainFrame->ResetWindows(true);
}

// Finds or makes the preference set named in B4. Null means the user cancelled, and the caller
// must then leave every set as it is.
tradeset* QZExcel::TargetSet(const char16_t* replaceQuestion, const char16_t* importedTo) {
    const std::u16string name = ReadCellText(2, 4, kLongestText);
    int found = ana->tsets.getstrindex(name.c_str());
    if (found < 0) {
        tradeset* set = maketradeset(ana->numtradesets(), ana);
        ana->addtradeset(set);
        // The set is renamed only once it is in the analysis. The message then shows name(), the
        // name the set really holds, and not the text of the cell.
        set->savename(name.c_str());
        AfxMessageBox(base::format(importedTo, std::u16string(set->name())), MB_OK);
        return set;
    }
    tradeset* set = ana->tset(found);
    switch (AskYesNoCancel(base::format(replaceQuestion, name))) {
    case IDYES:
        return set;
    // "No" keeps the existing set untouched: the import goes to a duplicate, whose own name the
    // message reports.
    case IDNO: {
        tradeset* copy = set->dupts();
        ana->addtradeset(copy);
        AfxMessageBox(base::format(importedTo, std::u16string(copy->name())), MB_OK);
        return copy;
    }
    default:
        return nullptr;
    }
}

// ---- structure ----

namespace {

// The goals and measures of a structure table by the names its rows give them (the first row of
// a name keeps it), so that a row's parent is the one it names wherever that stands.
using NamedMembers = std::unordered_map<std::u16string, member*>;

// The goal a row names as its parent; the overall goal when the name is a measure's, as a parent
// of the other kind changes nothing.
goal* ParentGoal(analysis* ana, const NamedMembers& named, const std::u16string& name) {
    // A name that no earlier row gave also leads to the overall goal. That covers the first goal
    // row, whose parent cell is not checked and for which the map is still empty.
    auto found = named.find(name);
    if (found == named.end() || found->second->isA() != cid::goal) return ana->g(0);
    return static_cast<goal*>(found->second);
}

// The first measure row takes the measure the reset made, which stands first under the overall
// goal: it goes to the end of its parent's members, where its row puts it.
measure* PlaceFirstMeasure(analysis* ana, goal* parent) {
    measure* m = ana->m(0);
    if (parent != m->parent) {
        parent->movemem(m);
    } else {
        // Taking the measure out and adding it again moves it behind members read before it: with
        // goal A read first, the members go from m, A to A, m.
        parent->members.Remove(m);
        parent->members.Add(m);
    }
    return m;
}

} // namespace

// The whole table is checked before the analysis is reset, so that a table that cannot be
// read leaves the analysis as it was.
bool QZExcel::CheckStructure() {
    // Both sets hold only the names of rows already passed, which is what makes a parent below its
    // child count as unknown.
    std::set<std::u16string> goals, measures;
    std::u16string lastMeasure;
    // Data starts in row 6 and ends at the first row whose type is empty once trailing blanks are
    // trimmed. BuildStructure has the same loop, so it reads exactly the rows checked here.
    for (int r = 6;; ++r) {
        std::u16string type(base::trimRight(ReadCellText(1, r, kLongestRowText)));
        if (type.empty()) return true;
        const std::u16string name = ReadCellText(2, r, kLongestText);
        const std::u16string parent = ReadCellText(5, r, kLongestText);
        auto refuse = [&](const std::u16string& why) {
            ShowError(base::format(u"%s (table line %d)", why, r));
            return false;
        };
        if (type != u"Goal" && type != u"Measure" && type != u"Category")
            return refuse(base::format(u"Problem reading table line %d", r));
        // A category belongs to the latest measure row. Goal rows do not clear lastMeasure, so one
        // may stand in between, but another measure may not. BuildStructure relies on this when it
        // attaches categories to its current measure without looking at the parent cell.
        if (type == u"Category") {
            if (lastMeasure.empty()) return refuse(u"no measures defined when reading category");
            if (parent != lastMeasure)
                return refuse(base::format(u"Category %s must follow its measure %s", name, lastMeasure));
            continue;
        }
        // The first goal row becomes the overall goal and needs no parent. A measure gets no such
        // exemption, so a table that starts with a measure is refused.
        const bool first = type == u"Goal" ? goals.empty() : false;
        if (!first) {
            bool known = goals.count(parent) || measures.count(parent);
            // Tested before the general refusal only to give the clearer message. A row naming
            // itself passes if an earlier row already gave that name, since the parent is then
            // known.
            if (!known && parent == name)
                return refuse(base::format(u"%s cannot be its own parent", name));
            if (!known) return refuse(u"Parent must come before child in data table");
        }
        if (type == u"Measure") {
            for (int c : {7, 8, 11})
                if (!CheckNumberCell(c, r)) return false;
            for (int c : {9, 10})
                if (ReadCellText(c, r) != u"none" && !CheckNumberCell(c, r)) return false;
            // Labels start in column 12, so kMaxColumns - 11 of them fit: 3 labels take columns 12
            // to 14. The limit also bounds the label loop in BuildStructure.
            int labels = CellInt(11, r);
            if (labels < 0 || labels > workbook::xlsx::kMaxColumns - 11)
                return refuse(base::format(u"Bad number of labels for %s", name));
            // BuildStructure orders the two levels with min and max and compares them for the
            // direction, which gives nothing usable for a NaN.
            if (!Finite(CellNumber(7, r)) || !Finite(CellNumber(8, r)))
                return refuse(base::format(u"Bad preferred levels for %s", name));
            // The name is entered after the row has passed its tests, so a row cannot serve as its
            // own parent.
            measures.insert(name);
            lastMeasure = name;
        } else {
            goals.insert(name);
        }
    }
}

void QZExcel::ReadStructure() {
    goalsAdded = measuresAdded = categoriesAdded = 0;
    // Nothing changes before the whole table is read and checked and the user has had the
    // chance to save the analysis it replaces.
    if (!CheckMarker(u"Corvane Structure", u"Not a structure data table")) return;
    // The question about saving comes second, so the user is asked only about a table that can
    // really be read.
    if (!CheckStructure() || !MayReplaceAnalysis()) return;
    if (theMainFrame) theMainFrame->CloseAllChildWindows();
    // The reset leaves an overall goal and one measure in place. BuildStructure fills these from
    // the first goal row and the first measure row instead of making new ones.
    ana->initqz(true);
    TakeTitleAndNote();
    BuildStructure();
    replacedAnalysis = true;
    EndRead(6);
}

// Second pass over the rows, with no refusals of its own: it may run only after CheckStructure has
// accepted the table and the analysis has been reset.
void QZExcel::BuildStructure() {
    measure* current = nullptr;
    bool firstGoal = true, firstMeasure = true;
    NamedMembers named;
    for (int r = 6;; ++r) {
        std::u16string type(base::trimRight(ReadCellText(1, r, kLongestRowText)));
        if (type.empty()) break;
        const std::u16string name = ReadCellText(2, r, kLongestText);
        goal* parent = ParentGoal(ana, named, ReadCellText(5, r, kLongestText));
        namedclass* object = nullptr;
        if (type == u"Goal") {
            // New goals take the current count as their index, so each must be added before the
            // next is made. Measures follow the same pattern.
            goal* g = firstGoal ? ana->g(0) : makegoal(ana->numgoals(), ana, parent);
            if (!firstGoal) ana->addgoal(g);
            firstGoal = false;
            ++goalsAdded;
            named.emplace(name, g);
            object = g;
        } else if (type == u"Measure") {
            measure* m = firstMeasure ? PlaceFirstMeasure(ana, parent)
                                      : makemeasure(ana->nummeas(), ana, parent);
            if (!firstMeasure) ana->addmeas(m);
            firstMeasure = false;
            ++measuresAdded;
            named.emplace(name, m);
            object = current = m;
        } else {
            // current cannot be null here, because CheckStructure refuses a category with no
            // measure before it. Categories stay out of the name map, as no row may have one as
            // its parent.
            category* c = makecategory(current, ana);
            ana->addcat(c);
            ++categoriesAdded;
            object = c;
        }
        object->savename(name.c_str());
        object->setid(ReadCellText(3, r, kLongestText).c_str());
        object->setcomments(ReadCellText(4, r).c_str());
        const std::u16string units = ReadCellText(6, r, kLongestText);
        // Name, id and comments are set through the common base, but units belong to category on
        // one side and member on the other, hence the two casts. A category has nothing more to
        // read.
        if (object->isA() == cid::category) {
            static_cast<category*>(object)->setunits(units.c_str());
            continue;
        }
        auto* m = static_cast<member*>(object);
        m->setunits(units.c_str());
        // Labels, preferred levels and cutoffs exist for measures alone, so goals stop here.
        if (m->isA() != cid::measure) continue;
        auto* me = static_cast<measure*>(m);
        // Labels first: taking a label list sets a direction the preferred levels then set.
        if (int labels = CellInt(11, r); labels > 0) {
            strvect list;
            for (int k = 0; k < labels; ++k)
                list.add(ReadCellText(12 + k, r, kLongestText).c_str());
            me->setlabels(&list);
        }
        // The table gives the levels by preference, the measure keeps them by size plus a
        // direction. Most 10 and least 50 give a range of 10 to 50 with morebetter false; equal
        // levels count as more is better.
        double most = CellNumber(7, r), least = CellNumber(8, r);
        me->rangelow = std::min(most, least);
        me->rangehigh = std::max(most, least);
        me->morebetter = most >= least;
        // "none" becomes 1e99 above and -1e99 below, limits so far out that ordinary levels never
        // reach them.
        me->uppercut = Cutoff(ReadCellText(9, r), 1e99, CellNumber(9, r), CellIsNumber(9, r));
        me->lowercut = Cutoff(ReadCellText(10, r), -1e99, CellNumber(10, r), CellIsNumber(10, r));
        // The SUF is initialised last, when the labels, range and direction it is built on are
        // final. A measure may have no current SUF.
        if (suf* s = ana->getcursuf(me)) s->initsuf();
    }
    // The alternative is made once the measures stand. It is added before the old first one is
    // deleted, so the analysis is not left without an alternative in between.
    alter* x = makealter(0, ana);
    ana->addalt(x);
    if (ana->numalts() > 1) ana->delalt(ana->a(0), false);
}

// ---- weights ----

void QZExcel::ReadWeights() {
    // weightCount runs while the blocks are read; weightsRead takes its value at the end.
    weightsRead = weightCount = 0;
    if (theMainFrame) theMainFrame->CloseAllChildWindows();
    // The child windows are already closed at this point, so even a refused table has to bring the
    // windows back.
    if (!CheckMarker(u"Corvane Weights", u"Not a weights data table")) {
        if (theMainFrame) theMainFrame->ResetWindows(true);
        return;
    }
    if (!CheckWeightCells()) {
        EndRead(5);
        return;
    }
    TakeTitleAndNote();
    if (ReadCellText(1, 4) != u"Preference Set:") {
        ShowError(u"Preference set name not found");
    } else if (tradeset* set = TargetSet(u"%s preference already exists. Replace existing weights?",
                                         u"Weights will be imported to %s preference set")) {
        // The loop starts at 1 because the overall goal keeps its MUF, the starting point of the
        // read. The other goals lose theirs and get one again only if the table lists them as
        // members.
        for (int i = 1; i < ana->numgoals(); ++i)
            if (set->hasmuf(ana->g(i))) set->delmuffor(ana->g(i));
        ReadGoalWeights(ana->g(0), 7, set);
        // Set whether or not the read reached the end: weights stored before a mismatch stay in
        // the set and in the count.
        ana->wtsstale = true;
    }
    weightsRead = weightCount;
    EndRead(5);
}

// Every weight and multiplier (column D of a row that names a member in C) is a number.
bool QZExcel::CheckWeightCells() {
    if (!sheet || sheet->Rows().empty()) return true;
    // Rows are keyed in ascending order, so the last key is the last row in use. Going that far,
    // and not stopping at a blank row, reaches every block of the table.
    const int last = sheet->Rows().rbegin()->first;
    for (int r = 7; r <= last; ++r)
        if (!ReadCellText(3, r).empty() && !CheckNumberCell(4, r)) return false;
    return true;
}

// Reads the block of g at row r, then those of its members, depth first, and returns the last row
// used or -1. From row 7 with 3 members, the weights stand in rows 8 to 10. If the first member is
// a measure with 2 categories, its heading is row 11 and its multipliers rows 12 and 13, so the
// next goal's block starts at row 14.
int QZExcel::ReadGoalWeights(goal* g, int r, tradeset* set) {
    int found = ana->goals.getstrindex(ReadCellText(1, r, kLongestText).c_str());
    // The block must name the very goal the walk expects. This catches a table whose blocks are in
    // another order or of another length than the members call for.
    if (found != g->index) {
        ShowError(u"Goal name not matched when importing");
        return -1;
    }
    // Gives a listed goal its own MUF. k > 0 leaves out names that are no goal, which give a
    // negative index, and the overall goal at 0.
    auto ownMuf = [&](int row) {
        int k = ana->goals.getstrindex(ReadCellText(3, row, kLongestText).c_str());
        if (k > 0 && !set->hasmuf(ana->g(k))) set->addmuffor(ana->g(k));
    };
    // All listed goals get their MUFs before the MUF of g is made, because makedirectmuf has only
    // g and the set from which to work out its members.
    for (int row = r + 1; !ReadCellText(3, row).empty(); ++row)
        ownMuf(row);
    muf* old = g->muffor(set);
    int position = old ? set->mufs.getindex(old) : -1;
    if (position < 0) return -1;
    directmuf* f = makedirectmuf(g, set);
    set->mufs.set(f, position); // the set owns its MUFs: the old one goes
    f->status = 2;
    const int n = f->members.GetItemsInContainer();
    for (int i = 0; i < n; ++i) {
        const int row = r + 1 + i;
        ownMuf(row);
        const std::u16string name = ReadCellText(3, row, kLongestText);
        // The weight is stored at the member's own position, so the rows within a block may come
        // in any order.
        int k = f->members.getstrindex(name.c_str());
        if (k < 0) {
            ShowError(base::format(u"%s member not found in muf for %s", name, std::u16string(g->name())));
            return -1;
        }
        f->weights.set(CellNumber(4, row), k);
        ++weightCount;
    }
    f->calcmuf(set);
    int last = r + n;
    // The blocks below are expected in the order of f->members, not in that of the weight rows
    // just read.
    for (int i = 0; i < n; ++i) {
        member* x = f->members.mem(i);
        if (x->isA() == cid::goal) {
            last = ReadGoalWeights(static_cast<goal*>(x), last + 1, set);
            if (last < 0) return -1;
            continue;
        }
        auto* m = static_cast<measure*>(x);
        if (m->numcats() == 0) continue;
        // Steps over the heading row of the measure's block. Measures without categories have no
        // block and use up no row.
        ++last;
        for (int k = 0; k < m->numcats(); ++k) {
            const std::u16string name = ReadCellText(3, ++last, kLongestText);
            int c = m->categories.getstrindex(name.c_str());
            if (c < 0) {
                ShowError(base::format(u"%s member not found under %s", name, std::u16string(m->name())));
                return -1;
            }
            set->catvals.nv(m->index)->set(CellNumber(4, last), c);
            ++weightCount;
        }
    }
    return last;
}

// ---- probabilities ----

void QZExcel::ReadProbabilities() {
    probabilitiesAdded = recordsScreenedOut = 0;
    if (theMainFrame) theMainFrame->CloseAllChildWindows();
    // The order matters: the cell check goes straight to the sheet, which exists only once
    // CheckMarker has loaded the workbook.
    if (CheckMarker(u"Corvane Probabilities", u"Not a probabilities data table") &&
        CheckProbabilityCells()) {
        TakeTitleAndNote();
        // Counts only rows whose names were not found, to limit messages, while recordsScreenedOut
        // counts every row left out. A bad row does not stop the ones after it.
        int skipped = 0;
        for (int r = 13; !ReadCellText(1, r).empty(); ++r)
            if (!ReadProbabilityRow(r, skipped)) ++recordsScreenedOut;
    }
    EndRead(7);
}

// A row's values, from column E to its last cell, are all numbers.
bool QZExcel::CheckProbabilityCells() {
    // Only cells that exist in the sheet are visited, so gaps in a row are accepted. One bad cell
    // refuses the whole table before any distribution is replaced.
    for (int r = 13; !ReadCellText(1, r).empty(); ++r) {
        auto row = sheet->Rows().find(r);
        if (row == sheet->Rows().end()) continue;
        for (const auto& [column, value] : row->second)
            if (column >= 5 && !CheckNumberCell(column, r)) return false;
    }
    return true;
}

bool QZExcel::ReadProbabilityRow(int r, int& skipped) {
    auto notFound = [&](const char16_t* what, const std::u16string& text) {
        // Only the first two unknown names are shown, so a table made for another analysis does
        // not bring up a message for each row. Other refusals are shown each time.
        if (skipped < 2) ShowError(base::format(what, text));
        ++skipped;
        return false;
    };
    const std::u16string altName = ReadCellText(1, r, kLongestText);
    int a = ana->alts.getstrindex(altName.c_str());
    if (a < 0) return notFound(u"Alternative %s not found when importing probabilities", altName);
    const std::u16string measName = ReadCellText(2, r, kLongestText);
    int mi = ana->measures.getstrindex(measName.c_str());
    if (mi < 0) return notFound(u"Measure %s not found when importing probabilities", measName);
    measure* m = ana->m(mi);
    // The distribution belongs to the measure unless column C names one of its categories.
    namedclass* owner = m;
    const std::u16string catName = ReadCellText(3, r, kLongestText);
    if (!catName.empty()) {
        int c = m->categories.getstrindex(catName.c_str());
        if (c < 0) return notFound(u"Category %s not found when importing probabilities", catName);
        owner = m->categories.c(c);
    }
    alter* x = ana->a(a);
    const std::u16string type = ReadCellText(4, r);
    auto refuse = [&](const std::u16string& why) {
        ShowError(base::format(u"%s (table line %d)", why, r));
        return false;
    };
    std::vector<double> v;
    // v[0] is column E and v[21] column Z. The types with a fixed number of parameters read from
    // here.
    for (int c = 5; c <= 26; ++c)
        v.push_back(CellNumber(c, r));
    level* made = nullptr;
    if (type == u"Normal") {
        // Tested before the object is made, so a refusal leaves nothing to delete. A deviation of
        // 0 is accepted.
        if (!Finite(v[0]) || !Finite(v[1]) || v[1] < 0)
            return refuse(u"The standard deviation of a normal distribution may not be negative");
        norm* n = makenorm(owner, x);
        n->mean = v[0];
        n->stddev = v[1];
        made = n;
    } else if (type == u"Uniform") {
        unif* u = makeunif(owner, x);
        // The two ends may be given in either order.
        u->high = std::max(v[0], v[1]);
        u->low = std::min(v[0], v[1]);
        made = u;
    } else if (type == u"Discrete" || type == u"PLC") {
        // Column E holds the number of points and the pairs follow from F: point 0 is in F and G,
        // point 2 in J and K. They are read from the sheet because point 10 already runs past the
        // columns in v.
        const int n = CellInt(5, r);
        if (n < 1 || n > disc::capacity)
            return refuse(base::format(u"A %s distribution holds 1 to %d points, not %d", type,
                                       disc::capacity, n));
        bool discrete = type == u"Discrete";
        // Exactly one of d and p is set, so a refusal below can delete both: deleting null does
        // nothing.
        disc* d = discrete ? makedisc(owner, x) : nullptr;
        plc* p = discrete ? nullptr : makeplc(owner, x);
        for (int k = 0; k < n; ++k) {
            double prob = CellNumber(6 + 2 * k, r), lev = CellNumber(7 + 2 * k, r);
            if (!Finite(prob) || prob < 0 || prob > 1) {
                delete d;
                delete p;
                return refuse(base::format(u"Bad probability %s", ReadCellText(6 + 2 * k, r)));
            }
            (discrete ? d->probs : p->cumprobs)[k] = prob;
            (discrete ? d->values : p->values)[k] = lev;
        }
        if (d) d->count = n;
        if (p) p->count = n;
        // The cast gives both branches the common base type, without which the conditional would
        // not compile.
        made = d ? static_cast<level*>(d) : p;
    } else if (type == u"3 Point" || type == u"Triangle") {
        if (type == u"3 Point") {
            threept* t = makethreept(owner, x);
            t->low = v[0], t->mid = v[1], t->high = v[2];
            made = t;
        } else {
            Triangle* t = makeTriangle(owner, x);
            t->low = v[0], t->mode = v[1], t->high = v[2];
            made = t;
        }
    } else if (type == u"Label") {
        lprob* l = makelprob(owner, x, u"");
        // The list is emptied first so that it ends up with one probability for each label of the
        // measure, in label order from column E. A measure without labels leaves it empty.
        l->probs.flush();
        const int n = m->labels ? m->labels->GetItemsInContainer() : 0;
        for (int k = 0; k < n; ++k)
            l->probs.add(CellNumber(5 + k, r));
        l->setlabel();
        made = l;
    } else {
        ShowError(base::format(u"Probability type %s not found", type));
        return false;
    }
    // Reached only with a complete distribution: the refusals above return before one is made or
    // delete it first.
    x->setlevel(owner, made);
    ++probabilitiesAdded;
    return true;
}
