// The blocks graphics live in. Views free their pictures whole and build them again on every
// update: the blocks of freed graphics are kept for the next ones, so that a rebuild neither
// hands its memory back to the system nor asks for it again page by page.
#pragma once

#include <cstddef>

namespace pxg::graphicpool {

// A block of at least size bytes, aligned for any graphic.
void* Allocate(std::size_t size);
// Takes back a block Allocate gave for the same size.
void Release(void* block, std::size_t size) noexcept;
// The bytes of free blocks kept for reuse.
std::size_t KeptBytes();

} // namespace pxg::graphicpool
