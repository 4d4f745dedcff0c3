#pragma once

#include "platform/plist/PropertyList.h"

#include <string_view>

namespace tintaro::platform::plistreading {

/// Reads an XML property list. The caller has already checked the size.
Result<PlistValue, PlistError> readXmlPropertyList(std::string_view bytes, const PlistLimits& limits);

} // namespace tintaro::platform::plistreading
