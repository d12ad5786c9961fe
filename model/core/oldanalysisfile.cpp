/*
 * Fills an analysis from a file in the old fixed layout, in which nothing marks where a block or
 * record begins. Every field must therefore be consumed in order, even when it is not used, or all
 * later values would be read from the wrong place. Each block relies on the counts and objects of
 * the ones before it, so the order of the steps in run is fixed. The file type decides which
 * fields are present. Numbers that do not fit the layout end the read with qzioerror, while a file
 * without preference sets makes it return false.
 */
#include "model/core/oldanalysisfile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/iostr.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/problevel.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

// Texts hold at most 255 characters, short texts 3.
constexpr std::size_t kTextBuffer = 256;
constexpr std::size_t kShortBuffer = 4;
// An uncertain level's record: 16 bytes of alternative, measure, kind and 4 unused bytes,
// then the kind's parameters.
constexpr std::size_t kParameterSize = 168;
// From this type a measure stores its cutoff, the SUF pieces their midpoint utility, and the
// direct weights are stored.
constexpr int kFirstCutoffType = 6;
constexpr int kFirstMidutilityType = 5;
constexpr int kFirstDirectWeightsType = 4;
// From this type every goal has its own MUF flag.
constexpr int kFirstGoalFlagsType = 7;

// MUF kinds as the file stores them, so the values must not be renumbered. 5 has no name here and
// is handled like any other undefined kind.
enum oldmuf {
    additive = 0,
    bytradeoff = 1,
    byprobability = 2,
    bysmallk = 3,
    direct = 4,
    product = 6
};

// Ends the whole read by exception; nothing in this reader catches it, so it reaches the caller of
// readoldfile.
void requireformat(bool ok) {
    if (!ok) throw qzioerror();
}

// Reads one file into one analysis; run is meant to be called once, since every step appends to
// the lists of the analysis.
class oldreader {
public:
    oldreader(analysis& an, std::FILE* file, int t) : a(an), s(&an, file), f(file), type(t) {}

    bool run() {
        readmeasures();
        readgoals();
        link();
        readalternatives();
        if (!readsets()) return false;
        readuncertain();
        readdirectweights();
        // Comes last, so that nothing done while loading leaves a freshly read analysis marked as
        // changed.
        a.modified = false;
        return true;
    }

private:
    // ---- primitives ----

    void skip(std::size_t n) {
        // The bytes are read one by one and dropped, which moves the file on to the next field in
        // use.
        char sink;
        for (; n > 0; --n)
            s >> sink;
    }
    std::int16_t i16() {
        std::int16_t v;
        s >> v;
        return v;
    }
    std::int32_t i32() { return s.readlong(); }
    double f64() {
        double v;
        s >> v;
        return v;
    }
    bool byte() {
        char b;
        s >> b;
        return b != 0;
    }
    // A count that must lie between 0 and the bound.
    int count(std::int32_t n, int bound) {
        // Checking before the count is used keeps a negative or oversized number from driving a
        // loop or an allocation.
        requireformat(n >= 0 && n <= bound);
        return n;
    }
    std::u16string text(std::size_t cap = kTextBuffer) {
        // cap must not exceed kTextBuffer, the size of the local buffer.
        char16_t buffer[kTextBuffer];
        return analysis::fgetstr(buffer, cap, f);
    }
    // 4 bytes of which the first is a flag.
    bool flagbyte() {
        bool flag = byte();
        skip(3);
        return flag;
    }
    static void setshort(member* m, const std::u16string& text) {
        // Cuts the text to three characters and closes it with a zero: "Cost" becomes "Cos".
        // shorttext must have room for four.
        std::size_t n = std::min(text.size(), kShortBuffer - 1);
        std::copy_n(text.begin(), n, m->shorttext);
        m->shorttext[n] = 0;
    }
    // Measures and alternatives are numbered from 1 in records; null for a number not held.
    measure* measureno(std::int32_t n) const { return n > 0 ? a.m(n - 1) : nullptr; }
    alter* altno(std::int32_t n) const { return n > 0 ? a.a(n - 1) : nullptr; }
    oldtrade readoldtrade() {
        oldtrade t;
        t.mufmem1 = i32();
        t.mufmem2 = i32();
        t.mem1 = i32();
        t.mem2 = i32();
        t.a1 = f64();
        t.a2 = f64();
        t.b1 = f64();
        t.b2 = f64();
        return t;
    }

    // ---- block 1: measures ----

    void readmeasures() {
        // 0x7FFF is the largest value a two-byte count can hold, so the check in effect rejects
        // negative counts.
        int n = count(i16(), 0x7FFF);
        for (int i = 0; i < n; ++i) {
            measure* m = makemeasure(i, nullptr, nullptr);
            requireformat(m != nullptr);
            m->owner = &a;
            a.measures.add(m);
            m->index = i;
            readmeasure(m);
        }
    }

    void readmeasure(measure* m) {
        m->setname(text().c_str());
        setshort(m, text(kShortBuffer));
        m->setunits(text().c_str());
        m->rangelow = f64();
        m->rangehigh = f64();
        m->morebetter = byte();
        m->boxopen = byte();
        m->treeexpanded = byte();
        skip(1 + 4);
        m->measopt = i32();
        m->marked = flagbyte();
        skip(8);
        // morebetter has to be known by now, because it decides which side the cutoff limits. A
        // cutoff of 50 gives the bounds 50 to 1e99 when more is better, and -1e99 to 50 when less
        // is. Files before type 6 store no cutoff, and the value chosen for them leaves both sides
        // open.
        double cutoff = type >= kFirstCutoffType ? f64() : (m->morebetter ? -1e99 : 1e99);
        m->lowercut = m->morebetter ? cutoff : -1e99;
        m->uppercut = m->morebetter ? 1e99 : cutoff;
        m->setid(base::format(u"%d", m->index + 1).c_str());
    }

    // ---- block 2: goals ----

    // A goal's record as stored: its measures numbered from 1, its subgoals from 0.
    struct goalrecord {
        std::u16string name;
        std::u16string shorttext;
        std::vector<std::int32_t> measures;
        std::vector<std::int32_t> subgoals;
        bool marked = false;
        double otherutility = 0.0;
    };

    // The records are read before any goal is made: a count the file cannot hold ends the read
    // at the file's end, not after making every goal a two-byte count names.
    void readgoals() {
        int n = count(i16(), 0x7FFF);
        // The overall goal is goal 0, which link and the preference sets rely on, so a file
        // without goals is refused.
        requireformat(n > 0);
        std::vector<goalrecord> records;
        for (int i = 0; i < n; ++i)
            records.push_back(readgoalrecord(n));
        for (int i = 0; i < n; ++i) {
            goal* g = makegoal(i, nullptr, nullptr);
            requireformat(g != nullptr);
            g->owner = &a;
            a.goals.add(g);
            g->index = i;
            // With 5 measures numbered 1 to 5, the first goal gets the ID 6.
            g->setunits(a.word(vocab::utility).c_str());
            // Measures and goals share their IDs' name space: the goals follow the measures.
            g->setid(base::format(u"%d", a.nummeas() + i + 1).c_str());
        }
        // The lists are only collected here; link turns them into parents. All goals exist by now,
        // so a goal may name a subgoal that comes later in the file.
        listed.assign(static_cast<std::size_t>(n), {});
        for (int i = 0; i < n; ++i)
            setgoal(a.g(i), records[static_cast<std::size_t>(i)],
                    listed[static_cast<std::size_t>(i)]);
    }

    goalrecord readgoalrecord(int goals) {
        goalrecord r;
        r.name = text();
        r.shorttext = text(kShortBuffer);
        // The bound is the number of measures already made, so the measures block must have been
        // read first.
        int nm = count(i32(), a.nummeas());
        for (int k = 0; k < nm; ++k)
            r.measures.push_back(i32());
        int ng = count(i32(), goals);
        for (int k = 0; k < ng; ++k)
            r.subgoals.push_back(i32());
        r.marked = flagbyte();
        skip(8);
        r.otherutility = f64();
        return r;
    }

    // Turns the stored numbers into members. A number that names no measure or goal is refused,
    // and so is the overall goal as a subgoal.
    void setgoal(goal* g, const goalrecord& r, std::vector<member*>& list) {
        g->setname(r.name.c_str());
        setshort(g, r.shorttext);
        for (std::int32_t n : r.measures) {
            measure* m = measureno(n);
            requireformat(m != nullptr);
            list.push_back(m);
        }
        for (std::int32_t n : r.subgoals) {
            goal* sub = a.g(n);
            requireformat(sub != nullptr && sub != a.g(0));
            list.push_back(sub);
        }
        g->marked = r.marked;
        g->otherutility = r.otherutility;
    }

    // Parents from the goals' member lists. Every member stands in at most one list and the
    // overall goal in none; a member no goal lists stays under the overall goal.
    void link() {
        goal* top = a.g(0);
        top->otherutility = 1.0;
        // The overall goal is its own parent. Its parent is thus never null, so the step below
        // that gathers unlisted members does not put it under itself.
        top->parent = top;
        // Goals come before measures in the common member list.
        for (int i = 0; i < a.numgoals(); ++i)
            a.members.add(a.g(i));
        for (int i = 0; i < a.nummeas(); ++i)
            a.members.add(a.m(i));
        for (int i = 0; i < a.nummembers(); ++i)
            if (a.mem(i) != top) a.mem(i)->parent = nullptr;
        for (int i = 0; i < a.numgoals(); ++i) {
            for (member* m : listed[static_cast<std::size_t>(i)]) {
                // A parent already set means that the member was listed twice, in two goals or in
                // the same one.
                requireformat(m->parent == nullptr);
                m->parent = a.g(i);
                a.g(i)->members.Add(m);
            }
        }
        for (int i = 0; i < a.nummembers(); ++i) {
            member* m = a.mem(i);
            if (m->parent) continue;
            m->parent = top;
            top->members.Add(m);
        }
        // Goals that list each other all have parents but never lead to the overall goal. A sound
        // path takes fewer steps than there are goals, so a longer one is a loop. With 3 goals,
        // where 1 and 2 list each other, the walk goes 2, 1, 2 and is then stopped.
        for (int i = 1; i < a.numgoals(); ++i) {
            goal* g = a.g(i);
            for (int steps = 0; g != top; ++steps) {
                requireformat(steps < a.numgoals());
                g = g->parent;
            }
        }
    }

    // ---- block 3: alternatives ----

    void readalternatives() {
        int n = count(i16(), 0x7FFF);
        for (int j = 0; j < n; ++j) {
            alter* x = makealter(j, nullptr);
            requireformat(x != nullptr);
            x->owner = &a;
            a.alts.add(x);
            x->index = j;
            x->setname(text().c_str());
            // A second text follows the name; it is read only to get past it.
            text();
            skip(8 + 4 * static_cast<std::size_t>(a.nummeas()));
            // Levels are stored and added in the order of the measures, one for each.
            for (int i = 0; i < a.nummeas(); ++i) {
                double v = f64();
                level* l = makelevel(a.m(i), x);
                l->setlev(v);
                x->levels.add(l);
            }
        }
    }

    // ---- block 4: preference sets ----

    bool readsets() {
        int n = count(i16(), 0x7FFF);
        // This case is reported to the user here and returned as false, not thrown; the measures,
        // goals and alternatives read so far stay in the analysis.
        if (n == 0) {
            a.qzerror(u"No Preference Sets Defined!.  Can't Use File.");
            return false;
        }
        for (int s = 0; s < n; ++s) {
            auto* t = new tradeset(&a);
            t->setnamestr(u"NEW PREF. SET");
            a.tsets.add(t);
            t->index = s;
            t->setid(base::format(u"%d", s + 1).c_str());
            readset(t);
        }
        // The first set becomes the current one, but only after all sets have been read.
        a.cursetidx = 0;
        a.setcurtrades(0, true);
        return true;
    }

    void readset(tradeset* t) {
        t->setname(text().c_str());
        readmufflags(t);
        // The record holds neither of these, so each measure gets a flag of 0 and an empty vector,
        // which keeps both lists in step with the measure numbers.
        for (int i = 0; i < a.nummeas(); ++i) {
            t->measflags.add(0);
            t->catvals.Add(new nvect());
        }
        int trades = count(i32(), 0x7FFFFFFF);
        for (int k = 0; k < trades; ++k) {
            auto* x = new trade(&a);
            t->settrades.add(x);
            x->copyold(readoldtrade());
        }
        // SUFs are stored by measure and MUFs by goal, without numbers of their own, so only their
        // order ties them to their owners.
        for (int i = 0; i < a.nummeas(); ++i)
            t->sufs.Add(readsuf(a.m(i)));
        for (int i = 0; i < a.numgoals(); ++i)
            readmuf(t, a.g(i));
        // Runs after the flags, trades, SUFs and MUFs of the set have all been added.
        t->setup();
        t->alloctrades();
    }

    // The overall goal always gets its flag. Files before type 7 hold a single flag that applies
    // to all the other goals.
    void readmufflags(tradeset* t) {
        int ng = a.numgoals();
        if (type >= kFirstGoalFlagsType) {
            // i32 stands first in the condition so that the stored flag of goal 0 is still
            // consumed; with the operands swapped, it would be left in the file and shift what
            // follows.
            for (int i = 0; i < ng; ++i)
                t->mufflags.add(i32() != 0 || i == 0 ? 1 : 0);
            return;
        }
        int all = i32() != 0 ? 1 : 0;
        for (int i = 0; i < ng; ++i)
            t->mufflags.add(i == 0 ? 1 : all);
    }

    suf* readsuf(measure* m) {
        // The unique_ptr frees the unfinished SUF if a later read throws.
        auto s = std::make_unique<suf>(m);
        // Drops any pieces the new SUF starts with, so that it holds just the stored ones.
        s->ranges.Flush();
        skip(4 + 8);
        int pieces = count(i32(), 0x7FFFFFFF);
        for (int k = 0; k < pieces; ++k)
            s->ranges.add(readpiece());
        // A SUF needs a piece for every level.
        if (pieces == 0) s->initsuf();
        return s.release();
    }

    sufrng* readpiece() {
        auto r = std::make_unique<sufrng>(0.0, 1.0, 0.0, 1.0);
        // The upper end is stored before the lower one.
        r->xhi = f64();
        r->xlo = f64();
        double midlev = f64();
        double midu = type >= kFirstMidutilityType ? f64() : 0.0;
        r->a = f64();
        r->b = f64();
        r->c = f64();
        r->midlev->set(midlev);
        // Older files have no midpoint utility, so it is computed from the piece itself. The call
        // to u must stay after the ends and the three coefficients have been set.
        r->midu->set(type >= kFirstMidutilityType ? midu : r->u(midlev));
        return r.release();
    }

    void readmuf(tradeset* t, goal* g) {
        double k = f64();
        std::int32_t kind = i32();
        // The whole record is read before the test for a MUF, because the file holds one for every
        // goal, including those that have none in this set.
        oldtrade old = readoldtrade();
        if (!t->hasmuf(g)) return;
        muf* m = kind == direct ? static_cast<muf*>(new directmuf(g, t)) : new addmuf(g, t);
        t->mufs.Add(m);
        // The stored kind is kept because the direct weights block later finds its MUFs by it.
        m->oldtype = kind;
        m->k = k;
        m->oldtrd = old;
        m->setiact(oldterm(kind, old));
        m->iact->status = 2;
    }

    // The interaction term an old MUF kind stands for. Kinds the layout does not define get
    // the additive MUF with the plain term, kind 6 the product of utilities.
    interact* oldterm(std::int32_t kind, const oldtrade& old) {
        // A temporary trade converts the old numbers, and the terms below are built from it.
        trade held(&a);
        held.copyold(old);
        switch (kind) {
        case bytradeoff:
            return new tradeiact(&held, &a);
        case byprobability:
            return new probiact(&held, &a);
        case bysmallk:
            return new smallkiact(held.mufmem1, old.a1);
        case product:
            return new multiact(multiact::product);
        default:
            return new interact();
        }
    }

    // ---- block 5: uncertain levels ----

    void readuncertain() {
        int n = count(i32(), 0x7FFFFFFF);
        for (int k = 0; k < n; ++k)
            readuncertainlevel();
    }

    // Alternative and measure (numbered from 1), kind, 4 unused bytes and the parameters. A
    // kind the layout does not define is passed over.
    void readuncertainlevel() {
        alter* x = altno(i32());
        measure* m = measureno(i32());
        std::int32_t kind = i32();
        // Both branches below consume exactly kParameterSize bytes. The record is thus read to its
        // end even when its kind is undefined; such a record is dropped before its alternative and
        // measure are checked.
        skip(4);
        std::unique_ptr<level> made(kind == 2 || kind == 3 ? tabled(kind, m, x)
                                                           : uncertainlevel(kind, m, x));
        if (!made) return;
        requireformat(x && m);
        // The alternative already has a level for this measure from the alternatives block. Its
        // value is carried over, and the uncertain level then takes its place.
        level* old = x->getlevel(m);
        made->value->set(old ? old->cv() : 0.0);
        x->setlevel(m, made.release());
    }

    // Uniform (1), normal (4), three-point (5) and triangular (10) levels: up to three
    // doubles.
    level* uncertainlevel(std::int32_t kind, measure* m, alter* x) {
        // All three doubles are read whatever the kind, and the rest of the 168 bytes is skipped:
        // 168 - 24 = 144.
        double d16 = f64();
        double d24 = f64();
        double d32 = f64();
        skip(kParameterSize - 3 * sizeof(double));
        switch (kind) {
        case 1: {
            auto* l = new unif(m, x);
            l->low = d16;
            l->high = d24;
            return l;
        }
        case 4: {
            auto* l = new norm(m, x);
            l->mean = d16;
            l->stddev = d24;
            return l;
        }
        case 5: {
            auto* l = new threept(m, x);
            l->low = d16;
            l->high = d24;
            // The middle value is stored last: 2, 10, 4 means low 2, high 10 and mid 4.
            l->mid = d32;
            return l;
        }
        case 10: {
            auto* l = new Triangle(m, x);
            l->low = d16;
            l->high = d24;
            l->mode = d32;
            return l;
        }
        default:
            return nullptr;
        }
    }

    // A discrete (2) or piecewise cumulative (3) level: a count, 4 unused bytes, then 10
    // probabilities and 10 values.
    level* tabled(std::int32_t kind, measure* m, alter* x) {
        std::int32_t n = i32();
        // The count later says how many table entries are in use, so it must not exceed the size
        // of the arrays.
        requireformat(n >= 0 && n <= disc::capacity);
        skip(4);
        double probs[disc::capacity];
        double values[disc::capacity];
        // Both tables are stored at full size, so all entries are read even when the count is
        // smaller.
        for (double& p : probs)
            p = f64();
        for (double& v : values)
            v = f64();
        if (kind == 2) {
            auto* l = new disc(m, x);
            l->count = n;
            std::copy(std::begin(probs), std::end(probs), l->probs);
            std::copy(std::begin(values), std::end(values), l->values);
            return l;
        }
        auto* l = new plc(m, x);
        l->count = n;
        // For this kind the first table holds cumulative probabilities.
        std::copy(std::begin(probs), std::end(probs), l->cumprobs);
        std::copy(std::begin(values), std::end(values), l->values);
        return l;
    }

    // ---- block 6: direct weights ----

    void readdirectweights() {
        for (int s = 0; s < a.numtradesets(); ++s) {
            tradeset* t = a.tset(s);
            // The file holds weights only for sets with a direct MUF, so nothing may be read for
            // the others.
            if (!hasdirect(t)) continue;
            if (type < kFirstDirectWeightsType) {
                equalweights(t);
                continue;
            }
            // One weight for each goal, then one for each measure plus one in front. With 3 goals
            // and 4 measures that makes 3 + 5 = 8 doubles. The first entry of each table is read
            // but not used.
            std::vector<double> goals(static_cast<std::size_t>(a.numgoals()));
            for (double& w : goals)
                w = f64();
            std::vector<double> measures(static_cast<std::size_t>(a.nummeas()) + 1);
            for (double& w : measures)
                w = f64();
            for (int i = 1; i < a.numgoals(); ++i)
                setdirect(t, a.g(i), goals[static_cast<std::size_t>(i)]);
            // Measures are numbered from 1 in this table, so measure 0 takes entry 1.
            for (int i = 0; i < a.nummeas(); ++i)
                setdirect(t, a.m(i), measures[static_cast<std::size_t>(i) + 1]);
        }
    }

    static bool hasdirect(tradeset* t) {
        for (int k = 0; k < t->mufs.GetItemsInContainer(); ++k)
            if (t->mufs.mu(k)->oldtype == direct) return true;
        return false;
    }

    // The table has an entry for every member, so those whose MUF is missing or of another kind
    // are passed over here.
    static void setdirect(tradeset* t, member* x, double w) {
        muf* m = x->mufin(t);
        if (!m || m->oldtype != direct) return;
        m->status = 2;
        int pos = m->position(x);
        if (pos >= 0) m->weights.set(w, pos);
    }

    // Stands in for the weights that files before type 4 do not store: a MUF with 4 members gives
    // each 0.25. With no members the loop does not run, so nothing is divided by zero.
    static void equalweights(tradeset* t) {
        for (int k = 0; k < t->mufs.GetItemsInContainer(); ++k) {
            muf* m = t->mufs.mu(k);
            if (m->oldtype != direct) continue;
            int n = m->members.GetItemsInContainer();
            for (int i = 0; i < n; ++i)
                m->weights.set(1.0 / n, i);
        }
    }

    analysis& a;
    iostr s; // the file's fixed-width values
    // The same file that s reads. Texts come through f and numbers through s, and both move one
    // shared file position.
    std::FILE* f;
    int type;
    std::vector<std::vector<member*>> listed; // each goal's members as the file lists them
};

} // namespace

// The analysis is filled in place, so after false or an exception it may hold part of the file.
bool readoldfile(analysis& a, std::FILE* f, int type) {
    oldreader reader(a, f, type);
    return reader.run();
}
