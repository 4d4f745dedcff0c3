#pragma once

// The hue family of a colour: the noun of its plain-words description, one
// of thirteen ("yellow green" is green, "reddish purple" purple, "olive
// brown" brown, "pinkish white" white).

#include <cstdint>
#include <optional>
#include <string_view>

namespace tintaro::naming {

enum class HueFamily : uint8_t {
    Pink,
    Red,
    Orange,
    Brown,
    Yellow,
    Olive,
    Green,
    Blue,
    Violet,
    Purple,
    White,
    Gray,
    Black,
};

inline constexpr int hueFamilyCount = 13;

/// The family's name in lower case: "pink", ..., "gray", "black".
std::string_view nameOfHueFamily(HueFamily family);

/// The family whose name is `name` (lower case), if any.
std::optional<HueFamily> hueFamilyNamed(std::string_view name);

/// The family a designation names: its last word ("dark grayish blue" is
/// blue); nothing when that word names no family.
std::optional<HueFamily> familyOfDesignation(std::string_view designation);

} // namespace tintaro::naming
