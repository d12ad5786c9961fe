// The preference set's tradeoff list: links between members, ordering and the chain walk.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/core/doublearray.h"
#include "model/core/qzint.h"
#include "model/tests/prefsmodel.h"

namespace {

using pair = std::pair<member*, member*>;

std::vector<int> intsof(const qzint* v) {
    std::vector<int> out;
    for (int i = 0; i < v->GetItemsInContainer(); ++i)
        out.push_back(v->i(i));
    return out;
}

// Measures m0 ... m3 (0 to 1) under the overall goal; the tradeoff list filled by hand.
class TradeListTest : public ::testing::Test {
protected:
    TradeListTest() {
        m.push_back(a.m(0));
        for (int i = 1; i < 4; ++i)
            m.push_back(pm.addmeasure());
        links.SetOwnsElements(false);
        a.linktrades = &links;
    }
    ~TradeListTest() override { a.linktrades = nullptr; }

    // Puts the tradeoffs into the set's working list as they are.
    void list(const std::vector<pair>& pairs) {
        set()->settrades.Flush();
        for (auto [p, q] : pairs)
            set()->settrades.add(pm.maketrade(p, q, 0, 1, 1, 0));
    }
    tradeset* set() { return pm.set(); }
    trade* at(int i) { return set()->settrades.tr(i); }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    std::vector<measure*> m;
    tradearr links; // not owning, as the application keeps it
};

} // namespace

TEST_F(TradeListTest, LinksThroughAChain) {
    list({{m[0], m[1]}, {m[1], m[2]}});
    EXPECT_EQ(set()->linkmeas(m[0], m[0], nullptr), 1);
    EXPECT_EQ(links.GetItemsInContainer(), 0);
    EXPECT_EQ(set()->linkmeas(m[0], m[2], nullptr), 1);
    // The chain's tradeoffs, the one nearest the second member first.
    ASSERT_EQ(links.GetItemsInContainer(), 2);
    EXPECT_EQ(links.tr(0), at(1));
    EXPECT_EQ(links.tr(1), at(0));
    links.Flush();
    EXPECT_EQ(set()->linkmeas(m[0], m[3], nullptr), 0);
    EXPECT_EQ(set()->linkmeas(m[2], m[0], at(1)), 0); // the only link excluded
    EXPECT_EQ(links.GetItemsInContainer(), 0);
    // Without a list in the analysis the answer stands alone.
    a.linktrades = nullptr;
    EXPECT_EQ(set()->linkmeas(m[0], m[2], nullptr), 1);
}

TEST_F(TradeListTest, LinksThroughTheHierarchyAndAGoalsOwnMuf) {
    goal* g = pm.addgoal();
    measure* ga = pm.addmeasure(g);
    measure* gb = pm.addmeasure(g);
    set()->addmuffor(g);
    // A member below the other is linked without any tradeoff.
    list({});
    EXPECT_EQ(set()->linkmeas(g, gb, nullptr), 1);
    EXPECT_EQ(set()->linkmeas(ga, g, nullptr), 1);
    EXPECT_EQ(links.GetItemsInContainer(), 0);
    // m0 - g in the overall MUF, then ga (a member of g's own MUF) - m3.
    list({{m[0], g}, {ga, m[3]}});
    EXPECT_EQ(set()->linkmeas(m[0], m[3], nullptr), 1);
    ASSERT_EQ(links.GetItemsInContainer(), 2);
    EXPECT_EQ(links.tr(0), at(1));
    EXPECT_EQ(links.tr(1), at(0));
    links.Flush();
    EXPECT_EQ(set()->linkmeas(m[0], m[3], at(1)), 0);
}

TEST_F(TradeListTest, OrderingMakesChains) {
    list({{m[0], m[1]}, {m[2], m[3]}, {m[0], m[2]}});
    trade* middle = at(1);
    set()->sorttrades();
    EXPECT_EQ(pairsof(set()->settrades),
              (std::vector<pair>{{m[0], m[1]}, {m[0], m[2]}, {m[2], m[3]}}));
    EXPECT_EQ(at(1), middle); // contents move, objects stay
    for (measure* x : m)
        EXPECT_TRUE(x->marked);
    // An ordered list stays as it is; an empty one is fine.
    set()->sorttrades();
    EXPECT_EQ(pairsof(set()->settrades),
              (std::vector<pair>{{m[0], m[1]}, {m[0], m[2]}, {m[2], m[3]}}));
    list({});
    set()->sorttrades();
}

TEST_F(TradeListTest, SwapAndMakeFirst) {
    list({{m[0], m[1]}, {m[0], m[2]}, {m[2], m[3]}});
    trade* first = at(0);
    trade* last = at(2);
    first->levA1 = 0.25;
    first->setcomments(u"first");
    set()->swaptrade(first, last);
    EXPECT_EQ(pair(first->mem1, first->mem2), pair(m[2], m[3]));
    EXPECT_EQ(pair(last->mem1, last->mem2), pair(m[0], m[1]));
    EXPECT_EQ(last->levA1, 0.25);
    EXPECT_EQ(last->comments, u"first");
    EXPECT_EQ(first->comments, u"");
    EXPECT_EQ(at(0), first);

    list({{m[0], m[1]}, {m[0], m[2]}, {m[2], m[3]}});
    EXPECT_EQ(set()->makefirst(at(2)), 0);
    EXPECT_EQ(pairsof(set()->settrades),
              (std::vector<pair>{{m[2], m[3]}, {m[0], m[2]}, {m[0], m[1]}}));
    EXPECT_EQ(set()->makefirst(at(0)), 0); // already first
    std::unique_ptr<trade> loose(pm.maketrade(m[1], m[3], 0, 1, 1, 0));
    loose->tgoal = nullptr;
    EXPECT_EQ(set()->makefirst(loose.get()), -1);
}

TEST_F(TradeListTest, ChainWalk) {
    goal* g = pm.addgoal();
    measure* under = pm.addmeasure(g); // the measure that stands for g
    list({{m[0], m[1]}, {m[1], m[2]}, {m[0], m[3]}, {g, m[3]}});
    // Without the work fields nothing happens.
    set()->cntchn(m[0]);

    auto visited = std::make_unique<qzint>();
    auto matrix = std::make_unique<intarray>();
    auto count = std::make_unique<qzint>();
    auto parent = std::make_unique<qzint>();
    auto height = std::make_unique<qzint>();
    a.chainvisited = visited.get();
    a.chainmatrix = matrix.get();
    a.chaincount = count.get();
    a.chainparent = parent.get();
    a.chainheight = height.get();
    a.chaindepth = 0;
    a.chainmaxdepth = 0;
    set()->cntchn(m[0]);
    EXPECT_EQ(a.chaindepth, 0);
    EXPECT_EQ(a.chainmaxdepth, 3);
    EXPECT_EQ(intsof(visited.get()), (std::vector<int>{1, 1, 1, 1, 1}));
    // Depth 1 holds m1 and m3, depth 2 m2 (under m1) and g's measure (under m3).
    EXPECT_EQ(intsof(matrix->qzi(1)), (std::vector<int>{1, 3}));
    EXPECT_EQ(intsof(matrix->qzi(2)), (std::vector<int>{2, under->index}));
    EXPECT_EQ(intsof(count.get()), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(intsof(parent.get()), (std::vector<int>{0, 0, 1, 0, 3}));
    EXPECT_EQ(intsof(height.get()), (std::vector<int>{2, 1, 0, 1}));
    a.chainvisited = nullptr;
    a.chainmatrix = nullptr;
    a.chaincount = nullptr;
    a.chainparent = nullptr;
    a.chainheight = nullptr;
}
