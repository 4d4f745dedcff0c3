#pragma once

// A colour read from a CSS colour text, as an sRGB colour of 8 bits a
// component, and why a text is not one.

#include "base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tintaro::naming::css {

/// An sRGB colour, each component rounded to the nearest of 0-255.
struct Rgb8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct CssColour {
    Rgb8 rgb;
    /// 0 to 1; 1 when the text gives none.
    double alpha = 1.0;
    /// Whether the text gave an alpha (transparent gives 0).
    bool alphaGiven = false;
    /// Whether the colour lay outside sRGB and was brought into it.
    bool gamutMapped = false;
    /// Whether some component lay outside the range its form allows and was
    /// clamped to it, as CSS does (rgb(300 0 0), an alpha of 2).
    bool clamped = false;
};

enum class CssProblem {
    Empty,
    /// Not a CSS colour form at all: an unknown word or function.
    NotCss,
    /// A keyword whose colour depends on a document or a system.
    NoFixedColour,
    /// A known form given wrongly.
    Malformed,
};

/// Why a text is not a colour: `reason` never quotes the text; `part`,
/// when not empty, is the part of the text the reason concerns (for the
/// caller to quote, escaped as it needs).
struct CssRefusal {
    CssProblem problem = CssProblem::Malformed;
    std::string reason;
    std::string_view part;
};

using CssRead = base::Result<CssColour, CssRefusal>;

} // namespace tintaro::naming::css
