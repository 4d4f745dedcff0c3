/*
 * Builds property-list values and picks the reader for a document's bytes. Reading a file takes
 * its bytes first, then hands them to the same entry point that in-memory input uses, which
 * chooses the binary or the XML reader by the leading magic. The tree and the streaming entry
 * points make the same checks in the same order, so that both refuse oversized or unwanted input
 * with the same error. Failures come back as PlistError values.
 */
#include "platform/plist/PropertyList.h"

#include "platform/plist/PlistBinaryReader.h"
#include "platform/plist/PlistXmlReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>

namespace tintaro::platform {

PlistValue PlistValue::string(std::string text)
{
    PlistValue value;
    value.kind_ = Kind::String;
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::integer(int64_t number)
{
    PlistValue value;
    value.kind_ = Kind::Integer;
    value.integer_ = number;
    return value;
}

PlistValue PlistValue::real(double number)
{
    PlistValue value;
    value.kind_ = Kind::Real;
    value.real_ = number;
    return value;
}

PlistValue PlistValue::boolean(bool truth)
{
    PlistValue value;
    value.kind_ = Kind::Boolean;
    // Shares the integer field: integerValue() of true gives 1, and booleanValue() of the integer
    // 5 gives true, so only kind() tells the two apart.
    value.integer_ = truth ? 1 : 0;
    return value;
}

PlistValue PlistValue::date(double secondsSinceReferenceDate)
{
    PlistValue value;
    value.kind_ = Kind::Date;
    value.real_ = secondsSinceReferenceDate;
    return value;
}

PlistValue PlistValue::data(std::string bytes)
{
    PlistValue value;
    value.kind_ = Kind::Data;
    // Data lives in the text field and may hold NUL bytes, so its length is the string's size(),
    // not the first NUL.
    value.text_ = std::move(bytes);
    return value;
}

PlistValue PlistValue::array(std::vector<PlistValue> items)
{
    PlistValue value;
    value.kind_ = Kind::Array;
    value.items_ = std::move(items);
    return value;
}

PlistValue PlistValue::dictionary(std::vector<PlistEntry> entries)
{
    PlistValue value;
    value.kind_ = Kind::Dictionary;
    // Repeated keys are not looked for here: the caller must pass each key once, or objectForKey
    // finds only the first.
    value.entries_ = std::move(entries);
    return value;
}

const PlistValue* PlistValue::objectForKey(std::string_view key) const
{
    // A linear search in file order. Other kinds have no entries, so they fall through to null;
    // the pointer returned points into this value and lives no longer than it.
    for (const PlistEntry& entry : entries_) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

base::Result<PlistValue, PlistError> readPropertyList(std::string_view bytes, const PlistLimits& limits)
{
    // Checked before either reader runs, since the XML reader relies on it; exactly maxBytes is
    // still accepted.
    if (bytes.size() > limits.maxBytes)
        return PlistError::TooLarge;
    // Whatever lacks the magic goes to the XML reader, empty input included.
    if (bytes.starts_with(plistreading::binaryPlistMagic)) {
        if (limits.encodings == PlistEncodings::XMLOnly)
            return PlistError::EncodingRefused;
        return plistreading::readBinaryPropertyList(bytes, limits);
    }
    return plistreading::readXmlPropertyList(bytes, limits);
}

PlistStreamResult streamPropertyListDictionary(
    std::string_view bytes, const PlistLimits& limits, PlistDictionaryVisitor& visitor)
{
    // Refusals here come before the visitor is called at all. The empty braces stand for rootKind,
    // which has no meaning beside an Error outcome.
    if (bytes.size() > limits.maxBytes)
        return {PlistStreamResult::Outcome::Error, {}, PlistError::TooLarge};
    if (bytes.starts_with(plistreading::binaryPlistMagic)) {
        if (limits.encodings == PlistEncodings::XMLOnly)
            return {PlistStreamResult::Outcome::Error, {}, PlistError::EncodingRefused};
        return plistreading::streamBinaryPropertyListDictionary(bytes, limits, visitor);
    }
    return plistreading::streamXmlPropertyListDictionary(bytes, limits, visitor);
}

base::Result<PlistValue, PlistError> readPropertyListFile(const std::filesystem::path& path, const PlistLimits& limits)
{
    base::Result<std::string, PlistError> bytes = readPropertyListBytes(path, limits);
    if (!bytes)
        return bytes.error();
    return readPropertyList(*bytes, limits);
}

base::Result<std::string, PlistError> readPropertyListBytes(const std::filesystem::path& path, const PlistLimits& limits)
{
    // Only regular files: a FIFO or a device could block or never end.
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return PlistError::Unreadable;

    std::ifstream file(path, std::ios::binary);
    if (!file)
        return PlistError::Unreadable;

    // Never more than one byte past the limit, whatever the file claims.
    std::string bytes;
    // The extra byte tells a full file from one too long: with a limit of 100, reading 101 bytes
    // proves the excess. At SIZE_MAX the addition would wrap to 0 and nothing would be read.
    const std::size_t cap = limits.maxBytes == SIZE_MAX ? limits.maxBytes : limits.maxBytes + 1;
    // The size is only a hint; if it can't be had, the loop grows the buffer by chunks. The one
    // byte more lets the read that meets the end of the file fit without growing.
    if (const auto size = std::filesystem::file_size(path, error); !error)
        bytes.reserve(static_cast<std::size_t>(std::min<uintmax_t>(size, cap - 1)) + 1);
    constexpr std::size_t chunk = 64 * 1024;
    while (bytes.size() < cap) {
        const std::size_t before = bytes.size();
        // Fill what was reserved before growing, so that a file of the size
        // announced is read without a copy.
        const std::size_t room = bytes.capacity() > before ? bytes.capacity() - before : chunk;
        // At least 1, since the loop condition keeps cap above before; a request for 0 bytes would
        // never reach the end of the file.
        const std::size_t wanted = std::min({chunk, room, cap - before});
        bytes.resize(before + wanted);
        file.read(bytes.data() + before, static_cast<std::streamsize>(wanted));
        // A short read leaves zeros at the tail; cutting back to gcount() keeps only bytes that
        // came from the file.
        bytes.resize(before + static_cast<std::size_t>(file.gcount()));
        if (file.bad())
            return PlistError::Unreadable;
        // A short read at the end sets failbit as well as eofbit, so this must come after the test
        // for bad(), or a read error would pass as the end.
        if (!file)
            break;  // end of file
    }
    if (bytes.size() > limits.maxBytes)
        return PlistError::TooLarge;
    return bytes;
}

} // namespace tintaro::platform
