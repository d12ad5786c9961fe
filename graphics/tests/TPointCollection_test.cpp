/*
 * Checks a collection of points that it owns, together with the plain array of device points
 * derived from it. Changes to the points mark the array as out of date, and Physical returns it in
 * step with the points again. The stream holds the points and not the array, so the tests also
 * read it after loading and copying.
 */
#include "graphics/TPointCollection.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;

TEST(TPointCollection, StreamOfThreePoints) {
    TPointCollection c;
    c.Add(new TGPoint(1, 2));
    c.Add(new TGPoint(-3, 4));
    c.Add(new TGPoint(5, -6));
    const std::string data = pxgtest::bytesOf(c);
    // Four bytes of count and eight for each of the three points.
    ASSERT_EQ(data.size(), 4u + 24u);
    EXPECT_EQ(pxgtest::hex(data.substr(0, 12)), "03 00 00 00 01 00 00 00 02 00 00 00");

    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    TPointCollection back;
    back.read(is);
    ASSERT_EQ(back.getCount(), 3);
    EXPECT_EQ(*back.at(1), TGPoint(-3, 4));
    // A freshly read collection counts as unchanged, yet its device points must already be right.
    EXPECT_FALSE(back.changed());
    const TPhysPoint* p = back.Physical();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[2].x, 5);
    EXPECT_EQ(p[2].y, -6);
    EXPECT_EQ(back.physicalSize(), 24);
}

TEST(TPointCollection, EmptyWritesOnlyTheCount) {
    TPointCollection c;
    EXPECT_EQ(pxgtest::bytesOf(c), pxgtest::bytes({0, 0, 0, 0}));
    EXPECT_EQ(c.Physical(), nullptr);
    EXPECT_EQ(c.First(), nullptr);
}

TEST(TPointCollection, PhysicalFollowsChanges) {
    TPointCollection c;
    c.Add(new TGPoint(1, 1));
    c.Add(new TGPoint(2, 2));
    EXPECT_EQ(c.Physical()[1].x, 2);
    // Replaces and frees the old point; the array fetched before is stale, so Physical is called
    // again.
    c.atPut(1, new TGPoint(9, 9));
    EXPECT_EQ(c.Physical()[1].x, 9);
    const TGPoint d(10, 0);
    c.Offset(&d);
    EXPECT_EQ(c.Physical()[0].x, 11);
    EXPECT_EQ(c.at(0)->x, 11);
    c.remove(c.at(0));
    EXPECT_EQ(c.getCount(), 1);
    // The remaining point was 9 and moved by 10.
    EXPECT_EQ(c.Physical()[0].x, 19);
}

TEST(TPointCollection, OnlyPointsAreAccepted) {
    TPointCollection c;
    const TMathRect r;
    const TGPoint p;
    // Acceptance goes by class, so a rectangle is refused.
    EXPECT_FALSE(c.classok(&r));
    EXPECT_TRUE(c.classok(&p));
}

TEST(TPointCollection, CopyIsDeep) {
    TPointCollection c;
    c.Add(new TGPoint(1, 2));
    std::unique_ptr<TPointCollection> copy(c.Copy());
    c.at(0)->SetXY(7, 7);
    EXPECT_EQ(*copy->at(0), TGPoint(1, 2));
    EXPECT_EQ(copy->Physical()[0].y, 2);
}

// A count the stream cannot hold fails it before anything is allocated for it.
TEST(TPointCollection, OversizedCountFails) {
    // Announces 0x7FFFFFFF points, but the eight bytes that follow hold just one.
    pxgbuf buffer(pxgtest::bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0}));
    pxgiostr is(&buffer);
    TPointCollection c;
    c.read(is);
    EXPECT_TRUE(is.failed());
    EXPECT_EQ(c.getCount(), 0);
}
