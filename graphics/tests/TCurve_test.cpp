#include "graphics/TCurve.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pxg;
using pxgtest::RecordingPort;

namespace {

void addAll(TBezier& curve, std::initializer_list<TGPoint> points) {
    for (const TGPoint& p : points)
        curve.Add(new TGPoint(p));
}

std::vector<TGPoint> rendered(const TCurve& curve) {
    std::vector<TGPoint> out;
    const TPointCollection* points = curve.Rendered()->Vertices();
    for (int i = 0; i < points->getCount(); ++i)
        out.push_back(*points->at(i));
    return out;
}

} // namespace

// At t = 1/2 the cubic weights are 1/8, 3/8, 3/8, 1/8.
TEST(TCurve, PointOnASegment) {
    TBezier curve;
    addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    std::array<int64_t, 4> weights{};
    curve.MatrixCalc(weights, {1250, 2500, 5000, 10000}, curve.Basis());
    EXPECT_EQ(weights, (std::array<int64_t, 4>{1250, 3750, 3750, 1250}));
    TGPoint p;
    curve.GetPoint(5000, 0, curve.Basis(), &p);
    EXPECT_EQ(p, TGPoint(50, 75));
    curve.GetPoint(0, 0, curve.Basis(), &p);
    EXPECT_EQ(p, TGPoint(0, 0));
    curve.GetPoint(10000, 0, curve.Basis(), &p);
    EXPECT_EQ(p, TGPoint(100, 0));
}

TEST(TBezier, StepTwoRendersTheEndsAndTheMiddle) {
    TBezier curve;
    EXPECT_EQ(curve.Step(), 30);
    curve.SetStep(2);
    addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(rendered(curve), (std::vector<TGPoint>{{0, 0}, {50, 75}, {100, 0}}));
    EXPECT_EQ(curve.Count(), 3);
    RecordingPort port;
    curve.Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawPolyline (0,0) (50,75) (100,0)"}));
}

TEST(TBezier, SegmentsAndPointCounts) {
    TBezier curve;
    addAll(curve, {{0, 0}, {10, 10}, {20, 10}});
    EXPECT_EQ(curve.Count(), 0); // fewer than four control points
    addAll(curve, {{30, 0}, {40, -10}, {50, -10}, {60, 0}});
    EXPECT_EQ(curve.Count(), 62); // two segments of 31 points at step 30
    const std::vector<TGPoint> points = rendered(curve);
    EXPECT_EQ(points[0], TGPoint(0, 0));
    EXPECT_EQ(points[31], TGPoint(30, 0)); // the second segment starts on its first point
    curve.SetStep(0);
    EXPECT_EQ(curve.Step(), 1);
    EXPECT_EQ(curve.Count(), 4);
}

// Only a segment whose control points moved is computed again.
TEST(TBezier, OnlyMovedSegmentsAreRecomputed) {
    TBezier curve;
    curve.SetStep(2);
    addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {100, -100}, {200, -100}, {200, 0}});
    ASSERT_EQ(curve.Count(), 6);
    TPointCollection* points = curve.Rendered()->Vertices();
    points->at(1)->SetXY(-1, -1); // a mark in the first segment
    points->at(4)->SetXY(-1, -1); // and in the second
    curve.Vertices()->at(6)->SetXY(300, 0);
    curve.Physicalize();
    EXPECT_EQ(*points->at(1), TGPoint(-1, -1));
    EXPECT_EQ(*points->at(5), TGPoint(300, 0));
    EXPECT_EQ(*points->at(4), TGPoint(162, -75));
}

TEST(TBezier, RemovedControlPointsTakeTheirRenderingWithThem) {
    TBezier curve;
    curve.SetStep(2);
    addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {100, -100}, {200, -100}, {200, 0}});
    ASSERT_EQ(curve.Count(), 6);
    curve.AtFree(6);
    EXPECT_EQ(curve.Count(), 3);
}

TEST(TBezier, StreamRoundTrip) {
    TBezier curve;
    curve.SetStep(4);
    addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const std::string data = pxgtest::bytesOf(curve);
    EXPECT_EQ(data.size(), 70u + 4 + 32 + 4);
    EXPECT_EQ(pxgtest::hex(data.substr(data.size() - 4)), "04 00 00 00");
    TBezier back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(back.Step(), 4);
    EXPECT_EQ(rendered(back), rendered(curve));
    std::unique_ptr<TBezier> copy(curve.Copy());
    EXPECT_EQ(copy->Step(), 30); // the step is not copied
    EXPECT_EQ(rendered(*copy), rendered(curve));
}

TEST(TBezier, OffsetMovesEverything) {
    TBezier curve;
    curve.SetStep(2);
    addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const TGPoint d(10, 20);
    curve.Offset(&d);
    EXPECT_EQ(rendered(curve)[1], TGPoint(60, 95));
    EXPECT_EQ(*curve.Snapshot()->at(0), TGPoint(10, 20));
    EXPECT_EQ(curve.Physical()[2].x, 110);
}

// A stream may not make a curve whose step cannot render, or that would fill the memory.
TEST(TBezier, DamagedStepsFailTheStream) {
    for (int32_t step : {0, -3, 10001, INT32_MAX}) {
        TBezier curve;
        curve.SetStep(2);
        addAll(curve, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        std::string data = pxgtest::bytesOf(curve);
        std::memcpy(data.data() + data.size() - 4, &step, 4);
        TBezier back;
        pxgbuf buffer(data);
        pxgiostr is(&buffer);
        back.read(is);
        EXPECT_TRUE(is.failed()) << step;
    }
}

// Curves in one stream share an allowance of rendered points: a few bytes of control points
// at the largest step may not make a picture of millions of points.
TEST(TBezier, StreamedCurvesShareAnAllowance) {
    // A curve record of the given control points at the largest step (20000 points a
    // segment), made at a small step and given the large one in its bytes.
    auto record = [](int controls) {
        TBezier curve;
        for (int i = 0; i < controls; ++i)
            curve.Add(new TGPoint(i, i % 2));
        std::string bytes = pxgtest::bytes({0x6C, 0x01}) + pxgtest::bytesOf(curve);
        const int32_t step = TCurve::maxStep;
        std::memcpy(bytes.data() + bytes.size() - 4, &step, 4);
        return bytes;
    };
    const std::string small = record(4);   // 20000 points
    const std::string large = record(157); // 52 segments: 1040000 points
    auto readCount = [](int32_t count, const std::string& records, bool& failed) {
        pxgbuf buffer(std::string(reinterpret_cast<const char*>(&count), 4) + records);
        pxgiostr is(&buffer);
        TPicture picture;
        picture.read(is);
        failed = is.failed();
        return picture.Count();
    };
    bool failed = false;
    EXPECT_EQ(readCount(1, small, failed), 1);
    EXPECT_FALSE(failed);
    EXPECT_EQ(readCount(2, small + large, failed), 1);
    EXPECT_TRUE(failed);
    std::string many;
    for (int i = 0; i < 53; ++i)
        many += small;
    EXPECT_EQ(readCount(53, many, failed), 52); // 52 x 20000 fit in 2^20, the 53rd does not
    EXPECT_TRUE(failed);
}

// A reader that must stay quick whatever it is given (the fuzz target) sets a smaller
// allowance; a curve that needs more than it fails the stream as at the program's own.
TEST(TBezier, AStreamMayBeGivenASmallerAllowance) {
    TBezier curve;
    for (int i = 0; i < 7; ++i)
        curve.Add(new TGPoint(10 * i, 10 * (i % 2)));
    const std::string data = pxgtest::bytesOf(curve);
    auto readWith = [&data](std::size_t allowance, bool& failed) {
        pxgbuf buffer(data);
        if (allowance > 0) buffer.setAllowance(allowance);
        pxgiostr is(&buffer);
        TBezier back;
        back.read(is);
        failed = is.failed();
        return static_cast<std::size_t>(back.Count());
    };
    bool failed = true;
    const std::size_t points = readWith(0, failed);
    ASSERT_FALSE(failed);
    ASSERT_GT(points, 2u);
    EXPECT_EQ(readWith(points, failed), points);
    EXPECT_FALSE(failed);
    readWith(points - 1, failed);
    EXPECT_TRUE(failed);
}
