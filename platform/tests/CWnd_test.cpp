// A window's client area inside its rectangle: where a backend reports a frame, client
// coordinates, the client rectangle and the children count from inside it, while the window's
// rectangle still covers the whole window.
#include "platform/core/CWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"

namespace {

class SizeLogger : public CWnd {
public:
    std::vector<CSize> sizes;

protected:
    void OnSize(int, int cx, int cy) override { sizes.emplace_back(cx, cy); }
};

class Insets : public platform::testing::Headless {
protected:
    void SetUp() override {
        ASSERT_TRUE(framed.Create(u"", WS_VISIBLE, CRect(100, 50, 300, 250), nullptr, 1));
        framed.PlaceWindow(CRect(100, 50, 300, 250), CRect(2, 3, 4, 5));
    }
    SizeLogger framed;
};

TEST_F(Insets, ClientCoordinatesCountFromInsideTheFrame) {
    struct Case {
        CPoint client, screen;
    };
    for (const Case& c : {Case{{0, 0}, {102, 53}}, Case{{10, 20}, {112, 73}},
                          Case{{-2, -3}, {100, 50}}, Case{{193, 191}, {295, 244}}}) {
        CPoint screen = c.client;
        framed.ClientToScreen(&screen);
        EXPECT_EQ(screen, c.screen) << c.client.x << "," << c.client.y;
        CPoint client = c.screen;
        framed.ScreenToClient(&client);
        EXPECT_EQ(client, c.client) << c.screen.x << "," << c.screen.y;
    }
    CRect r(0, 0, 10, 10);
    framed.ClientToScreen(&r);
    EXPECT_EQ(r, CRect(102, 53, 112, 63));
    framed.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    framed.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 194, 192));
    framed.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(100, 50, 300, 250));

    // A child's rectangle is in its parent's client coordinates.
    CWnd child;
    ASSERT_TRUE(child.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &framed, 2));
    child.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(112, 63, 162, 93));
    CPoint origin;
    child.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(112, 63));

    // Moving the window keeps its frame.
    framed.MoveWindow(CRect(0, 0, 100, 80));
    framed.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 94, 72));
    origin = CPoint();
    framed.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(2, 3));
}

// The window hears its client size, once, whether its frame or its rectangle changed.
TEST_F(Insets, AWindowHearsItsClientSizeOnce) {
    framed.sizes.clear();
    framed.PlaceWindow(CRect(100, 50, 300, 250), CRect(1, 1, 1, 1));
    framed.PlaceWindow(CRect(100, 50, 320, 260), CRect(1, 1, 21, 11));
    framed.PlaceWindow(CRect(0, 0, 220, 210), CRect(1, 1, 21, 11));
    framed.PlaceWindow(CRect(0, 0, 200, 200), CRect());
    EXPECT_EQ(framed.sizes, (std::vector<CSize>{{198, 198}, {200, 200}}));
    // A frame too wide for the window leaves an empty client area.
    framed.PlaceWindow(CRect(0, 0, 10, 10), CRect(8, 8, 8, 8));
    CRect r;
    framed.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 0, 0));
}

} // namespace
