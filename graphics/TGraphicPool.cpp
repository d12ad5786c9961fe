#include "graphics/TGraphicPool.h"

#include <array>
#include <atomic>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PXG_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define PXG_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define PXG_POISON(block, size) ((void)(block), (void)(size))
#define PXG_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace pxg::graphicpool {

namespace {

// Blocks come in sizes of whole grains; graphics larger than the largest class use the heap.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
// Free blocks beyond this many bytes go back to the heap: one very large picture freed does
// not hold its memory for ever.
constexpr std::size_t kMostKept = std::size_t{32} << 20;

// One list of free blocks per size class, kept outside the blocks: a freed block is poisoned
// whole under the address sanitizer, and its leak check still finds every kept block. Graphics
// are made on the interface thread almost always; the lock guards against the rare other one.
struct Pool {
    std::array<std::vector<void*>, kLargest / kGrain + 1> lists;
    std::size_t kept = 0;
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
};

// Never destroyed: graphics held by static objects may be freed after every other static.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

class Lock {
public:
    explicit Lock(Pool& pool) : pool_(pool) {
        while (pool_.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { pool_.busy.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Pool& pool_;
};

// False when the list cannot grow: the block then goes back to the heap.
bool Keep(std::vector<void*>& list, void* block) noexcept {
    try {
        list.push_back(block);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

} // namespace

void* Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Pool& pool = ThePool();
    {
        Lock lock(pool);
        std::vector<void*>& list = pool.lists[c];
        if (!list.empty()) {
            void* block = list.back();
            list.pop_back();
            pool.kept -= c * kGrain;
            PXG_UNPOISON(block, c * kGrain);
            return block;
        }
    }
    return ::operator new(c * kGrain);
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    Pool& pool = ThePool();
    {
        Lock lock(pool);
        if (pool.kept + c * kGrain <= kMostKept && Keep(pool.lists[c], block)) {
            pool.kept += c * kGrain;
            // A graphic used after it was freed is reported as it would be on the heap.
            PXG_POISON(block, c * kGrain);
            return;
        }
    }
    ::operator delete(block);
}

std::size_t KeptBytes() {
    Pool& pool = ThePool();
    Lock lock(pool);
    return pool.kept;
}

} // namespace pxg::graphicpool
