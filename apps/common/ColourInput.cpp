#include "apps/common/ColourInput.h"

#include "base/Ascii.h"
#include "base/TextEscape.h"
#include "base/Utf8.h"
#include "naming/table/ColourTable.h"
#include "naming/css/CssColourReader.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace tintaro::apps {

// Unchanged since before the other CSS forms were read, so that every
// refusal of a text that was refused before reads byte for byte as it did;
// the help lists the CSS forms.
const std::string_view acceptedColourForms
    = "#rrggbb, #rgb, #rrggbbaa, #rgba (# optional), R,G,B or R G B (0-255), rgb(), rgba(), a colour name";

namespace {

std::string quotedText(std::string_view text)
{
    return base::quotedEscapedText(text);
}

// How the command line's own rgb() reading says a value is out of range: such
// a refusal stands, where CSS would clamp the value.
constexpr std::string_view outOfRangeWords = " is out of range (";

using Read = base::Result<ColourInput, std::string>;

constexpr std::array<std::string_view, 3> componentNames = {"red", "green", "blue"};

using base::isAsciiDigit;
using base::isBlank;

// Each byte's hexadecimal value, -1 for a byte that is no digit: one
// look-up a digit on the path every line of a bulk run takes.
constexpr auto hexValues = [] {
    std::array<int8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<int8_t>(base::hexDigitValue(static_cast<char32_t>(c)));
    return table;
}();

int hexValue(char c)
{
    return hexValues[static_cast<unsigned char>(c)];
}

std::string_view trimBlanks(std::string_view text)
{
    return base::trimmed(text, base::isBlank);
}

std::size_t hexRunLength(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && hexValue(text[length]) >= 0)
        ++length;
    return length;
}

bool isHexLength(std::size_t length)
{
    return length == 3 || length == 4 || length == 6 || length == 8;
}

/// Whether `c` after hexadecimal digits ends them as a word, so that what
/// follows is extra text rather than a mistyped digit.
bool endsAWord(char c)
{
    // Bytes of multi-byte characters count as letters.
    const bool letterOrDigit = base::isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || static_cast<unsigned char>(c) >= 0x80;
    return !letterOrDigit;
}

/// The character (a whole UTF-8 sequence where there is one) at `at`.
std::string_view characterAt(std::string_view text, std::size_t at)
{
    const auto sequence = base::decodeUtf8(text, at);
    return text.substr(at, sequence ? sequence->length : 1);
}

/// The colour of 3, 4, 6 or 8 hexadecimal digits. Written where the result
/// is returned: a colour built apart and copied in costs more than reading
/// the digits (the copy's wide loads wait for the narrow stores before them).
Read hexColour(std::string_view digits)
{
    const bool shorthand = digits.size() <= 4;
    const auto component = [&](std::size_t i) {
        if (shorthand)
            return hexValue(digits[i]) * 17;
        return hexValue(digits[2 * i]) * 16 + hexValue(digits[2 * i + 1]);
    };
    Read read{ColourInput{}};
    ColourInput& input = read.value();
    input.colour = {component(0), component(1), component(2)};
    if (digits.size() == 4 || digits.size() == 8)
        input.alpha = std::round(component(3) / 255.0 * 1000.0) / 1000.0;
    return read;
}

/// #rgb, #rgba, #rrggbb or #rrggbbaa without the #; `shown` is the whole
/// text for messages.
Read readHexDigits(std::string_view digits, std::size_t offset)
{
    const std::size_t run = hexRunLength(digits);
    if (run < digits.size()) {
        if (isHexLength(run) && endsAWord(digits[run]))
            return "the colour is followed by " + quotedText(digits.substr(run));
        return "character " + std::to_string(offset + run + 1) + " " + quotedText(characterAt(digits, run))
            + " is not a hexadecimal digit";
    }
    if (digits.empty())
        return std::string("no hexadecimal digits");
    if (!isHexLength(digits.size())) {
        return std::to_string(digits.size()) + " hexadecimal digit" + (digits.size() == 1 ? "" : "s")
            + " (a hexadecimal colour has 3, 4, 6 or 8)";
    }

    return hexColour(digits);
}

/// A component given as an integer: a sign is allowed only to be told
/// that the value is out of range.
base::Result<int32_t, std::string> readInteger(std::string_view field, std::size_t which)
{
    const std::string name(componentNames[which]);
    if (field.empty())
        return name + " is missing";
    std::string_view digits = field;
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), base::isAsciiDigit))
        return name + " " + quotedText(field) + " is not an integer";
    int32_t value = 0;
    for (const char c : digits) {
        // Past 255 the exact value no longer matters.
        if (value <= 255)
            value = value * 10 + (c - '0');
    }
    if ((negative && value != 0) || value > 255)
        return name + " " + quotedText(field) + std::string(outOfRangeWords) + "0-255)";
    return value;
}

/// Splits at commas (fields trimmed, empty ones kept) or, without a comma,
/// at runs of blanks.
std::vector<std::string_view> splitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    if (text.find(',') != std::string_view::npos) {
        for (;;) {
            const std::size_t comma = text.find(',');
            fields.push_back(trimBlanks(text.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            text.remove_prefix(comma + 1);
        }
        return fields;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && base::isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !base::isBlank(text[i]))
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

Read readComponentList(std::string_view text)
{
    const std::vector<std::string_view> fields = splitFields(text);
    if (fields.size() != 3) {
        return "expected three numbers (red, green, blue), found " + std::to_string(fields.size());
    }
    std::array<int32_t, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = readInteger(fields[i], i);
        if (!value)
            return value.error();
        values[i] = *value;
    }
    return ColourInput{{values[0], values[1], values[2]}, std::nullopt, false};
}

/// A number as CSS writes one: an optional sign, digits with at most one
/// point, and an optional exponent (e or E, an optional sign, digits).
/// Every zero (-0 and 0e99 too) is 0. A value too small for a double keeps
/// its sign: above 0 it is 0, as it rounds to in every use here; below 0 it
/// is the negative double nearest 0, so that it stays out of a range that
/// starts at 0. A value too large for a double is infinite, out of every
/// range.
std::optional<double> readCssNumber(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++at;
    const std::size_t mantissaStart = at;
    std::size_t digits = 0;
    std::size_t integerDigits = 0;
    std::optional<std::size_t> firstNonZero;  // among all the digits
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!base::isAsciiDigit(c))
            break;
        if (c != '0' && !firstNonZero)
            firstNonZero = digits;
        ++digits;
        if (!point)
            ++integerDigits;
    }
    if (digits == 0)
        return std::nullopt;
    int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        const std::size_t exponentStart = at;
        for (; at < text.size() && base::isAsciiDigit(text[at]); ++at)
            exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), 1'000'000'000);
        if (at == exponentStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (at != text.size())
        return std::nullopt;
    if (!firstNonZero)
        return 0.0;  // every digit 0, whatever the sign and the exponent

    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + mantissaStart, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // The power of ten of the first digit that is not 0 says which side
        // of the range the value fell off: only far from 1 can it.
        const int64_t power = static_cast<int64_t>(integerDigits) - 1 - static_cast<int64_t>(*firstNonZero) + exponent;
        if (power > 0)
            return negative ? -HUGE_VAL : HUGE_VAL;
        return negative ? -std::numeric_limits<double>::denorm_min() : 0.0;
    }
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value == 0.0)
        return 0.0;
    return negative ? -value : value;
}

/// A component of rgb(): an integer 0-255 or a percentage 0%-100%.
base::Result<int32_t, std::string> readCssComponent(std::string_view field, std::size_t which)
{
    if (!field.empty() && field.back() == '%') {
        const std::string name(componentNames[which]);
        const std::optional<double> percent = readCssNumber(field.substr(0, field.size() - 1));
        if (!percent)
            return name + " " + quotedText(field) + " is not a percentage";
        if (*percent > 100 || *percent < 0)
            return name + " " + quotedText(field) + std::string(outOfRangeWords) + "0%-100%)";
        return static_cast<int32_t>(std::lround(*percent * 255.0 / 100.0));
    }
    return readInteger(field, which);
}

/// The alpha of rgb(): a number 0-1 or a percentage 0%-100%.
base::Result<double, std::string> readCssAlpha(std::string_view field)
{
    if (field.empty())
        return std::string("alpha is missing");
    const bool percent = field.back() == '%';
    const std::optional<double> value = readCssNumber(percent ? field.substr(0, field.size() - 1) : field);
    if (!value)
        return "alpha " + quotedText(field) + " is not a number";
    const double alpha = percent ? *value / 100.0 : *value;
    if (alpha > 1.0 || alpha < 0.0)
        return "alpha " + quotedText(field) + std::string(outOfRangeWords) + "0-1 or 0%-100%)";
    // + 0.0 makes a rounded -0.0004 the zero it is, not -0.
    return std::round(alpha * 1000.0) / 1000.0 + 0.0;
}

/// rgb(R, G, B), rgb(R G B), rgba(R, G, B, A), rgb(R G B / A).
Read readCssRgb(std::string_view text)
{
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
        return std::string("rgb( has no closing )");
    if (close + 1 < text.size())
        return "the colour is followed by " + quotedText(text.substr(close + 1));
    const std::string_view inside = text.substr(open + 1, close - open - 1);

    std::vector<std::string_view> fields;
    std::optional<std::string_view> alphaField;
    if (inside.find(',') != std::string_view::npos) {
        if (inside.find('/') != std::string_view::npos)
            return std::string("rgb() takes commas or a /, not both");
        fields = splitFields(inside);
        if (fields.size() == 4) {
            alphaField = fields.back();
            fields.pop_back();
        }
    } else {
        const std::size_t slash = inside.find('/');
        fields = splitFields(inside.substr(0, slash));
        if (slash != std::string_view::npos)
            alphaField = trimBlanks(inside.substr(slash + 1));
    }
    if (fields.size() != 3) {
        return "rgb() takes three components (red, green, blue) and an optional alpha, found "
            + std::to_string(fields.size() + (alphaField ? 1 : 0));
    }
    ColourInput input;
    std::array<int32_t, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = readCssComponent(fields[i], i);
        if (!value)
            return value.error();
        values[i] = *value;
    }
    input.colour = {values[0], values[1], values[2]};
    if (alphaField) {
        const auto alpha = readCssAlpha(*alphaField);
        if (!alpha)
            return alpha.error();
        input.alpha = *alpha;
    }
    return input;
}

/// The alpha as the command line's own forms give it: three decimals.
double roundedAlpha(double alpha)
{
    const double rounded = std::round(alpha * 1000.0) / 1000.0;
    // An alpha of -0 (written so, or rounded from -0.0001) is 0: nothing
    // prints "-0".
    return rounded == 0.0 ? 0.0 : rounded;
}

ColourInput colourOfCss(const naming::css::CssColour& css)
{
    ColourInput input{{css.rgb.red, css.rgb.green, css.rgb.blue}, std::nullopt, css.gamutMapped};
    if (css.alphaGiven)
        input.alpha = roundedAlpha(css.alpha);
    return input;
}

std::string reasonOf(const naming::css::CssRefusal& refusal)
{
    if (refusal.part.empty())
        return refusal.reason;
    return refusal.reason + ": " + quotedText(refusal.part);
}

/// rgb() and rgba(): the command line's own reading, as before; what it
/// refuses for a reason other than a value out of range (none, an
/// exponent) is read as CSS reads it.
Read readRgbFunction(std::string_view text)
{
    Read own = readCssRgb(text);
    if (own || own.error().find(outOfRangeWords) != std::string::npos)
        return own;
    const naming::css::CssRead css = naming::css::readCssColour(text);
    if (css && !css->clamped)
        return colourOfCss(*css);
    return own;
}

ColourInput colourOfText(std::string_view colourText)
{
    // As the picker's name action does: fraction reading, then the
    // components the display takes from the widened fractions. The table
    // holds well-formed colour texts only.
    const naming::Fractions fractions = *naming::readColourTextFractions(colourText);
    return ColourInput{{naming::componentFromFraction(fractions.red), naming::componentFromFraction(fractions.green),
                           naming::componentFromFraction(fractions.blue)},
        std::nullopt, false};
}

} // namespace

base::Result<ColourInput, std::string> readCssColourText(std::string_view text)
{
    const naming::css::CssRead css = naming::css::readCssColour(text);
    if (!css)
        return reasonOf(css.error());
    return colourOfCss(*css);
}

ColourReader::ColourReader(const naming::ColourTable* table, bool ignoreCase)
    : table_(table), ignoreCase_(ignoreCase)
{
}

const naming::ColourTable::Entry* ColourReader::entryOfNameInAnyCase(std::string_view name) const
{
    if (!table_)
        return nullptr;
    const auto& names = foldedNames();
    const auto found = names.find(platform::foldCase(name));
    return found == names.end() ? nullptr : &table_->entries()[found->second];
}

const ColourReader::FoldedNames& ColourReader::foldedNames() const
{
    // Built on first need: naming by hexadecimal colours never pays for it.
    if (!foldedNamesBuilt_ && table_) {
        const auto entries = table_->entries();
        foldedNames_.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            foldedNames_.try_emplace(platform::foldCase(entries[i].name()), i);
        foldedNamesBuilt_ = true;
    }
    return foldedNames_;
}

std::optional<naming::Components> ColourReader::colourOfName(std::string_view name) const
{
    if (!table_)
        return std::nullopt;
    // The look-up of the picker's name entry: the whole text, exactly.
    if (const std::optional<std::string_view> colourText = table_->objectForKey(name))
        return colourOfText(*colourText).colour;
    return std::nullopt;
}

bool ColourReader::namesMayBeginWithHash() const
{
    if (!table_)
        return false;
    if (!hashNamesKnown_) {
        // Case folded, the look-ups would build every folded name at the
        // first text anyway: the scan costs nothing more there.
        if (!ignoreCase_ && hashTextsBeforeScan_ > 0) {
            --hashTextsBeforeScan_;
            return true;
        }
        const auto entries = table_->entries();
        hashNames_ = std::any_of(entries.begin(), entries.end(),
            [](const naming::ColourTable::Entry& entry) { return entry.name().starts_with('#'); });
        if (ignoreCase_ && !hashNames_) {
            // Names are compared case folded then: ask the folded names.
            const auto& names = foldedNames();
            hashNames_ = std::any_of(names.begin(), names.end(),
                [](const auto& folded) { return folded.first.starts_with('#'); });
        }
        hashNamesKnown_ = true;
    }
    return hashNames_;
}

base::Result<ColourInput, std::string> ColourReader::read(std::string_view text) const
{
    // A text beginning with # equals no name of the table (whole, trimmed or
    // case folded, the folding keeping the #) unless some name begins with #
    // too: the name look-ups below would all miss, so they are skipped.
    if (!text.empty() && text.front() == '#' && !namesMayBeginWithHash())
        return readHexDigits(trimBlanks(text).substr(1), 1);

    if (const auto named = colourOfName(text))
        return ColourInput{*named, std::nullopt, false};

    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty())
        return std::string(text.empty() ? "the text is empty" : "the text is blank");
    if (const auto named = colourOfName(trimmed))
        return ColourInput{*named, std::nullopt, false};
    if (ignoreCase_) {
        if (const naming::ColourTable::Entry* entry = entryOfNameInAnyCase(trimmed))
            return colourOfText(entry->colourText());
    }

    if (trimmed.front() == '#')
        return readHexDigits(trimmed.substr(1), 1);
    if (base::startsWithIgnoringAsciiCase(trimmed, "rgb(") || base::startsWithIgnoringAsciiCase(trimmed, "rgba("))
        return readRgbFunction(trimmed);
    const std::size_t hexRun = hexRunLength(trimmed);
    if (hexRun == trimmed.size())
        return readHexDigits(trimmed, 0);
    const char first = trimmed.front();
    if ((base::isAsciiDigit(first) || first == '-' || first == '+')
        && trimmed.find_first_of(", \t") != std::string_view::npos)
        return readComponentList(trimmed);

    // The other CSS forms all begin with a letter: a name or a function.
    if (base::isAsciiLetter(first)) {
        const naming::css::CssRead css = naming::css::readCssColour(trimmed);
        if (css)
            return colourOfCss(*css);
        if (css.error().problem != naming::css::CssProblem::NotCss)
            return reasonOf(css.error());
    }

    if (isHexLength(hexRun) && endsAWord(trimmed[hexRun]))
        return "the colour is followed by " + quotedText(trimmed.substr(hexRun));
    if (first == '-' || first == '+' || base::isAsciiDigit(first))
        return std::string("not a number list nor hexadecimal digits");
    if (!ignoreCase_) {
        if (const naming::ColourTable::Entry* entry = entryOfNameInAnyCase(trimmed)) {
            return "not a colour form nor a name of the table (names keep their case: "
                + quotedText(entry->name()) + ", or --ignore-case)";
        }
    }
    return std::string(table_ ? "not a colour form nor a name of the table" : "not a colour form");
}

} // namespace tintaro::apps
