// The blocks graphics, their points and their small arrays live in. Views free their pictures
// whole and build them again on every update: the blocks of freed graphics are kept for the
// next ones, so that a rebuild neither hands its memory back to the system nor asks for it again
// piece by piece.
#pragma once

#include <cstddef>

namespace pxg::graphicpool {

// A block of at least size bytes, aligned for any graphic.
void* Allocate(std::size_t size);
// Takes back a block Allocate gave for the same size.
void Release(void* block, std::size_t size) noexcept;
// The bytes of free blocks kept for reuse.
std::size_t KeptBytes();

// Lets a container of a graphic keep its elements in the pool's blocks.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { Release(block, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace pxg::graphicpool
