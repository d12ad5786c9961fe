// The headless window service: what the screen shows is what the windows drew, each window over
// its parent and over the windows made before it.
#include "platform/core/HeadlessWindows.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CDC.h"

namespace {

class ScreenCapture : public platform::testing::Headless {
protected:
    // A window filled with the colour.
    void Make(CWnd& wnd, const CRect& rect, COLORREF colour, CWnd* parent = nullptr,
              unsigned style = WS_VISIBLE) {
        ASSERT_TRUE(wnd.Create(u"", style | (parent ? WS_CHILD : 0u), rect, parent, 1));
        CClientDC dc(&wnd);
        dc.FillSolidRect(CRect(0, 0, rect.Width(), rect.Height()), colour);
    }
};

TEST_F(ScreenCapture, ShowsTheWindowsAsTheyCoverEachOther) {
    constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 200);
    CWnd back, child, front, hidden;
    Make(back, CRect(10, 10, 60, 60), kRed);
    Make(child, CRect(5, 5, 25, 25), kGreen, &back); // at 15,15 on the screen
    Make(front, CRect(50, 50, 80, 80), kBlue);
    Make(hidden, CRect(0, 0, 100, 100), RGB(9, 9, 9), nullptr, 0);
    const CRect area(0, 0, 90, 90);
    const platform::Image shot = windows.CaptureScreen(area);
    ASSERT_EQ(shot.width, 90);
    ASSERT_EQ(shot.height, 90);
    struct Case {
        CPoint at;
        COLORREF shows;
    };
    const Case cases[] = {
        {{5, 5}, RGB(0, 0, 0)},   // no window
        {{12, 12}, kRed},         // the parent
        {{15, 15}, kGreen},       // its child, over it
        {{34, 34}, kGreen},       // the child's last pixel
        {{35, 35}, kRed},         // past the child
        {{55, 55}, kBlue},        // the later window over the earlier one
        {{85, 85}, RGB(0, 0, 0)}, // past every window
    };
    for (const Case& c : cases)
        EXPECT_EQ(shot.At(c.at.x, c.at.y), c.shows) << c.at.x << "," << c.at.y;
    // A rectangle away from the screen's corner.
    const platform::Image part = windows.CaptureScreen(CRect(14, 14, 16, 16));
    EXPECT_EQ(part.At(0, 0), kRed);
    EXPECT_EQ(part.At(1, 1), kGreen);
}

} // namespace
