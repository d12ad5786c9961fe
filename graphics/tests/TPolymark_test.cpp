/*
 * Checks a set of marks: copies of one marker graphic, placed by their centres. AddMark gives the
 * copies the set's own pen and brush, so those attributes are set before marks are added. Drawing
 * depends on scaleMarks: when it is 0 the marks keep their size at any zoom, otherwise they scale
 * with the port. The update and bounds rectangles are widened by the marker's size to leave room
 * for this, and the marker itself is streamed and copied with the set.
 */
#include "graphics/TPolymark.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;
using pxgtest::rectText;

TEST(TPolymark, StandardMarkerAndDrawingMode) {
    const TPolymark marks;
    // Half of the headless device's 17-pixel scroll bars.
    EXPECT_EQ(rectText(*marks.Marker()), "0 0 8 8");
    EXPECT_EQ(marks.Marker()->isA(), ClassId::TRectangle);
    EXPECT_EQ(marks.GetPen()->mode, 8);
    EXPECT_EQ(marks.GetBrush()->GetColor()->Physical(), 0u);
    EXPECT_EQ(marks.scaleMarks, 0);
}

TEST(TPolymark, AddMarkCentresCopiesWithTheSetsPenAndBrush) {
    TPolymark marks;
    // Set before AddMark, as the pen is handed to the mark when it is added.
    marks.GetPen()->width = 2;
    const TGPoint points[] = {{10, 10}, {50, 20}, {-30, 0}};
    for (const TGPoint& p : points)
        marks.AddMark(&p);
    // A null point adds nothing, so the count below stays at three.
    marks.AddMark(nullptr);
    ASSERT_EQ(marks.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TGPoint c;
        marks.At(i)->GetCenter(&c);
        EXPECT_EQ(c, points[i]) << i;
        EXPECT_EQ(marks.At(i)->isA(), ClassId::TRectangle);
        EXPECT_EQ(marks.At(i)->GetPen()->width, 2);
        EXPECT_EQ(marks.At(i)->GetBrush()->GetColor()->Physical(), 0u);
    }
}

// At zoom 200 a mark is drawn where its zoomed centre falls, but in its unzoomed size.
TEST(TPolymark, UnscaledMarksOnAZoomedPort) {
    RecordingPort port;
    TGraphSpace zoomed(nullptr, nullptr, 5, 1);
    zoomed.SetZoomLevel(200, 200);
    port.SetSpace(&zoomed);
    TPolymark marks;
    const TGPoint p(100, 50);
    marks.AddMark(&p);
    marks.Draw(&port);
    ASSERT_EQ(port.calls.size(), 1u);
    // The centre (100, 50) doubles to (200, 100), and the 8-unit marker reaches 4 to either side:
    // 196 to 204 and 96 to 104.
    EXPECT_EQ(port.calls[0], "DrawRect 196 96 204 104");
    TGPoint c;
    marks.At(0)->GetCenter(&c);
    EXPECT_EQ(c, p); // put back
    // Drawing unscaled marks must leave the port's zoom as it found it.
    EXPECT_EQ(port.GetSpace()->Zoom(), TGPoint(200, 200));

    marks.scaleMarks = 1;
    port.clear();
    marks.Draw(&port);
    // The mark now goes out in unzoomed coordinates, 100 - 4 = 96 and 50 - 4 = 46, and the zoom is
    // left to the port.
    EXPECT_EQ(port.calls[0], "DrawRect 96 46 104 54");
}

TEST(TPolymark, UpdateRectAtZoom) {
    RecordingPort port;
    TPolymark marks;
    const TGPoint p(100, 100);
    marks.AddMark(&p);
    TMathRect out;
    marks.GetUpdateRect(&port, &out);
    // W = (8 + 0) / 2 + 1 = 5; at zoom 100 the bounds widen by 5 * 100 / 100 - 5 + 1 = 1.
    TMathRect b(marks.Origin().x, marks.Origin().y, marks.Corner().x, marks.Corner().y);
    b.Inflate(1, 1);
    EXPECT_EQ(rectText(out), rectText(b));

    TGraphSpace half(nullptr, nullptr, 5, 1);
    half.SetZoomLevel(50, 50);
    port.SetSpace(&half);
    marks.GetUpdateRect(&port, &out);
    b.Inflate(5, 5); // 5 * 100 / 50 - 5 + 1 = 6 in all
    EXPECT_EQ(rectText(out), rectText(b));
}

// A space fitted to an empty rectangle has zoom 0; the update rectangle must not divide by it.
TEST(TPolymark, UpdateRectSurvivesZoomZero) {
    RecordingPort port;
    TGraphSpace space(nullptr, nullptr, 5, 1);
    const TMathRect empty(0, 0, 0, 0);
    space.FitToRectangle(&empty);
    // Makes sure the zoom really is zero; otherwise the test would prove nothing.
    ASSERT_EQ(space.Zoom(), TGPoint(0, 0));
    port.SetSpace(&space);
    TPolymark marks;
    const TGPoint p(10, 10);
    marks.AddMark(&p);
    TMathRect out;
    marks.GetUpdateRect(&port, &out);
    // Widened by one on either side, the same amount as at zoom 100.
    EXPECT_EQ(out.Width(), marks.Width() + 2);
}

TEST(TPolymark, BoundsWidenByTheMarker) {
    TPolymark marks;
    const TGPoint p(100, 100);
    marks.AddMark(&p);
    TMathRect b;
    marks.GetBoundsRect(&b);
    // The half marker plus one, 8 / 2 + 1 = 5, is added outside the mark's own bounds: 95 - 5 = 90
    // and 105 + 5 = 110.
    EXPECT_EQ(rectText(b), "90 90 110 110"); // the mark (95, 95)-(105, 105) bounded with pen room
}

TEST(TPolymark, StreamAndCopy) {
    TPolymark marks;
    marks.scaleMarks = 1;
    const TGPoint p(10, 20);
    marks.AddMark(&p);
    const std::string data = pxgtest::bytesOf(marks);
    // Count, one rectangle element, the marker's graphic fields, scale marks.
    EXPECT_EQ(data.size(), 4u + 2 + 70 + 70 + 4);
    TPolymark back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_EQ(back.Count(), 1);
    EXPECT_EQ(back.scaleMarks, 1);
    // Writing the loaded set again must give the same bytes, which covers the marker as well as
    // the marks.
    EXPECT_EQ(pxgtest::bytesOf(back), data);

    std::unique_ptr<TPolymark> copy(marks.Copy());
    EXPECT_EQ(copy->Count(), 1);
    EXPECT_EQ(copy->scaleMarks, 1);
    // The copy has its own marker, so replacing it below cannot affect the source.
    EXPECT_NE(copy->Marker(), marks.Marker());
    TLabel label(0, 0, u"x");
    copy->SetMarker(&label);
    EXPECT_EQ(copy->Marker()->isA(), ClassId::TLabel);
    // Null brings back the standard rectangle rather than leaving the set without a marker.
    copy->SetMarker(nullptr);
    EXPECT_EQ(copy->Marker()->isA(), ClassId::TRectangle);
}
