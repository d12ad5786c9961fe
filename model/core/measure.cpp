/*
 * Implements a measure: its file record, its utilities, and the edits that switch it between a
 * numeric scale and a label list. Utilities come from the SUF a tradeset holds for the measure,
 * and alternatives keep their levels in rows read at the measure's index, so that index must agree
 * with both. A labelled level's number is its label's position counted from 1, so a label edit has
 * to update the list, the SUFs and the level rows together, in a fixed order. Levels of a measure
 * with categories are sums computed from those categories.
 */
#include "model/core/measure.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

// Built for the file reader, whose record replaces names, IDs and levels: made outside the
// analysis and then given to it, so that reading n objects does not make n placeholder names
// unique against each other.
[[maybe_unused]] const bool registeredmeasure =
    registerfactory(cid::measure, [](analysis* a) -> QZObject* {
        measure* m = makemeasure(0, nullptr, nullptr);
        if (m) m->owner = a;
        return m;
    });

// Record layout changes by file type.
constexpr std::int32_t kLastShortFlagType = 25;
constexpr std::int32_t kLastSingleCutoffType = 12;
constexpr std::int32_t kLastIntLabelFlagType = 24;
constexpr std::int32_t kFirstColumnWidth = 27;
constexpr std::int32_t kFirstFlagsType = 50;
constexpr std::int32_t kFirstHiddenFlagsType = 53;
constexpr std::int32_t kCurrentFileType = 54;

// A flag stored as a 16-bit integer in old files, as a bool later; non-zero is true.
bool readflag(iostr& s, bool shortint) {
    if (!shortint) {
        bool b;
        s >> b;
        return b;
    }
    std::int16_t v;
    s >> v;
    return v != 0;
}

char16_t* shown(double x) {
    // Values within the zero tolerance print as 0, so rounding residue does not show up as a tiny
    // or negative number.
    std::u16string text = base::format(u"%g", std::fabs(x) < zerotolerance ? 0.0 : x);
    return dupstr(text.substr(0, 256).c_str());
}

} // namespace

measure::measure(int i, analysis* a, goal* p) : member(a, p) {
    index = i;
    setname(u"NEW MEASURE");
    IDFromGoal();
    // Comes after the name and ID are set, because those are what it makes unique.
    uniquename();
    setunits(u"new units");
}

measure::~measure() {
    delete labels;
}

measure* makemeasure(int index, analysis* a, goal* parent) {
    return new (std::nothrow) measure(index, a, parent);
}

std::uint16_t measure::isA() const {
    return cid::measure;
}

void measure::write(analysis* a) {
    member::write(a);
    iostr& s = a->writestream;
    s << rangelow << rangehigh << morebetter << measopt << uppercut << lowercut << labelled;
    categories.arrwrite(1, a);
    if (labelled) {
        // A labelled measure without a list still writes an empty vector, because read expects a
        // vector record whenever the label flag is true.
        if (labels)
            labels->write(a);
        else
            strvect().write(a);
    }
    // The flag mode is split into two bools: 0 is false, false; 1 is true, false; 2 is true, true.
    // readflags joins them again.
    s << colwidth << (flagmode > 0) << (flagmode == 2);
    flagcolors.write(a);
}

void measure::read(analysis* a) {
    member::read(a);
    a->measparents.savmem(a);
    iostr& s = a->readstream;
    std::int32_t type = a->filetype;
    s >> rangelow >> rangehigh;
    // Must be known before readcutoffs, which uses the direction to place the single cutoff of old
    // files.
    morebetter = readflag(s, type <= kLastShortFlagType);
    measopt = s.readint();
    readcutoffs(a);
    categories.Flush();
    std::uint16_t id;
    // The class id in front of the array is consumed here, as arrread does not take it.
    s >> id;
    categories.arrread(1, a);
    // Each category read needs its pointer back to this measure set.
    for (int i = 0; i < categories.GetItemsInContainer(); ++i)
        categories.c(i)->catmeasure = this;
    // The object may already hold a list, so it is released before the record decides whether
    // there is a new one.
    delete labels;
    labels = nullptr;
    if (labelled) {
        labels = new strvect();
        s >> id;
        labels->read(a);
    }
    colwidth = -1.0f;
    // Types 27 to 53 do hold a width, so it has to be read to keep the stream in step, but it is
    // then dropped for the default. Only from type 54 is the stored width kept.
    if (type >= kFirstColumnWidth) s >> colwidth;
    if (type < kCurrentFileType) colwidth = -1.0f;
    readflags(a);
}

// Files up to type 12 store one cutoff, on the less preferred side, and no labels; the label
// flag is an int up to type 24.
void measure::readcutoffs(analysis* a) {
    iostr& s = a->readstream;
    if (a->filetype <= kLastSingleCutoffType) {
        double cutoff;
        s >> cutoff;
        // With more preferred, a stored cutoff of 20 becomes the lower cutoff and the upper stays
        // at 1e99, meaning none; with less preferred, it becomes the upper cutoff and the lower is
        // -1e99.
        lowercut = morebetter ? cutoff : -1e99;
        uppercut = morebetter ? 1e99 : cutoff;
        labelled = false;
        return;
    }
    s >> uppercut >> lowercut;
    if (a->filetype <= kLastIntLabelFlagType)
        labelled = s.readint() != 0;
    else
        s >> labelled;
}

// Label flags from type 50 (one bool) and 53 (shown or hidden), with their colours.
void measure::readflags(analysis* a) {
    iostr& s = a->readstream;
    flagmode = 0;
    flagcolors.Flush();
    // Older files hold nothing here, so the measure keeps mode 0 and no colours, and the stream is
    // not touched.
    if (a->filetype < kFirstFlagsType) return;
    bool flags = false;
    bool hidden = false;
    s >> flags;
    if (a->filetype >= kFirstHiddenFlagsType) s >> hidden;
    flagmode = !flags ? 0 : hidden ? 2 : 1;
    std::uint16_t id;
    s >> id;
    flagcolors.read(a);
    // Cleared only after the colours have been read, since the file holds them for an unlabelled
    // measure too.
    if (!labelled) flagmode = 0;
}

int measure::getstatus() {
    suf* f = owner ? owner->getcursuf(this) : nullptr;
    return f ? f->setstat() : 0;
}

void measure::cut(bool keepid) {
    // The clipboard copy is made first, because destroy asks the analysis to delete this measure;
    // no member is used after that call.
    setcut(true, keepid);
    destroy();
}

bool measure::destroy() {
    return owner && owner->delmeas(this, false);
}

double measure::u(double x, tradeset* t) {
    suf* f = owner ? owner->getsuf(t, this) : nullptr;
    return f ? f->u(x) : 1.0;
}

double measure::u(const char16_t* label, tradeset* t) {
    if (!labelled) return 0.0;
    suf* f = owner ? owner->getsuf(t, this) : nullptr;
    return f ? f->u(label) : 1.0;
}

double measure::u(level* l, tradeset* t) {
    return u(l->cv(), t);
}

double measure::u(namedclass* item, tradeset* t, Scenario* s) {
    if (item && item->isA() == cid::alter) return ualt(static_cast<alter*>(item), t);
    if (item && item->isA() == cid::portfolio) return uport(static_cast<portfolio*>(item), t, s);
    return 0.0;
}

suf* measure::portsuf(tradeset*& t, int& kind) {
    // t is a reference, so a null set is replaced in the caller as well, and the terms computed
    // later use the same set as the SUF.
    t = t ? t : (owner ? owner->curtrades() : nullptr);
    suf* f = owner && t ? owner->getsuf(t, this) : nullptr;
    // Kind 0, combining utilities, is the fallback when there is no SUF or the set's flags do not
    // reach this measure.
    kind = f && index < t->measflags.GetItemsInContainer() ? t->measflags.i(index) : 0;
    return f;
}

bool measure::portterm(namedclass* item, int kind, tradeset* set, double& term) {
    double factor;
    alter* x = candidatealt(item, &factor);
    if (!x) return false;
    // For kind 0, a utility of 0.8 with a factor of 0.5 gives a term of 0.4. The other kinds take
    // the level as it stands, without the factor.
    term = kind == 0 ? ualt(x, set) * factor : x->getlev(this);
    return true;
}

double measure::uport(portfolio* p, tradeset* t, Scenario* s) {
    int kind;
    suf* f = portsuf(t, kind);
    if (!f || !p) return 0.0;
    std::vector<double> values;
    for (int j = 0; j < p->flags.GetItemsInContainer(); ++j) {
        double term;
        // The flag is tested first, so unselected candidates are never evaluated, and term is read
        // only after portterm has filled it.
        if (p->flags.i(j) > 0 && portterm(p->getitem(j, s), kind, t, term)) values.push_back(term);
    }
    return portcombine(f, kind, values.data(), static_cast<int>(values.size()));
}

std::vector<double> measure::uports(const std::vector<portfolio*>& list, tradeset* t,
                                    Scenario* s) {
    std::vector<double> out(list.size(), 0.0);
    int kind;
    suf* f = portsuf(t, kind);
    if (!f) return out;
    // Per candidate: 0 not yet looked at, 1 adds no term, 2 adds terms[j].
    std::vector<char> known;
    std::vector<double> terms, values;
    for (std::size_t k = 0; k < list.size(); ++k) {
        portfolio* p = list[k];
        if (!p) continue;
        const int n = p->flags.GetItemsInContainer();
        // Both vectors grow to the longest flag list met so far, and entry j means the same
        // candidate in every portfolio. New entries start as not yet looked at, and earlier
        // results survive the resize.
        if (static_cast<int>(known.size()) < n) known.resize(n, 0), terms.resize(n, 0.0);
        values.clear();
        for (int j = 0; j < n; ++j) {
            if (p->flags.i(j) <= 0) continue;
            // The first portfolio that selects a candidate pays for its term and later ones reuse
            // it. This holds only because all portfolios share one analysis and scenario.
            if (known[j] == 0) known[j] = portterm(p->getitem(j, s), kind, t, terms[j]) ? 2 : 1;
            if (known[j] == 2) values.push_back(terms[j]);
        }
        out[k] = portcombine(f, kind, values.data(), static_cast<int>(values.size()));
    }
    return out;
}

double measure::pu(namedclass* item, tradeset* t, Scenario* s) {
    return u(item, t, s);
}

double measure::ualt(alter* x, tradeset* t) {
    if (!owner) return 0.0;
    // The set's SUF read directly: this runs for every measure of every alternative.
    if (!t) t = owner->curtrades();
    auto* f = t ? static_cast<suf*>(t->sufs.getobj(index)) : nullptr;
    return f ? epschk(f->u(x)) : 0.0;
}

double measure::invu(double y, tradeset* t) {
    if (rangelow == rangehigh) return 0.0;
    suf* f = owner ? owner->getsuf(t, this) : nullptr;
    return f ? f->invu(y) : y;
}

double measure::grpu(member* m, double x, tradeset* t) {
    if (m == this) return u(x, t);
    // For any other member x is ignored and the parent goal's fixed value stands in.
    return parent ? parent->otherutility : 1.0;
}

// A measure is a leaf, so nothing lies under it.
bool measure::isunder(member*, bool, tradeset*) {
    return false;
}

bool measure::monotonic(tradeset* t) {
    suf* f = owner ? owner->getsuf(t, this) : nullptr;
    return f ? f->monotonic() : true;
}

double measure::measpref(int kind) {
    if (kind < 0 || kind > 2) return -1e99;
    tradeset* t = owner ? owner->curtrades() : nullptr;
    // When the current set has a SUF slot for the measure, the answer is the level whose utility
    // is 0, 1 or 0.5 for kind 0, 1 or 2. Otherwise it comes from the range: for 10 to 50 with less
    // preferred, the results are 50, 10 and 30.
    if (t && index < t->sufs.GetItemsInContainer())
        return invu(kind == 0 ? 0.0 : kind == 1 ? 1.0 : 0.5, nullptr);
    double worst = morebetter ? rangelow : rangehigh;
    double best = morebetter ? rangehigh : rangelow;
    return kind == 0 ? worst : kind == 1 ? best : (rangelow + rangehigh) / 2.0;
}

char16_t* measure::upref(int kind, tradeset* t) {
    if (!labelled) return member::upref(kind, t);
    if ((kind != 0 && kind != 1) || numlabels() == 0) return nullptr;
    int chosen = 0;
    double best = u(labels->str(0), nullptr);
    for (int i = 1; i < numlabels(); ++i) {
        double v = u(labels->str(i), nullptr);
        // Ties resolve outwards: the most preferred keeps the first of equal utilities, the least
        // preferred takes the last. Utilities 1, 0.5, 0, 0 give the first label for kind 1 and the
        // fourth for kind 0.
        if (kind == 1 ? v > best : v <= best) {
            chosen = i;
            best = v;
        }
    }
    return labels->dupstr(chosen);
}

char16_t* measure::strpref(int kind) {
    if (!labelled || kind < 0 || kind > 2) return member::strpref(kind);
    // A label list has no midpoint text, so kind 2 gives null.
    if (kind == 2 || numlabels() == 0) return nullptr;
    // Goes by list order alone, without asking the SUF, unlike upref.
    return labels->dupstr(kind == 1 ? 0 : numlabels() - 1);
}

char16_t* measure::strfor(double x) {
    // The magnitude is checked before the cast, because converting a double that does not fit an
    // int is undefined. NaN fails the test too and is shown as a number.
    if (labelled && std::fabs(x) < 2147483647.0) {
        int i = static_cast<int>(x);
        // Labels count from 1, so 2 gives the second label, and 2.7 does too because the cast
        // truncates. Numbers outside 1 to n are printed as they are.
        if (i >= 1 && i <= numlabels()) return labels->dupstr(i - 1);
    }
    return shown(x);
}

double measure::measpct(double x) {
    // Equal ends would divide by zero. Otherwise the result is the position from the low end
    // whatever the direction: 20 in a range of 10 to 50 gives 0.25.
    if (rangelow == rangehigh) return 1.0;
    return (x - rangelow) / (rangehigh - rangelow);
}

double measure::rnglev(int i) {
    if (labelled) return i + 1;
    alter* x = owner ? owner->a(i) : nullptr;
    return x ? x->getlev(this) : 0.0;
}

bool measure::hascut() const {
    return uppercut < 1e99 || lowercut > -1e99;
}

bool measure::overcut(double v) {
    // 1e99 and -1e99 stand for no cutoff.
    return (uppercut < 1e99 && v > uppercut) || (lowercut > -1e99 && v < lowercut);
}

bool measure::badlabel(const char16_t* text) {
    // A labelled measure without a list rejects every text.
    return labelled && (!labels || labels->getidx(text) < 0);
}

int measure::numlabels() {
    return labels ? labels->GetItemsInContainer() : 0;
}

int measure::numcats() {
    return categories.GetItemsInContainer();
}

double measure::probRange(bool best) {
    // The high end is wanted for the best when more is preferred and for the worst when less is.
    // The start value lies at the opposite extreme, so any real level replaces it, and it is
    // returned unchanged when no alternative has a level.
    bool high = best == morebetter;
    double r = high ? -1e99 : 1e99;
    // A compact cell is a certain level, whose range is its value at both ends.
    for (int i = 0; owner && i < owner->numalts(); ++i) {
        const levelrow& row = owner->a(i)->levels;
        double end;
        if (level* l = row.stored(index))
            end = l->probRange(high);
        else if (row.classid(index) != 0)
            end = row.value(index);
        else
            continue;
        r = high ? std::max(r, end) : std::min(r, end);
    }
    return r;
}

measure* measure::dup(bool keepid) {
    measure* copy = makemeasure(index, owner, parent);
    if (!copy) return nullptr;
    copy->copymeas(*this, keepid);
    // The copy is not added to the analysis here. Its index is the place it takes when appended: 5
    // where measures 0 to 4 exist.
    copy->index = owner ? owner->nummeas() : 0;
    for (int i = 0; i < numcats(); ++i) {
        category* c = copycategory(categories.c(i), false);
        c->catmeasure = copy;
        copy->categories.add(c);
        // Runs last, once the category has its measure and its place in the list.
        c->uniquename();
    }
    return copy;
}

void measure::copymeas(const measure& src, bool keepid) {
    copymember(src, keepid);
    if (!keepid) IDFromGoal();
    rangelow = src.rangelow;
    rangehigh = src.rangehigh;
    morebetter = src.morebetter;
    measopt = src.measopt;
    uppercut = src.uppercut;
    lowercut = src.lowercut;
    labelled = src.labelled;
    // Each measure deletes its own list, so the texts are duplicated rather than shared. src must
    // be a different measure, because this list is gone before src's is read.
    delete labels;
    labels = src.labels ? src.labels->dup() : nullptr;
    flagmode = src.flagmode;
    flagcolors.Flush();
    for (int i = 0; i < src.flagcolors.GetItemsInContainer(); ++i)
        flagcolors.add(src.flagcolors.i(i));
    lastupd = src.lastupd;
}

void measure::setlabels(strvect* list) {
    // The old list goes before the new one is copied, so the argument must not be this measure's
    // own list. The range is left alone; callers set it to 1 to n.
    delete labels;
    labelled = true;
    morebetter = false;
    labels = list ? list->dup() : new strvect();
}

void measure::addLabels(analysis* a) {
    // Categories go first, since calccats would otherwise overwrite the label levels with numeric
    // sums.
    initcats();
    setlabels(nullptr);
    for (const char16_t* text : {u"High", u"Medium", u"Low"})
        labels->add(text);
    rangelow = 1.0;
    rangehigh = 3.0;
    // Only the default units text is replaced, so units the user typed stay; delLabels swaps it
    // back the same way.
    if (units == u"new units") units = u"labels";
    // The direct SUFs are made after the labels exist, because they are built from this measure.
    for (int i = 0; i < a->numtradesets(); ++i)
        a->tset(i)->sufs.set(makedirectsuf(this), index);
    for (int i = 0; i < a->numalts(); ++i) {
        levelrow& row = a->a(i)->levels;
        // The comment is saved and put back around the replacement of the cell's level.
        std::u16string kept = row.comments(index);
        row.setlabel(index, this, u"Low");
        row.setcomments(index, kept);
    }
}

void measure::delLabels(analysis* a) {
    for (int i = 0; i < a->numalts(); ++i) {
        alter* x = a->a(i);
        std::u16string kept = x->levels.comments(index);
        // The level is read while the labels still exist, so an alternative at "Medium" of High,
        // Medium, Low keeps the plain number 2.
        x->levels.setplain(index, this, x->getlev(this));
        x->levels.setcomments(index, kept);
    }
    labelled = false;
    delete labels;
    labels = nullptr;
    if (units == u"labels") units = u"new units";
    // Comes after the label state is cleared, so that makesuf sees a numeric measure.
    for (int i = 0; i < a->numtradesets(); ++i)
        a->tset(i)->sufs.set(makesuf(this), index);
}

namespace {

bool samelabels(strvect* current, strvect* list) {
    int n = current ? current->GetItemsInContainer() : 0;
    if (n != list->GetItemsInContainer()) return false;
    // Compares the characters, not the pointers. Order counts, so the same texts rearranged are a
    // change.
    for (int i = 0; i < n; ++i)
        if (std::u16string_view(current->str(i)) != list->str(i)) return false;
    return true;
}

// The entered label utilities of a direct SUF, carried over to the new labels.
void carryutilities(directsuf* f, strvect* current, strvect* list) {
    // Duplicates are needed because the flush empties the SUF's own utilities before the new ones
    // are added.
    nvect old;
    for (int i = 0; i < f->utils.GetItemsInContainer(); ++i)
        old.Add(f->utils.n(i)->dup());
    f->utils.Flush();
    int n = list->GetItemsInContainer();
    bool samecount = current && current->GetItemsInContainer() == n;
    for (int i = 0; i < n; ++i) {
        const char16_t* text = list->str(i);
        if (!*text) continue;
        int from = current ? current->getidx(text) : -1;
        // A text found in the old list keeps its utility; a renamed one takes the utility at its
        // position if the counts match. With 1, 0.5, 0 for High, Medium, Low, the list High, Mid,
        // Low gives Mid 0.5.
        if (from < 0 && samecount) from = i;
        number* x = old.n(from);
        f->utils.Add(x ? x->dup() : new number(0.0));
    }
}

} // namespace

// Works in two halves around setlabels. Before it, utilities and levels are matched against the
// old labels; after it, label numbers, shown labels and default SUFs are worked out from the new
// ones. Installing the list earlier would destroy the texts the first half looks up.
void measure::updLabels(analysis* a, strvect* list, bool replace) {
    if (!list || samelabels(labels, list)) return;
    int n = list->GetItemsInContainer();
    rangelow = 1.0;
    rangehigh = n;
    for (int i = 0; i < a->numtradesets(); ++i) {
        suf* f = a->tset(i)->sufs.s(index);
        // Only entered utilities are worth carrying; SUFs with status 0 are initialised again at
        // the end.
        if (f && f->status > 0 && f->isA() == cid::directsuf)
            carryutilities(static_cast<directsuf*>(f), labels, list);
    }
    for (int i = 0; i < a->numalts(); ++i) {
        alter* x = a->a(i);
        levelrow& row = x->levels;
        std::uint16_t id = row.classid(index);
        if (id == 0) continue;
        // strlev hands over a copy that must be released with dllfree. As a copy it also outlasts
        // the level it came from when setlevel replaces that level below.
        std::unique_ptr<char16_t, decltype(&dllfree)> text(row.strlev(index), &dllfree);
        const char16_t* t = text ? text.get() : u"";
        bool known = list->getidx(t) >= 0;
        if (id == cid::labellevel && !known) {
            int at = labels ? labels->getidx(t) : -1;
            // A label that has vanished takes the new text at its old position, or the last label
            // if the list is now too short. From High, Medium, Low to High, Mid, Medium becomes
            // Mid, and so does Low.
            row.setlabeltext(index, list->str(at < 0 || at >= n ? n - 1 : at));
        } else if (id == cid::lprob && replace) {
            const char16_t* keep = known ? t : list->str(0);
            // In replace mode a distribution becomes a certain level: its shown label if that is
            // still in the list, else the first label.
            x->setlevel(this, makelabellevel(this, x, keep));
        } else if (id == cid::lprob) {
            static_cast<lprob*>(row.stored(index))->relabel(labels, list);
        }
    }
    setlabels(list);
    // Label values are positions in the list, which has changed; a label distribution shows
    // its most probable label of the new list.
    for (int i = 0; i < a->numalts(); ++i) {
        levelrow& row = a->a(i)->levels;
        // The class is read again because the first pass may have turned a distribution into a
        // plain label level.
        std::uint16_t id = row.classid(index);
        // getidx counts from 0 and levels from 1, so a label that moves from third to second place
        // changes its number from 3 to 2.
        if (id == cid::labellevel)
            row.setnumber(index, labels->getidx(row.label(index)->c_str()) + 1.0);
        else if (id == cid::lprob)
            static_cast<lprob*>(row.stored(index))->setlabel();
    }
    for (int i = 0; i < a->numtradesets(); ++i) {
        suf* f = a->tset(i)->sufs.s(index);
        // Has to follow setlabels, so that the defaults are set up for the new list.
        if (f && (f->status == 0 || f->isA() == cid::oldahplabsuf)) f->initsuf();
    }
}

void measure::initAlts() {
    if (!owner) return;
    for (int i = 0; i < owner->numalts(); ++i) {
        alter* x = owner->a(i);
        // The default is the least preferred level: the last label, or measpref(0) on a numeric
        // scale.
        if (labelled)
            x->levels.setlabel(index, this, numlabels() ? labels->str(numlabels() - 1) : nullptr);
        else
            x->setlev(this, measpref(0));
    }
}

void measure::initcats() {
    // Goes backwards because deleting an entry shifts those after it.
    for (int i = numcats() - 1; i >= 0; --i) {
        category* c = categories.c(i);
        // The sets drop their references while the category still exists; delnamed comes after.
        if (owner) owner->tsets.del(c);
        categories.delnamed(c);
    }
    if (owner) owner->modified = true;
}

void measure::calccats() {
    // Without categories the levels were entered directly and must not be overwritten with an
    // empty sum of 0.
    if (numcats() == 0 || !owner) return;
    for (int j = 0; j < owner->numalts(); ++j)
        owner->a(j)->setlev(this, catsum(j));
}

void measure::calccats(alter* x) {
    if (numcats() == 0 || !x) return;
    x->setlev(this, catsum(x->index));
}

double measure::catsum(int j) {
    double sum = 0.0;
    for (int k = 0; k < numcats(); ++k) {
        category* c = categories.c(k);
        level* l = c->levels.l(j);
        // A missing level counts as 0. Levels 10 and 5 with multipliers 2 and 3 give 35.
        sum += (l ? l->cv() : 0.0) * c->curmult();
    }
    return sum;
}

void measure::addcat(category* c) {
    c->catmeasure = this;
    categories.add(c);
    // The category's index must be set before the call: index 0 under a measure with ID "M2" gives
    // "M2.1".
    std::u16string id = idstr() + base::format(u".%d", c->index + 1);
    c->setid(id.c_str());
    c->uniquename();
}
