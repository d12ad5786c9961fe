#include "base/heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define QZN_GLIBC_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace base {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

#ifdef QZN_GLIBC_HEAP
// The heap's free room at its top, whole large pages only.
bool toproom(std::uintptr_t& from, std::uintptr_t& to) {
    auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    struct mallinfo2 info = ::mallinfo2();
    from = (end - info.keepcost + kLargePage - 1) & ~(kLargePage - 1);
    to = end & ~(kLargePage - 1);
    return from < to;
}
#endif

} // namespace

void PrepareHeap(std::size_t slack) {
#ifdef QZN_GLIBC_HEAP
    // Blocks up to the largest size the library would come to on its own stay in the heap (and
    // its large pages) instead of mappings of their own; the top keeps its room after frees.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TOP_PAD, static_cast<int>(slack));
    if (::mallinfo2().keepcost < slack / 2) {
        // One block the free room cannot hold makes the heap grow, by the block and the pad
        // (volatile: a block nobody reads may be left unmade).
        void* volatile grow = std::malloc(::mallinfo2().keepcost + 4096);
        std::free(grow);
    }
    std::uintptr_t from = 0, to = 0;
    if (toproom(from, to))
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)slack;
#endif
}

bool HeapTopUsesLargePages() {
#ifdef QZN_GLIBC_HEAP
    std::uintptr_t from = 0, to = 0;
    if (!toproom(from, to)) return false;
    std::FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps) return false;
    char line[512];
    bool inside = false, large = false;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2 && std::strchr(line, ' ')) {
            inside = start <= from && to <= end;
            continue;
        }
        if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            large = std::strstr(line, " hg") != nullptr;
            break;
        }
    }
    std::fclose(maps);
    return large;
#else
    return false;
#endif
}

} // namespace base
