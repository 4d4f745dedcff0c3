#pragma once

// The heap one input may take, for the harnesses that promise memory in
// proportion to their input: counted through the sanitizer's allocation
// hooks, so a fault that keeps something per refused entry shows as a
// finding on inputs of a few kilobytes. libFuzzer's -malloc_limit_mb and
// -rss_limit_mb bound the whole process and a single allocation, far above
// what a small input should need, and cannot scale with the input's size.

#include "fuzz/FuzzCheck.h"
#include "tables/ColourTableFile.h"
#include "platform/plist/PropertyList.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tintaro::fuzzing {

class HeapPeak {
public:
    /// Counts from now: the peak is measured above the bytes held now.
    static void start()
    {
        install();
        held() = 0;
        peak() = 0;
    }

    /// The most bytes held at once since `start`, above what was held then.
    static std::size_t sinceStart() { return static_cast<std::size_t>(std::max<int64_t>(peak(), 0)); }

private:
    static std::atomic<int64_t>& held()
    {
        static std::atomic<int64_t> bytes {0};
        return bytes;
    }
    static std::atomic<int64_t>& peak()
    {
        static std::atomic<int64_t> bytes {0};
        return bytes;
    }

    static void onMalloc(const volatile void*, std::size_t size)
    {
        const int64_t now = held().fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed)
            + static_cast<int64_t>(size);
        int64_t seen = peak().load(std::memory_order_relaxed);
        while (now > seen && !peak().compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }
    // Called before the block is given back, while its size is still known.
    static void onFree(const volatile void* pointer)
    {
        const void* block = const_cast<const void*>(pointer);
        if (block && __sanitizer_get_ownership(block))
            held().fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
    }

    static void install()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
        require(installed, "the allocation hooks could not be installed");
    }
};

/// What a table loader may hold at once: four times its input, the table it
/// made, and a fixed allowance for the few problems listed, the small
/// structures every loading has and the working copies of one text (a
/// reader's decoded text, the builder's, a note quoting it: transient, and a
/// text of a fuzzer's input is at most 64 KiB); for XML read as a document
/// tree, the allowance the loader gives a tree before refusing one
/// (kXmlTreeAllowance) on top. What grows with the input (a note per entry, a
/// copy per value) still shows at once: it is soon far past four times.
inline void requireWithinBudget(
    std::size_t inputBytes, std::size_t tableBytes, const char* what, bool readAsTree = false)
{
    const std::size_t allowance = 256 * 1024 + (readAsTree ? kXmlTreeAllowance : 0);
    const std::size_t budget = 4 * inputBytes + tableBytes + allowance;
    if (HeapPeak::sinceStart() > budget) {
        std::fprintf(stderr, "%s held %zu bytes at once for %zu bytes of input (budget %zu)\n", what,
            HeapPeak::sinceStart(), inputBytes, budget);
        require(false, "loading held more memory than its input allows");
    }
}

/// The table a loading counts as its own: the one it made; for a document
/// that breaks, and so keeps no entry, the table read before the break,
/// which was held until then and holds at most the input's bytes (its
/// names and texts, and entries no larger than the text that gave them).
inline std::size_t ownTableBytes(std::size_t inputBytes, const LoadedColourTable& loaded)
{
    const bool broke = loaded.table.count() == 0
        && std::any_of(loaded.problems.begin(), loaded.problems.end(), [](const ColourTableProblem& problem) {
               return problem.kind == ColourTableProblem::Kind::MalformedDocument
                   || problem.kind == ColourTableProblem::Kind::NotAPropertyList;
           });
    return broke ? std::max(loaded.table.memoryBytes(), inputBytes) : loaded.table.memoryBytes();
}

/// Whether a property list is read in one pass, as the table loader reads it
/// (anything else is no property list, or XML in a form left to the tree
/// reader, which the loader reads as a tree only while that fits).
inline bool readInOnePass(std::string_view bytes)
{
    struct Ignored final : platform::PlistDictionaryVisitor {
        void stringEntry(std::string_view, std::string_view) override {}
        void otherEntry(std::string_view, platform::PlistValue::Kind) override {}
    } ignored;
    platform::PlistLimits limits;
    limits.maxDepth = 8;  // as the loader reads
    limits.encodings = platform::PlistEncodings::XMLOrBinary;
    return platform::streamPropertyListDictionary(bytes, limits, ignored).outcome
        != platform::PlistStreamResult::Outcome::Undecided;
}

} // namespace tintaro::fuzzing
