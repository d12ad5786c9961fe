// The blocks of freed graphics are handed out again, size class by size class.
#include "graphics/TGraphicPool.h"

#include <gtest/gtest.h>

#include <memory>

#include "graphics/TLabel.h"
#include "graphics/TShape.h"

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

} // namespace
