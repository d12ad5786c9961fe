// Tests of the assessed interaction terms: an additional tradeoff and the probability method.
#include "model/prefs/tradeiact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/core/classids.h"
#include "model/prefs/directmuf.h"
#include "model/tests/prefsmodel.h"

namespace {

class TradeiactTest : public ::testing::Test {
protected:
    TradeiactTest() {
        m1 = pm.addmeasure();
        mf = new directmuf(pm.top(), pm.set());
        pm.set()->mufs.set(mf, 0);
        setweights(mf, {0.5, 0.5});
        mf->status = 2;
    }
    // A term of kind T on the tradeoff between measures 0 and 1 (linear SUFs over 0 ... 1).
    template <class T> std::unique_ptr<T> term(double a1, double b1, double a2, double b2) {
        std::unique_ptr<trade> t(pm.maketrade(a.m(0), m1, a1, b1, a2, b2));
        auto term = std::make_unique<T>(t.get(), &a);
        term->status = 2;
        return term;
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m1;
    muf* mf;
};

TEST_F(TradeiactTest, ProbabilityMethod) {
    struct row {
        double p;
        double k;
        double w;
        int result;
    } rows[] = {
        {0.5, 0.0, 0.5, 1},        // no interaction
        {0.25, 8.0, 0.25, 1},      // x = 2, k = 3 * 3 - 1, q = 1/4
        {0.75, -8.0 / 9, 0.75, 1}, // x = -2/3, k = 1/9 - 1, q = 3/4
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.p);
        setweights(mf, {0.5, 0.5});
        mf->k = 0;
        auto t = term<probiact>(r.p, 0, 0, 0);
        EXPECT_EQ(t->solvek(mf), r.result);
        EXPECT_NEAR(mf->k, r.k, 1e-4 * std::max(1.0, std::fabs(r.k)));
        EXPECT_NEAR(mf->weights.d(0), r.w, 1e-12);
        EXPECT_NEAR(mf->weights.d(1), r.w, 1e-12);
    }
    auto t = term<probiact>(0, 0, 0, 0);
    EXPECT_EQ(t->solvek(mf), 0);
    EXPECT_EQ(std::u16string(t->intername()), u"Probability Method");
}

TEST_F(TradeiactTest, InconsistentJudgementKeepsTheMufAsItWas) {
    // p = 2: x = -1.5, k = (1 - 1.5)^2 - 1 = -0.75 and q = x / k = 2, out of range.
    mf->k = 0.125;
    auto t = term<probiact>(2.0, 0, 0, 0);
    EXPECT_EQ(t->solvek(mf), 0);
    EXPECT_EQ(a.errors().back(), u"Inconsistent interactions found");
    EXPECT_EQ(mf->k, 0.125);
    EXPECT_EQ(weightsof(mf), (std::vector<double>{0.5, 0.5}));
}

TEST_F(TradeiactTest, AdditionalTradeoff) {
    // A = u(1) = 1, B = u(0.2), C = u(0.5), D = u(0.8): x = (0.5 - 0.6) / (0.4 - 0.2) = -0.5,
    // k = 0.25 - 1 = -0.75, q = 2/3; the constants 2/3 give k = -0.75 again.
    auto t = term<tradeiact>(1.0, 0.5, 0.2, 0.8);
    EXPECT_EQ(t->solvek(mf), 1);
    EXPECT_NEAR(mf->k, -0.75, 1e-4);
    EXPECT_NEAR(mf->weights.d(0), 2.0 / 3, 1e-12);
    EXPECT_NEAR(mf->weights.d(1), 2.0 / 3, 1e-12);
    EXPECT_EQ(std::u16string(t->intername()), u"An Additional Tradeoff");
    // Not assessed: nothing.
    t->status = 0;
    EXPECT_EQ(t->solvek(mf), 0);
}

TEST_F(TradeiactTest, UninitialisedTradeoffsAreReported) {
    tradeiact empty(nullptr, &a);
    empty.status = 2;
    EXPECT_EQ(empty.solvek(mf), 0);
    EXPECT_EQ(a.errors().back(), u"second tradeoff not initialized");
    probiact none(nullptr, &a);
    none.status = 2;
    EXPECT_EQ(none.solvek(mf), 0);
    EXPECT_EQ(a.errors().back(), u"probability data not initialized");
}

TEST_F(TradeiactTest, DeletedMemberEmptiesTheTradeoff) {
    auto t = term<tradeiact>(1.0, 0.5, 0.2, 0.8);
    t->delmember(a.m(0));
    EXPECT_EQ(t->status, 0);
    ASSERT_NE(t->trd, nullptr);
    EXPECT_EQ(t->trd->mem1, nullptr);
}

TEST_F(TradeiactTest, CopiesForAnotherMuf) {
    auto t = term<probiact>(0.25, 0, 0, 0);
    std::unique_ptr<interact> same(t->dup(mf));
    ASSERT_EQ(same->isA(), cid::probiact);
    EXPECT_EQ(static_cast<probiact*>(same.get())->trd->levA1, 0.25);
    EXPECT_NE(static_cast<probiact*>(same.get())->trd, t->trd);

    // A MUF of a goal the tradeoff does not lie under: a plain term, the source untouched.
    goal* g = pm.addgoal();
    pm.addmeasure(g);
    directmuf other(g, pm.set());
    std::unique_ptr<interact> none(t->dup(&other));
    EXPECT_EQ(none->isA(), cid::interact);
    ASSERT_NE(t->trd, nullptr);
    EXPECT_EQ(t->trd->tgoal, pm.top());

    tradeiact empty(nullptr, &a);
    delete empty.trd;
    empty.trd = nullptr;
    std::unique_ptr<interact> plain(empty.dup(mf));
    EXPECT_EQ(plain->isA(), cid::interact);
}

TEST_F(TradeiactTest, Records) {
    auto t = term<tradeiact>(1.0, 0.5, 0.2, 0.8);
    tradeiact back(nullptr, &a);
    roundtrip(a, *t, back);
    EXPECT_EQ(back.status, 2);
    EXPECT_EQ(back.trd->mem2, m1);
    EXPECT_EQ(back.trd->levB2, 0.8);
    // Through the factory, as a MUF reads its term.
    bytes b = rec().u16(cid::probiact);
    bytes body = a.record(*t);
    b.insert(b.end(), body.begin(), body.end());
    a.feed(b);
    std::unique_ptr<QZObject> o(a.readstream.readobj(1));
    EXPECT_EQ(o->isA(), cid::probiact);
}

} // namespace
