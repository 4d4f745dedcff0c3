#pragma once

#include "platform/plist/PropertyList.h"

#include <string_view>

namespace tintaro::platform::plistreading {

/// The magic that opens a binary property list.
inline constexpr std::string_view binaryPlistMagic = "bplist00";

/// Reads a binary property list ("bplist00"). The caller has already
/// checked the size and the encoding limits.
base::Result<PlistValue, PlistError> readBinaryPropertyList(std::string_view bytes, const PlistLimits& limits);

/// The root dictionary of a binary property list handed to `visitor` in one
/// pass, with readBinaryPropertyList's verdict; the same checks and
/// budgets, in the same order, but no value tree. The caller has already
/// checked the size and the encoding limits.
PlistStreamResult streamBinaryPropertyListDictionary(
    std::string_view bytes, const PlistLimits& limits, PlistDictionaryVisitor& visitor);

} // namespace tintaro::platform::plistreading
