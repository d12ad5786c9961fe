// altutilities, altutilitiesof and rankalts: every alternative's utility in one call, many
// members' in one pass, and the ranking windows' order, against the member's own u
// alternative by alternative, on fixtures that take each path (laid-out SUFs, other SUF kinds,
// labels, categories, uncertain levels, non-additive MUFs, a goal without its own MUF,
// repairs, derived alternatives).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/level.h"
#include "model/core/problevel.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/core/strvect.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/interact.h"
#include "model/tests/prefsmodel.h"

namespace {

// An alternative whose levels on measures read one higher than they are stored: only the
// alternative's own getlev knows it.
class shiftedalter : public alter {
public:
    shiftedalter(int index, analysis* a) : alter(index, a) {}
    double getlev(namedclass* x) override {
        double v = alter::getlev(x);
        return x && x->isMeas() ? v + 1 : v;
    }
};

// OVERALL: G1 (own MUF: m0 straight 0 to 10, m1 curved 0 to 100 less is better), G2 (no MUF of
// its own: m2 in two pieces, m5 labelled with a plain SUF), m3 labelled (direct SUF), m4 with
// two categories. Seven alternatives, two of them alike, one with an uncertain level.
class model {
public:
    model() {
        a.initqz(true);
        t = a.curtrades();
        g1 = pm.addgoal();
        g2 = pm.addgoal();
        m0 = a.m(0);
        g1->movemem(m0);
        shape(m0, 0, 10, true);
        m1 = pm.addmeasure(g1, 0, 100, false);
        m2 = pm.addmeasure(g2, 0, 50, true);
        m3 = pm.addmeasure(nullptr, 0, 1, true);
        m3->addLabels(&a);
        m4 = pm.addmeasure(nullptr, 0, 200, true);
        m5 = pm.addmeasure(g2, 0, 1, true);
        m5->addLabels(&a);
        t->sufs.set(makesuf(m5), m5->index);
        t->addmuffor(g1);
        curve(m1, 0.8);
        split(m2);
        c1 = makecategory(m4, &a);
        a.addcat(c1);
        c2 = makecategory(m4, &a);
        a.addcat(c2);
        t->catvals.set(3.0, m4->index, c2->index, 0);
        alternatives();
        a.wtsstale = true;
        t->calcws();
        setweights(g1->muffor(t), {0.7, 0.3});
        muf* top = a.g(0)->muffor(t);
        std::vector<double> w(top->members.GetItemsInContainer());
        for (int i = 0; i < static_cast<int>(w.size()); ++i)
            w[i] = 0.1 + 0.05 * i;
        setweights(top, w);
    }

    void shape(measure* m, double lo, double hi, bool more) {
        m->rangelow = lo;
        m->rangehigh = hi;
        m->morebetter = more;
        t->sufs.s(m->index)->initsuf();
    }
    void curve(measure* m, double midu) {
        sufrng* r = t->sufs.s(m->index)->ranges.sr(0);
        r->midu->set(midu);
        r->calcsuf();
    }
    // The better half rises faster than the worse one.
    void split(measure* m) {
        suf* f = t->sufs.s(m->index);
        f->ranges.Flush();
        f->ranges.add(makesufrng(50, 20, 1.0, 0.6));
        f->ranges.add(makesufrng(20, 0, 0.6, 0.0));
    }

    void alternatives() {
        a.delalt(a.a(0), false);
        const double kLevels[][6] = {
            {5, 20, 10, 1, 40, 1},  {0, 100, 50, 2, 0, 2}, {10, 0, 0, 3, 120, 3},
            {12, -5, 60, 1, 10, 2}, {5, 20, 10, 1, 40, 1}, {2.5, 37.5, 20, 3, 70, 1},
            {-1, 50, 35, 2, 5, 3},
        };
        for (const auto& row : kLevels) {
            alter* x = pm.addalt();
            x->setlev(m0, row[0]);
            x->setlev(m1, row[1]);
            x->setlev(m2, row[2]);
            x->setlevel(m3, makelabellevel(m3, x, m3->labels->str(static_cast<int>(row[3]) - 1)));
            x->setlev(c1, row[4]);
            x->setlev(c2, row[4] / 4);
            x->setlevel(m5, makelabellevel(m5, x, m5->labels->str(static_cast<int>(row[5]) - 1)));
        }
        unif* u = makeunif(m0, a.a(5));
        u->low = 1;
        u->high = 4;
        a.a(5)->setlevel(m0, u);
        t->recalc();
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    tradeset* t = nullptr;
    goal* g1 = nullptr;
    goal* g2 = nullptr;
    measure *m0 = nullptr, *m1 = nullptr, *m2 = nullptr, *m3 = nullptr, *m4 = nullptr,
            *m5 = nullptr;
    category *c1 = nullptr, *c2 = nullptr;
};

// The member of the model that a case ranks by.
using pick = std::function<member*(model&)>;

struct modelcase {
    const char* name;
    std::function<void(model&)> change;
};

const modelcase kCases[] = {
    {"as built", [](model&) {}},
    {"every SUF kind",
     [](model& x) {
         x.t->sufs.set(makeahpsuf(x.m0), x.m0->index);
         x.t->sufs.set(new BalanceSUF(x.m1, &x.a), x.m1->index);
         directsuf* d = makedirectsuf(x.m2);
         for (int j = 0; j < x.a.numalts(); ++j)
             d->utils.set(0.1 * j, j);
         d->status = 2;
         x.t->sufs.set(d, x.m2->index);
         x.t->sufs.set(makeahpaltsuf(x.m4), x.m4->index);
         x.t->sufs.set(makeahplabsuf(x.m5), x.m5->index);
     }},
    {"multiplicative overall MUF", [](model& x) { x.a.g(0)->muffor(x.t)->k = 0.5; }},
    {"product of the overall MUF's members", [](model& x) { x.a.g(0)->muffor(x.t)->k = 1e99; }},
    {"rule-based term under the overall MUF",
     [](model& x) { x.g1->muffor(x.t)->setiact(makemultiact()); }},
    {"a level no piece covers",
     [](model& x) {
         suf* f = x.t->sufs.s(x.m2->index);
         f->ranges.sr(0)->initrng(50, 30, 1.0, 0.6); // 20 ... 30 uncovered
         x.a.a(3)->setlev(x.m2, 25);
     }},
    {"a level that is not a number",
     [](model& x) { x.a.a(2)->setlev(x.m1, std::numeric_limits<double>::quiet_NaN()); }},
    {"utilities that cancel to 0",
     [](model& x) {
         x.shape(x.m0, 0, 10, true);
         x.a.a(0)->setlev(x.m0, 1e-11);
     }},
    {"an alternative of a derived class",
     [](model& x) {
         auto* s = new shiftedalter(x.a.numalts(), &x.a);
         x.a.addalt(s);
         s->setlev(x.m0, 3);
         s->setlev(x.m2, 12);
     }},
    {"a missing level", [](model& x) { x.a.a(1)->levels.Detach(x.a.nummeas() - 1); }},
};

const std::pair<const char*, pick> kMembers[] = {
    {"overall goal", [](model& x) -> member* { return x.a.g(0); }},
    {"goal with its own MUF", [](model& x) -> member* { return x.g1; }},
    {"goal without its own MUF", [](model& x) -> member* { return x.g2; }},
    {"curved measure", [](model& x) -> member* { return x.m1; }},
    {"labelled measure", [](model& x) -> member* { return x.m5; }},
};

// What the member's u gives alternative by alternative, on a twin of the model (a repair
// changes the SUF it repairs, so the two paths run on models built alike).
std::vector<double> onebyone(analysis& a, member* by) {
    std::vector<double> out;
    for (int j = 0; j < a.numalts(); ++j)
        out.push_back(by->u(a.a(j), nullptr, nullptr));
    return out;
}

std::vector<double> onebyone(model& x, member* by) {
    return onebyone(x.a, by);
}

void expectsame(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t j = 0; j < got.size(); ++j) {
        if (std::isnan(want[j]))
            EXPECT_TRUE(std::isnan(got[j])) << "alternative " << j;
        else
            EXPECT_NEAR(got[j], want[j], 1e-12) << "alternative " << j;
    }
}

} // namespace

TEST(Altutilities, EqualTheMembersOwnUtilitiesOnEveryPath) {
    for (const modelcase& v : kCases) {
        for (const auto& [what, by] : kMembers) {
            SCOPED_TRACE(std::string(v.name) + ", " + what);
            model ordinary;
            model fast;
            v.change(ordinary);
            v.change(fast);
            std::vector<double> want = onebyone(ordinary, by(ordinary));
            expectsame(altutilities(&fast.a, by(fast)), want);
            // Repairs are reported alike.
            EXPECT_EQ(fast.a.errors(), ordinary.a.errors());
        }
    }
}

TEST(Altutilities, RepairsASufOnceAndUsesTheRepairAfterwards) {
    model x;
    suf* f = x.t->sufs.s(x.m2->index);
    f->ranges.sr(0)->initrng(50, 30, 1.0, 0.6);
    x.a.a(3)->setlev(x.m2, 25);
    std::vector<double> first = altutilities(&x.a, x.a.g(0));
    ASSERT_EQ(x.a.errors().size(), 1u);
    EXPECT_EQ(x.a.errors()[0], u"SUF range not found - reinitializing");
    EXPECT_EQ(f->ranges.GetItemsInContainer(), 1);
    // The repaired SUF covers every level: a second call reports nothing more and agrees
    // with the one-by-one path.
    expectsame(altutilities(&x.a, x.a.g(0)), onebyone(x, x.a.g(0)));
    EXPECT_EQ(x.a.errors().size(), 1u);
}

TEST(Altutilities, FollowTheModelBetweenCalls) {
    model x;
    std::vector<double> before = altutilities(&x.a, x.a.g(0));
    x.a.a(2)->setlev(x.m0, 1);
    x.curve(x.m0, 0.9);
    x.g1->muffor(x.t)->weights.set(0.2, 0);
    std::vector<double> after = altutilities(&x.a, x.a.g(0));
    EXPECT_NE(after[2], before[2]);
    expectsame(after, onebyone(x, x.a.g(0)));
}

namespace {

// Plain SUFs, summing MUFs and plain levels only: what a call works out is kept for the
// next. OVERALL: G1 (own MUF: m0 0 to 10, m1 0 to 100 less is better), G2 (no MUF of its own:
// m2 0 to 50, m3 0 to 1).
class plainmodel {
public:
    plainmodel() {
        a.initqz(true);
        t = a.curtrades();
        g1 = pm.addgoal();
        m0 = a.m(0);
        g1->movemem(m0);
        m0->rangehigh = 10;
        t->sufs.s(m0->index)->initsuf();
        m1 = pm.addmeasure(g1, 0, 100, false);
        g2 = pm.addgoal();
        m2 = pm.addmeasure(g2, 0, 50, true);
        m3 = pm.addmeasure(g2, 0, 1, true);
        t->addmuffor(g1);
        a.delalt(a.a(0), false);
        for (int j = 0; j < 5; ++j)
            addalt(2.0 * j, 100 - 15.0 * j, 11.0 * j);
        a.wtsstale = true;
        t->calcws();
    }
    void addalt(double l0, double l1, double l2) {
        alter* x = pm.addalt();
        x->setlev(m0, l0);
        x->setlev(m1, l1);
        x->setlev(m2, l2);
        x->setlev(m3, 1 - l2 / 50);
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    tradeset* t = nullptr;
    goal* g1 = nullptr;
    goal* g2 = nullptr;
    measure *m0 = nullptr, *m1 = nullptr, *m2 = nullptr, *m3 = nullptr;
};

// The first alternative, itself, moved to the end of the list.
void movefirstlast(analysis& a) {
    alter* first = a.a(0);
    a.alts.SetOwnsElements(false);
    a.alts.Detach(0);
    a.alts.Add(first);
    a.alts.SetOwnsElements(true);
}

// The members of the plain model a change moves the utilities of.
enum moved : unsigned { overall = 1, onm1 = 2, ong2 = 4 };

struct plainchange {
    const char* name;
    std::function<void(plainmodel&)> make;
    unsigned moves = overall | onm1;
};

const plainchange kPlainChanges[] = {
    {"a level", [](plainmodel& x) { x.a.a(2)->setlev(x.m1, 55); }},
    {"a level through its object",
     [](plainmodel& x) { x.a.a(2)->levels.l(x.m1->index)->value->set(55); }},
    {"a level's change of units", [](plainmodel& x) { x.a.a(2)->levels.xform(x.m1->index, 2, 1); }},
    {"a SUF's curve",
     [](plainmodel& x) {
         sufrng* r = x.t->sufs.s(x.m1->index)->ranges.sr(0);
         r->midu->set(0.8);
         r->calcsuf();
     }},
    {"a weight", [](plainmodel& x) { x.g1->muffor(x.t)->weights.set(0.9, 0); }, overall},
    {"the overall weight of a member of a goal without its own MUF",
     [](plainmodel& x) { x.m2->overallweight *= 3; }, ong2},
    {"a measure's range and SUF",
     [](plainmodel& x) {
         x.m1->rangelow = 20;
         x.t->sufs.s(x.m1->index)->initsuf();
     }},
    {"a measure's direction",
     [](plainmodel& x) {
         x.m1->morebetter = true;
         x.t->sufs.s(x.m1->index)->initsuf();
     }},
    {"an alternative added", [](plainmodel& x) { x.addalt(3, 4, 5); }, overall | onm1 | ong2},
    {"an alternative deleted", [](plainmodel& x) { x.a.delalt(x.a.a(1), false); },
     overall | onm1 | ong2},
    {"the alternatives' order", [](plainmodel& x) { movefirstlast(x.a); },
     overall | onm1 | ong2},
    {"another preference set current",
     [](plainmodel& x) {
         tradeset* other = x.t->dupts();
         x.a.addtset(other);
         x.g1->muffor(other)->weights.set(0.9, 0);
         sufrng* r = other->sufs.s(x.m1->index)->ranges.sr(0);
         r->midu->set(0.8);
         r->calcsuf();
         x.a.setcurtrades(other->index, false);
     }},
};

} // namespace

// Kept utilities are given again only while nothing they depend on changed: after each kind
// of change the call agrees with the member's own u again.
TEST(Altutilities, KeptUtilitiesFollowEveryChange) {
    const std::pair<moved, const char*> kBy[] = {
        {overall, "overall goal"}, {onm1, "measure"}, {ong2, "goal without its own MUF"}};
    for (const plainchange& change : kPlainChanges) {
        for (const auto& [which, what] : kBy) {
            if (!(change.moves & which)) continue;
            SCOPED_TRACE(std::string(change.name) + ", " + what);
            plainmodel x;
            member* by = which == overall ? x.a.g(0)
                         : which == onm1  ? static_cast<member*>(x.m1)
                                          : x.g2;
            std::uint64_t mark = 0, again = 0, changed = 0;
            const std::vector<double> before = altutilities(&x.a, by, &mark);
            expectsame(altutilities(&x.a, by, &again), before);
            EXPECT_NE(mark, 0u);
            EXPECT_EQ(again, mark);
            EXPECT_EQ(altutilitiesmark(&x.a, by), mark);
            change.make(x);
            EXPECT_NE(altutilitiesmark(&x.a, by), mark);
            const std::vector<double> after = altutilities(&x.a, by, &changed);
            EXPECT_NE(changed, mark);
            EXPECT_NE(after, before);
            expectsame(after, onebyone(x.a, by));
        }
    }
}

// A list of alternatives changed and changed back is the list the kept answer was worked out
// over: the answer and its mark come again.
TEST(Altutilities, AListChangedAndChangedBackHasItsKeptAnswerAgain) {
    plainmodel x;
    std::uint64_t mark = 0;
    const std::vector<double> before = altutilities(&x.a, x.a.g(0), &mark);
    movefirstlast(x.a);
    EXPECT_NE(altutilities(&x.a, x.a.g(0)), before);
    for (int k = 1; k < x.a.numalts(); ++k)
        movefirstlast(x.a);
    EXPECT_EQ(altutilitiesmark(&x.a, x.a.g(0)), mark);
    std::uint64_t again = 0;
    expectsame(altutilities(&x.a, x.a.g(0), &again), before);
    EXPECT_EQ(again, mark);
}

TEST(Altutilities, NoMemberOrNoAlternatives) {
    model x;
    EXPECT_EQ(altutilities(&x.a, nullptr), std::vector<double>(x.a.numalts(), 0.0));
    while (x.a.numalts() > 0)
        x.a.delalt(x.a.a(0), false);
    EXPECT_TRUE(altutilities(&x.a, x.a.g(0)).empty());
}

// ---- every member's utilities in one pass ----

namespace {

bool samebits(const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](double p, double q) {
               return std::bit_cast<std::uint64_t>(p) == std::bit_cast<std::uint64_t>(q);
           });
}

// Each member's utilities as altutilities gives them, member after member.
std::vector<std::vector<double>> membyone(analysis& a, const std::vector<member*>& members) {
    std::vector<std::vector<double>> out;
    for (member* m : members)
        out.push_back(altutilities(&a, m));
    return out;
}

void expectsamebits(const std::vector<std::vector<double>>& got,
                    const std::vector<std::vector<double>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_TRUE(samebits(got[k], want[k])) << "member " << k;
}

using pickmany = std::function<std::vector<member*>(model&)>;

const std::pair<const char*, pickmany> kMemberSets[] = {
    {"the first goal's measures", [](model& x) { return std::vector<member*>{x.m0, x.m1}; }},
    {"measures with plain SUFs, labels and categories",
     [](model& x) { return std::vector<member*>{x.m0, x.m1, x.m2, x.m4, x.m5}; }},
    {"a goal and measures beside it",
     [](model& x) { return std::vector<member*>{x.g1, x.m2, x.m5, x.m0}; }},
    {"goals without a summing tree",
     [](model& x) { return std::vector<member*>{x.a.g(0), x.g1, x.g2}; }},
    {"no member", [](model&) { return std::vector<member*>{}; }},
};

// 600 alternatives (several blocks and a part of one) on 24 measures under four goals with
// MUFs of their own: straight, curved and two-piece SUFs, levels across each range.
class largemodel {
public:
    largemodel() {
        a.initqz(true);
        t = a.curtrades();
        for (int g = 0; g < 4; ++g) {
            goals.push_back(pm.addgoal());
            t->addmuffor(goals.back());
        }
        for (int i = 0; i < 24; ++i) {
            goal* parent = goals[i % 4];
            measure* m = i == 0 ? a.m(0) : pm.addmeasure(parent, 0, 10.0 * (i + 1), i % 3 != 0);
            if (i == 0) parent->movemem(m);
            m->rangehigh = 10.0 * (i + 1);
            m->morebetter = i % 3 != 0;
            suf* f = t->sufs.s(m->index);
            f->initsuf();
            if (i % 4 == 1) {
                f->ranges.sr(0)->midu->set(0.3 + 0.02 * i);
                f->ranges.sr(0)->calcsuf();
            } else if (i % 4 == 2) {
                const double lo = m->rangelow, hi = m->rangehigh, mid = (lo + hi) / 2;
                f->ranges.Flush();
                if (m->morebetter) {
                    f->ranges.add(makesufrng(hi, mid, 1.0, 0.7));
                    f->ranges.add(makesufrng(mid, lo, 0.7, 0.0));
                } else {
                    f->ranges.add(makesufrng(lo, mid, 1.0, 0.4));
                    f->ranges.add(makesufrng(mid, hi, 0.4, 0.0));
                }
            }
            measures.push_back(m);
        }
        a.delalt(a.a(0), false);
        for (int j = 0; j < 600; ++j) {
            alter* x = pm.addalt();
            for (int i = 0; i < 24; ++i) {
                measure* m = measures[i];
                const double f = ((j * 37 + i * 11) % 101) / 100.0;
                x->setlev(m, m->rangelow + f * (m->rangehigh - m->rangelow));
            }
        }
        a.wtsstale = true;
        t->calcws();
    }

    std::vector<member*> members() {
        std::vector<member*> out(measures.begin(), measures.end());
        out.insert(out.end(), goals.begin(), goals.end());
        out.push_back(a.g(0));
        return out;
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    tradeset* t = nullptr;
    std::vector<goal*> goals;
    std::vector<measure*> measures;
};

} // namespace

// One pass over the alternatives gives each member what altutilities gives it, to the bit, on
// every path of the model (where it cannot, each member takes its own path, repairs alike) and
// on a large analysis.
TEST(Altutilitiesof, GiveEachMembersUtilitiesToTheBit) {
    for (const modelcase& v : kCases) {
        for (const auto& [what, pick] : kMemberSets) {
            SCOPED_TRACE(std::string(v.name) + ", " + what);
            model ordinary;
            model fast;
            v.change(ordinary);
            v.change(fast);
            // Twice: the second call may find the utilities kept, or a SUF repaired.
            for (int call = 0; call < 2; ++call) {
                const auto want = membyone(ordinary.a, pick(ordinary));
                expectsamebits(altutilitiesof(&fast.a, pick(fast)), want);
                EXPECT_EQ(fast.a.errors(), ordinary.a.errors());
            }
        }
    }
    SCOPED_TRACE("600 alternatives");
    largemodel large;
    const auto want = membyone(large.a, large.members());
    expectsamebits(altutilitiesof(&large.a, large.members()), want);
    for (std::size_t k = 0; k < want.size(); ++k)
        expectsame(want[k], onebyone(large.a, large.members()[k]));
}

// The members' utilities kept from a call are given again only while nothing they depend on
// changed.
TEST(Altutilitiesof, KeptUtilitiesFollowEveryChange) {
    for (const plainchange& change : kPlainChanges) {
        SCOPED_TRACE(change.name);
        plainmodel x;
        auto members = [&x] {
            return std::vector<member*>{x.m0, x.g1, x.m1, x.m2, x.g2, x.a.g(0)};
        };
        std::uint64_t mark = 0, again = 0, changed = 0;
        const auto before = altutilitiesof(&x.a, members(), &mark);
        expectsamebits(altutilitiesof(&x.a, members(), &again), before);
        EXPECT_NE(mark, 0u);
        EXPECT_EQ(again, mark);
        EXPECT_EQ(altutilitiesofmark(&x.a, members()), mark);
        change.make(x);
        EXPECT_NE(altutilitiesofmark(&x.a, members()), mark);
        const auto after = altutilitiesof(&x.a, members(), &changed);
        EXPECT_NE(changed, mark);
        EXPECT_NE(after, before);
        for (std::size_t k = 0; k < after.size(); ++k)
            expectsame(after[k], onebyone(x.a, members()[k]));
    }
}

// ---- the ranking windows' call ----

namespace {

// The order worked out apart: positions stably by utility, a value that is not a number
// lowest.
std::vector<int> expectedorder(const std::vector<double>& u, bool ascending) {
    std::vector<int> p(u.size());
    std::iota(p.begin(), p.end(), 0);
    auto key = [&](int j) {
        return std::isnan(u[j]) ? -std::numeric_limits<double>::infinity() : u[j];
    };
    std::stable_sort(p.begin(), p.end(),
                     [&](int x, int y) { return ascending ? key(x) < key(y) : key(y) < key(x); });
    return p;
}

std::vector<int> positions(const qzint* q) {
    std::vector<int> out;
    for (int i = 0; i < q->GetItemsInContainer(); ++i)
        out.push_back(q->i(i));
    return out;
}

} // namespace

TEST(Rankalts, RanksByEachUtilityWorkedOutOnce) {
    for (int order : {IDC_SORT_DESCENDING, IDC_SORT_ASCENDING, IDC_SORT_ROWS_DESCENDING,
                      IDC_SORT_ROWS_ASCENDING}) {
        SCOPED_TRACE(order);
        // A level that is not a number makes its SUF repair itself on the way, so each call
        // runs on a model of its own.
        model ordinary, fast, sorting;
        for (model* x : {&ordinary, &fast, &sorting})
            x->a.a(2)->setlev(x->m1, std::numeric_limits<double>::quiet_NaN());
        std::vector<double> want = onebyone(ordinary, ordinary.a.g(0));
        std::vector<double> u;
        std::unique_ptr<qzint> got(rankalts(&fast.a, nullptr, order, u));
        expectsame(u, want);
        EXPECT_EQ(positions(got.get()), expectedorder(want, order == IDC_SORT_ASCENDING ||
                                                                order == IDC_SORT_ROWS_ASCENDING));
        // The sort of the alternatives by value gives the same order.
        std::unique_ptr<qzint> sorted(
            setsort(&sorting.a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, order));
        EXPECT_EQ(positions(sorted.get()), positions(got.get()));
    }
}

TEST(Rankalts, RanksByTheMemberGivenKeepingTiesInListOrder) {
    for (int order : {IDC_SORT_DESCENDING, IDC_SORT_ASCENDING}) {
        SCOPED_TRACE(order);
        model x;
        std::vector<double> want = onebyone(x, x.m0);
        ASSERT_EQ(want[0], want[4]); // alike levels on m0
        std::vector<double> u;
        std::unique_ptr<qzint> got(rankalts(&x.a, x.m0, order, u));
        expectsame(u, want);
        std::vector<int> p = positions(got.get());
        EXPECT_EQ(p, expectedorder(want, order == IDC_SORT_ASCENDING));
        EXPECT_LT(std::find(p.begin(), p.end(), 0), std::find(p.begin(), p.end(), 4));
    }
}

// Every laid-out kind of plain SUF over several blocks of alternatives, levels inside, outside
// and at the ends of the range: the same utilities as the member's own u, to the bit.
TEST(Altutilities, LaidOutSufsGiveTheMembersOwnUtilitiesToTheBit) {
    prefsmodel pm;
    analysis& a = pm.a;
    pm.firstmeasure(0, 100, true);
    goal* g = pm.addgoal();
    struct shape {
        const char* name;
        bool more;
        std::function<void(suf*)> make; // null: the straight piece of the range
    };
    auto curve = [](double midu) {
        return [midu](suf* f) {
            sufrng* r = f->ranges.sr(0);
            r->midu->set(midu);
            r->calcsuf();
        };
    };
    const shape shapes[] = {
        {"straight, less is better", false, nullptr},
        {"curved up", true, curve(0.8)},
        {"curved down, less is better", false, curve(0.3)},
        {"curve steep enough to overflow", true,
         [](suf* f) {
             sufrng* r = f->ranges.sr(0);
             r->a = 0.0;
             r->b = 1e-30;
             r->c = -10.0; // -c x passes 500 above 50
         }},
        {"two pieces", true,
         [](suf* f) {
             f->ranges.Flush();
             f->ranges.add(makesufrng(100, 40, 1.0, 0.7));
             f->ranges.add(makesufrng(40, 0, 0.7, 0.0));
         }},
        {"two pieces, less is better", false,
         [](suf* f) {
             f->ranges.Flush();
             f->ranges.add(makesufrng(0, 50, 1.0, 0.4));
             f->ranges.add(makesufrng(50, 100, 0.4, 0.0));
         }},
    };
    std::vector<measure*> measures{a.m(0)};
    for (const shape& s : shapes) {
        measure* m = pm.addmeasure(g, 0, 100, s.more);
        pm.sufof(m)->initsuf();
        if (s.make) s.make(pm.sufof(m));
        measures.push_back(m);
    }
    pm.set()->addmuffor(g);
    a.delalt(a.a(0), false);
    const double ends[] = {-10, 0, 40, 50, 50.5, 100, 110, 1e-12};
    std::uint64_t state = 99;
    for (int j = 0; j < 300; ++j) {
        alter* x = pm.addalt();
        for (std::size_t k = 0; k < measures.size(); ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double drawn =
                -5.0 + 110.0 * static_cast<double>(state >> 11) / 9007199254740992.0;
            x->setlev(measures[k], j % 7 == 0 ? ends[(j / 7 + k) % 8] : drawn);
        }
    }
    a.wtsstale = true;
    pm.set()->calcws();
    std::vector<member*> members{a.g(0), g};
    members.insert(members.end(), measures.begin(), measures.end());
    auto bitsof = [](const std::vector<double>& v) {
        std::vector<std::uint64_t> out;
        for (double x : v)
            out.push_back(std::bit_cast<std::uint64_t>(x));
        return out;
    };
    for (std::size_t k = 0; k < members.size(); ++k) {
        SCOPED_TRACE(k < 2 ? "goal" : k == 2 ? "straight" : shapes[k - 3].name);
        EXPECT_EQ(bitsof(altutilities(&a, members[k])), bitsof(onebyone(a, members[k])));
    }
    EXPECT_TRUE(pm.a.errors().empty());
}
