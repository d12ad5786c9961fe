// Cursors: loading, setting, the wait cursor, and the arrow a mouse move brings back.
#include "platform/core/Cursors.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/Resources.h"

namespace {

using platform::CursorShape;

// Windows that keep what the backend was told about cursors.
class CursorWindows : public platform::HeadlessWindows {
public:
    std::vector<std::pair<CWnd*, CursorShape>> shown;
    std::vector<bool> waits;
    void CursorChanged(CWnd* window, CursorShape shape) override {
        shown.emplace_back(window, shape);
    }
    void WaitCursorChanged(bool on) override { waits.push_back(on); }
};

// A window whose move handler shows the hand over its left half, as a view over its graphics.
class HoverWindow : public CWnd {
protected:
    void OnMouseMove(unsigned, CPoint p) override {
        if (p.x < 50) SetCursor(LoadCursor(u"finger"));
    }
};

// A window that keeps the cross whatever moves over it.
class CrossWindow : public CWnd {
protected:
    bool OnSetCursor(CWnd*, int, unsigned) override {
        SetCursor(LoadCursor(nullptr, IDC_CROSS));
        return true;
    }
};

class Cursors : public platform::testing::Headless {
protected:
    Cursors() {
        platform::Resources().AddCursor(u"finger", CursorShape::Hand);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
    ~Cursors() override { platform::Resources().Clear(); }

    CursorWindows cursorWindows;
    platform::ServiceScope scope2{{.windows = &cursorWindows}};
};

HCURSOR Shape(CursorShape s) {
    return HCURSOR(s);
}

} // namespace

TEST_F(Cursors, StandardAndNamedCursorsLoad) {
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), Shape(CursorShape::Arrow));
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), Shape(CursorShape::Wait));
    EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), Shape(CursorShape::Hand));
    EXPECT_FALSE(LoadCursor(nullptr, 12345));
    EXPECT_EQ(LoadCursor(u"finger"), Shape(CursorShape::Hand));
    EXPECT_FALSE(LoadCursor(u"CLOSEDHAND")) << "not registered yet";
    platform::Resources().AddCursor(u"CLOSEDHAND", CursorShape::ClosedHand);
    EXPECT_EQ(LoadCursor(u"CLOSEDHAND"), Shape(CursorShape::ClosedHand));
}

TEST_F(Cursors, SetCursorGivesBackThePreviousOne) {
    EXPECT_EQ(SetCursor(LoadCursor(u"finger")), Shape(CursorShape::Arrow));
    EXPECT_EQ(GetCursor(), Shape(CursorShape::Hand));
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_ARROW)), Shape(CursorShape::Hand));
}

TEST_F(Cursors, TheWaitCursorShowsUntilTheLastWaitEndsThenTheCursorSetComesBack) {
    SetCursor(LoadCursor(u"finger"));
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), Shape(CursorShape::Wait));
        {
            CWaitCursor inner;
            // A cursor set during the wait is the one shown after it.
            SetCursor(LoadCursor(nullptr, IDC_CROSS));
            inner.Restore();
            EXPECT_EQ(GetCursor(), Shape(CursorShape::Wait));
        }
        EXPECT_EQ(GetCursor(), Shape(CursorShape::Wait));
    }
    EXPECT_FALSE(platform::Waiting());
    EXPECT_EQ(GetCursor(), Shape(CursorShape::Cross));
    // The backend showed the wait once, again after the restore, and took it back once.
    EXPECT_EQ(cursorWindows.waits, (std::vector<bool>{true, true, false}));
    platform::EndWaitCursor(); // one end too many changes nothing
    EXPECT_EQ(cursorWindows.waits.size(), 3u);
}

TEST_F(Cursors, AMouseMoveBringsBackTheArrowUnlessTheWindowSetsItsOwn) {
    HoverWindow hover;
    CrossWindow cross;
    ASSERT_TRUE(hover.Create(u"", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 1));
    ASSERT_TRUE(cross.Create(u"", WS_VISIBLE, CRect(200, 0, 300, 100), nullptr, 2));
    struct Move {
        CWnd* window;
        int x;
        CursorShape shows;
    } moves[] = {
        {&hover, 10, CursorShape::Hand},  {&hover, 20, CursorShape::Hand},
        {&hover, 80, CursorShape::Arrow}, {&cross, 10, CursorShape::Cross},
        {&hover, 10, CursorShape::Hand},
    };
    cursorWindows.shown.clear();
    std::vector<std::pair<CWnd*, CursorShape>> expected;
    for (const Move& m : moves) {
        platform::SendMouse(*m.window, WM_MOUSEMOVE, {m.x, 10});
        EXPECT_EQ(GetCursor(), Shape(m.shows)) << m.x;
        // The backend hears only the cursor the move ends with, once, for that window.
        if (expected.empty() || expected.back() != std::pair<CWnd*, CursorShape>(m.window, m.shows))
            expected.emplace_back(m.window, m.shows);
    }
    EXPECT_EQ(cursorWindows.shown, expected);
    hover.DestroyWindow();
    cross.DestroyWindow();
}
