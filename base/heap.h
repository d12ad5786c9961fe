// How the program's heap takes memory from the system.
#pragma once

#include <cstddef>

namespace base {

// Gives the heap room to grow by at least slack bytes in memory the system may back with large
// pages, and keeps that much room at its top from then on. Opening a large analysis touches tens
// of megabytes of fresh memory; page by page, the first touch of each page costs more than the
// work done in it. The room is address space only until used. Nothing where the heap is not the
// system library's own (a sanitizer's, another system's).
void PrepareHeap(std::size_t slack);

// The room the program's heap keeps: opening a large analysis fits in it, and threads that
// simulate side by side do not give their memory back and fault it in again between
// alternatives.
inline constexpr std::size_t programheaproom = std::size_t{64} << 20;

// Whether the heap's top room may be backed with large pages; false where unknown.
bool HeapTopUsesLargePages();

} // namespace base
