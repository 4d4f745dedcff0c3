#pragma once

// Whether the streaming reader of a root dictionary agrees with the tree
// reader on a document: the same verdict, and the same entries (each key
// once, in its first place, with its last value) when it decides at all.

#include "platform/plist/PropertyList.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tintaro::plisttest {

struct StreamedEntry {
    std::string key;
    platform::PlistValue::Kind kind;
    std::string text;  // for strings
    friend bool operator==(const StreamedEntry&, const StreamedEntry&) = default;
};

class CollectingVisitor final : public platform::PlistDictionaryVisitor {
public:
    void stringEntry(std::string_view key, std::string_view text) override
    {
        put(key, platform::PlistValue::Kind::String, text);
    }
    void otherEntry(std::string_view key, platform::PlistValue::Kind kind) override { put(key, kind, {}); }

    std::vector<StreamedEntry> entries;

private:
    void put(std::string_view key, platform::PlistValue::Kind kind, std::string_view text)
    {
        const auto [at, added] = places_.try_emplace(std::string(key), entries.size());
        if (added)
            entries.push_back({std::string(key), kind, std::string(text)});
        else
            entries[at->second] = {std::string(key), kind, std::string(text)};
    }
    std::unordered_map<std::string, std::size_t> places_;
};

/// Empty when both readers agree (or streaming leaves the document to the
/// tree reader); otherwise what differs, for a message.
inline std::optional<std::string> streamingDisagreement(std::string_view bytes, const platform::PlistLimits& limits)
{
    using Outcome = platform::PlistStreamResult::Outcome;
    CollectingVisitor visitor;
    const platform::PlistStreamResult streamed = platform::streamPropertyListDictionary(bytes, limits, visitor);
    if (streamed.outcome == Outcome::Undecided)
        return std::nullopt;
    const auto tree = platform::readPropertyList(bytes, limits);
    if (!tree) {
        if (streamed.outcome != Outcome::Error)
            return std::string("the tree reader refuses what streaming accepts");
        // A document both nested too deep and broken is refused for either
        // fault, by whichever reader meets it first: streaming meets faults in
        // order, the tree reader parses the whole document before it measures
        // depth, and each stops at its first. With the depth limit lifted the
        // two must then agree.
        const auto deepOrBroken = [](platform::PlistError error) {
            return error == platform::PlistError::TooDeep || error == platform::PlistError::Malformed;
        };
        if (streamed.error != tree.error() && deepOrBroken(streamed.error) && deepOrBroken(tree.error())) {
            // Lifted as far as the readers' default, which bounds their recursion.
            platform::PlistLimits deeper = limits;
            deeper.maxDepth = std::max(limits.maxDepth, platform::PlistLimits {}.maxDepth);
            CollectingVisitor again;
            const platform::PlistStreamResult unbounded = platform::streamPropertyListDictionary(bytes, deeper, again);
            const auto unboundedTree = platform::readPropertyList(bytes, deeper);
            if (!unboundedTree && unboundedTree.error() == platform::PlistError::Malformed
                && (unbounded.outcome == Outcome::Undecided
                    || (unbounded.outcome == Outcome::Error && unbounded.error == platform::PlistError::Malformed)))
                return std::nullopt;
        }
        if (streamed.error != tree.error())
            return "refused for another reason: " + std::to_string(static_cast<int>(streamed.error)) + " instead of "
                + std::to_string(static_cast<int>(tree.error()));
        return std::nullopt;
    }
    if (streamed.outcome == Outcome::Error)
        return "streaming refuses what the tree reader accepts (error "
            + std::to_string(static_cast<int>(streamed.error)) + ")";
    if (!tree->isDictionary()) {
        if (streamed.outcome != Outcome::OtherRoot || streamed.rootKind != tree->kind())
            return std::string("another root");
        return std::nullopt;
    }
    if (streamed.outcome != Outcome::Dictionary)
        return std::string("streaming misses the root dictionary");
    std::vector<StreamedEntry> expected;
    for (const platform::PlistEntry& entry : tree->dictionaryEntries())
        expected.push_back({entry.key, entry.value.kind(),
            entry.value.isString() ? entry.value.stringValue() : std::string()});
    if (visitor.entries != expected)
        return "other entries: " + std::to_string(visitor.entries.size()) + " streamed, "
            + std::to_string(expected.size()) + " in the tree";
    return std::nullopt;
}

} // namespace tintaro::plisttest
