// The window service on Qt: the cursor a window sets, the wait cursor, the mouse capture and
// what the screen shows.
#include <functional>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include "QtTestSupport.h"
#include "TestSupport.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CImageList.h"
#include "platform/core/CView.h"
#include "platform/core/Resources.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"

namespace {

using platform::CursorShape;
using namespace platform::qt::testing;

constexpr COLORREF kRed = RGB(200, 0, 0);
const CRect kDrawn(20, 10, 60, 30);

// A view that shows the hand over its left half, as a view over its graphics does, and draws a
// red box.
class HoverView : public CView {
protected:
    void OnDraw(CDC* dc) override { dc->FillSolidRect(kDrawn, kRed); }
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

// The grab lasts no longer than the user can reach the window, nor than the buttons are held:
// it ends, and the core's capture with it, when the window hides under Qt's own hand (as a
// window manager minimises it), when a modal window or a popup of Qt's own comes up, and when
// the last button goes up over a widget the core knows nothing of.
TEST_F(QtCursors, TheGrabEndsWhenTheUserCannotReachTheWindow) {
    QWidget* window = platform::qt::PeerOf(*frame)->Widget()->window();
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    QWidget stranger;
    struct Case {
        const char* what;
        std::function<void()> act, undo;
    };
    const Case cases[] = {
        {"the window hides", [&] { window->hide(); }, [&] { window->show(); }},
        {"a modal window comes up", [&] { dialog.show(); }, [&] { dialog.hide(); }},
        {"a popup comes up", [&] { menu.popup(QPoint(10, 10)); }, [&] { menu.hide(); }},
        {"the last button goes up elsewhere",
         [&] {
             QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&stranger, &release);
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetCapture();
        Settle();
        ASSERT_TRUE(GrabsMouse(*view));
        c.act();
        Settle();
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_FALSE(GrabsMouse(*view));
        c.undo();
        ReleaseCapture();
        Settle();
    }
}

// The screen under a rectangle shows what the window drew there; a drag image above it is not
// part of it, and the screen beyond the program's windows is black.
TEST_F(QtCursors, TheScreenShowsWhatTheWindowsDrewWithoutTheDragImage) {
    view->Invalidate();
    Settle();
    // Where Qt shows the box (a top-level window may stand a little off where the core put it).
    CRect drawn = kDrawn;
    drawn.OffsetRect(ShownScreenRect(*view).left, ShownScreenRect(*view).top);
    CImageList list;
    list.Create(100, 100, ILC_COLOR32 | ILC_MASK, 1, 0);
    list.Add(platform::Image(100, 100, RGB(0, 0, 200)), RGB(255, 255, 255));
    ASSERT_TRUE(list.BeginDrag(0, CPoint()));
    CImageList::DragEnter(nullptr, drawn.TopLeft() - CPoint(10, 10));
    ASSERT_TRUE(DragImageShown());
    const CRect area(drawn.left - 5, drawn.top, drawn.right, drawn.bottom);
    const platform::Image shot = platform::Windows().CaptureScreen(area);
    CImageList::EndDrag();
    ASSERT_EQ(shot.width, area.Width());
    ASSERT_EQ(shot.height, area.Height());
    EXPECT_EQ(shot.At(5, 0), kRed);
    EXPECT_EQ(shot.At(shot.width - 1, shot.height - 1), kRed);
    EXPECT_NE(shot.At(0, 0), kRed) << "left of what was drawn";
    const CRect whole = ShownScreenRect(*frame);
    const platform::Image beyond = platform::Windows().CaptureScreen(
        CRect(whole.right + 5, whole.top, whole.right + 9, whole.top + 4));
    EXPECT_EQ(beyond.At(1, 1), RGB(0, 0, 0));
}
