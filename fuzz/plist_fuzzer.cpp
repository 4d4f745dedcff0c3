// Reads arbitrary bytes as a property list, with the default bounds and with
// tight ones, and checks what every value read promises: nesting within the
// limit, keys unique in each dictionary, keys and strings well-formed UTF-8
// without NUL, and no more text or values than the limits allow.

#include "platform/PropertyList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

using namespace tintaro::platform;

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "plist_fuzzer: %s\n", what);
        std::abort();
    }
}

// Written apart from the reader's own check, so that one cannot hide the other's fault.
bool isCleanUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead == 0)
            return false;
        std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if ((byte & 0xC0) != 0x80)
                return false;
            c = c << 6 | (byte & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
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
        check(isCleanUtf8(value.stringValue()), "string is not clean UTF-8");
        totals.text += value.stringValue().size();
        break;
    case PlistValue::Kind::Data:
        totals.text += value.stringValue().size();
        break;
    case PlistValue::Kind::Array:
        check(depth <= maxDepth, "array nested past the limit");
        for (const PlistValue& item : value.arrayItems())
            checkValue(item, depth + 1, maxDepth, totals);
        break;
    case PlistValue::Kind::Dictionary: {
        check(depth <= maxDepth, "dictionary nested past the limit");
        std::set<std::string_view> keys;
        for (const PlistEntry& entry : value.dictionaryEntries()) {
            check(isCleanUtf8(entry.key), "key is not clean UTF-8");
            check(keys.insert(entry.key).second, "key repeated in a dictionary");
            check(value.objectForKey(entry.key) == &entry.value, "objectForKey misses an entry");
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
    const auto result = readPropertyList(bytes, limits);
    const bool binary = bytes.starts_with("bplist00");
    if (bytes.size() > limits.maxBytes) {
        check(!result && result.error() == PlistError::TooLarge, "input past the size limit was read");
        return;
    }
    if (binary && limits.encodings == PlistEncodings::XMLOnly) {
        check(!result && result.error() == PlistError::EncodingRefused, "binary read where only XML is accepted");
        return;
    }
    if (!result)
        return;
    Totals totals;
    checkValue(*result, 1, std::min(limits.maxDepth, 512), totals);
    check(totals.text <= limits.maxBytes, "more text than the size limit");
    // Values and keys: one per four bytes of the limit in binary; XML spends
    // at least seven bytes on each.
    check(totals.values <= std::max(bytes.size(), limits.maxBytes / 4 + 1) * 2, "more values than the limit allows");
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
