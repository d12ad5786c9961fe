/*
 * Checks a frame that a document template opens with two panes, one above the other. Open builds
 * the template around a factory for the lower view, creates the frame and runs its initial update.
 * The test panes count the weight commands that reach them, which shows how a command travels from
 * the active pane through the frame to the lower one.
 */
#include "app/shell/CSplitterFrame.h"

#include <gtest/gtest.h>

#include "app/resources/ResourceIds.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CDocument.h"
#include "platform/core/CWinApp.h"
#include "platform/tests/TestSupport.h"

namespace {

// A pane of the dynamic-sensitivity window. The lower one saves and restores weights; the
// upper one hands both commands to the frame.
class Pane : public CView, public SplitterPane {
public:
    explicit Pane(bool lower) : lower_(lower) {}
    void SetSplitterFrame(CSplitterFrame* f) override { frame = f; }
    void OnDraw(CDC*) override {}
    CSplitterFrame* frame = nullptr;
    int saves = 0;
    int restores = 0;

protected:
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Both panes share this one map, built at the first call; lower_ decides in the handlers
        // what a command does. Chaining to the map of CView keeps the commands it handles.
        static const M map(CView::GetCommandMap(), {M::On(ID_SAVE_WEIGHTS, &Pane::OnSave),
                                                    M::On(ID_RESTORE_WEIGHTS, &Pane::OnRestore)});
        return map;
    }

private:
    // The lower pane ends the route by counting. The upper one passes the command on, or drops it
    // while it has no frame.
    void OnSave() {
        if (lower_)
            ++saves;
        else if (frame)
            frame->SaveWeights();
    }
    void OnRestore() {
        if (lower_)
            ++restores;
        else if (frame)
            frame->RestoreWeights();
    }
    bool lower_;
};

CView* Upper() {
    return new Pane(false);
}
CView* Lower() {
    return new Pane(true);
}

class SplitterTest : public platform::testing::Headless {
protected:
    SplitterTest() {
        // The window and the document are members of the fixture, so neither may delete itself.
        main.m_bAutoDelete = false;
        doc.m_bAutoDelete = false;
        main.Create({}, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 800), nullptr, 0);
        app.m_pMainWnd = &main;
    }
    ~SplitterTest() override {
        // Cleared first, so that the application does not keep a pointer to a destroyed window.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }

    CSplitterFrame* Open(CDocTemplate::ViewFactory lower) {
        // The two lambdas have different types, so each is converted to FrameFactory to give the
        // conditional one type. The first captures the lower view's factory by value, because the
        // template uses it after this statement.
        auto frame = lower ? CDocTemplate::FrameFactory([lower] {
            return static_cast<CFrameWnd*>(new CSplitterFrame(lower));
        })
                           : CDocTemplate::FrameFactory(
                                 [] { return static_cast<CFrameWnd*>(new CSplitterFrame({})); });
        docTemplate = std::make_unique<CMultiDocTemplate>(
            121, [] { return new CDocument; }, frame, Upper);
        auto* f = docTemplate->CreateNewFrame(&doc, nullptr);
        // A frame that could not be created is null; it skips the update and is returned as null.
        if (f) docTemplate->InitialUpdateFrame(f, &doc, true);
        return static_cast<CSplitterFrame*>(f);
    }

    CWinApp app;
    CMDIFrameWnd main;
    CDocument doc;
    std::unique_ptr<CMultiDocTemplate> docTemplate;
};

} // namespace

TEST_F(SplitterTest, TheTemplateViewIsAboveTheWeightsPane) {
    CSplitterFrame* f = Open(Lower);
    ASSERT_NE(f, nullptr);
    auto* upper = dynamic_cast<Pane*>(f->UpperPane());
    auto* lower = dynamic_cast<Pane*>(f->LowerPane());
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(f->Splitter().GetPane(0, 0), upper);
    EXPECT_EQ(f->Splitter().GetPane(1, 0), lower);
    EXPECT_EQ(f->Splitter().GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(upper->frame, f);
    EXPECT_EQ(lower->frame, f);
    EXPECT_EQ(f->GetActiveView(), upper);
    f->DestroyWindow();
}

TEST_F(SplitterTest, ResizingKeepsBothPanesAtHalfTheHeight) {
    CSplitterFrame* f = Open(Lower);
    ASSERT_NE(f, nullptr);
    for (int height : {300, 451, 40}) {
        f->MoveWindow(0, 0, 400, height);
        int current = 0, minimum = 0;
        f->Splitter().GetRowInfo(0, current, minimum);
        // Integer division rounds the upper row down: a height of 451 gives 225, which leaves 226
        // less the bar for the lower row.
        EXPECT_EQ(current, height / 2) << height;
        EXPECT_EQ(minimum, 10);
        // The lower row has the rest, less the bar between the two.
        f->Splitter().GetRowInfo(1, current, minimum);
        EXPECT_EQ(current, height - height / 2 - CSplitterWnd::kBarSize) << height;
    }
    f->DestroyWindow();
}

TEST_F(SplitterTest, SaveAndRestoreWeightsActOnTheLowerPaneFromEitherPane) {
    CSplitterFrame* f = Open(Lower);
    ASSERT_NE(f, nullptr);
    auto* lower = dynamic_cast<Pane*>(f->LowerPane());
    // The command goes to the active upper pane, which calls the frame's SaveWeights, and the
    // lower pane counts one.
    f->SendMessage(WM_COMMAND, ID_SAVE_WEIGHTS); // the upper pane is active
    EXPECT_EQ(lower->saves, 1);
    f->SendMessage(WM_COMMAND, ID_RESTORE_WEIGHTS);
    EXPECT_EQ(lower->restores, 1);
    f->SetActiveView(lower);
    // Now the lower pane is active and handles the command itself; a total of 2 shows that it was
    // counted once, not twice.
    f->SendMessage(WM_COMMAND, ID_SAVE_WEIGHTS);
    EXPECT_EQ(lower->saves, 2);
    f->DestroyWindow();
}

TEST_F(SplitterTest, WithoutTheWeightsPaneNoWindowIsMade) {
    EXPECT_EQ(Open({}), nullptr);
    // The failed attempt must not leave a child window behind in the main frame.
    EXPECT_TRUE(main.MDIChildren().empty());
}
