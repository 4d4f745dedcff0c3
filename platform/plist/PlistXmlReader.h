#pragma once

#include "platform/plist/PropertyList.h"

#include <string_view>

namespace tintaro::platform::plistreading {

/// Reads an XML property list. The caller has already checked the size.
base::Result<PlistValue, PlistError> readXmlPropertyList(std::string_view bytes, const PlistLimits& limits);

/// Streams the root dictionary of an XML property list to `visitor`, with
/// the verdict readXmlPropertyList would give; undecided for documents
/// outside the plain form it takes. The caller has already checked the size.
PlistStreamResult streamXmlPropertyListDictionary(
    std::string_view bytes, const PlistLimits& limits, PlistDictionaryVisitor& visitor);

} // namespace tintaro::platform::plistreading
