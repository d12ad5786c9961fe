/*
 * Checks how a chooser picks graphics out of a picture into a selection. Left with its corner on
 * its origin it acts as a click on one point; stretched by SetCorner it acts as a drag frame.
 * Choose makes the first pick, ChooseNext goes on from a given current graphic, and both append to
 * the selection passed in. The remaining tests look at its pen, its copy and the call it makes
 * when drawn.
 */
#include "graphics/TChooser.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;

namespace {

// The two rectangles share the square from (5, 5) to (10, 10), so a click at (7, 7) hits both. The
// picture takes them over; a and b stay only for comparing.
struct Overlap {
    TPicture picture;
    TRectangle* a = new TRectangle(0, 0, 10, 10); // drawn first
    TRectangle* b = new TRectangle(5, 5, 15, 15); // drawn last
    RecordingPort port;
    Overlap() {
        picture.Add(a);
        picture.Add(b);
    }
};

} // namespace

TEST(TChooser, DrawsAsADottedSelfErasingFrame) {
    const TChooser chooser(3, 4);
    EXPECT_EQ(chooser.Origin(), TGPoint(3, 4));
    EXPECT_EQ(chooser.Corner(), TGPoint(3, 4));
    EXPECT_EQ(chooser.GetPen()->style, 3);
    EXPECT_EQ(chooser.GetPen()->mode, 8);
    EXPECT_EQ(chooser.GetBrush()->pattern, 2);
    std::unique_ptr<TChooser> copy(chooser.Copy());
    EXPECT_EQ(copy->GetPen()->style, 3);
    EXPECT_EQ(copy->Origin(), TGPoint(3, 4));
}

TEST(TChooser, ClickPicksTheTopmostAndStepsDown) {
    Overlap o;
    TChooser chooser(7, 7);
    TSubpicture selection;
    chooser.Choose(&o.picture, &selection, &o.port);
    ASSERT_EQ(selection.Count(), 1);
    EXPECT_EQ(selection.At(0), o.b);

    TSubpicture next;
    // Below b comes a; below a there is nothing more, so the search wraps round to b.
    chooser.ChooseNext(&o.picture, o.b, &next, &o.port);
    chooser.ChooseNext(&o.picture, o.a, &next, &o.port);
    ASSERT_EQ(next.Count(), 2);
    EXPECT_EQ(next.At(0), o.a);
    EXPECT_EQ(next.At(1), o.b);
}

TEST(TChooser, ClickOnEmptySpaceSelectsNothing) {
    Overlap o;
    TChooser chooser(50, 50);
    TSubpicture selection;
    chooser.Choose(&o.picture, &selection, &o.port);
    EXPECT_EQ(selection.Count(), 0);
    chooser.Choose(nullptr, &selection, &o.port);
    EXPECT_EQ(selection.Count(), 0);
}

// A drag picks graphics whose bounds lie wholly inside the chooser's (-1, -1)-(101, 101).
TEST(TChooser, DragPicksWhatLiesWhollyInside) {
    TPicture picture;
    auto* small = new TRectangle(10, 10, 20, 20);
    // Overlaps the frame, but its right and bottom edges at 110 pass 101.
    auto* outside = new TRectangle(90, 90, 110, 110);
    // Exactly as large as the frame, and still inside because 0 and 100 lie within -1 and 101.
    auto* full = new TRectangle(0, 0, 100, 100);
    picture.Add(small);
    picture.Add(outside);
    picture.Add(full);
    RecordingPort port;
    TChooser chooser(0, 0);
    const TGPoint corner(100, 100);
    chooser.SetCorner(&corner);
    TSubpicture selection;
    chooser.Choose(&picture, &selection, &port);
    ASSERT_EQ(selection.Count(), 2);
    EXPECT_EQ(selection.At(0), small); // bottom to top
    EXPECT_EQ(selection.At(1), full);

    TSubpicture next;
    // Going down from full, outside is passed over and small is taken.
    chooser.ChooseNext(&picture, full, &next, &port);
    ASSERT_EQ(next.Count(), 1);
    EXPECT_EQ(next.At(0), small);
}

TEST(TChooser, UnknownCurrentAddsNothingAndChoosingTwiceListsTwice) {
    Overlap o;
    // Lies within the overlap but was never added to the picture, so there is no place to continue
    // from.
    TRectangle stranger(6, 6, 7, 7);
    TChooser chooser(7, 7);
    TSubpicture selection;
    chooser.ChooseNext(&o.picture, &stranger, &selection, &o.port);
    EXPECT_EQ(selection.Count(), 0);
    chooser.Choose(&o.picture, &selection, &o.port);
    // The selection is neither cleared nor checked for duplicates, so b is listed again.
    chooser.Choose(&o.picture, &selection, &o.port);
    ASSERT_EQ(selection.Count(), 2);
    EXPECT_EQ(selection.At(0), selection.At(1));
}

TEST(TChooser, DrawsAsARectangle) {
    RecordingPort port;
    std::unique_ptr<TChooser> chooser(makechooser(1, 2));
    const TGPoint corner(5, 6);
    chooser->SetCorner(&corner);
    chooser->Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawRect 1 2 5 6"}));
    // After drawing, the port still holds the chooser's pen.
    EXPECT_EQ(port.GetPen()->mode, 8);
}
