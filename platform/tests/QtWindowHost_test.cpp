// The window service on Qt: the cursor a window sets, the wait cursor and the mouse capture.
#include "QtTestSupport.h"
#include "TestSupport.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CView.h"
#include "platform/core/Resources.h"
#include "platform/qt/QtTesting.h"

namespace {

using platform::CursorShape;
using namespace platform::qt::testing;

// A view that shows the hand over its left half, as a view over its graphics does.
class HoverView : public CView {
protected:
    void OnDraw(CDC*) override {}
    void OnMouseMove(unsigned, CPoint p) override {
        if (p.x < 50) SetCursor(LoadCursor(u"finger"));
    }
};

class QtCursors : public QtTest {
protected:
    void SetUp() override {
        platform::Resources().AddCursor(u"finger", CursorShape::Hand);
        view = platform::testing::OpenView<HoverView>(frame, CRect(0, 0, 300, 200), u"Cursors");
        ASSERT_NE(view, nullptr);
        Settle();
    }
    void TearDown() override {
        frame->DestroyWindow();
        Settle();
        platform::Resources().Clear();
    }
    CFrameWnd* frame = nullptr;
    HoverView* view = nullptr;
};

} // namespace

TEST_F(QtCursors, TheViewShowsTheCursorItSets) {
    platform::SendMouse(*view, WM_MOUSEMOVE, {10, 10});
    EXPECT_TRUE(ShowsCursor(*view, CursorShape::Hand));
    platform::SendMouse(*view, WM_MOUSEMOVE, {80, 10});
    EXPECT_TRUE(ShowsCursor(*view, CursorShape::Arrow));
    platform::SendMouse(*view, WM_MOUSEMOVE, {10, 10});
    {
        CWaitCursor wait;
        EXPECT_TRUE(ShowsWaitCursor());
        EXPECT_TRUE(ShowsCursor(*view, CursorShape::Hand)) << "under the wait cursor";
    }
    EXPECT_FALSE(ShowsWaitCursor());
}

TEST_F(QtCursors, TheCaptureWindowGrabsTheMouse) {
    view->SetCapture();
    EXPECT_TRUE(GrabsMouse(*view));
    ReleaseCapture();
    EXPECT_FALSE(GrabsMouse(*view));
}
