// The heap's room at its top in large pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/heap.h"

namespace {

bool largepagesallowed() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(setting, line) && line.find("[never]") == std::string::npos;
}

TEST(Heap, PreparedRoomIsAdvisedAndStillServesBlocks) {
    base::PrepareHeap(std::size_t{16} << 20);
    // Blocks of every size the room serves keep what is written in them.
    std::vector<void*> blocks;
    for (std::size_t size : {std::size_t{24}, std::size_t{1200}, std::size_t{200} << 10,
                             std::size_t{3} << 20}) {
        void* b = std::malloc(size);
        ASSERT_NE(b, nullptr);
        std::memset(b, 0x5A, size);
        EXPECT_EQ(static_cast<unsigned char*>(b)[size - 1], 0x5A);
        blocks.push_back(b);
    }
    for (void* b : blocks)
        std::free(b);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    if (!largepagesallowed()) GTEST_SKIP() << "large pages are off on this system";
    EXPECT_TRUE(base::HeapTopUsesLargePages());
#else
    GTEST_SKIP() << "the heap is not the system library's own here";
#endif
}

} // namespace
