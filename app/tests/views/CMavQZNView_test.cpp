// The graphic view base through a reference window: what it draws and where at two zooms, the
// zoom commands, scrolling sizes, updates under the view's own preference set, selection with
// the mouse, handles, hovering, keys and the sort command.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/resources/ResourceIds.h"
#include "app/tests/views/ReferenceView.h"
#include "app/tests/views/ViewHarness.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QZDlg.h"
#include "app/views/SortDlg.h"
#include "platform/core/Cursors.h"
#include "graphics/TChooser.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TPolymark.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"
#include "platform/core/CMenu.h"

namespace {

using namespace viewtest;
using platform::DrawCall;

class ViewBase : public ViewHarness {
protected:
    // A program with three alternatives, "Van", "Car" and "Bus", and a reference window.
    ReferenceView& OpenReference() {
        Start({{kReferenceTemplate, ViewOf<ReferenceView>()}});
        theAnalysis->a(0)->setname(u"Van");
        // The analysis already holds one alternative, renamed above. The others are appended, so
        // the stored order is Van, Car, Bus while the window sorts by name.
        for (const char16_t* name : {u"Car", u"Bus"}) {
            alter* x = makealter(theAnalysis->numalts(), theAnalysis);
            x->setname(name);
            theAnalysis->addalt(x);
        }
        ReferenceView& ref = Open<ReferenceView>(kReferenceTemplate);
        Resize(400, 300);
        return ref;
    }

    // Each text with the client position it was drawn at.
    std::vector<std::pair<std::u16string, CPoint>> TextsAt() {
        std::vector<std::pair<std::u16string, CPoint>> out;
        // A text call's first point is taken as its position.
        for (const DrawCall& call : Paint())
            if (call.op == DrawCall::Op::Text) out.emplace_back(call.text, call.points.front());
        return out;
    }
};

// ---- drawing ----

TEST_F(ViewBase, DrawsCaptionLabelsAndBarsAtZoom100And83) {
    OpenReference();
    struct Case {
        int zoomIns;
        int zoom;
    };
    // The zoom carries over from one case to the next: the second case steps once from the 100 the
    // first one left.
    for (Case c : {Case{0, 100}, Case{1, 83}}) {
        for (int i = 0; i < c.zoomIns; ++i)
            ASSERT_TRUE(Command(ID_ZOOM_IN));
        EXPECT_EQ(view->zoom, c.zoom);
        auto texts = TextsAt();
        ASSERT_EQ(texts.size(), 4u);
        // Sorted by name: Bus, Car, Van; a drawing unit is 1/zoom inch at 96 pixels per inch.
        const std::u16string expected[] = {u"Preference Set = ", u"Bus", u"Car", u"Van"};
        // The caption ends with the name of the preference set, so only the expected beginning of
        // each text is compared.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(texts[i].first.substr(0, expected[i].size()), expected[i]);
        // Device positions are rounded, as GDI rounds them.
        auto pixels = [&](int units) { return static_cast<int>(std::lround(units * 96.0 / c.zoom)); };
        // At zoom 100 the point (50, 100) falls on pixel (48, 96). At 83 it is 50 * 96 / 83 = 57.8
        // and 100 * 96 / 83 = 115.7, so (58, 116).
        EXPECT_EQ(texts[1].second, CPoint(pixels(50), pixels(100)));
        // Rows are 30 units apart, which puts the third label at 160: pixel 154 at zoom 100 and
        // 185 at zoom 83.
        EXPECT_EQ(texts[3].second.y, pixels(160));
    }
}

TEST_F(ViewBase, LabelsTakeTheViewKindsTextColourAndBackgroundIsErased) {
    OpenReference();
    theMainFrame->viewPrefs.ForView(103)->colors[0] = RGB(10, 20, 30);
    theMainFrame->viewPrefs.ForView(103)->colors[1] = RGB(200, 0, 0);
    // The labels get their colour when the picture is built, so the changed table is followed by a
    // rebuild.
    view->Rebuild();
    const auto& calls = Paint();
    ASSERT_FALSE(calls.empty());
    // The erase has to be the first call, or it would cover what was drawn before it.
    EXPECT_EQ(calls.front().op, DrawCall::Op::PatBlt);
    EXPECT_EQ(calls.front().state.brush.Log().lbColor, RGB(10, 20, 30));
    int texts = 0;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Text) {
            EXPECT_EQ(call.state.textColor, RGB(200, 0, 0));
            EXPECT_EQ(call.state.font.Log().lfFaceName, u"Times New Roman");
            ++texts;
        }
    // The caption and three labels. Without this count the loop would also pass if no text were
    // drawn.
    EXPECT_EQ(texts, 4);
}

// ---- zoom ----

TEST_F(ViewBase, ZoomInAndOutFollowTheirSequencesAndLimits) {
    OpenReference();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Command(ID_ZOOM_IN);
        seen.push_back(view->zoom);
    }
    // Each step divides by 1.2 and drops the fraction: 100 gives 83.3, 83 gives 69.2, 69 gives
    // 57.5 and 57 gives 47.5.
    EXPECT_EQ(seen, (std::vector<int>{83, 69, 57, 47}));
    // Each Zoom Out takes a Zoom In back to the value it left (from 83, 83 * 1.2 is 99); past
    // them it steps on by 1.2, and a Zoom In takes that back in turn.
    seen.clear();
    for (const int command : {ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_OUT, ID_ZOOM_OUT,
                              ID_ZOOM_IN, ID_ZOOM_IN}) {
        Command(command);
        seen.push_back(view->zoom);
    }
    EXPECT_EQ(seen, (std::vector<int>{57, 69, 83, 100, 120, 100, 83}));
    // A zoom set otherwise since the last step is stepped from as it is.
    view->zoom = 90;
    Command(ID_ZOOM_OUT);
    EXPECT_EQ(view->zoom, 108);
    // 2 / 1.2 is 1.67 and becomes 1. Another step would give 0.83 and so 0, which is no usable
    // zoom; it stays at 1.
    view->zoom = 2;
    Command(ID_ZOOM_IN);
    EXPECT_EQ(view->zoom, 1);
    Command(ID_ZOOM_IN);
    EXPECT_EQ(view->zoom, 1);
    // The upper limit is tested on the zoom before the step. 315 is below it and may go to 378,
    // past the limit, while 316 no longer moves.
    view->zoom = 315;
    Command(ID_ZOOM_OUT);
    EXPECT_EQ(view->zoom, 378);
    view->zoom = 316;
    Command(ID_ZOOM_OUT);
    EXPECT_EQ(view->zoom, 316);
    // The assigned zoom has reached zoomX and the graph space too, although the step itself was
    // refused.
    EXPECT_EQ(view->zoomX, 316);
    EXPECT_EQ(view->space->Zoom().x, 316);
}

TEST_F(ViewBase, TheZoomDialogShowsAndTakesPercentages) {
    OpenReference();
    struct Case {
        int before;
        std::u16string shown;
        std::u16string typed;
        int after;
    };
    // The dialog speaks of area, the view of length. It shows zoom * zoom / 100, so 83 appears as
    // 6889 / 100 = 68. A typed p becomes 10 * sqrt(p) without its fraction, plus 1: 400 gives 200
    // + 1 = 201, 50 gives 70 + 1 = 71 and 1000 gives 316 + 1 = 317. Typing back the percentage
    // shown therefore does not quite keep the zoom: 100 becomes 101.
    const Case cases[] = {
        {100, u"100", u"100", 101}, {83, u"68", u"400", 201},  {100, u"100", u"1", 11},
        {100, u"100", u"1000", 317}, {100, u"100", u"0", 100}, {100, u"100", u"1001", 100},
        {100, u"100", u" 50x", 71},  {100, u"100", u"abc", 100},
    };
    for (const Case& c : cases) {
        view->zoom = c.before;
        std::u16string shown;
        user.RunDialog(IDD_INPUT, [&](CDialog& d) {
            shown = d.GetDlgItemText(IDC_INPUT_EDIT);
            // The number at the start of the text counts, so " 50x" is taken as 50. From 1 to 1000
            // is accepted; 0, 1001 and "abc" leave the zoom as it was.
            d.SetDlgItemText(IDC_INPUT_EDIT, c.typed);
            d.ClickButton(IDOK);
        });
        Command(ID_ZOOM);
        EXPECT_EQ(shown, c.shown) << base::toUtf8(c.typed);
        EXPECT_EQ(view->zoom, c.after) << base::toUtf8(c.typed);
    }
    // The largest zoom the dialog can set already lies past the limit of Zoom Out, which then does
    // nothing.
    view->zoom = 317;
    Command(ID_ZOOM_OUT);
    EXPECT_EQ(view->zoom, 317);
}

// ---- sizes and alignment ----

TEST_F(ViewBase, AnEmptyPictureScrollsOver20By20PlusTheExtraHeight) {
    OpenReference();
    // With the picture gone there are no bounds to measure, so only the fixed margin of 20 and the
    // extra height of 30 remain.
    view->FreePictures();
    view->SizeToPicture(30);
    int mode;
    CSize total, page, line;
    view->GetDeviceScrollSizes(mode, total, page, line);
    // The extra height counts for the height alone. In whole pixels 20 units make 19 and 50 units
    // make 48.
    EXPECT_EQ(total, CSize(20 * 96 / 100, 50 * 96 / 100));
}

// A window that sizes its scroll once, after its first build, with room below its rows.
class SizedOnceView : public CMavQZNView {
public:
    static constexpr int kTemplate = 992;
    static constexpr int kRoomBelow = 40;
    // The room below is passed only here. Later rebuilds and zooms go through the base class,
    // which has to remember it.
    void OnInitialUpdate() override {
        CMavQZNView::OnInitialUpdate();
        BuildPicture();
        SizeToPicture(kRoomBelow);
    }
    // Rows 30 units apart, the last one's bottom at 30 * rows - 10.
    void BuildPicture() override {
        for (int k = 0; k < rows; ++k)
            picture->Add(pxg::makerect(10, 30 * k, 110, 30 * k + 20, 0, nullptr));
    }
    // Read while building, so a new value shows only after the next build.
    int rows = 3;
};

TEST_F(ViewBase, RebuildsAndZoomsSizeTheScrollToThePictureWithTheFirstSizingsRoomBelow) {
    Start({{SizedOnceView::kTemplate, ViewOf<SizedOnceView>()}});
    SizedOnceView& win = Open<SizedOnceView>(SizedOnceView::kTemplate);
    Resize(200, 100);
    auto height = [&win] {
        int mode;
        CSize total, page, line;
        win.GetDeviceScrollSizes(mode, total, page, line);
        return total.cy;
    };
    // The last row's bottom, 20 units and the room below, in pixels at 96 per inch.
    auto pixels = [](int rows, int zoom) {
        // The last bottom is 30 * rows - 10, and the margin adds 20. Three rows at zoom 100 give
        // 100 + 40 = 140 units, or 134 pixels; five at 83 give 200 units, or 231 pixels.
        const int units = 30 * rows + 10 + SizedOnceView::kRoomBelow;
        return static_cast<int>(std::lround(units * 96.0 / zoom));
    };
    ASSERT_EQ(height(), pixels(3, 100));
    // Each step in turn: how the picture changes, its rows after it and the zoom it is seen at.
    struct Step {
        const char* how;
        int rows;
        int zoom;
        std::function<void()> act;
    };
    // The steps build on each other. The picture grows to 40 rows and shrinks to 5, so the scroll
    // size must follow both ways, and the last step still runs at the zoom set by the one before.
    const Step steps[] = {
        {"Rebuild", 40, 100, [&win] { win.Rebuild(); }},
        {"update", 5, 100, [] { theCurrentDoc->UpdateAllViews(nullptr, 18); }},
        {"Zoom In", 5, 83, [this] { ASSERT_TRUE(Command(ID_ZOOM_IN)); }},
        {"zoomed Rebuild", 40, 83, [&win] { win.Rebuild(); }},
    };
    for (const Step& step : steps) {
        win.rows = step.rows;
        step.act();
        EXPECT_EQ(height(), pixels(step.rows, step.zoom)) << step.how;
        // The window is 100 pixels high, so scrolling ends that much before the total height.
        EXPECT_EQ(win.GetScrollLimit(SB_VERT), pixels(step.rows, step.zoom) - 100) << step.how;
    }
}

TEST_F(ViewBase, ADrawingLeftOfZeroIsShiftedToStartAtFive) {
    ReferenceView& ref = OpenReference();
    EXPECT_EQ(ref.horizontalShift, 0);
    ref.leftmost = -30;
    ref.Rebuild();
    // The shift carries the left edge from -30 to 5, which is 35 units.
    EXPECT_EQ(ref.horizontalShift, 35);
    EXPECT_EQ(ref.picture->Left(), 5);
}

// A drawing aligned left stays in sight at every zoom, though each zoom sets its texts a little
// wider or narrower than the build measured them, and zoomed back it stands where it stood.
TEST_F(ViewBase, ADrawingAlignedLeftStaysInSightAtEveryZoom) {
    ReferenceView& ref = OpenReference();
    ref.endingAt130 = u"(minutes to a motorway junction)";
    ref.Rebuild();
    auto left = [&ref] {
        // Text widths change with the zoom, so the corners are measured again before the bounds
        // are taken from them.
        ref.picture->CalcCorners(ref.space.get(), ref.port.get());
        ref.picture->FindBounds();
        return ref.picture->Left();
    };
    const int built = left();
    // Collects each zoom that fails, so one run reports them all instead of stopping at the first.
    std::string cut;
    // Seven steps out from 100 and fourteen in pass through 100 and end seven steps on its other
    // side. The seven steps out after the checks return to 100.
    for (const auto& [command, times] : {std::pair{ID_ZOOM_OUT, 7}, std::pair{ID_ZOOM_IN, 14}})
        for (int i = 0; i < times; ++i) {
            Command(command);
            if (left() < 0) cut += " " + std::to_string(ref.zoom) + ": " + std::to_string(left());
        }
    EXPECT_EQ(cut, "") << "zooms at which the drawing reaches left of the window";
    for (int i = 0; i < 7; ++i)
        Command(ID_ZOOM_OUT);
    ASSERT_EQ(ref.zoom, 100);
    EXPECT_EQ(left(), built);
}

// ---- updates ----

TEST_F(ViewBase, HintZeroRepaintsAndEveryOtherHintRebuilds) {
    ReferenceView& ref = OpenReference();
    // Opening the window has already built the picture, so only the difference counts.
    const int before = ref.builds;
    theCurrentDoc->UpdateAllViews(nullptr, 0);
    EXPECT_EQ(ref.builds, before);
    for (int hint = 1; hint <= 18; ++hint)
        theCurrentDoc->UpdateAllViews(nullptr, hint);
    // Exactly one build per hint, with none skipped and none building twice.
    EXPECT_EQ(ref.builds, before + 18);
}

TEST_F(ViewBase, TheViewKeepsItsPreferenceSetWhenAnotherBecomesCurrent) {
    ReferenceView& ref = OpenReference();
    tradeset* own = theAnalysis->curtrades();
    tradeset* other = maketradeset(1, theAnalysis);
    other->setname(u"Other");
    theAnalysis->addtset(other);
    theAnalysis->setcurtrades(1, true);
    theMainFrame->AnalysisChanged(8, nullptr);
    // Making another set current and announcing it must not switch this window, whose shownSet was
    // settled when it opened.
    EXPECT_EQ(ref.shownSet, own);
    EXPECT_EQ(theAnalysis->curtrades(), other);
    EXPECT_EQ(PaintedTexts().front(), u"Preference Set = " + std::u16string(own->name()));
}

TEST_F(ViewBase, ADeletedPreferenceSetFallsBackToTheCurrentOne) {
    ReferenceView& ref = OpenReference();
    tradeset* other = maketradeset(1, theAnalysis);
    other->setname(u"Other");
    theAnalysis->addtset(other);
    tradeset* own = theAnalysis->curtrades();
    // The other set is made current first, so that the fallback is a different set from the one
    // deleted.
    theAnalysis->setcurtrades(1, true);
    // The view's own set goes while the view holds it.
    ASSERT_TRUE(theAnalysis->deltset(own, true));
    // After this notice the view must no longer hold the deleted set, because the paint below
    // reads the name of the shown one.
    theMainFrame->AnalysisChanged(1, nullptr);
    EXPECT_EQ(ref.shownSet, other);
    EXPECT_EQ(PaintedTexts().front(), u"Preference Set = Other");
}

// ---- selection with the mouse ----

class Selecting : public ViewBase {
protected:
    void SetUp() override { OpenReference(); }
    // The caption is at index 0 and each row adds two graphics, the label first. Labels are
    // therefore at 1, 3 and 5, in order of name.
    pxg::TGraphic* Label(int k) { return view->picture->At(1 + 2 * k); }
    // A client point inside drawing point (x, y).
    CPoint At(int x, int y) { return ClientOf(x, y); }
};

TEST_F(Selecting, ARubberBandChoosesWhatItEnclosesAndMarksFourHandlesEach) {
    // The band spans y 90 to 150 and so holds the labels at 100 and 130, but not the one at 160.
    Drag(At(40, 90), At(190, 150));
    ASSERT_EQ(view->selection->Count(), 2);
    EXPECT_EQ(view->selection->At(0), Label(0));
    EXPECT_EQ(view->selection->At(1), Label(1));
    EXPECT_EQ(view->handles->Count(), 8);
    // Handle ids run on through the selection: the first graphic has 0 to 3, the second 4 to 7.
    EXPECT_EQ(view->handles->At(7)->id, 7);
}

TEST_F(Selecting, ShiftDragTogglesEachChosenGraphic) {
    Drag(At(40, 90), At(190, 150));
    // This band covers labels 1 and 2. Label 1 was chosen and drops out, label 2 comes in, and
    // label 0 lies outside and stays chosen.
    Drag(At(40, 120), At(190, 180), MK_SHIFT);
    ASSERT_EQ(view->selection->Count(), 2);
    EXPECT_GE(view->selection->IndexOf(Label(0)), 0);
    EXPECT_GE(view->selection->IndexOf(Label(2)), 0);
    EXPECT_LT(view->selection->IndexOf(Label(1)), 0);
}

TEST_F(Selecting, DraggingTheSelectionMovesItAndCtrlMovesACopy) {
    Drag(At(40, 90), At(190, 120));
    ASSERT_EQ(view->selection->Count(), 1);
    pxg::TGraphic* label = Label(0);
    const int count = view->picture->Count();
    const pxg::TGPoint from = label->Origin();
    // Five units inside the label's corner, so that the press hits the selected graphic and starts
    // a move instead of a new band.
    const CPoint start = At(from.x + 5, from.y + 5);
    // At zoom 100 a move of 48 by 96 pixels is 50 by 100 drawing units.
    Drag(start, CPoint(start.x + 48, start.y + 96));
    EXPECT_EQ(label->Origin(), pxg::TGPoint(from.x + 50, from.y + 100));
    EXPECT_EQ(view->picture->Count(), count);
    // The label now stands 50 and 100 units further on, so the second press has to aim there.
    const CPoint again = At(from.x + 55, from.y + 105);
    Drag(again, CPoint(again.x + 96, again.y), MK_CONTROL);
    EXPECT_EQ(view->picture->Count(), count + 1);
    EXPECT_EQ(label->Origin(), pxg::TGPoint(from.x + 50, from.y + 100)) << "the original stays";
    // The selection passes to the copy, which is what a following drag would move.
    EXPECT_NE(view->selection->At(0), label);
    EXPECT_EQ(view->selection->At(0)->Origin(), pxg::TGPoint(from.x + 150, from.y + 100));
}

TEST_F(Selecting, ASingleLineHasHandlesZeroAndThreeARectangleZeroToThree) {
    // A level line has an empty area: the rubber band takes it.
    Drag(At(190, 390), At(410, 410));
    ASSERT_EQ(view->selection->Count(), 1);
    ASSERT_EQ(view->selection->At(0)->isA(), pxg::ClassId::TLine);
    ASSERT_EQ(view->handles->Count(), 2);
    EXPECT_EQ(view->handles->At(0)->id, 0);
    // A line uses the numbers of two opposite corners of a rectangle, so its second end is 3 and
    // not 1.
    EXPECT_EQ(view->handles->At(1)->id, 3);
    Click(At(250, 110));
    ASSERT_EQ(view->selection->Count(), 1);
    ASSERT_EQ(view->selection->At(0)->isA(), pxg::ClassId::TRectangle);
    ASSERT_EQ(view->handles->Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view->handles->At(i)->id, i);
}

TEST_F(Selecting, APaintDuringADragCancelsIt) {
    Press(At(40, 90));
    MoveTo(At(190, 150));
    // The same band chose two labels in an earlier test. An empty selection therefore shows that
    // the release after the paint was ignored.
    Paint();
    Release(At(190, 150));
    EXPECT_EQ(view->selection->Count(), 0);
}

TEST_F(Selecting, EscapeEndsADragWithoutEffect) {
    Drag(At(40, 90), At(190, 120));
    pxg::TGraphic* label = Label(0);
    const pxg::TGPoint from = label->Origin();
    const int count = view->picture->Count();
    const CPoint start = At(from.x + 5, from.y + 5);
    // With Ctrl held the drag would leave a copy, so the count below also shows that none was
    // added.
    Press(start, MK_CONTROL);
    MoveTo(CPoint(start.x + 50, start.y + 50), MK_LBUTTON | MK_CONTROL);
    // Escape must come before the release, which then finds no drag to finish.
    Key(VK_ESCAPE);
    Release(CPoint(start.x + 50, start.y + 50));
    EXPECT_EQ(view->picture->Count(), count);
    EXPECT_EQ(view->selection->At(0), label);
    EXPECT_EQ(label->Origin(), from);
}

TEST_F(Selecting, HoveringOverAnObjectsLabelShowsTheFinger) {
    Hover(At(60, 105));
    EXPECT_EQ(GetCursor(), LoadCursor(u"finger"));
    EXPECT_EQ(GetCursor().Shape(), platform::CursorShape::Hand);
    // The order of the hovers matters: the finger seen here is the one the label before it set,
    // and only empty ground brings back the arrow.
    Hover(At(250, 110));
    EXPECT_EQ(GetCursor(), LoadCursor(u"finger")) << "a graphic without an object leaves it";
    Hover(At(600, 20));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(Selecting, CommandsFollowTheSelection) {
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_PEN_COLOR));
    EXPECT_FALSE(Enabled(ID_EDIT_TEXT));
    // This window has no options dialog, so there is nothing for Update to run. OptionsView below
    // sets an id and can use the command.
    EXPECT_FALSE(Enabled(ID_UPDATE_WINDOW));
    EXPECT_TRUE(Enabled(ID_ADD_LABEL));
    Click(At(60, 105));
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    EXPECT_TRUE(Enabled(ID_EDIT_TEXT));
    EXPECT_TRUE(Enabled(ID_TEXT_FONT));
    // Without graphic output these commands go off even though a label is still selected.
    view->graphicOutput = false;
    EXPECT_FALSE(Enabled(ID_ADD_LABEL));
    EXPECT_FALSE(Enabled(ID_SAVE_AS_GRAPHIC));
}

TEST_F(Selecting, PenColourRecoloursALabelsTextButOnlyARectanglesOutline) {
    Click(At(60, 105));
    pxg::TGraphic* label = view->selection->At(0);
    // The answer is queued before the command, which opens the colour dialog and waits for it.
    user.ChooseColor(RGB(0, 128, 0));
    ASSERT_TRUE(Command(ID_PEN_COLOR));
    EXPECT_EQ(ColorOf(label->GetTextPen()->GetColor()), RGB(0, 128, 0));
    Click(At(250, 110));
    pxg::TGraphic* bar = view->selection->At(0);
    // Kept from before the command, to show that the fill survives the new outline.
    const COLORREF fill = ColorOf(bar->GetBrush()->GetColor());
    user.ChooseColor(RGB(1, 2, 3));
    ASSERT_TRUE(Command(ID_PEN_COLOR));
    EXPECT_EQ(ColorOf(bar->GetPen()->GetColor()), RGB(1, 2, 3));
    EXPECT_EQ(ColorOf(bar->GetBrush()->GetColor()), fill);
}

TEST_F(Selecting, ADoubleClickOpensTheObjectsPropertiesAndEmptiesTheSelection) {
    namedclass* opened = nullptr;
    // Stands in for the property dialog of alternatives while in scope. It records the object it
    // is given and answers OK.
    ScopedPropertyDialog alternatives(cid::alter, [&](namedclass* object, bool) {
        opened = object;
        return PropertyResult{IDOK, nullptr};
    });
    // Something must be selected first, or the empty selection at the end would prove nothing.
    Click(At(250, 110));
    DoubleClick(At(60, 105));
    // Bus was added last and so has index 2 in the analysis, though its label comes first in the
    // window.
    EXPECT_EQ(opened, static_cast<namedclass*>(theAnalysis->a(2))) << "Bus, first by name";
    EXPECT_EQ(view->selection->Count(), 0);
    // Cleared so that the object from the first double click cannot pass for one from the second.
    opened = nullptr;
    DoubleClick(At(250, 110));
    EXPECT_EQ(opened, nullptr) << "a bar carries no object";
}

TEST_F(Selecting, ChangeTextFontGivesTheSelectedLabelsTheChosenFont) {
    Click(At(60, 105));
    LOGFONT chosen;
    chosen.lfHeight = -30;
    chosen.lfWeight = FW_BOLD;
    chosen.lfFaceName = u"Liberation Sans";
    user.ChooseFont(chosen, RGB(0, 0, 200));
    ASSERT_TRUE(Command(ID_TEXT_FONT));
    // The chosen font is kept in this kind of pen, so the label must carry one after the command.
    const auto* pen = dynamic_cast<const pxg::TQZTextPen*>(Label(0)->GetTextPen());
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->logFont.face(), u"Liberation Sans");
    EXPECT_EQ(pen->logFont.height, -30);
    EXPECT_EQ(pen->GetFont(), 10);
    EXPECT_EQ(ColorOf(pen->GetColor()), RGB(0, 0, 200));
    EXPECT_EQ(user.Asked().back().kind, platform::ScriptedResponder::Kind::FontDialog);
}

TEST_F(Selecting, EditTextAndAddLabel) {
    Click(At(60, 105));
    user.RunDialog(IDD_INPUT, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Revise Text");
        EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_EDIT), u"Bus");
        d.SetDlgItemText(IDC_INPUT_EDIT, u"Coach");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_EDIT_TEXT));
    // The text changes in the same label, which keeps its place in the picture.
    EXPECT_EQ(std::u16string(static_cast<pxg::TLabel*>(Label(0))->GetText()), u"Coach");
    const int count = view->picture->Count();
    user.RunDialog(IDD_INPUT, [](CDialog& d) {
        d.SetDlgItemText(IDC_INPUT_EDIT, u"Note");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_ADD_LABEL));
    ASSERT_EQ(view->picture->Count(), count + 1);
    // A new label goes to the end of the picture, at a fixed point in drawing units.
    EXPECT_EQ(view->picture->Last()->Origin(), pxg::TGPoint(100, 100));
}

TEST_F(Selecting, TheContextMenuOffersCopySavesAndColoursUpToDate) {
    // Switching text output off greys its save command but leaves it in the menu, so the count is
    // still five.
    view->textOutput = false;
    user.ChooseFromMenu(0, [](const CMenu& menu) {
        ASSERT_EQ(menu.GetMenuItemCount(), 5);
        EXPECT_EQ(menu.GetMenuItemID(0), ID_EDIT_COPY);
        // A separator has no command and reports id 0.
        EXPECT_EQ(menu.GetMenuItemID(3), 0);
        EXPECT_EQ(menu.GetMenuString(4, MF_BYPOSITION), u"Change Colors");
        EXPECT_TRUE(menu.GetMenuState(ID_SAVE_AS_TEXT, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(menu.GetMenuState(ID_SAVE_AS_GRAPHIC, MF_BYCOMMAND) & MF_GRAYED);
    });
    RightClick(At(60, 105));
    // The checks above run only if the menu opens; this makes sure that it did.
    EXPECT_TRUE(user.Done());
}

// ---- keys, sort and options ----

TEST_F(ViewBase, ArrowAndPageKeysScroll) {
    ReferenceView& ref = OpenReference();
    // Makes the picture far taller than the 300-pixel window, without which no key could scroll.
    // It takes effect with the rebuild.
    ref.extraHeight = 3000;
    ref.Rebuild();
    Key(VK_NEXT);
    const int page = view->GetDeviceScrollPosition().y;
    EXPECT_GT(page, 0);
    Key(VK_DOWN);
    EXPECT_GT(view->GetDeviceScrollPosition().y, page);
    Key(VK_HOME);
    EXPECT_EQ(view->GetDeviceScrollPosition().y, 0);
}

TEST_F(ViewBase, SortRebuildsOnlyWhenAKeyChangesUnlessAlwaysResorting) {
    ReferenceView& ref = OpenReference();
    user.RunDialog(SortDlg::templateId, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Set Alternative sort order");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SORT_NAME), BST_UNCHECKED)
            << "the rows' name key is outside the one-key group";
        d.ClickButton(IDOK);
    });
    int before = ref.builds;
    ASSERT_TRUE(Command(ID_SORT));
    // OK without touching anything still stores the name key. That differs from the key before, so
    // the first run rebuilds and the second, with the same key, does not.
    EXPECT_EQ(ref.sortKey1, IDC_SORT_NAME);
    EXPECT_EQ(ref.builds, before + 1);
    user.RunDialog(SortDlg::templateId, [](CDialog& d) { d.ClickButton(IDOK); });
    before = ref.builds;
    Command(ID_SORT);
    EXPECT_EQ(ref.builds, before);
    ref.alwaysResort = true;
    user.RunDialog(SortDlg::templateId, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_DESCENDING);
        d.ClickButton(IDOK);
    });
    Command(ID_SORT);
    EXPECT_EQ(ref.builds, before + 1);
    // Index 0 is the caption. Van is the last name, so seeing it first among the labels shows the
    // descending order.
    EXPECT_EQ(PaintedTexts()[1], u"Van");
    ref.sortKind = SORT_KIND_NONE;
    EXPECT_FALSE(Enabled(ID_SORT));
}

// A window with an options dialog.
class OptionsView : public ReferenceView {
public:
    // A dialog id is what makes the Update command available in this window.
    OptionsView() { optionsDialogId = IDD_INPUT; }
    CDialog* CreateOptionsDialog() override { return new QZDlg(IDD_INPUT, this); }
    bool ApplyOptions() override {
        // Notes which dialog the main frame holds while the options are applied, since the slot is
        // empty again once the command ends.
        handed = theMainFrame->nextViewDialog;
        title = u"Applied";
        return true;
    }
    CDialog* handed = nullptr;
};

TEST_F(ViewBase, UpdateRunsTheOptionsDialogAndRebuildsOnlyOnOk) {
    // Uses the same template id as the other tests but registers OptionsView for it, which
    // OpenReference would not do.
    Start({{kReferenceTemplate, ViewOf<OptionsView>()}});
    auto& v = Open<OptionsView>(kReferenceTemplate);
    user.RunDialog(IDD_INPUT, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    int before = v.builds;
    ASSERT_TRUE(Command(ID_UPDATE_WINDOW));
    EXPECT_EQ(v.builds, before);
    // Cancel must skip ApplyOptions altogether, not just the rebuild.
    EXPECT_EQ(v.handed, nullptr);
    user.RunDialog(IDD_INPUT, [](CDialog& d) { d.ClickButton(IDOK); });
    ASSERT_TRUE(Command(ID_UPDATE_WINDOW));
    // Only compared with null, as the dialog need not exist any more at this point.
    EXPECT_NE(v.handed, nullptr);
    EXPECT_EQ(v.builds, before + 1);
    EXPECT_EQ(v.title, u"Applied");
    EXPECT_EQ(theMainFrame->nextViewDialog, nullptr) << "no slot left pointing at the dialog";
}

} // namespace
