// A sweep over a group's respondents shows each one's weights and, however it ends, leaves the
// group exactly as it found it: every answer and the slot it shows, the respondent shown, the
// stale flag, the overall weights and the ranking.
#include "app/views/RespondentSweep.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/views/GroupAnswers.h"
#include "base/text.h"
#include "model/prefs/muf.h"

namespace {

struct NumberState {
    double value;
    std::vector<double> slots;
    std::vector<int> assessed;
    int shown;
    bool operator==(const NumberState&) const = default;
};

// Everything the sweep may touch, the weights to the bit.
struct GroupState {
    std::vector<NumberState> weights;
    int member;
    bool stale;
    std::vector<double> overall;
    std::vector<double> utilities;
};

GroupState StateOf(analysis& a, tradeset& set) {
    GroupState s{{}, set.curmem, a.wtsstale, {}, {}};
    for (int j = 0; j < set.mufs.GetItemsInContainer(); ++j) {
        nvect& w = set.mufs.mu(j)->weights;
        for (int k = 0; k < w.GetItemsInContainer(); ++k) {
            NumberState n{w.n(k)->value, {}, {}, -1};
            if (auto* g = dynamic_cast<grpnum*>(w.n(k))) {
                for (int i = 0; i < g->slotvals.GetItemsInContainer(); ++i)
                    n.slots.push_back(g->slotvals.d(i));
                for (int i = 0; i < g->assessed.GetItemsInContainer(); ++i)
                    n.assessed.push_back(g->assessed.i(i));
                n.shown = g->curslot;
            }
            s.weights.push_back(n);
        }
    }
    for (int i = 0; i < a.nummeas(); ++i)
        s.overall.push_back(a.m(i)->overallweight);
    for (int x = 0; x < a.numalts(); ++x)
        s.utilities.push_back(a.g(0)->u(a.a(x), nullptr, nullptr));
    return s;
}

void ExpectSame(const GroupState& after, const GroupState& before) {
    EXPECT_TRUE(after.weights == before.weights) << "an answer or the slot it shows moved";
    EXPECT_EQ(after.member, before.member);
    EXPECT_EQ(after.stale, before.stale);
    ASSERT_EQ(after.overall.size(), before.overall.size());
    for (std::size_t i = 0; i < before.overall.size(); ++i)
        EXPECT_NEAR(after.overall[i], before.overall[i], 1e-12) << "measure " << i;
    ASSERT_EQ(after.utilities.size(), before.utilities.size());
    for (std::size_t i = 0; i < before.utilities.size(); ++i)
        EXPECT_NEAR(after.utilities[i], before.utilities[i], 1e-12) << "alternative " << i;
}

class Sweep : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = std::string(QZN_EXAMPLES_DIR) + "/site-selection.qzn";
        ASSERT_TRUE(a.readqz(base::fromUtf8(file).c_str()));
        panel = groupanswers::MakeGroupAnalysis(a);
    }
    // The panel shows the slot, with its weights computed, and the stale flag as given.
    void Showing(int slot, bool stale) {
        panel->curmem = slot;
        panel->setcurmem(false);
        a.wtsstale = true;
        panel->calcws();
        a.wtsstale = stale;
    }
    analysis a{true};
    namedgroup* panel = nullptr;
};

// Slots 2, 3 and 4 are Ann, Ben and Cleo.
TEST_F(Sweep, LeavesTheGroupAsItFoundIt) {
    struct Case {
        int shown;
        bool stale;
        std::vector<int> swept;
    };
    const Case cases[] = {
        {0, false, {2, 3, 4}}, {0, true, {4}}, {3, false, {2, 4}}, {1, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "showing " << c.shown << ", stale " << c.stale);
        Showing(c.shown, c.stale);
        const GroupState before = StateOf(a, *panel);
        {
            RespondentSweep sweep(a, *panel);
            for (int slot : c.swept)
                sweep.Show(slot);
        }
        ExpectSame(StateOf(a, *panel), before);
    }
}

TEST_F(Sweep, AComputationThatThrowsLeavesItToo) {
    Showing(0, false);
    const GroupState before = StateOf(a, *panel);
    try {
        RespondentSweep sweep(a, *panel);
        sweep.Show(3);
        throw std::runtime_error("given up");
    } catch (const std::runtime_error&) {
    }
    ExpectSame(StateOf(a, *panel), before);
}

// Ann leans 3 to 1 toward the first member, Ben toward the second.
TEST_F(Sweep, ShowsEachRespondentsOwnWeights) {
    Showing(0, false);
    RespondentSweep sweep(a, *panel);
    muf* top = panel->mufs.mu(0);
    const int n = top->weights.GetItemsInContainer();
    ASSERT_GE(n, 3);
    for (int r = 0; r < 2; ++r) {
        sweep.Show(grpnum::firstrespondent + r);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(top->weights.d(k), (k == r ? 3.0 : 1.0) / (n + 2), 1e-12) << r << k;
    }
}

} // namespace
