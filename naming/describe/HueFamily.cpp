/*
 * Converts between families and names by position in one array, and finds a designation's family
 * from its last word.
 */
#include "naming/describe/HueFamily.h"

#include <array>

namespace tintaro::naming {

namespace {

// In the enumerators' order: both lookups cast between position and enumerator.
constexpr std::array<std::string_view, hueFamilyCount> familyNames = {
    "pink", "red", "orange", "brown", "yellow", "olive", "green",
    "blue", "violet", "purple", "white", "gray", "black",
};

} // namespace

std::string_view nameOfHueFamily(HueFamily family)
{
    const auto index = static_cast<std::size_t>(family);
    return index < familyNames.size() ? familyNames[index] : std::string_view();
}

std::optional<HueFamily> hueFamilyNamed(std::string_view name)
{
    for (std::size_t index = 0; index < familyNames.size(); ++index) {
        if (familyNames[index] == name)
            return static_cast<HueFamily>(index);
    }
    return std::nullopt;
}

std::optional<HueFamily> familyOfDesignation(std::string_view designation)
{
    // In "dark grayish blue" the last space is at 12, so "blue" from 13 on is looked up; "black",
    // with no space, is looked up whole.
    const std::size_t space = designation.rfind(' ');
    return hueFamilyNamed(space == std::string_view::npos ? designation : designation.substr(space + 1));
}

} // namespace tintaro::naming
