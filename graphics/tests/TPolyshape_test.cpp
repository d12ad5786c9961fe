/*
 * Checks the shapes built from vertices, the open polyline and the closed polygon. The vertices
 * live in a point collection, and drawing passes the device points derived from it to the port.
 * Bounds come about in two ways that can differ: adding a vertex extends the current rectangle
 * step by step, while FindBounds computes it afresh from the vertices. Tests that compare
 * rectangles therefore depend on which of the two ran last.
 */
#include "graphics/TPolyshape.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;
using pxgtest::rectText;

TEST(TPolyshape, BoundsWhileAddingAndRecomputed) {
    TPolyline line;
    line.Add(new TGPoint(0, 0));
    // A single vertex gets no room for the pen.
    EXPECT_EQ(rectText(line), "0 0 0 0");
    line.Add(new TGPoint(10, 0));
    // The old rectangle is widened by one to (-1, -1)-(1, 1) and then extended to the raw new
    // point, so the right edge is 10 and not 11.
    EXPECT_EQ(rectText(line), "-1 -1 10 1");
    std::unique_ptr<TPolyline> recomputed(line.Copy());
    recomputed->FindBounds();
    // Computed afresh, the room is added once around all vertices: 10 + 1 = 11.
    EXPECT_EQ(rectText(*recomputed), "-1 -1 11 1");
    line.Add(new TGPoint(5, 5));
    // The widening adds up: (-1, -1)-(10, 1) becomes (-2, -2)-(11, 2), and the point (5, 5) then
    // pulls the bottom to 5.
    EXPECT_EQ(rectText(line), "-2 -2 11 5");
    line.FindBounds();
    EXPECT_EQ(rectText(line), "-1 -1 11 6");
}

// Adding many points at once gives the line that adding them one by one gives: vertices,
// bounds, device points, stream and drawing.
TEST(TPolyshape, PointsAddedAtOnceAsOneByOne) {
    // A single point, several points, and a list with a repeated vertex and negative coordinates.
    const std::vector<std::vector<TPhysPoint>> cases{
        {{3, 4}}, {{0, 0}, {10, 0}, {5, 5}}, {{7, -2}, {7, -2}, {-9, 30}, {100, 1}}};
    for (const auto& points : cases) {
        TPolyline single, many;
        // A first vertex in both lines, so that AddPoints has to extend existing bounds.
        single.Add(new TGPoint(-5, -5));
        many.Add(new TGPoint(-5, -5));
        for (const TPhysPoint& p : points)
            single.Add(new TGPoint(p.x, p.y));
        many.AddPoints(points);
        EXPECT_EQ(rectText(many), rectText(single));
        EXPECT_EQ(pxgtest::bytesOf(many), pxgtest::bytesOf(single));
        RecordingPort a, b;
        single.Draw(&a);
        many.Draw(&b);
        EXPECT_EQ(b.calls, a.calls);
    }
    TPolyline empty;
    // An empty list must not create vertices or a device array.
    empty.AddPoints({});
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Physical(), nullptr);
}

TEST(TPolyshape, AtPutOfAnEqualPointChangesNothing) {
    TPolyline line;
    line.Add(new TGPoint(0, 0));
    line.Add(new TGPoint(10, 0));
    const std::string before = rectText(line);
    line.AtPut(1, new TGPoint(10, 0));
    // The bounds keep their right edge of 10; a recalculation would have made it 11.
    EXPECT_EQ(rectText(line), before);
    line.AtPut(1, new TGPoint(20, 4));
    EXPECT_EQ(*line.Last(), TGPoint(20, 4));
    // A different point does trigger a recalculation: 20 + 1 = 21 and 4 + 1 = 5.
    EXPECT_EQ(rectText(line), "-1 -1 21 5");
    line.AtPut(9, new TGPoint(1, 1)); // no vertex there: released
    EXPECT_EQ(line.Count(), 2);
}

TEST(TPolyshape, PolylineStreamRoundTrip) {
    TPolyline line;
    line.lineWidth = 3;
    for (int i = 0; i < 4; ++i)
        line.Add(new TGPoint(i * 10, i * i));
    const std::string data = pxgtest::bytesOf(line);
    // The graphic fields, the count and four points of eight bytes; there is no room for the line
    // width.
    EXPECT_EQ(data.size(), 70u + 4 + 4 * 8);
    TPolyline back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(*back.Vertices()->at(3), TGPoint(30, 9));
    EXPECT_EQ(back.Physical()[2].y, 4);
    // The width 3 set above is not streamed, so the loaded line has its default.
    EXPECT_EQ(back.lineWidth, 1);
}

TEST(TPolyshape, DrawingHandsTheDevicePoints) {
    RecordingPort port;
    TPolyline line;
    line.Add(new TGPoint(1, 2));
    line.Add(new TGPoint(3, 4));
    TPolygon gon;
    gon.Add(new TGPoint(0, 0));
    gon.Add(new TGPoint(5, 0));
    gon.Add(new TGPoint(0, 5));
    line.Draw(&port);
    gon.Draw(&port);
    // The polygon passes its three vertices without repeating the first.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawPolyline (1,2) (3,4)",
                                                    "DrawPolygon (0,0) (5,0) (0,5)"}));
}

TEST(TPolyshape, MovingAndScaling) {
    TPolygon gon;
    gon.Add(new TGPoint(10, 10));
    gon.Add(new TGPoint(20, 10));
    gon.Add(new TGPoint(20, 30));
    const TGPoint d(5, -5);
    gon.Offset(&d);
    EXPECT_EQ(*gon.First(), TGPoint(15, 5));
    EXPECT_EQ(gon.Physical()[2].y, 25);
    gon.FindBounds();
    const TGPoint origin = gon.Origin();
    gon.Scale(200, 100);
    EXPECT_EQ(gon.Origin(), origin);
    // Horizontal distance doubles from 10 to 20 at 200 percent; the vertical factor of 100 changes
    // nothing.
    EXPECT_EQ(gon.Physical()[1].x - gon.Physical()[0].x, 20);
    gon.SetOrigin(&d);
    // SetOrigin has no effect on a shape made of vertices; Offset is what moves it.
    EXPECT_EQ(gon.Origin(), origin);
}

TEST(TPolyshape, KeepsItsBrushAndVertexCopies) {
    TPolyline line;
    TGBrush brush;
    brush.pattern = 7;
    line.SetBrush(&brush);
    // A polyline ignores the brush it is given and keeps its own pattern.
    EXPECT_EQ(line.GetBrush()->pattern, 1);
    TPointCollection points;
    points.Add(new TGPoint(1, 1));
    points.Add(new TGPoint(3, 3));
    line.SetVertices(&points);
    points.at(0)->SetXY(9, 9);
    EXPECT_EQ(*line.First(), TGPoint(1, 1));
    // Vertices (1, 1) and (3, 3) with one unit of pen room on each side.
    EXPECT_EQ(rectText(line), "0 0 4 4");
    std::unique_ptr<TPolyline> copy(line.Copy());
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_NE(copy->First(), line.First());
    // The copy has its own vertices, so it can still be marked after this.
    line.FreeAll();
    EXPECT_EQ(line.Count(), 0);
    EXPECT_EQ(line.Physical(), nullptr);
    TPolymark marks;
    copy->Mark(&marks);
    // One mark for each vertex.
    EXPECT_EQ(marks.Count(), 2);
}

TEST(TPolyshape, ConvertToDisplayMovesTheVertices) {
    TGraphSpace space(nullptr, nullptr, 5, 1);
    space.SetZoomLevel(200, 200);
    TPolygon gon;
    gon.Add(new TGPoint(10, 10));
    gon.Add(new TGPoint(20, 5));
    gon.ConvertToDisplay(&space);
    // The vertices themselves are converted, not just the device points: at zoom 200, (20, 5)
    // becomes (40, 10).
    EXPECT_EQ(*gon.Last(), TGPoint(40, 10));
    EXPECT_EQ(gon.Physical()[0].x, 20);
}
