/*
 * Checks the ordered list of graphics that makes up a picture: drawing order, hit search,
 * ownership, bounds, streaming and alignment. Index 0 is the back and is drawn first, while hit
 * searches start from the front, so the topmost element wins. A picture deletes its elements,
 * whereas a selection set refers to elements that another picture owns. RecordingPort turns
 * drawing calls into text, and Counted makes deletions visible. Regions, which draw as one shape,
 * are covered as a special kind of picture.
 */
#include "graphics/TPicture.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;
using pxgtest::rectText;

namespace {

// A rectangle that counts its destructions.
struct Counted : TRectangle {
    Counted(int* deaths, int32_t l, int32_t t, int32_t r, int32_t b)
        : TRectangle(l, t, r, b), deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    // Must outlive the element, because the destructor writes through it.
    int* deaths;
};

// Three overlapping rectangles A, B, C, added in that order.
struct Abc {
    // Owns the three rectangles; the raw pointers beside it are for comparison and stay valid as
    // long as the picture keeps them.
    TPicture picture;
    TRectangle* a = new TRectangle(0, 0, 10, 10);
    TRectangle* b = new TRectangle(5, 5, 15, 15);
    TRectangle* c = new TRectangle(8, 8, 20, 20);
    Abc() {
        picture.Add(a);
        picture.Add(b);
        picture.Add(c);
    }
};

} // namespace

TEST(TPicture, OrderDrawingAndHitSearch) {
    Abc abc;
    RecordingPort port;
    EXPECT_EQ(abc.picture.At(0), abc.a);
    EXPECT_EQ(abc.picture.Last(), abc.c);
    abc.picture.Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawRect 0 0 10 10", "DrawRect 5 5 15 15",
                                                    "DrawRect 8 8 20 20"}));
    // Inside all three: A reaches 10, B starts at 5 and C starts at 8.
    const TGPoint p(9, 9);
    EXPECT_EQ(abc.picture.ThatContains(&p, &port), abc.c);
    EXPECT_EQ(abc.picture.PreviousContains(&p, abc.c, &port), abc.b);
    EXPECT_EQ(abc.picture.PreviousContains(&p, abc.b, &port), abc.a);
    // Below the backmost element the search wraps around to the front, so repeated calls cycle C,
    // B, A, C.
    EXPECT_EQ(abc.picture.PreviousContains(&p, abc.a, &port), abc.c);
    EXPECT_EQ(abc.picture.NextContains(&p, abc.a, &port), abc.b);
    EXPECT_EQ(abc.picture.ThatContains(nullptr, &port), nullptr);
    const TGPoint onlyA(1, 1);
    EXPECT_EQ(abc.picture.ThatContains(&onlyA, &port), abc.a);
    // With a single match the wrap ends at the element it started from, not at null.
    EXPECT_EQ(abc.picture.PreviousContains(&onlyA, abc.a, &port), abc.a);
}

TEST(TPicture, SendBackAndBringFront) {
    Abc abc;
    // Moves C to index 0; A and B shift up by one and keep their order.
    abc.picture.SendBack(abc.c);
    EXPECT_EQ(abc.picture.At(0), abc.c);
    EXPECT_EQ(abc.picture.At(1), abc.a);
    EXPECT_EQ(abc.picture.At(2), abc.b);
    abc.picture.BringFront(abc.c);
    EXPECT_EQ(abc.picture.At(0), abc.a);
    EXPECT_EQ(abc.picture.At(2), abc.c);
    EXPECT_EQ(abc.picture.Count(), 3);
}

TEST(TPicture, NavigationWrapsAround) {
    Abc abc;
    TRectangle stranger;
    EXPECT_EQ(abc.picture.Next(abc.c), abc.a);
    EXPECT_EQ(abc.picture.Previous(abc.a), abc.c);
    // An element the picture does not hold has no neighbour, so there is no wrapping to the first
    // one.
    EXPECT_EQ(abc.picture.Next(&stranger), nullptr);
    EXPECT_EQ(abc.picture.IndexOf(&stranger), -1);
    EXPECT_EQ(abc.picture.IndexOf(nullptr), -1);
    EXPECT_EQ(abc.picture.At(-1), nullptr);
    EXPECT_EQ(abc.picture.At(3), nullptr);
}

TEST(TPicture, RemovingAndFreeing) {
    // Declared before the picture so that it still exists when the picture's destructor frees what
    // is left.
    int deaths = 0;
    TPicture picture;
    auto* only = new Counted(&deaths, 0, 0, 50, 40);
    picture.Add(only);
    // Remove gives the element back alive, which is why it can be added again below.
    picture.Remove(only);
    EXPECT_EQ(picture.Count(), 0);
    EXPECT_EQ(deaths, 0);
    picture.Add(only);
    picture.Add(new Counted(&deaths, 1, 1, 2, 2));
    // Replacing an element frees the old one, here the second.
    picture.AtPut(1, new Counted(&deaths, 3, 3, 4, 4));
    EXPECT_EQ(deaths, 1);
    picture.AtFree(1);
    EXPECT_EQ(deaths, 2);
    // Non-empty bounds, so that FreeAll can be seen to reset them.
    picture.SetBounds(0, 0, 50, 40);
    picture.FreeAll();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(rectText(picture), "0 0 0 0");
    auto* loose = new Counted(&deaths, 0, 0, 1, 1);
    picture.Free(loose); // freed whether or not it was held
    EXPECT_EQ(deaths, 4);
}

TEST(TPicture, BoundsFollowTheElements) {
    TPicture picture;
    picture.Add(new TRectangle(10, 10, 20, 20));
    // The rectangle widened by one for its pen: 10 - 1 = 9 and 20 + 1 = 21.
    EXPECT_EQ(rectText(picture), "9 9 21 21");
    picture.Add(new TRectangle(30, 30, 40, 40));
    EXPECT_EQ(rectText(picture), "9 9 41 41");
    picture.FindBounds(); // later elements count with their raw edges
    EXPECT_EQ(rectText(picture), "9 9 40 40");
    const TGPoint p(100, 100);
    picture.SetOrigin(&p);
    // SetOrigin does not move a picture; its bounds stay the same.
    EXPECT_EQ(rectText(picture), "9 9 40 40");
}

TEST(TPicture, StreamOfOneRectangle) {
    TPicture picture;
    auto* r = new TRectangle(1, 2, 3, 4);
    r->id = 7;
    picture.Add(r);
    const std::string data = pxgtest::bytesOf(picture);
    const std::string rectangle = pxgtest::bytesOf(*r);
    // A four-byte count, then a two-byte class id and the element's own stream.
    ASSERT_EQ(data.size(), 4 + 2 + rectangle.size());
    // Low byte first: the count 1, then the class id 0x0154.
    EXPECT_EQ(pxgtest::hex(data.substr(0, 6)), "01 00 00 00 54 01");
    EXPECT_EQ(data.substr(6), rectangle);

    TPicture back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    ASSERT_EQ(back.Count(), 1);
    // The class id in the stream decides which class is created on reading.
    EXPECT_EQ(back.At(0)->isA(), ClassId::TRectangle);
    EXPECT_EQ(back.At(0)->id, 7);
    EXPECT_EQ(rectText(*back.At(0)), "1 2 3 4");
}

TEST(TPicture, EmptyAndNegativeCounts) {
    // A negative count must read as an empty picture rather than be used as a size.
    for (int32_t n : {0, -1, INT32_MIN}) {
        pxgbuf buffer;
        pxgiostr(&buffer) << n;
        TPicture picture;
        pxgiostr is(&buffer);
        picture.read(is);
        EXPECT_EQ(picture.Count(), 0) << n;
    }
}

TEST(TPicture, SelectionSetsNeverFree) {
    // Outlives the owner, which frees the element at the end of the test.
    int deaths = 0;
    TPicture owner;
    auto* g = new Counted(&deaths, 0, 0, 5, 5);
    owner.Add(g);
    {
        TSubpicture selection;
        selection.Add(g);
        std::unique_ptr<TSubpicture> copy(selection.Copy());
        // Copying a selection copies the pointers, so both sets refer to the same element.
        EXPECT_EQ(copy->At(0), g);
        selection.FreeAll();
        // Drops the entry without deleting the element; so does FreeAll above.
        copy->AtFree(0);
    }
    EXPECT_EQ(deaths, 0);
    // Reads the element after both sets are gone, which would touch freed memory if either had
    // deleted it.
    EXPECT_EQ(owner.At(0)->Width(), 5);
}

TEST(TPicture, Alignment) {
    TPicture picture;
    for (int32_t x : {10, 30, 50})
        picture.Add(new TRectangle(x, x, x + 10, x + 5));
    picture.AlignLeft();
    // The picture's left edge is 10 - 1 = 9, pen room included, and the elements move to that
    // edge.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(picture.At(i)->Left(), 9) << i;

    TPicture tops;
    for (int32_t x : {10, 30, 50})
        tops.Add(new TRectangle(x, x, x + 10, x + 5));
    tops.AlignRight();
    // The same on the other side: the widest element ends at 60, and the pen room makes it 61.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tops.At(i)->Right(), 61) << i;
    tops.AlignVCenter();
    TGPoint c0, c2;
    tops.At(0)->GetCenter(&c0);
    tops.At(2)->GetCenter(&c2);
    EXPECT_EQ(c0.y, c2.y);
}

TEST(TPicture, ScaleKeepsTheOrigin) {
    TPicture picture;
    picture.Add(new TRectangle(10, 10, 20, 20));
    picture.GetTextPen()->SetHeight(10);
    picture.Scale(200, 200);
    // The size doubles from 10 to 20 while the origin stays at 10, giving a corner of 30.
    EXPECT_EQ(rectText(*picture.At(0)), "10 10 30 30");
    // Text height scales along with the shapes.
    EXPECT_EQ(picture.GetTextPen()->GetHeight(), 20);
}

TEST(TPicture, RegionsDrawAsGreyAreas) {
    // The constructor argument selects the look: 0 gives grey with a pen of width 1, 1 gives white
    // with a pen of width 0.
    const TGRegion grey(0), plain(1);
    EXPECT_EQ(grey.GetBrush()->GetColor()->Physical(), 0x606060u);
    EXPECT_EQ(grey.GetPen()->width, 1);
    EXPECT_EQ(plain.GetBrush()->GetColor()->Physical(), 0xFFFFFFu);
    EXPECT_EQ(plain.GetPen()->width, 0);

    RecordingPort port;
    TGRegion region(0);
    region.Add(new TRectangle(0, 0, 4, 4));
    region.Draw(&port);
    region.FastDraw(&port);
    // The element is not drawn as a rectangle; both ways of drawing hand the region to the port in
    // one call.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawRegion 1", "DrawRegion 1"}));
    EXPECT_EQ(port.GetPen()->width, 1);
}

TEST(TPicture, RegionsOfAPicture) {
    Abc abc;
    TGRegion bounds(1), fast(1);
    abc.picture.GetBoundsRegion(&bounds);
    abc.picture.GetFastRegion(&fast);
    ASSERT_EQ(bounds.Count(), 3);
    // The bounds region holds plain graphics in place of the elements, while the fast region below
    // keeps their class.
    EXPECT_EQ(bounds.At(0)->isA(), ClassId::TGraphic);
    ASSERT_EQ(fast.Count(), 3);
    EXPECT_EQ(fast.At(2)->isA(), ClassId::TRectangle);
    // C is (8, 8)-(20, 20), widened by one on each side.
    EXPECT_EQ(rectText(*fast.At(2)), "7 7 21 21");
    TGRegion copy(1);
    bounds.GetBoundsRegion(&copy);
    EXPECT_EQ(copy.Count(), 3);
}

TEST(TPicture, SearchesAndTraversals) {
    Abc abc;
    abc.b->id = 42;
    EXPECT_EQ(abc.picture.FindWithId(42), abc.b);
    EXPECT_EQ(abc.picture.FindWithId(43), nullptr);
    // A and B are exactly 10 wide and fail the strict comparison; C is 12 wide.
    auto wide = [](TGraphic* g, void*) { return g->Width() > 10; };
    EXPECT_EQ(abc.picture.FirstThat(wide, nullptr), abc.c);
    auto any = [](TGraphic*, void*) { return true; };
    EXPECT_EQ(abc.picture.FirstThat(any, nullptr), abc.a);
    EXPECT_EQ(abc.picture.LastThat(any, nullptr), abc.c);
    // The search starts after C, the last element, and wraps to A.
    EXPECT_EQ(abc.picture.NextThat(abc.c, any, nullptr), abc.a);
    std::vector<int32_t> seen;
    // The callback takes no captures, so the result vector travels through the data pointer.
    abc.picture.ForEachBackwards(
        [](TGraphic* g, void* d) { static_cast<std::vector<int32_t>*>(d)->push_back(g->Left()); },
        &seen);
    EXPECT_EQ(seen, (std::vector<int32_t>{8, 5, 0}));
    TSubpicture chosen;
    abc.picture.ChooseThat(any, &chosen, nullptr);
    EXPECT_EQ(chosen.Count(), 3);
}

TEST(TPicture, DeepCopy) {
    Abc abc;
    std::unique_ptr<TPicture> copy(abc.picture.Copy());
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_NE(copy->At(0), abc.a);
    EXPECT_EQ(rectText(*copy->At(1)), "5 5 15 15");
    // Equal streams show that the copy has the same content although its elements are new objects.
    EXPECT_EQ(pxgtest::bytesOf(*copy), pxgtest::bytesOf(abc.picture));
}

TEST(TPicture, FastDrawUsesThePictureAttributes) {
    Abc abc;
    RecordingPort port;
    // Set on the picture, not on its elements: FastDraw uses this pen for the elements and leaves
    // it in the port.
    abc.picture.GetPen()->width = 4;
    abc.picture.FastDraw(&port);
    EXPECT_EQ(port.calls.size(), 3u);
    EXPECT_EQ(port.GetPen()->width, 4);
}

TEST(TPicture, UpdateRectangleLimitsDrawing) {
    Abc abc;
    RecordingPort port;
    const TMathRect away(100, 100, 200, 200);
    port.SetUpdateRectangle(&away);
    abc.picture.Draw(&port);
    EXPECT_TRUE(port.calls.empty());
    // Touches A alone, since B starts at 5 and C at 8.
    const TMathRect corner(0, 0, 2, 2);
    port.SetUpdateRectangle(&corner);
    abc.picture.Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawRect 0 0 10 10"}));
}

TEST(TPicture, APictureNeverHoldsItself) {
    TPicture picture;
    // A picture owning itself would delete itself twice and recurse without end when drawn, so
    // each way of adding it is refused.
    picture.Add(&picture);
    picture.FastAdd(&picture);
    picture.AtInsert(0, &picture);
    EXPECT_EQ(picture.Count(), 0);
}

TEST(TPicture, CalcCornersMeasuresLabelsAndFindsTheBounds) {
    TPicture picture;
    auto* label = new TLabel(10, 10, u"abcd");
    label->GetTextPen()->SetFont(7);
    label->GetTextPen()->SetHeight(10);
    picture.Add(label);
    picture.Add(new TRectangle(0, 0, 5, 5));
    const TGPoint res(1024, 768), size(200, 150);
    TGraphSpace space(&res, &size, 1, 100);
    RecordingPort port;
    picture.CalcCorners(&space, &port);
    // Four characters of 10 / 2 = 5 units each make 20, so the label runs from 10 to 30 across and
    // from 10 to 20 down.
    EXPECT_EQ(label->Corner(), TGPoint(30, 20)); // half the height a character
    EXPECT_EQ(rectText(picture), "0 0 30 20");
    // Counts the label's characters; the rectangle adds none.
    EXPECT_EQ(picture.TextLength(), 4u);
}
