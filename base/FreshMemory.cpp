/*
 * Rounds a buffer inward to page boundaries and asks the kernel in one call to populate that
 * range, ignoring the result.
 */
#include "base/FreshMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tintaro::base {

void prepareFreshMemory(void* buffer, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || buffer == nullptr)
        return;
    const auto page = static_cast<uintptr_t>(pageSize);
    // Only pages wholly inside the buffer: the others may hold someone else's bytes.
    const auto from = (reinterpret_cast<uintptr_t>(buffer) + page - 1) / page * page;
    const auto to = (reinterpret_cast<uintptr_t>(buffer) + bytes) / page * page;
    // Without a whole page the difference could wrap: with 4096-byte pages, 100 bytes at 4100 give
    // from 8192, to 4096.
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)buffer;
    (void)bytes;
#endif
}

} // namespace tintaro::base
