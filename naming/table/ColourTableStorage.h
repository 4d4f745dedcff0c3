#pragma once

// What a colour table holds, shared by the table and the builder that lays
// it out: bytes and the name look-up, below the table's own header (which
// says what the bytes are). Private to naming/.

#include "naming/table/NameLookup.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace tintaro::naming {

// A table's block comes from malloc, so that a builder writing it in place
// can give back what it reserved and did not use, or grow it, where it lies
// (realloc) rather than by a copy.
struct FreeBlock {
    void operator()(std::byte* bytes) const noexcept { std::free(bytes); }
};
using Block = std::unique_ptr<std::byte[], FreeBlock>;

inline Block allocateBlock(std::size_t bytes)
{
    void* memory = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!memory)
        throw std::bad_alloc();
    return Block(static_cast<std::byte*>(memory));
}

// On cache lines of its own: every naming reads it from every thread, and a
// block allocated just after it that some thread writes (a bulk naming's
// buffers) made each read miss, a third of a million-line naming's time.
struct alignas(64) ColourTableStorage {
    // At least count + 1 entries, then each entry's name and colour text in
    // order (a long name preceded by its length); entry `count` only marks
    // the end. Room for entries between it and the first name may stay
    // unused when a builder reserved more than came.
    Block block;
    std::size_t blockBytes = 0;
    std::size_t count = 0;
    NameLookup names;
};

} // namespace tintaro::naming
