#pragma once

// A hint for memory about to be filled: a fresh page costs a fault when a
// write first reaches it, about twice what making the same pages in one
// system call costs on the machines measured. Loading a large table touches
// a few hundred such pages, a fair part of the whole process.

#include <cstddef>

namespace tintaro::base {

/// Makes the whole pages within `bytes` from `buffer` in one call where the
/// system has one (Linux 5.14's MADV_POPULATE_WRITE). Only a hint: without
/// it, or where it fails, the pages fault in as the writes reach them. For
/// buffers about to be filled, not for reservations that may stay unused:
/// the pages count as the process's memory from then on.
void prepareFreshMemory(void* buffer, std::size_t bytes);

} // namespace tintaro::base
