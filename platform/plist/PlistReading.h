#pragma once

// What the XML and the binary property-list readers share: the refusal they
// throw internally, the rules for text, and the building of dictionaries.
// Not part of the platform interface.

#include "platform/plist/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform::plistreading {

/// Thrown inside a reader and caught at its entry; never leaves it.
struct Refusal {
    PlistError error;
};

[[noreturn]] inline void refuse(PlistError error)
{
    throw Refusal{error};
}

/// Readers recurse once per level of nesting, so no caller's limit may take
/// them deeper than this.
inline constexpr int depthCeiling = 512;

inline int effectiveMaxDepth(const PlistLimits& limits)
{
    return limits.maxDepth < depthCeiling ? limits.maxDepth : depthCeiling;
}

/// Texts are UTF-8 everywhere in the system, and a NUL would end them early
/// in C interfaces: keys and strings must be well-formed UTF-8 without NUL.
bool isAcceptableText(std::string_view text);

/// Collects a dictionary's entries in file order. A key seen again keeps its
/// first place and takes the later value.
class DictionaryBuilder {
public:
    explicit DictionaryBuilder(std::size_t expectedCount);

    void add(std::string key, PlistValue value);
    PlistValue finish() &&;

private:
    /// The slot holding `key`, or the empty slot where it would go.
    std::size_t slotFor(std::string_view key, uint64_t hash) const;
    void growSlots(std::size_t count);

    std::vector<PlistEntry> entries_;
    // Open addressing over entries_: each slot holds the upper half of a
    // key's hash and its position + 1; 0 is empty. Kept at most half full.
    std::vector<uint64_t> slots_;
};

} // namespace tintaro::platform::plistreading
