/*
 * Checks how the splash window comes and goes: one at a time over a parent, until two seconds
 * pass, a key or button is pressed, or the owner is destroyed. The splash is reached through
 * static calls, so the fixture enables it before a test and destroys any leftover afterwards.
 * Tests drive time by advancing the clock and then pumping messages.
 */
#include "app/shell/CSplashWnd.h"

#include <gtest/gtest.h>

#include "app/resources/SplashBitmap.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

class SplashTest : public platform::testing::Headless {
protected:
    SplashTest() {
        parent.Create({}, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 800), nullptr, 0);
        // DisabledShowsNothing turns this off through a static call, so it is turned on again for
        // each test.
        CSplashWnd::EnableSplashScreen(true);
    }
    ~SplashTest() override {
        if (CSplashWnd* s = CSplashWnd::Current()) s->DestroyWindow();
    }
    static MSG Message(unsigned message) {
        MSG m;
        m.message = message;
        return m;
    }
    CWnd parent;
};

} // namespace

TEST_F(SplashTest, OneSplashCentredOverTheMainWindow) {
    CSplashWnd::ShowSplashScreen(&parent);
    CSplashWnd* first = CSplashWnd::Current();
    ASSERT_NE(first, nullptr);
    CSplashWnd::ShowSplashScreen(&parent);
    EXPECT_EQ(CSplashWnd::Current(), first);
    CRect r;
    first->GetWindowRect(&r);
    // Centring a 420 by 240 picture in 1000 by 800 gives (1000 - 420) / 2 = 290 and (800 - 240) /
    // 2 = 280.
    EXPECT_EQ(r, CRect(290, 280, 290 + app::kSplashWidth, 280 + app::kSplashHeight));
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_NE(first->GetStyle() & WS_POPUP, 0u);
}

TEST_F(SplashTest, DisabledShowsNothing) {
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(&parent);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, ItGoesAfterTwoSeconds) {
    CSplashWnd::ShowSplashScreen(&parent);
    // At 1999 ms the splash must still stand; one more makes 2000 and closes it.
    clock.Advance(1999);
    platform::PumpMessages();
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    clock.Advance(1);
    platform::PumpMessages();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, TheFirstKeyOrButtonPressClosesItAndIsSwallowed) {
    for (unsigned press : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN,
                           WM_MBUTTONDOWN, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN}) {
        // The press in the previous round closed the splash, so each kind of press needs a new
        // one.
        CSplashWnd::ShowSplashScreen(&parent);
        MSG move = Message(WM_MOUSEMOVE);
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&move));
        EXPECT_NE(CSplashWnd::Current(), nullptr);
        MSG m = Message(press);
        EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&m)) << press;
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&m)); // no splash: it passes on
    }
}

TEST_F(SplashTest, ItGoesWithItsOwner) {
    CSplashWnd::ShowSplashScreen(&parent);
    parent.DestroyWindow();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST(SplashBitmap, ThePictureHasItsSize) {
    platform::HeadlessWindows windows;
    // Declared after the windows it points to, so the scope ends before they are destroyed.
    platform::ServiceScope scope({.windows = &windows});
    CBitmap bitmap;
    ASSERT_TRUE(app::LoadSplashBitmap(bitmap));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(app::kSplashWidth, app::kSplashHeight));
}
