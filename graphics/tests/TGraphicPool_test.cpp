// The blocks of freed graphics, their points and their arrays are handed out again, size class
// by size class, and a picture built again in them is the picture built afresh.
#include "graphics/TGraphicPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "graphics/pxgiostr.h"

using namespace pxg;

namespace {

// Reuse.
TEST(TGraphicPool, AFreedGraphicsBlockServesTheNextOfItsSize) {
    auto* first = new TRectangle(0, 0, 10, 10, 0, nullptr);
    void* block = first;
    const std::size_t before = graphicpool::KeptBytes();
    delete first;
    EXPECT_GT(graphicpool::KeptBytes(), before);
    auto* second = new TRectangle(5, 5, 20, 20, 0, nullptr);
    EXPECT_EQ(static_cast<void*>(second), block);
    EXPECT_EQ(graphicpool::KeptBytes(), before);
    // The reused block holds a fresh graphic: the defaults, not the old one's state.
    EXPECT_EQ(second->Left(), 5);
    EXPECT_EQ(second->colorNum, -1);
    delete second;
}

// Size classes.
TEST(TGraphicPool, ABlockIsNotHandedToALargerKind) {
    auto* plain = new TGraphic(0, 0, 1, 1);
    void* block = plain;
    delete plain;
    static_assert(sizeof(TLabel) > sizeof(TGraphic) + 16);
    std::unique_ptr<TLabel> label(new TLabel(1, 2, u"text", 0, nullptr));
    EXPECT_NE(static_cast<void*>(label.get()), block);
    EXPECT_EQ(label->TextView(), u"text");
}

// Blocks larger than any graphic class and null go straight to the heap.
TEST(TGraphicPool, LargeBlocksAndNullAreNotKept) {
    const std::size_t before = graphicpool::KeptBytes();
    void* large = graphicpool::Allocate(4096);
    graphicpool::Release(large, 4096);
    graphicpool::Release(nullptr, 64);
    EXPECT_EQ(graphicpool::KeptBytes(), before);
}

// A chart of lines and their labels, as a view builds one; moved shifts one vertex of one line.
void BuildChart(TPicture& picture, int moved) {
    for (int i = 0; i < 300; ++i) {
        std::vector<TPhysPoint> points;
        for (int k = 0; k < 40; ++k)
            points.push_back({10 * k, i + k * k % 7 + (i == 150 && k == 20 ? moved : 0)});
        TPolyline* line = makepolyline(0);
        line->AddPoints(points);
        picture.Add(line);
        picture.Add(new TLabel(0, i, u"curve", 0, nullptr));
    }
}

std::string Bytes(const TPicture& picture) {
    pxgbuf buffer;
    pxgiostr os(&buffer);
    picture.write(os);
    return buffer.str();
}

// A rebuilt picture.
TEST(TGraphicPool, APictureBuiltAgainReusesItsStorageAndShowsOnlyWhatChanged) {
    TPicture fresh;
    BuildChart(fresh, 5);
    const std::string changed = Bytes(fresh);

    TPicture picture;
    BuildChart(picture, 0);
    const std::string first = Bytes(picture);
    ASSERT_NE(first, changed);
    const std::size_t empty = graphicpool::KeptBytes();
    picture.FreeAll();
    const std::size_t kept = graphicpool::KeptBytes();
    // The lines' points and arrays went to the pool with the graphics.
    EXPECT_GE(kept - empty, 300 * 40 * sizeof(TGPoint));

    // Nothing changed: the same picture, byte for byte, in the blocks kept.
    BuildChart(picture, 0);
    EXPECT_EQ(Bytes(picture), first);
    EXPECT_LE(graphicpool::KeptBytes(), empty + (kept - empty) / 10);

    // A vertex moved: the rebuilt picture is the one built afresh, and nothing of the old one.
    picture.FreeAll();
    BuildChart(picture, 5);
    EXPECT_EQ(Bytes(picture), changed);
}

} // namespace
