/*
 * Plays user actions on sliders, scroll bars and up-down buttons and checks both what the parent
 * is told and where the control ends up. Sliders and scroll bars report through OnHScroll or
 * OnVScroll, which ScrollRecorder stores in order of arrival. An up-down button instead asks its
 * owner through OnNotify before it moves, and SpinOwner can refuse. The parent window has to exist
 * before a control is created in it. Tests that act more than once clear the record in between, so
 * that the indices count from the latest action.
 */
#include "platform/core/CSliderCtrl.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CEdit.h"

namespace {

// Keeps the scroll messages its controls send it: code, position, and which control.
class ScrollRecorder : public CWnd {
public:
    struct Scroll {
        bool vertical;
        int code;
        int pos;
        // Kept to compare identities; it is not owned and is valid no longer than the control
        // itself.
        CWnd* bar;
    };
    std::vector<Scroll> scrolls;

protected:
    void OnHScroll(int code, int pos, CWnd* bar) override { scrolls.push_back({false, code, pos, bar}); }
    void OnVScroll(int code, int pos, CWnd* bar) override { scrolls.push_back({true, code, pos, bar}); }
};

class Sliders : public platform::testing::Headless {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(), nullptr, 0)); }
    void TearDown() override { parent.DestroyWindow(); }
    ScrollRecorder parent;
};

} // namespace

TEST_F(Sliders, PositionStaysInRangeAndUserMovesNotifyTheParent) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_TOOLTIPS, CRect(), &parent, 1097));
    slider.SetRange(0, 100);
    // A position beyond the range is pulled to the nearest end, so 140 becomes 100.
    slider.SetPos(140);
    EXPECT_EQ(slider.GetPos(), 100);
    slider.SetLineSize(5);
    slider.SetPageSize(25);

    slider.UserMoveTo(60);
    // One jump of the thumb is reported as a whole drag: the track, the final position and the
    // end.
    ASSERT_EQ(parent.scrolls.size(), 3u);
    EXPECT_EQ(parent.scrolls[0].code, TB_THUMBTRACK);
    EXPECT_EQ(parent.scrolls[0].pos, 60);
    EXPECT_EQ(parent.scrolls[1].code, TB_THUMBPOSITION);
    EXPECT_EQ(parent.scrolls[2].code, TB_ENDTRACK);
    EXPECT_EQ(parent.scrolls[0].bar, &slider);
    EXPECT_FALSE(parent.scrolls[0].vertical);
    EXPECT_EQ(slider.GetToolTipText(), u"60");

    // The keys build on each other from 60: a line back gives 55, a page on gives 80, and another
    // would give 105 but stops at 100. Up at 0 cannot move the thumb, yet its code is still
    // reported.
    struct Key {
        int key;
        int code;
        int pos;
    } keys[] = {{VK_LEFT, TB_LINEUP, 55},   {VK_NEXT, TB_PAGEDOWN, 80}, {VK_NEXT, TB_PAGEDOWN, 100},
                {VK_HOME, TB_TOP, 0},       {VK_UP, TB_LINEUP, 0},      {VK_END, TB_BOTTOM, 100}};
    for (const Key& k : keys) {
        parent.scrolls.clear();
        slider.UserKey(k.key);
        ASSERT_EQ(parent.scrolls.size(), 2u);
        EXPECT_EQ(parent.scrolls[0].code, k.code);
        EXPECT_EQ(parent.scrolls[1].code, TB_ENDTRACK);
        EXPECT_EQ(slider.GetPos(), k.pos);
    }
    // A disabled slider does not move.
    slider.EnableWindow(false);
    parent.scrolls.clear();
    slider.UserMoveTo(10);
    EXPECT_TRUE(parent.scrolls.empty());
    EXPECT_EQ(slider.GetPos(), 100);
}

TEST_F(Sliders, BuddiesAreKeptBySide) {
    CSliderCtrl slider;
    CEdit left, right;
    ASSERT_TRUE(slider.Create(WS_CHILD, CRect(), &parent, 1));
    ASSERT_TRUE(left.Create(WS_CHILD, CRect(), &parent, 2));
    ASSERT_TRUE(right.Create(WS_CHILD, CRect(), &parent, 3));
    // SetBuddy returns the buddy it replaces on that side, hence null the first time. Leaving out
    // the second argument means the left side, as the calls below show.
    EXPECT_EQ(slider.SetBuddy(&right, false), nullptr);
    slider.SetBuddy(&left);
    EXPECT_EQ(slider.GetBuddy(false), &right);
    EXPECT_EQ(slider.GetBuddy(), &left);
    EXPECT_EQ(slider.SetBuddy(nullptr, false), &right);
    EXPECT_EQ(slider.GetBuddy(false), nullptr);
}

// The owner sets a scroll bar's position; the bar only reports what the user asked for.
TEST_F(Sliders, ScrollBarsReportTheUsersScrollCodes) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(), &parent, 1107));
    bar.SetScrollRange(0, 7);
    bar.SetPageSize(5);
    // The last position still shows a full page: 7 - 5 + 1 = 3.
    EXPECT_EQ(bar.GetScrollLimit(), 3);
    // The return value is the former position, 0, while the 9 asked for is cut to the limit of 3.
    EXPECT_EQ(bar.SetScrollPos(9), 0);
    EXPECT_EQ(bar.GetScrollPos(), 3);

    bar.UserScroll(SB_PAGEUP);
    ASSERT_EQ(parent.scrolls.size(), 2u);
    EXPECT_TRUE(parent.scrolls[0].vertical);
    EXPECT_EQ(parent.scrolls[0].code, SB_PAGEUP);
    EXPECT_EQ(parent.scrolls[1].code, SB_ENDSCROLL);
    // The bar has not moved by itself: an owner that ignores the message leaves it at 3.
    EXPECT_EQ(bar.GetScrollPos(), 3);

    parent.scrolls.clear();
    bar.UserDragTo(12);
    ASSERT_EQ(parent.scrolls.size(), 3u);
    EXPECT_EQ(parent.scrolls[0].code, SB_THUMBTRACK);
    // The dragged position is limited before it is reported, so the owner gets 3 and not 12.
    EXPECT_EQ(parent.scrolls[0].pos, 3);
    EXPECT_EQ(parent.scrolls[1].code, SB_THUMBPOSITION);

    // A narrower range pulls the position in.
    bar.SetPageSize(0);
    // With the page size at 0 the limit is the range's own maximum, so position 3 drops to 2.
    bar.SetScrollRange(0, 2);
    EXPECT_EQ(bar.GetScrollPos(), 2);
}

TEST_F(Sliders, ADragReportsTheTrackThenThePositionOnceLetGo) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(), &parent, 1098));
    slider.SetRange(0, 50);
    // While the thumb is held, each move sends one track message and nothing else, so two moves
    // leave two entries.
    slider.UserTrack(20);
    slider.UserTrack(30);
    ASSERT_EQ(parent.scrolls.size(), 2u);
    EXPECT_EQ(parent.scrolls[1].code, TB_THUMBTRACK);
    slider.UserReleaseThumb();
    ASSERT_EQ(parent.scrolls.size(), 4u);
    EXPECT_EQ(parent.scrolls[2].code, TB_THUMBPOSITION);
    // Letting go takes no position of its own; it reports the last one tracked, 30.
    EXPECT_EQ(parent.scrolls[2].pos, 30);
    EXPECT_EQ(parent.scrolls[3].code, TB_ENDTRACK);
}

namespace {

// Answers UDN_DELTAPOS, refusing when told to, and keeps what it was asked.
class SpinOwner : public CWnd {
public:
    std::vector<NMUPDOWN> asked;
    bool refuse = false;

protected:
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        auto* info = reinterpret_cast<NMUPDOWN*>(lParam);
        // The code is read from the header before anything else is used. Returning false leaves
        // other notifications to their default handling.
        if (info->hdr.code != UDN_DELTAPOS) return false;
        // Stored as a copy, because the structure behind lParam need not outlast the call.
        asked.push_back(*info);
        *result = refuse ? 1 : 0;
        return true;
    }
};

} // namespace

TEST_F(Sliders, UpDownButtonsAskTheOwnerBeforeMoving) {
    SpinOwner owner;
    ASSERT_TRUE(owner.Create(u"", WS_VISIBLE, CRect(), nullptr, 0));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(), &owner, 1001));
    spin.SetPos32(50);
    // The default range runs from 100 at the top: the upper arrow proposes -1.
    spin.UserClick(true);
    ASSERT_EQ(owner.asked.size(), 1u);
    EXPECT_EQ(owner.asked[0].iDelta, -1);
    EXPECT_EQ(owner.asked[0].iPos, 50);
    EXPECT_EQ(owner.asked[0].hdr.idFrom, 1001);
    EXPECT_EQ(spin.GetPos32(), 49);
    owner.refuse = true;
    // The lower arrow proposes +1, but the nonzero answer stops it, so the position stays at 49.
    spin.UserClick(false);
    EXPECT_EQ(owner.asked.back().iDelta, 1);
    EXPECT_EQ(spin.GetPos32(), 49);
    spin.SetRange32(0, 10);
    // With the new range 0 to 10, setting 99 ends at 10.
    spin.SetPos32(99);
    EXPECT_EQ(spin.GetPos32(), 10);
    spin.DestroyWindow();
    owner.DestroyWindow();
}
