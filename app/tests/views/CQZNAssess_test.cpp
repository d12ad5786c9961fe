// The assessment view base and its weight boxes: ids, fonts that follow the zoom, the keys that
// move between boxes, the checks of a typed number, and the analysis marked as being assessed.
#include "app/views/CQZNAssess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "platform/core/CButton.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

constexpr int kAssessTemplate = 994;

// Three weight boxes (ids 3000-3002, bounds 0 to 1) and a button.
class BoxesView : public CQZNAssess {
public:
    BoxesView() { viewId = kAssessTemplate; }
    void OnInitialUpdate() override {
        CQZNAssess::OnInitialUpdate();
        Rebuild();
    }
    void BuildPicture() override {
        for (int n = 0; n < 3; ++n)
            AddWeightEdit(100, 100 + 50 * n, 80, 30, n, 0.1 * (n + 1));
        AddTextButton(0, 300, 100, 80, 30, 1001, u"Done", 0, true);
        AddTextLabel(10, 10, 20, u"Weights");
    }
};

// The boxes of BoxesView, taken as a window takes them: each take is noted with the box and its
// text; with rebuild the boxes are built anew from the values taken, as the SMART window does.
class TakingView : public BoxesView {
public:
    struct Take {
        int id;
        std::u16string text;
    };
    void BuildPicture() override {
        for (int n = 0; n < 3; ++n)
            AddWeightEdit(100, 100 + 50 * n, 80, 30, n, values[n]);
        AddTextButton(0, 300, 100, 80, 30, 1001, u"Done", 0, true);
    }
    void UpdateActiveEdit() override {
        CQZNAssess::UpdateActiveEdit();
        QZEdit* box = activeEdit;
        if (!box) return;
        taken.push_back({box->controlId, box->GetWindowText()});
        values[box->controlId - kFirstEditId] = box->value;
        if (rebuild) Rebuild();
    }
    std::vector<Take> taken;
    std::vector<int> doneSaw; // the number of takes when Done ran
    double values[3] = {0.1, 0.2, 0.3};
    bool rebuild = false;

protected:
    const CommandMap& GetCommandMap() const override {
        static const CommandMap map(BoxesView::GetCommandMap(),
                                    {CommandMap::On(1001, &TakingView::OnDone)});
        return map;
    }

private:
    void OnDone() { doneSaw.push_back(static_cast<int>(taken.size())); }
};

class AssessBase : public viewtest::ViewHarness {
protected:
    BoxesView& OpenBoxes() {
        Start({{kAssessTemplate, viewtest::ViewOf<BoxesView>()}});
        auto& v = Open<BoxesView>(kAssessTemplate);
        Resize(600, 400);
        Paint();
        // The start-up splash takes the first key the program gets.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        platform::PumpMessages();
        return v;
    }
    WtEdit& Box(BoxesView& v, int id) { return *static_cast<WtEdit*>(v.FindEditById(id)); }
    int Focused() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // Types the text into the box and presses the key (with Shift when asked).
    void TypeAndPress(WtEdit& box, std::u16string_view text, int key, bool shift = false) {
        box.SetFocus();
        platform::PumpMessages();
        platform::testing::TypeOver(box, std::u16string(text));
        platform::SendKeyDown(box, key, {.shift = shift});
        platform::PumpMessages();
    }
};

TEST_F(AssessBase, ControlsKeepTheirIdsAndFontsFollowTheZoom) {
    auto& v = OpenBoxes();
    ASSERT_NE(v.FindEditById(3002), nullptr);
    EXPECT_EQ(v.FindEditById(3002)->GetDlgCtrlID(), 3002);
    EXPECT_EQ(v.FindEditById(3003), nullptr);
    EXPECT_TRUE(theAnalysis->assessing);
    const CFont* font = v.FindEditById(3000)->GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Log().lfHeight, 16);
    EXPECT_EQ(font->Log().lfWidth, 7);
    ASSERT_TRUE(Command(ID_ZOOM_IN));
    EXPECT_EQ(v.zoom, 83);
    for (CWnd* control : {static_cast<CWnd*>(v.FindEditById(3001)),
                          static_cast<CWnd*>(v.buttons.front().get())}) {
        EXPECT_EQ(control->GetFont()->Log().lfHeight, 19);
        EXPECT_EQ(control->GetFont()->Log().lfWidth, 8);
        EXPECT_EQ(control->GetFont()->Log().lfFaceName, u"Arial");
    }
    // A box the view does not hold is active with index -1.
    QZEdit stranger(&v, 3100, u"", 0, 0, 10, 10, 10, false);
    EXPECT_EQ(v.SetActiveEdit(&stranger), &stranger);
    EXPECT_EQ(v.activeEditIndex, -1);
    EXPECT_EQ(v.activeEdit, &stranger);
    v.SetActiveEdit(nullptr);
}

TEST_F(AssessBase, KeysMoveAmongTheBoxesAndWrap) {
    auto& v = OpenBoxes();
    struct Case {
        int from, key;
        bool shift;
        int to;
    } cases[] = {
        {3000, VK_TAB, false, 3001},   {3002, VK_TAB, false, 3000}, // wraps to the first
        {3000, VK_TAB, true, 3002},    {3001, VK_UP, false, 3000},
        {3000, VK_UP, false, 3002},    {3001, VK_DOWN, false, 3002},
        {3002, VK_DOWN, false, 3000},  {3001, VK_ESCAPE, false, 3001},
    };
    for (const Case& c : cases) {
        WtEdit& box = Box(v, c.from);
        TypeAndPress(box, box.GetWindowText(), c.key, c.shift);
        EXPECT_EQ(Focused(), c.to) << c.from << " key " << c.key << (c.shift ? " shift" : "");
        if (c.to != c.from) {
            EXPECT_EQ(v.refocusId, c.to);
        }
    }
    // Enter is Tab.
    WtEdit& second = Box(v, 3001);
    second.SetFocus();
    MSG enter{second.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1};
    if (!CWnd::WalkPreTranslateTree(&second, &enter)) platform::DispatchMessage(enter);
    platform::PumpMessages();
    EXPECT_EQ(Focused(), 3002);
}

TEST_F(AssessBase, TypedNumbersAreCheckedAgainstTheBounds) {
    auto& v = OpenBoxes();
    v.weightEditFlag = false;
    WtEdit& box = Box(v, 3000);
    struct Case {
        const char16_t* typed;
        std::vector<std::u16string> messages;
        double kept;
        bool whole;
    } cases[] = {
        {u"0.50", {}, 0.5, false},
        {u"0.5", {}, 0.5, false}, // the stored value: no check, redrawn "%g"
        {u"2", {u"Level above allowable range"}, 0.5, false},
        {u"-1", {u"Level below allowable range"}, 0.5, false},
        {u"", {u"Data entry error.  Old value kept"}, 0.5, false}, // nothing typed is no 0
        {u"1.5",
         {u"Level above allowable range", u"Integer value required.  Truncating."},
         0.5,
         true},
        {u"0.7x", {u"Data entry error.  Old value kept"}, 0.5, false},
        {u"0", {}, 0.0, false}, // a 0 typed is one
        {u"1", {}, 1.0, true},
    };
    for (const Case& c : cases) {
        box.wholeNumber = c.whole;
        for (const std::u16string& m : c.messages)
            user.ExpectMessageBox(m, IDOK);
        platform::testing::TypeOver(box, c.typed);
        EXPECT_DOUBLE_EQ(box.GetValue(), c.kept) << base::toUtf8(c.typed);
        EXPECT_EQ(box.GetWindowText(), base::format(u"%g", c.kept)) << base::toUtf8(c.typed);
        EXPECT_TRUE(user.Done()) << base::toUtf8(c.typed);
    }
}

// Leaving a box by any means takes the text typed into it, as its Tab does, and nothing else:
// clicking into another box used to take the box clicked into instead, and the typed text was
// lost with the next rebuild.
TEST_F(AssessBase, LeavingABoxByAnyMeansTakesItsText) {
    Start({{kAssessTemplate, viewtest::ViewOf<TakingView>()}});
    auto& v = Open<TakingView>(kAssessTemplate);
    Resize(600, 400);
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    platform::PumpMessages();
    enum class Leave { kTab, kEnter, kClickBox, kClickDrawing, kEscape };
    struct Case {
        Leave how;
        bool rebuild;
        int focusAfter; // 0: the view itself
    } cases[] = {
        {Leave::kTab, false, 3001},         {Leave::kTab, true, 3001},
        {Leave::kEnter, true, 3001},        {Leave::kClickBox, false, 3002},
        {Leave::kClickBox, true, 3002},     {Leave::kClickDrawing, true, 0},
        {Leave::kEscape, false, 3000},
    };
    int typed = 0;
    for (const Case& c : cases) {
        v.rebuild = c.rebuild;
        const std::u16string text = base::format(u"0.%d", 40 + ++typed);
        Box(v, 3000).SetFocus();
        platform::PumpMessages();
        v.taken.clear(); // the box the last case left in focus was taken on the way (and
                         // the boxes may have been built anew)
        WtEdit& box = Box(v, 3000);
        platform::testing::TypeOver(box, text);
        switch (c.how) {
        case Leave::kTab:
            platform::SendKeyDown(box, VK_TAB);
            break;
        case Leave::kEnter: {
            MSG enter{box.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1};
            if (!CWnd::WalkPreTranslateTree(&box, &enter)) platform::DispatchMessage(enter);
            break;
        }
        case Leave::kClickBox:
            Box(v, 3002).SetFocus();
            break;
        case Leave::kClickDrawing:
            v.SetFocus();
            break;
        case Leave::kEscape:
            platform::SendKeyDown(box, VK_ESCAPE);
            break;
        }
        platform::PumpMessages();
        const std::string what = "case " + std::to_string(typed);
        ASSERT_FALSE(v.taken.empty()) << what;
        EXPECT_EQ(v.taken.front().id, 3000) << what;
        EXPECT_EQ(v.taken.front().text, text) << what;
        for (const TakingView::Take& t : v.taken)
            EXPECT_EQ(t.id, 3000) << what << ": only the box left is taken";
        EXPECT_DOUBLE_EQ(v.values[0], 0.4 + 0.01 * typed) << what;
        if (c.focusAfter == 0) {
            EXPECT_EQ(CWnd::GetFocus(), &v) << what << ": the focus stays where the user put it";
        } else {
            EXPECT_EQ(Focused(), c.focusAfter) << what << ": the focus stays where the user put it";
            EXPECT_EQ(v.activeEdit, v.FindEditById(c.focusAfter)) << what;
        }
    }
}

// A box left for one of the window's buttons waits for the button's command, which takes it
// first: taking it at once could build the button anew under the mouse and lose the click.
TEST_F(AssessBase, AButtonsCommandTakesTheBoxLeftForItFirst) {
    Start({{kAssessTemplate, viewtest::ViewOf<TakingView>()}});
    auto& v = Open<TakingView>(kAssessTemplate);
    Resize(600, 400);
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    platform::PumpMessages();
    v.rebuild = true;
    WtEdit& box = Box(v, 3001);
    box.SetFocus();
    platform::PumpMessages();
    platform::testing::TypeOver(box, u"0.75");
    CButton& done = *v.buttons.front();
    done.SetFocus();
    platform::PumpMessages();
    EXPECT_TRUE(v.taken.empty()) << "taken while the focus rests on the button";
    done.Click();
    platform::PumpMessages();
    ASSERT_EQ(v.doneSaw.size(), 1u);
    EXPECT_EQ(v.doneSaw.front(), 1) << "Done ran before the box was taken";
    ASSERT_EQ(v.taken.size(), 1u);
    EXPECT_EQ(v.taken.front().id, 3001);
    EXPECT_DOUBLE_EQ(v.values[1], 0.75);
    // Back in a box instead of pressing the button, the box left is taken then.
    v.taken.clear();
    Box(v, 3000).SetFocus();
    platform::PumpMessages();
    platform::testing::TypeOver(Box(v, 3000), u"0.5");
    v.buttons.front()->SetFocus();
    platform::PumpMessages();
    Box(v, 3002).SetFocus();
    platform::PumpMessages();
    ASSERT_EQ(v.taken.size(), 1u);
    EXPECT_EQ(v.taken.front().id, 3000);
    EXPECT_EQ(Focused(), 3002);
}

TEST_F(AssessBase, ClosingTheWindowEndsTheAssessment) {
    OpenBoxes();
    EXPECT_TRUE(theAnalysis->assessing);
    frameWnd->DestroyWindow();
    platform::PumpMessages();
    EXPECT_FALSE(theAnalysis->assessing);
}

// With two assessment windows open, closing either leaves changes refused until the other
// closes too, whichever closes first.
TEST_F(AssessBase, OnlyTheLastAssessmentWindowToCloseEndsTheAssessment) {
    OpenBoxes();
    CFrameWnd* first = frameWnd;
    Open<BoxesView>(kAssessTemplate);
    CFrameWnd* second = frameWnd;
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "first window closed first" : "second window closed first");
        if (!firstGoesFirst) {
            Open<BoxesView>(kAssessTemplate);
            first = frameWnd;
            Open<BoxesView>(kAssessTemplate);
            second = frameWnd;
        }
        (firstGoesFirst ? first : second)->DestroyWindow();
        platform::PumpMessages();
        EXPECT_TRUE(theAnalysis->assessing) << "the other window is still open";
        EXPECT_EQ(theMainFrame->m_wndStatusBar.GetPaneText(1).rfind(u"Assessing: ", 0), 0u);
        EXPECT_FALSE(Enabled(ID_ADD_ALTERNATIVE));
        (firstGoesFirst ? second : first)->DestroyWindow();
        platform::PumpMessages();
        EXPECT_FALSE(theAnalysis->assessing);
        EXPECT_EQ(CQZNAssess::OpenAssessments(), 0);
    }
}

} // namespace
