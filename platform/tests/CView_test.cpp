/*
 * Checks how a scroll view limits its position, answers scroll bar messages and shifts what it
 * paints. The fixture gives the view a fixed size, from which the expected limits follow, and
 * painting happens only when the message queue is pumped.
 */
#include "platform/core/CView.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"

namespace {

class Picture : public CScrollView {
public:
    int draws = 0;
    void OnDraw(CDC* dc) override {
        ++draws;
        dc->Rectangle(0, 0, 100, 50);
    }
};

class Views : public platform::testing::Headless {
protected:
    void SetUp() override {
        view = platform::testing::OpenView<Picture>(frame, CRect(0, 0, 200, 100));
        ASSERT_NE(view, nullptr);
        // Sets the view to exactly 200 by 100, so a drawing of 500 by 300 can scroll by 300 and
        // 200.
        view->MoveWindow(0, 0, 200, 100);
    }
    void TearDown() override { frame->DestroyWindow(); }
    CFrameWnd* frame = nullptr;
    Picture* view = nullptr;
};

} // namespace

TEST_F(Views, ScrollPositionsStayWithinTheDrawing) {
    view->SetScrollSizes(MM_TEXT, CSize(500, 300));
    EXPECT_EQ(view->GetScrollLimit(SB_HORZ), 300);
    EXPECT_EQ(view->GetScrollLimit(SB_VERT), 200);
    view->ScrollToPosition({1000, -5});
    EXPECT_EQ(view->GetScrollPosition(), CPoint(300, 0));
    // A tenth of the height of 300 is 30 and a tenth of that is 3, so the two steps end at 33.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0); // a page is a tenth
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); // a line a tenth of that
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(300, 33));
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 120), 0);
    EXPECT_EQ(view->GetDeviceScrollPosition().x, 120);
    // A larger window lowers the limits and pulls the position back.
    view->MoveWindow(0, 0, 450, 280);
    // The limits are now 500 - 450 = 50 and 300 - 280 = 20, both below the old position of 120,
    // 33.
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(50, 20));
    // The unit is a hundredth of an inch; at 96 pixels an inch this gives 480 by 288.
    view->SetScrollSizes(MM_LOENGLISH, CSize(500, 300)); // 5 by 3 inches
    CSize total, page, line;
    int mode = 0;
    view->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(total, CSize(480, 288));
}

// A paint draws through OnPrepareDC, which moves the origin by the scroll position.
TEST_F(Views, PaintingDrawsTheViewScrolled) {
    view->SetScrollSizes(MM_TEXT, CSize(500, 300));
    view->ScrollToDevicePosition({30, 10});
    platform::PumpMessages();
    EXPECT_EQ(view->draws, 1);
    ASSERT_NE(windows.DeviceOf(*view), nullptr);
    EXPECT_EQ(windows.DeviceOf(*view)->Lines().back(), "Rectangle -30,-10,70,40");
    platform::PumpMessages();
    EXPECT_EQ(view->draws, 1); // nothing new to paint
    // The update marks the view for painting, but OnDraw runs only at the next pump.
    view->OnUpdate(nullptr, 1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(view->draws, 2);
}
