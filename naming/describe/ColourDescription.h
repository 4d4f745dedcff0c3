#pragma once

// A plain-words description of any colour in the ISCC-NBS manner ("vivid
// reddish orange", "dark grayish blue", "pinkish white", "black") and its
// hue family, the description's noun.

#include "naming/describe/HueFamily.h"
#include "naming/text/ColourText.h"

#include <string_view>

namespace tintaro::naming {

struct ColourDescription {
    /// Lower case, one of the 267 ISCC-NBS designations; static storage.
    std::string_view designation;
    HueFamily family = HueFamily::Gray;
    friend bool operator==(const ColourDescription&, const ColourDescription&) = default;
};

/// The description of an sRGB colour (components 0–255; others are taken
/// as the nearest of 0 or 255). Pure and thread-safe.
ColourDescription describeColour(Components colour);

} // namespace tintaro::naming
