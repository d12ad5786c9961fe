// Tests of the clipboard copies: what a copy of a goal, measure, category and alternative holds,
// and that cut followed by paste gives the model back with every assessment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/text.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/cutcopies.h"
#include "model/core/level.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeiact.h"
#include "model/tests/prefsmodel.h"

namespace {

// Names become UTF-8 so that they can be joined with the narrow strings below and are readable
// when an expectation fails.
std::string text(const std::u16string& s) {
    return base::toUtf8(s);
}

// A missing object gives a dash, so a goal without a parent can be described like the others.
std::string nameof(namedclass* x) {
    return x ? text(x->namestr()) : std::string("-");
}

// Nine significant digits hide rounding noise from a recalculation: 0.1 + 0.2 and 0.3 both print
// as 0.3, though the doubles differ.
std::string num(double v) {
    return text(base::format(u"%.9g", v));
}

// Members and weights are paired by position. Printing them together shows a weight that ended up
// with the wrong member.
std::string membernames(muf* m) {
    std::string out;
    for (int i = 0; i < m->members.GetItemsInContainer(); ++i)
        out += nameof(m->members.mem(i)) + "=" + num(m->weights.d(i)) + " ";
    return out;
}

// The class ID and status are printed for every interaction term. A small-k term adds its member
// and constant, and a term built on a tradeoff adds the two members and levA1; a term of another
// kind, or one without a tradeoff, stops at the ID and status.
std::string termof(interact* t) {
    std::string out = std::to_string(t->isA()) + "/" + std::to_string(t->status);
    if (t->isA() == cid::smallkiact) {
        auto* k = static_cast<smallkiact*>(t);
        out += " " + nameof(k->member) + " " + num(k->kval);
    } else if (auto* x = dynamic_cast<tradeiact*>(t); x && x->trd) {
        out += " " + nameof(x->trd->mem1) + " " + nameof(x->trd->mem2) + " " + num(x->trd->levA1);
    }
    return out;
}

// This holds what the common MUF line leaves out: representatives with their points for SMART,
// representatives and the full comparison matrix, row by row, for AHP. A MUF that is neither gives
// an empty string.
std::string kinddetail(muf* m) {
    std::string out;
    if (auto* s = dynamic_cast<smartmuf*>(m)) {
        for (int i = 0; i < s->reps.GetItemsInContainer(); ++i)
            out += nameof(s->reps.mem(i)) + ":" + num(s->points.d(i)) + " ";
    } else if (auto* h = dynamic_cast<ahpmuf*>(m)) {
        for (int i = 0; i < h->ahpmat->reps.GetItemsInContainer(); ++i)
            out += nameof(h->ahpmat->reps.mem(i)) + " ";
        for (int i = 0; i < h->ahpmat->items(); ++i)
            for (int j = 0; j < h->ahpmat->items(); ++j)
                out += num(h->ahpmat->nv(i)->d(j)) + " ";
    }
    return out;
}

// Everything the model holds about its objects, one line per fact, by name: a model that was
// cut and pasted back must describe itself exactly as before.
std::string describe(analysis& a, bool withmufs = true) {
    std::vector<std::string> lines;
    for (int i = 0; i < a.nummembers(); ++i) {
        member* m = a.mem(i);
        lines.push_back("member " + nameof(m) + " under " + nameof(m->parent) + " id " +
                        text(m->idstr()));
    }
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        std::string set = "set " + std::to_string(s) + " ";
        // Without MUFs this loop does not run and the utilities further down are left out too,
        // because they depend on the weights. That form suits a paste which is not meant to bring
        // weights back.
        for (int k = 0; withmufs && k < t->mufs.GetItemsInContainer(); ++k) {
            muf* m = t->mufs.mu(k);
            lines.push_back(set + "muf " + nameof(m->mgoal) + " kind " + std::to_string(m->isA()) +
                            " status " + std::to_string(m->status) + " k " + num(m->k) + " " +
                            membernames(m) + "term " + termof(m->iact) + " " + kinddetail(m));
        }
        for (int i = 0; i < a.nummeas(); ++i) {
            measure* m = a.m(i);
            suf* f = t->sufs.s(i);
            std::string line = set + "suf " + nameof(m) + " kind " + std::to_string(f->isA()) +
                               " status " + std::to_string(f->status) + " of " + nameof(f->meas) +
                               " flag " + std::to_string(t->measflags.i(i));
            // The fitted numbers of each range are printed, so a curve that came back with its
            // status but in its default shape is still noticed.
            for (int r = 0; r < f->ranges.GetItemsInContainer(); ++r) {
                sufrng* p = f->ranges.sr(r);
                line += " [" + num(p->xlo) + " " + num(p->xhi) + " " + num(p->a) + " " + num(p->b) +
                        " " + num(p->c) + "]";
            }
            // The multiplier is looked up by the measure's index and the category's position, so
            // this also checks that catvals was kept in step when measures and categories moved.
            for (int c = 0; c < m->numcats(); ++c)
                line += " " + nameof(m->categories.c(c)) + "*" + num(t->catvals.cd(i, c));
            lines.push_back(line);
        }
        for (int i = 0; i < t->settrades.GetItemsInContainer(); ++i) {
            trade* x = t->settrades.tr(i);
            lines.push_back(set + "trade " + nameof(x->mem1) + " vs " + nameof(x->mem2) + " in " +
                            nameof(x->tgoal) + " " + num(x->levA1) + " " + num(x->levB1) + " " +
                            num(x->levA2) + " " + num(x->levB2));
        }
    }
    for (int j = 0; j < a.numalts(); ++j) {
        alter* x = a.a(j);
        for (int i = 0; i < a.nummeas(); ++i) {
            measure* m = a.m(i);
            std::string line = "level " + nameof(x) + " " + nameof(m) + " " + num(x->getlev(m));
            for (int c = 0; c < m->numcats(); ++c)
                line += " " + num(x->getlev(m->categories.c(c)));
            lines.push_back(line);
        }
        if (withmufs)
            lines.push_back("utility " + nameof(x) + " " + num(a.g(0)->u(x, nullptr, nullptr)));
    }
    // Pasted objects may land at other positions than they had: an alternative cut from index 0
    // comes back at index 2. Sorting takes that order out of the comparison. Repeated lines are
    // kept, so a tradeoff restored twice still makes a difference.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// The lines of a description that start with the text.
std::string linesof(const std::string& description, const std::string& start) {
    // Each line of the description must end with a newline, as describe writes it. Without one,
    // find would return npos, at would wrap around to 0 and the loop would start over.
    std::string out;
    std::size_t at = 0;
    while (at < description.size()) {
        std::size_t end = description.find('\n', at);
        std::string line = description.substr(at, end - at);
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // rfind a prefix test.
        if (line.rfind(start, 0) == 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

void compare(ahparray& m, int i, int j, double value) {
    m.nv(i)->set(value, j);
    m.nv(j)->set(1.0, i);
}

// An analysis with a goal "Cost" whose subtree holds every kind of assessment the paste must
// bring back, in two preference sets:
//   Overall: Speed, Cost
//   Cost: Price (categories Base and Extra), Running, Upkeep
//   Upkeep: Repairs, Insurance
// Set 0 gives Cost a tradeoff MUF with a small-k term; set 1 gives Cost a SMART MUF in which
// Repairs represents Upkeep, and Upkeep an AHP MUF with a probability term.
class CutPasteTest : public ::testing::Test {
protected:
    CutPasteTest() {
        speed = pm.firstmeasure(0, 10);
        speed->setname(u"Speed");
        cost = pm.addgoal();
        cost->setname(u"Cost");
        price = pm.addmeasure(cost, 0, 100, false);
        price->setname(u"Price");
        running = pm.addmeasure(cost, 0, 1, false);
        running->setname(u"Running");
        upkeep = pm.addgoal(cost);
        upkeep->setname(u"Upkeep");
        repairs = pm.addmeasure(upkeep, 0, 5, false);
        repairs->setname(u"Repairs");
        insurance = pm.addmeasure(upkeep, 0, 5, false);
        insurance->setname(u"Insurance");
        // Base is added before Extra, so they are categories 0 and 1 of Price. The tests and
        // catvals use these positions.
        base = makecategory(price, &a);
        a.addcat(base);
        base->setname(u"Base");
        extra = makecategory(price, &a);
        a.addcat(extra);
        extra->setname(u"Extra");
        pm.addalt();
        pm.addalt();
        const char16_t* names[] = {u"Alpha", u"Beta", u"Gamma"};
        for (int j = 0; j < 3; ++j) {
            alter* x = a.a(j);
            x->setname(names[j]);
            // The formulas give every alternative its own value, so mixed-up levels show. For
            // Alpha, Beta and Gamma, Speed is 2, 5, 8; Base 40, 50, 60; Extra 20, 15, 10; Repairs
            // 4, 3, 2; the tests below expect several of these numbers.
            x->setlev(speed, 2.0 + 3 * j);
            x->setlev(base, 40.0 + 10 * j);
            x->setlev(extra, 20.0 - 5 * j);
            x->setlev(running, 0.2 * (j + 1));
            x->setlev(repairs, 4.0 - j);
            x->setlev(insurance, 1.0 + j);
        }
        // Set 0 is assessed before it is duplicated, so set 1 starts with the same curves, flags
        // and multipliers, and assesssecond changes just what should differ.
        assessfirst();
        tradeset* second = pm.set()->dupts();
        a.addtradeset(second);
        assesssecond(second);
        a.setcurtrades(0, true);
        // The weights are brought up to date here, so a test that describes the model first thing
        // does not compare stale numbers with recalculated ones.
        a.recalctrades();
    }

    void assessfirst() {
        tradeset* t = pm.set();
        // Cost needs its MUF in this set before the term can be attached, because muffor(t) is
        // dereferenced below.
        t->addmuffor(cost);
        // One tradeoff reaches outside Cost, to Speed, and three lie within it. Many counts below
        // rest on this split of 1 and 3.
        pm.givetrades({pm.maketrade(speed, cost, 0, 10, 1, 0.4),
                       pm.maketrade(price, running, 100, 50, 0, 1),
                       pm.maketrade(price, repairs, 100, 20, 0, 5),
                       pm.maketrade(price, insurance, 100, 70, 0, 5)});
        auto* k = new smallkiact(price, 0.3);
        k->status = 2;
        cost->muffor(t)->setiact(k);
        // Running gets a bent curve so that a default one put in its place would be noticed.
        // calcsuf has to follow the change of the midpoint, since describe prints the fitted a, b
        // and c.
        sufrng* r = t->sufs.s(running->index)->ranges.sr(0);
        r->midu->set(0.7);
        r->calcsuf();
        t->sufs.s(running->index)->status = 2;
        // The flag is 7 and Extra's multiplier 0.5 because a new set has 0 and 1 there; with the
        // defaults, a paste that lost them would go unnoticed.
        t->measflags.set(7, repairs->index);
        t->catvals.n(price->index, 1)->set(0.5);
    }

    void assesssecond(tradeset* t) {
        // Only Speed vs Cost stays: Cost's tradeoffs would be redundant once Upkeep has a MUF.
        t->collecttrades(false);
        // Erasing from the end leaves entry 0, the first tradeoff given, which is Speed vs Cost.
        while (t->settrades.GetItemsInContainer() > 1)
            t->settrades.erase(t->settrades.GetItemsInContainer() - 1);
        t->alloctrades();
        t->addmuffor(upkeep);
        auto* smart = new smartmuf(cost, t);
        smart->allowreps = 1;
        // Upkeep is member 2 of Cost, after Price and Running, so its representative goes to
        // position 2, and the points below follow the same order.
        smart->reps.set(static_cast<namedclass*>(repairs), 2);
        smart->points.set(100, 0);
        smart->points.set(60, 1);
        smart->points.set(40, 2);
        smart->status = 2;
        // The new MUF takes the slot of the one Cost had, so the goal keeps a single MUF in this
        // set. The slot has to be looked up while the old MUF is still in it.
        t->mufs.set(smart, t->mufs.getindex(cost->muffor(t)));
        auto* ahp = new ahpmuf(upkeep, t);
        compare(*ahp->ahpmat, 0, 1, 3.0);
        ahp->status = 2;
        // Members and levA1 are filled in before quickfixup, which works on the tradeoff for this
        // MUF, and the term is built from the result.
        trade probability(&a);
        probability.mem1 = repairs;
        probability.mem2 = insurance;
        probability.levA1 = 0.25;
        probability.quickfixup(ahp);
        auto* term = new probiact(&probability, &a);
        term->status = 2;
        ahp->setiact(term);
        t->mufs.set(ahp, t->mufs.getindex(upkeep->muffor(t)));
        // Base now counts 2 in this set while Extra keeps the 0.5 that came with the duplicate.
        // Base is 1 in set 0, so a mix-up of the sets shows.
        t->catvals.n(price->index, 0)->set(2.0);
        // The MUFs were put straight into the list, so the weights are marked stale for the
        // recalculation at the end of the constructor.
        a.wtsstale = true;
    }

    // trdmeas is added up as a number; in set 0 the sum is 3 for Price and 1 for Speed.
    int tradesinvolving(tradeset* t, member* m) {
        int n = 0;
        for (int i = 0; i < t->settrades.GetItemsInContainer(); ++i)
            n += t->settrades.tr(i)->trdmeas(m);
        return n;
    }

    prefsmodel pm;
    // The reference is bound to a part of pm. Members are initialised in the order of their
    // declaration, so pm has to stay above it.
    recordinganalysis& a = pm.a;
    measure* speed;
    goal* cost;
    measure* price;
    measure* running;
    goal* upkeep;
    measure* repairs;
    measure* insurance;
    category* base;
    category* extra;
};

// ---- the copies ----

TEST_F(CutPasteTest, CopyingAGoalLeavesItsTradeoffsAndHoldsThemOnce) {
    int before = pm.set()->settrades.GetItemsInContainer();
    // The first argument tells a cut from a copy and ends up in wascut; the second asks to keep
    // IDs and ends up in preserveid.
    cost->setcut(false, false);
    auto* copy = dynamic_cast<cutgoal*>(a.clipboard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->isA(), cid::cutgoal);
    EXPECT_FALSE(copy->wascut);
    EXPECT_EQ(pm.set()->settrades.GetItemsInContainer(), before);
    // Set 0's four tradeoffs all involve the subtree; set 1 keeps only Speed vs Cost.
    ASSERT_EQ(copy->cuttrades.GetItemsInContainer(), 5);
    int both = 0;
    for (int i = 0; i < copy->cuttrades.GetItemsInContainer(); ++i) {
        auto* t = static_cast<cuttrade*>(copy->cuttrades.tr(i));
        EXPECT_EQ(t->isA(), cid::cuttrade);
        EXPECT_EQ(t->mem1, nullptr); // kept by number only
        // inone and intwo tell which sides of the tradeoff lie inside the copied subtree. Speed vs
        // Cost, present once per set, has just its second side inside, so 5 - 2 = 3 have both.
        both += t->inone && t->intwo;
        if (!t->inone) {
            // The outside member is held by its unique number, which can be looked up again at the
            // paste, whereas a pointer could outlive its object.
            EXPECT_EQ(t->uniqueone, speed->unique);
            EXPECT_EQ(t->uniquetwo, cost->unique);
        }
    }
    EXPECT_EQ(both, 3);
    // The subtree is carried whole: Price, Running and the copy of Upkeep.
    ASSERT_EQ(copy->members.GetItemsInContainer(), 3);
    EXPECT_EQ(copy->members.mem(2)->isA(), cid::cutgoal);
    EXPECT_EQ(copy->members.mem(2)->parent, copy);
    EXPECT_EQ(copy->namestr(), u"Cost");
}

TEST_F(CutPasteTest, AGoalCopyHoldsTheMufsOfTheSetsThatGaveItOne) {
    // Set 0 loses its MUF for Cost so that the two sets differ in whether there is anything to
    // copy.
    a.tset(0)->delmuffor(cost);
    cost->setcut(false, true);
    auto* copy = static_cast<cutgoal*>(a.clipboard);
    // ownmufs has an entry for each set, but mufcopies holds just the copies that exist. mufcopy
    // has to translate: set 1 leads to the first and only copy, set 0 to null.
    EXPECT_EQ(copy->ownmufs.i(0), 0);
    EXPECT_EQ(copy->ownmufs.i(1), 1);
    ASSERT_EQ(copy->mufcopies.GetItemsInContainer(), 1);
    EXPECT_EQ(copy->mufcopy(0), nullptr);
    muf* smart = copy->mufcopy(1);
    ASSERT_NE(smart, nullptr);
    // The MUF copy points into the copied subtree only.
    EXPECT_EQ(smart->mgoal, copy);
    for (int i = 0; i < smart->members.GetItemsInContainer(); ++i)
        EXPECT_EQ(smart->members.mem(i), copy->members.mem(i));
    // The representative is Repairs, the first member of Upkeep, which is the third member of
    // Cost. The copied MUF must reach it by the same path through the copied goals, or a paste
    // would tie it to the original.
    EXPECT_EQ(static_cast<smartmuf*>(smart)->reps.mem(2),
              static_cast<goal*>(copy->members.mem(2))->members.mem(0));
    // The keep-id setting reaches every measure copy below.
    auto* below = static_cast<cutgoal*>(copy->members.mem(2));
    EXPECT_TRUE(below->preserveid);
    EXPECT_TRUE(static_cast<cutmeas*>(below->members.mem(0))->preserveid);
}

TEST_F(CutPasteTest, AMeasureCopyHoldsItsSufsLevelsCategoriesAndFlags) {
    repairs->setcut(false, false);
    auto* copy = dynamic_cast<cutmeas*>(a.clipboard);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->sufcopies.GetItemsInContainer(), 2);
    EXPECT_EQ(copy->sufcopies.s(0)->meas, copy);
    // Both sets have the 7, because it was given to set 0 before set 1 was duplicated from it.
    EXPECT_EQ(copy->portkinds.i(0), 7);
    EXPECT_EQ(copy->portkinds.i(1), 7);
    ASSERT_EQ(copy->levcopies.GetItemsInContainer(), 3);
    // This is Gamma's level, 4 - 2 = 2. The copy keeps the values in order but no alternatives,
    // since those can be deleted before the paste.
    EXPECT_EQ(copy->levcopies.l(2)->cv(), 2.0);
    EXPECT_EQ(copy->levcopies.l(2)->alt, nullptr);
    // One tradeoff, in set 0, trades Repairs as its second member.
    ASSERT_EQ(copy->cuttrades.GetItemsInContainer(), 1);
    auto* t = static_cast<cuttrade*>(copy->cuttrades.tr(0));
    // The first member is Price, which lies outside a copy of Repairs alone. fromset keeps the set
    // the tradeoff came from, so that a paste can return it there.
    EXPECT_FALSE(t->inone);
    EXPECT_TRUE(t->intwo);
    EXPECT_EQ(t->fromset, a.tset(0));

    // The clipboard now holds a copy of Price, so the earlier pointer is not used any more.
    price->setcut(false, false);
    auto* withcats = static_cast<cutmeas*>(a.clipboard);
    ASSERT_EQ(withcats->numcats(), 2);
    auto* c = static_cast<cutcat*>(withcats->categories.c(0));
    EXPECT_EQ(c->isA(), cid::cutcat);
    EXPECT_EQ(c->catmeasure, withcats);
    // A category copy carries its multiplier for each set, here Base with 1 in set 0 and 2 in set
    // 1.
    EXPECT_EQ(c->multipliers.d(0), 1.0);
    EXPECT_EQ(c->multipliers.d(1), 2.0);
    EXPECT_EQ(c->levels.l(1)->alt, nullptr);
    EXPECT_EQ(c->levels.l(1)->cv(), 50.0);
}

TEST_F(CutPasteTest, ClipboardCopiesAreNeverStored) {
    cost->setcut(false, false);
    EXPECT_TRUE(a.record(*a.clipboard).empty());
    price->setcut(false, false);
    EXPECT_TRUE(a.record(*a.clipboard).empty());
    // These two are built directly, as in normal use they sit inside a goal's or measure's copy
    // and not on the clipboard itself.
    cuttrade t(pm.set()->settrades.tr(0), pm.set(), false, false, &a);
    EXPECT_TRUE(a.record(t).empty());
    cutcat c(base);
    EXPECT_TRUE(a.record(c).empty());
    EXPECT_EQ(std::string(c.nameOf()), "Cut Category");
    EXPECT_EQ(std::string(t.nameOf()), "Cut Tradeoff");
}

TEST_F(CutPasteTest, ClipboardAlternativeFindsCategoryLevels) {
    measure* second = pm.addmeasure();
    category* c = nullptr;
    // After the loop c is the second category of the new measure.
    for (int i = 0; i < 2; ++i) {
        c = makecategory(second, &a);
        a.addcat(c);
    }
    a.a(1)->setlev(c, 9.5);
    a.a(1)->setcut(true, true);
    auto* copy = dynamic_cast<cutalt*>(a.clipboard);
    ASSERT_NE(copy, nullptr);
    // Price has two categories, so the second category of the second measure with some is
    // at position 3.
    EXPECT_EQ(copy->getcatnum(c), 3);
    EXPECT_EQ(copy->getcatnum(nullptr), -1);
    EXPECT_EQ(copy->getlev(c), 9.5);
    copy->setlev(c, 4.0);
    EXPECT_EQ(copy->getlev(c), 4.0);
    // The measure levels are copied along with the category levels: Beta has 2 + 3 = 5 for Speed.
    EXPECT_EQ(copy->getlev(speed), 5.0);
    EXPECT_EQ(copy->namestr(), u"Beta");

    std::unique_ptr<cutalt> empty(makecutalt(&a));
    // The three alternatives have indexes 0 to 2, so an empty copy with index 4 cannot be taken
    // for one of them. Its four category levels match the four categories in the model.
    EXPECT_EQ(empty->index, a.numalts() + 1);
    EXPECT_EQ(empty->catlevels.GetItemsInContainer(), 4);
    EXPECT_EQ(std::string(empty->nameOf()), "Cut Alternative");
}

// ---- cut and paste ----

TEST_F(CutPasteTest, CutAndPasteOfAGoalRestoresEverySet) {
    ASSERT_TRUE(a.errors().empty());
    std::string before = describe(a);
    // IDs are part of the description, so the cut has to keep them for the comparison after the
    // paste to succeed.
    cost->cut(true);
    ASSERT_EQ(a.numgoals(), 1);
    ASSERT_EQ(a.nummeas(), 1);
    // Every tradeoff of set 0 had at least one side in Cost's subtree, so none may survive the
    // cut.
    EXPECT_EQ(pm.set()->settrades.GetItemsInContainer(), 0);
    goal* back = a.pastegoal(pm.top());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(a.modified);
    EXPECT_EQ(describe(a), before);
    EXPECT_TRUE(a.errors().empty());
}

TEST_F(CutPasteTest, EveryMufKindComesBack) {
    tradeset* t = a.tset(0);
    // The makers capture this and read cost, price and running when they are called, so each round
    // builds its MUF on the objects pasted in the round before.
    std::vector<std::function<muf*()>> kinds = {
        [&] {
            auto* m = new ratiomuf(cost, t);
            auto* r = new trade(&a);
            r->mem1 = price;
            r->mem2 = running;
            r->levA1 = 2.5;
            r->quickfixup(m);
            m->trades.add(r);
            return m;
        },
        [&] {
            auto* m = new smartermuf(cost, t);
            m->ranks.set(1, 3);
            m->minweight = 0.05;
            return m;
        },
        [&] {
            auto* m = new directmuf(cost, t);
            // There are four weights although Cost has three members. Upkeep has no MUF in set 0,
            // so Repairs and Insurance stand in Cost's MUF themselves, next to Price and Running.
            setweights(m, {0.4, 0.3, 0.2, 0.1});
            m->additive = false;
            return m;
        },
        [&] { return new BalanceMUF(&a, cost, t); },
    };
    for (auto& make : kinds) {
        muf* m = make();
        SCOPED_TRACE(m->isA());
        m->status = 2;
        t->mufs.set(m, t->mufs.getindex(cost->muffor(t)));
        // The weights and k of the new MUF are settled before it is described. Otherwise the
        // recalculation in the cut or paste could change them and look like a loss.
        a.recalctrades();
        std::string before = linesof(describe(a), "set 0 muf Cost ");
        cost->cut(true);
        goal* back = a.pastegoal(pm.top());
        ASSERT_NE(back, nullptr);
        // The cut removed the old objects, so the fixture's pointers are moved to the pasted ones
        // before the next maker uses them.
        cost = back;
        price = static_cast<measure*>(back->members.mem(0));
        running = static_cast<measure*>(back->members.mem(1));
        EXPECT_EQ(linesof(describe(a), "set 0 muf Cost "), before);
        // The bound set is not part of the description, so its links are checked here: owner and
        // item must be the pasted goal and measure.
        if (back->muffor(t)->isA() == cid::BalanceMUF) {
            BoundSet* b = static_cast<BalanceMUF*>(back->muffor(t))->bset;
            EXPECT_EQ(b->owner, back);
            EXPECT_EQ(b->bounds.b(0)->item, price);
        }
    }
}

TEST_F(CutPasteTest, CutAndPasteOfAMeasureRestoresItsTradeoffOnce) {
    // Cost's MUFs are not part of a measure's copy: the measure rejoins them with weight 0.
    std::string before = describe(a, false);
    int trades = pm.set()->settrades.GetItemsInContainer();
    price->cut(true);
    // Price takes part in the three tradeoffs made within Cost.
    EXPECT_EQ(pm.set()->settrades.GetItemsInContainer(), trades - 3);
    measure* back = a.pastemeas(cost);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(describe(a, false), before);
    EXPECT_TRUE(cost->muffor(a.tset(1))->members.HasMember(back));
    EXPECT_EQ(tradesinvolving(pm.set(), back), 3);
    // A second paste from the same clipboard must not repeat the tradeoffs: the first one restored
    // them, so this measure gets none. The name Price is in use again, hence Price1.
    measure* again = a.pastemeas(cost);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(tradesinvolving(pm.set(), again), 0);
    EXPECT_EQ(tradesinvolving(pm.set(), back), 3);
    EXPECT_EQ(again->namestr(), u"Price1");
}

// After a copy the originals are still there. A tradeoff with one side outside the subtree is
// therefore not pasted, while one with both sides inside is made anew between the pasted members.
TEST_F(CutPasteTest, CopyAndPasteDoesNotDuplicateTradeoffs) {
    std::string before = describe(a);
    cost->setcut(false, false);
    goal* copy1 = a.pastegoal(pm.top());
    goal* copy2 = a.pastegoal(pm.top());
    ASSERT_NE(copy1, nullptr);
    ASSERT_NE(copy2, nullptr);
    tradeset* t = a.tset(0);
    // Speed keeps its one tradeoff; each copy of Cost gets the three made within it.
    EXPECT_EQ(tradesinvolving(t, speed), 1);
    EXPECT_EQ(t->settrades.GetItemsInContainer(), 4 + 3 + 3);
    EXPECT_EQ(tradesinvolving(t, price), 3);
    for (goal* g : {copy1, copy2}) {
        for (int s = 0; s < a.numtradesets(); ++s) {
            muf* own = g->muffor(a.tset(s));
            ASSERT_NE(own, nullptr);
            // Each pasted MUF holds the members of its own copy, never the other's.
            for (int i = 0; i < own->members.GetItemsInContainer(); ++i)
                EXPECT_TRUE(g->isunder(own->members.mem(i), false, nullptr));
        }
    }
    auto* smart = static_cast<smartmuf*>(copy2->muffor(a.tset(1)));
    goal* upkeep2 = static_cast<goal*>(copy2->members.mem(2));
    // Links that reach below the direct members, such as representatives and the members of the
    // probability term, must lead into the same copy too.
    EXPECT_EQ(smart->reps.mem(2), upkeep2->members.mem(0));
    auto* ahp = static_cast<ahpmuf*>(upkeep2->muffor(a.tset(1)));
    ASSERT_EQ(ahp->iact->isA(), cid::probiact);
    EXPECT_EQ(static_cast<probiact*>(ahp->iact)->trd->mem1, upkeep2->members.mem(0));
    auto* k = dynamic_cast<smallkiact*>(copy1->muffor(a.tset(0))->iact);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->member, copy1->members.mem(0));
    // The original's own MUFs are untouched.
    std::string after = describe(a);
    // The pasted goals change the utilities and the top goal's MUF, so whole descriptions would
    // differ. The space at the end of each prefix keeps out longer names that begin the same way.
    for (const char* own : {"set 0 muf Cost ", "set 1 muf Cost ", "set 1 muf Upkeep "}) {
        // Without this check a prefix that matches nothing would compare two empty strings and
        // pass.
        EXPECT_FALSE(linesof(before, own).empty());
        EXPECT_EQ(linesof(after, own), linesof(before, own));
    }
}

TEST_F(CutPasteTest, CategoriesAlternativesAndLevelsPasteBack) {
    std::string before = describe(a);
    // Extra is the last category of Price, so a paste at the end gives the old order. describe
    // lists categories in the measure's order and would show a change if Base were cut instead.
    extra->cut(false);
    EXPECT_EQ(price->numcats(), 1);
    category* c = a.pastecat(price);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(describe(a), before);
    // The cast gives the null pointer a type, which selects the overload for measures.
    EXPECT_EQ(a.pastecat(static_cast<measure*>(nullptr)), nullptr);

    a.a(0)->cut(true);
    EXPECT_EQ(a.numalts(), 2);
    alter* x = a.pastealt();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(describe(a), before);
    // Alpha was alternative 0 and comes back at the end, so the order is now Beta, Gamma, Alpha.
    EXPECT_EQ(x->index, 2);
    EXPECT_EQ(a.pastemeas(cost), nullptr); // the clipboard holds an alternative
    EXPECT_TRUE(a.errors().empty());

    // Gamma's Speed of 8 goes over Alpha's 2. The pasted level must name the alternative that
    // receives it, not the one it was copied from.
    a.a(1)->getlevel(speed)->setcut();
    a.pastelevel(&a.a(2)->levels, speed->index, a.a(2), speed);
    EXPECT_EQ(a.a(2)->getlev(speed), a.a(1)->getlev(speed));
    EXPECT_EQ(a.a(2)->levels.l(speed->index)->alt, a.a(2));
    // Once Speed has labels, the numeric level still on the clipboard no longer fits and the paste
    // is refused with a message.
    speed->addLabels(&a);
    a.pastelevel(&a.a(2)->levels, speed->index, a.a(2), speed);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Can't paste a numeric level here"});
    // The log is emptied so that the next comparison sees just the message of the category paste.
    a.clearlog();
    EXPECT_EQ(a.pastecat(speed), nullptr);
    EXPECT_EQ(a.errors(),
              std::vector<std::u16string>{u"Measures with labels can't have categories"});
}

TEST_F(CutPasteTest, PastedLevelsFollowTheAlternativesOfThePaste) {
    extra->cut(false);
    // The alternative is added between cut and paste, so the clipboard has three levels for four
    // alternatives. The paste must add the missing one and still give Gamma its 20 - 10 = 10.
    pm.addalt();
    category* c = a.pastecat(price);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->levels.GetItemsInContainer(), 4);
    EXPECT_EQ(c->levels.l(3)->alt, a.a(3));
    EXPECT_EQ(a.a(2)->getlev(c), 10.0);
    price->cut(true);
    // Now it is the other way round: the copy of Price has levels for four alternatives and is
    // pasted when three are left, so the lists must shrink to fit.
    a.delalt(a.a(0), true);
    measure* back = a.pastemeas(cost);
    ASSERT_NE(back, nullptr);
    for (int j = 0; j < a.numalts(); ++j)
        EXPECT_EQ(a.a(j)->levels.l(back->index)->owner, back);
    EXPECT_EQ(back->categories.c(0)->levels.GetItemsInContainer(), a.numalts());
}

TEST_F(CutPasteTest, APasteIntoASetMadeAfterTheCutGetsDefaults) {
    price->cut(false);
    // The copy was made when there were two sets and has nothing for a third. The paste must still
    // fill every list of that set for the new measure: a curve, flag 0 and multiplier 1 for both
    // categories, even though Extra has 0.5 elsewhere.
    tradeset* later = maketradeset(a.numtradesets(), &a);
    a.addtradeset(later);
    measure* back = a.pastemeas(cost);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(later->sufs.s(back->index)->meas, back);
    EXPECT_EQ(later->measflags.i(back->index), 0);
    ASSERT_EQ(later->catvals.nv(back->index)->GetItemsInContainer(), 2);
    EXPECT_EQ(later->catvals.cd(back->index, 1), 1.0);
}

} // namespace
