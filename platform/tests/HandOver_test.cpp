// The one-way hand-over of a state the core and Qt both keep, without Qt: a stand-in core and a
// stand-in screen, each with its own copy of the state, and the hand-over between them. Qt's
// echo of a mirroring is dropped, decisions the core makes while a hand-over is under way are
// mirrored once, in the state they ended in, and a core that never settles still lets go.
#include "platform/qt/HandOver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::qt::HandOver;

// The state on both sides and what each side did.
class Sides : public ::testing::Test {
protected:
    int core = 0;   // the core's state
    int screen = 0; // what Qt shows
    std::vector<int> mirrored; // the states shown, one per mirroring
    int told = 0;              // the user's changes the core heard of
    // Run inside a mirroring, after the screen took the core's state (Qt's signals, say).
    std::function<void()> whileShowing;

    HandOver handOver{[this] {
        if (screen == core) return; // shown already
        screen = core;
        mirrored.push_back(core);
        if (whileShowing) whileShowing();
    }};

    // The user makes the screen show the state; Qt reports it, and the core takes it.
    bool UserShows(int state, const std::function<void()>& coreReaction = {}) {
        screen = state;
        return handOver.UserChanged([&] {
            ++told;
            core = state;
            if (coreReaction) coreReaction();
        });
    }
    void CoreDecides(int state) {
        core = state;
        handOver.CoreChanged();
    }
};

// The core's decision shows at once, once.
TEST_F(Sides, TheCoresDecisionIsMirroredOnce) {
    CoreDecides(1);
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(mirrored, std::vector<int>{1});
    EXPECT_FALSE(handOver.Busy());
    CoreDecides(1); // no change: nothing to show
    EXPECT_EQ(mirrored, std::vector<int>{1});
}

// Qt reports the mirroring itself (a widget taking the focus emits its signals): the report is
// recorded, not told, so the core does not hear its own decision back as the user's.
TEST_F(Sides, TheEchoOfAMirroringIsDropped) {
    whileShowing = [this] { EXPECT_FALSE(UserShows(screen)); };
    CoreDecides(2);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(handOver.Recorded(), 1);
    EXPECT_EQ(core, 2);
    EXPECT_EQ(screen, 2);
    // Idle again, the user's own change reaches the core.
    whileShowing = nullptr;
    EXPECT_TRUE(UserShows(3));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(core, 3);
}

// While the core hears of the user's change, its handlers decide again, and again: nothing is
// mirrored from inside, and afterwards the final state is mirrored once.
TEST_F(Sides, DecisionsMadeWhileTellingAreMirroredOnceInTheirFinalState) {
    struct Case {
        const char* what;
        std::vector<int> decisions; // made by the core's handlers, in order
        std::vector<int> mirrored;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {7}, {7}},
        {"several", {7, 8, 9}, {9}},
        {"back to what the user chose", {7, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core = screen = 0;
        mirrored.clear();
        ASSERT_TRUE(UserShows(5, [&] {
            for (int d : c.decisions) {
                CoreDecides(d);
                EXPECT_TRUE(handOver.Busy());
                EXPECT_EQ(screen, 5) << "mirrored from inside the telling";
            }
        }));
        EXPECT_EQ(mirrored, c.mirrored);
        EXPECT_EQ(screen, core);
        EXPECT_FALSE(handOver.Busy());
    }
}

// The user's changes that arrive while the core is told of another (Qt moving the focus on as
// a widget hides in a handler) are recorded, not told: the core hears once.
TEST_F(Sides, TheUsersChangesWhileTellingAreRecorded) {
    ASSERT_TRUE(UserShows(1, [this] {
        EXPECT_FALSE(UserShows(2));
        EXPECT_FALSE(UserShows(3));
    }));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(handOver.Recorded(), 2);
    // The core kept the state it was told; the screen shows it again.
    EXPECT_EQ(core, 1);
    EXPECT_EQ(screen, 1);
}

// Work whose own moves in Qt are nobody's: Qt's reports meanwhile are recorded, and the core's
// state is mirrored afterwards, once, also when the work runs inside another hand-over.
TEST_F(Sides, QuietWorkIsFollowedByOneMirroring) {
    handOver.Quietly([this] {
        screen = 4; // a widget hid and Qt moved its state on
        EXPECT_FALSE(UserShows(4));
        CoreDecides(6);
        EXPECT_TRUE(mirrored.empty());
    });
    EXPECT_EQ(mirrored, std::vector<int>{6});
    EXPECT_EQ(told, 0);

    mirrored.clear();
    ASSERT_TRUE(UserShows(1, [this] {
        handOver.Quietly([this] { screen = 9; });
        EXPECT_TRUE(mirrored.empty()) << "mirrored before the outer hand-over ended";
    }));
    EXPECT_EQ(mirrored, std::vector<int>{1});
    EXPECT_EQ(screen, 1);
}

// A core that decides anew in every mirroring (two windows each taking the state when shown)
// is mirrored a bounded number of rounds, and the hand-over is free again afterwards.
TEST_F(Sides, ACoreThatNeverSettlesIsMirroredABoundedNumberOfRounds) {
    int next = 10;
    whileShowing = [&] { CoreDecides(++next); };
    CoreDecides(next);
    EXPECT_GE(mirrored.size(), 2u);
    EXPECT_LE(mirrored.size(), 8u);
    EXPECT_FALSE(handOver.Busy());
    whileShowing = nullptr;
    CoreDecides(100);
    EXPECT_EQ(screen, 100);
    EXPECT_TRUE(UserShows(101));
    EXPECT_EQ(core, 101);
}

} // namespace
