/*
 * Reads a colour typed by a user, as three decimal components or as a colour text, and says why
 * when it is neither. readColourInput first sorts the text by the characters in it. A text that
 * does not look like a list is tried as a colour text, and only when that fails may it go to the
 * list reader after all, for a fitting explanation.
 */
#include "apps/cli/ColourInput.h"

#include "base/Ascii.h"

#include <array>

namespace tintaro::cli {

namespace {

constexpr std::array<std::string_view, 3> componentNames = {"red", "green", "blue"};

// Signs are let in although no component may have one, so that "-1,2,3" is explained as a list:
// red "-1" is not a decimal number. "123456" has no comma and is no list.
bool looksLikeComponentList(std::string_view text)
{
    bool comma = false;
    for (const char c : text) {
        if (c == ',')
            comma = true;
        else if (!platform::isAsciiDigit(c) && !platform::isBlank(c) && c != '+' && c != '-')
            return false;
    }
    return comma;
}

// Fields are checked from the left and the first fault is returned, so "1,,3,4" gives "green is
// missing". Fields past the third are only counted: "1,2,3,4" gives "found 4".
platform::Result<naming::Components, std::string> readComponentList(std::string_view text)
{
    std::array<int32_t, 3> values{};
    std::size_t count = 0;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view field = platform::trimmed(text.substr(0, comma), platform::isBlank);
        if (count < values.size()) {
            const std::string name(componentNames[count]);
            if (field.empty())
                return name + " is missing";
            int32_t value = 0;
            for (const char c : field) {
                if (!platform::isAsciiDigit(c))
                    return name + " \"" + std::string(field) + "\" is not a decimal number";
                // Past 255 the exact value no longer matters.
                if (value <= 255)
                    value = value * 10 + (c - '0');
            }
            // For "99999" the value grows 9, 99, 999 and then stands still, so a field of any
            // length is refused here without overflowing.
            if (value > 255)
                return name + " " + std::string(field) + " is outside 0-255";
            values[count] = value;
        }
        ++count;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (count != values.size())
        return "expected R,G,B: three components, found " + std::to_string(count);
    return naming::Components{values[0], values[1], values[2]};
}

// Explains a text that has already failed to read, naming the first bad pair: for "#12G4zz" the
// red pair "12" passes and the green pair "G4" is reported.
std::string colourTextProblem(std::string_view text)
{
    // Also guards the loop: its last pair takes characters 5 and 6, which need a text of seven.
    if (text.size() < 7)
        return "shorter than 7 characters";
    for (std::size_t pair = 0; pair < 3; ++pair) {
        const std::string_view digits = text.substr(1 + 2 * pair, 2);
        if (!platform::isAsciiHexDigit(digits[0]) || !platform::isAsciiHexDigit(digits[1]))
            return std::string(componentNames[pair]) + " pair \"" + std::string(digits)
                + "\" is not two hexadecimal digits";
    }
    return "not a colour text";
}

} // namespace

platform::Result<naming::Components, std::string> readColourInput(std::string_view text)
{
    if (looksLikeComponentList(text))
        return readComponentList(text);

    // The picker's own path: fraction reading, then the components that the
    // display takes from the widened fractions.
    if (const std::optional<naming::Fractions> fractions = naming::readColourTextFractions(text)) {
        return naming::Components{naming::componentFromFraction(fractions->red),
            naming::componentFromFraction(fractions->green), naming::componentFromFraction(fractions->blue)};
    }
    // "12,34,x" was meant as R,G,B; "#zz0000,note" as a colour text.
    const std::string_view trimmed = platform::trimmed(text, platform::isBlank);
    if (text.find(',') != std::string_view::npos && !trimmed.empty()
        && (platform::isAsciiDigit(trimmed.front()) || trimmed.front() == '+' || trimmed.front() == '-'))
        return readComponentList(text);
    return colourTextProblem(text);
}

} // namespace tintaro::cli
