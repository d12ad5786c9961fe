// The scroll sizes of the windows that list the alternatives as the analysis changes
// under them: after Generate Random Alternatives and after Delete All Alternatives each window
// scrolls over what a window opened on the changed analysis scrolls over, and its scroll
// position stays where the new sizes still reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/resources/ResourceIds.h"
#include "app/tests/views/WindowTable.h"
#include "platform/core/CDialog.h"

namespace {

using namespace windowtable;

const WindowRow& RowNamed(std::string_view name) {
    const std::vector<WindowRow>& rows = Rows();
    auto it = std::find_if(rows.begin(), rows.end(),
                           [name](const WindowRow& r) { return r.name == name; });
    if (it == rows.end()) throw std::runtime_error("no such row in the window table");
    return *it;
}

class ScrollSizes : public WindowTableTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Start();
        OpenExample(Row().example);
        goAhead.scripts[IDD_INPUT] = [](CDialog& d) {
            d.SetDlgItemText(IDC_INPUT_EDIT, u"60");
            d.ClickButton(IDOK);
        };
    }
    const WindowRow& Row() const { return RowNamed(GetParam()); }

    // The row's window, active, 300 by 120 pixels.
    CMavQZNView& OpenSmall() {
        OpenRowWindow(Row());
        CMDIChildWnd* active = theMainFrame->MDIGetActive();
        frameWnd = active;
        view = dynamic_cast<CMavQZNView*>(active->GetActiveView());
        if (!view) throw std::runtime_error("the row's window is no graphic window");
        Resize(300, 120);
        return *view;
    }
    // Width and height, in pixels.
    using Size = std::pair<int, int>;
    static Size Total(const CMavQZNView& win) {
        int mode = 0;
        CSize total, page, line;
        win.GetDeviceScrollSizes(mode, total, page, line);
        return {total.cx, total.cy};
    }
    // What a window of the row opened now scrolls over; the window tested is active again.
    Size FreshTotal(CMavQZNView& tested) {
        CFrameWnd* testedFrame = frameWnd;
        CMavQZNView& fresh = OpenSmall();
        const Size total = Total(fresh);
        frameWnd->SendMessage(WM_CLOSE);
        platform::PumpMessages();
        frameWnd = testedFrame;
        view = &tested;
        Activate(frameWnd->GetSafeHwnd());
        return total;
    }
};

TEST_P(ScrollSizes, FollowAlternativesAddedAndDeleted) {
    CMavQZNView& win = OpenSmall();
    const Size first = Total(win);
    const CPoint scrolled(0, win.GetScrollLimit(SB_VERT) / 2);
    win.ScrollToDevicePosition(scrolled);

    ASSERT_TRUE(Command(ID_RANDOM_ALTERNATIVES));
    ASSERT_EQ(theAnalysis->numalts(), 64);
    const Size grown = Total(win);
    EXPECT_GT(grown.second, first.second);
    EXPECT_EQ(grown, FreshTotal(win));
    EXPECT_EQ(win.GetDeviceScrollPosition(), scrolled) << "a longer list keeps the place shown";

    win.ScrollToDevicePosition(CPoint(0, win.GetScrollLimit(SB_VERT)));
    ASSERT_TRUE(Command(ID_DELETE_ALL_ALTERNATIVES));
    ASSERT_EQ(theAnalysis->numalts(), 1);
    const Size shrunk = Total(win);
    EXPECT_LT(shrunk.second, first.second);
    EXPECT_EQ(shrunk, FreshTotal(win));
    ASSERT_GT(win.GetScrollLimit(SB_VERT), 0) << "the window must be shorter than its drawing";
    EXPECT_EQ(win.GetDeviceScrollPosition().y, win.GetScrollLimit(SB_VERT))
        << "the place shown moves up only as far as the shorter list needs";
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollSizes,
                         ::testing::Values("RankingResults", "RankAlternatives", "SensitivityTable",
                                           "MeasureEquivalents"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
