#pragma once

#include "naming/ColourText.h"
#include "base/Result.h"

#include <string>
#include <string_view>

namespace tintaro::cli {

/// A colour as `tintaro name` takes it, in one of two forms:
/// - a colour text, read as the picker's colour-text field reads one: at
///   least seven characters, the first one skipped whatever it is, the
///   pairs at 1, 3 and 5 two hexadecimal digits each, the rest ignored; the
///   components are then those that the picker shows for that colour;
/// - "R,G,B": three decimal integers 0-255 separated by commas, each with
///   optional blanks (spaces or tabs) around it and nothing else.
/// A text made only of digits, blanks, signs and commas, with a comma in
/// it, is taken as R,G,B; any other text as a colour text, except that a
/// malformed colour text that begins with a number and holds a comma is
/// explained as R,G,B.
/// The error says why the text is not a colour.
platform::Result<naming::Components, std::string> readColourInput(std::string_view text);

} // namespace tintaro::cli
