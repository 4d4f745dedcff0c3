// Reads arbitrary bytes as a property list, with the default bounds and with
// tight ones, and checks what every value read promises (and that the
// streaming reader of root dictionaries, XML and binary, agrees): nesting within the
// limit, keys unique in each dictionary, keys and strings well-formed UTF-8
// without NUL, and no more text or values than the limits allow.

#include "fuzz/FuzzCheck.h"
#include "platform/plist/PropertyList.h"
#include "tests/platform/plist/StreamingAgreement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

using namespace tintaro::platform;

namespace {

using tintaro::fuzzing::require;

// Texts must be well-formed UTF-8 without NUL, which the reader refuses.
bool isCleanUtf8(std::string_view text)
{
    return tintaro::fuzzing::isWellFormedUtf8(text) && text.find('\0') == std::string_view::npos;
}

struct Totals {
    std::size_t text = 0;
    std::size_t values = 0;
};

void checkValue(const PlistValue& value, int depth, int maxDepth, Totals& totals)
{
    ++totals.values;
    switch (value.kind()) {
    case PlistValue::Kind::String:
        require(isCleanUtf8(value.stringValue()), "string is not clean UTF-8");
        totals.text += value.stringValue().size();
        break;
    case PlistValue::Kind::Data:
        totals.text += value.stringValue().size();
        break;
    case PlistValue::Kind::Array:
        require(depth <= maxDepth, "array nested past the limit");
        for (const PlistValue& item : value.arrayItems())
            checkValue(item, depth + 1, maxDepth, totals);
        break;
    case PlistValue::Kind::Dictionary: {
        require(depth <= maxDepth, "dictionary nested past the limit");
        std::set<std::string_view> keys;
        for (const PlistEntry& entry : value.dictionaryEntries()) {
            require(isCleanUtf8(entry.key), "key is not clean UTF-8");
            require(keys.insert(entry.key).second, "key repeated in a dictionary");
            require(value.objectForKey(entry.key) == &entry.value, "objectForKey misses an entry");
            totals.text += entry.key.size();
            ++totals.values;
            checkValue(entry.value, depth + 1, maxDepth, totals);
        }
        break;
    }
    default:
        break;
    }
}

void readAndCheck(std::string_view bytes, const PlistLimits& limits)
{
    // The colour table's one-pass reader, XML or binary, must give the tree
    // reader's verdict.
    if (const std::optional<std::string> disagreement = tintaro::plisttest::streamingDisagreement(bytes, limits)) {
        std::fprintf(stderr, "streaming reader disagrees: %s\n", disagreement->c_str());
        require(false, "the streaming reader disagrees with the tree reader");
    }
    const auto result = readPropertyList(bytes, limits);
    const bool binary = bytes.starts_with("bplist00");
    if (bytes.size() > limits.maxBytes) {
        require(!result && result.error() == PlistError::TooLarge, "input past the size limit was read");
        return;
    }
    if (binary && limits.encodings == PlistEncodings::XMLOnly) {
        require(!result && result.error() == PlistError::EncodingRefused, "binary read where only XML is accepted");
        return;
    }
    if (!result)
        return;
    Totals totals;
    checkValue(*result, 1, std::min(limits.maxDepth, 512), totals);
    require(totals.text <= limits.maxBytes, "more text than the size limit");
    // Values and keys: one per four bytes of the limit in binary; XML spends
    // at least seven bytes on each.
    require(totals.values <= std::max(bytes.size(), limits.maxBytes / 4 + 1) * 2, "more values than the limit allows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Loose: room for everything but a shared string copied without end.
    PlistLimits loose;
    loose.maxBytes = 1 << 20;
    readAndCheck(bytes, loose);

    PlistLimits tight;
    tight.maxBytes = size;
    tight.maxDepth = 3;
    readAndCheck(bytes, tight);

    PlistLimits xmlOnly;
    xmlOnly.maxBytes = size + size / 2;
    xmlOnly.maxDepth = 1;
    xmlOnly.encodings = PlistEncodings::XMLOnly;
    readAndCheck(bytes, xmlOnly);
    return 0;
}
