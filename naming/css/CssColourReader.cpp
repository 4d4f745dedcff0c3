/*
 * Turns one CSS colour text into an 8-bit sRGB colour or a refusal. The first token chooses the
 * way: hexadecimal digits, a word, or a function, and nothing may follow what that branch has
 * read. For a function, a table row gives the colour space and the role of each component; the
 * components are first gathered as tokens and their separators checked, since commas decide which
 * rules apply, and only then scaled, bounded and converted. The first problem met ends the reading
 * and travels back as the error of a Result.
 */
#include "naming/css/CssColourReader.h"

#include "naming/css/ColourSpaces.h"
#include "naming/css/CssTokenizer.h"
#include "naming/css/GamutMapping.h"
#include "naming/css/NamedColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace tintaro::naming::css {

namespace {

using Kind = CssToken::Kind;

// Only `text` is folded, so `lower` must be in lower case already; bytes beyond ASCII are compared
// as they are, whatever the locale.
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (folded != lower[i])
            return false;
    }
    return true;
}

CssRefusal refusal(CssProblem problem, std::string reason, std::string_view part = {})
{
    return CssRefusal{problem, std::move(reason), part};
}

CssRefusal malformed(std::string reason, std::string_view part = {})
{
    return refusal(CssProblem::Malformed, std::move(reason), part);
}

// Past this, in a component's own units, every colour lies far outside
// sRGB: bounding the values keeps every conversion finite.
constexpr double kLargestMagnitude = 1e6;

/// What a component means where it stands.
enum class Role {
    RgbChannel,    // 0-255, or 0%-100%
    Hue,           // degrees, or an angle
    Fraction,      // hsl's saturation and lightness, hwb's whiteness and blackness: 0%-100% or 0-100
    LabLightness,  // 0-100, 100% = 100
    LabAxis,       // 100% = 125
    LabChroma,     // 100% = 150
    OkLightness,   // 0-1, 100% = 1
    OkAxis,        // 100% = 0.4
    OkChroma,      // 100% = 0.4
    Predefined,    // color(): 100% = 1
    Alpha,         // 0-1, 100% = 1
};

// Limits in the units after scaling, so an rgb channel runs from 0 to 1 and not to 255.
struct Bounds {
    double least;
    double most;
};

Bounds boundsOf(Role role)
{
    switch (role) {
    case Role::RgbChannel:
    case Role::Fraction:
    case Role::OkLightness:
    case Role::Alpha:
        return {0.0, 1.0};
    case Role::LabLightness:
        return {0.0, 100.0};
    // A negative chroma has no meaning: -10 becomes 0 and counts as clamped. The upper limit only
    // keeps values finite.
    case Role::LabChroma:
    case Role::OkChroma:
        return {0.0, kLargestMagnitude};
    // Signed axes and color() components may go beyond their nominal range; only the limit that
    // keeps them finite applies. A hue never asks for bounds.
    default:
        return {-kLargestMagnitude, kLargestMagnitude};
    }
}

/// What 100% is, and what a plain number is scaled by.
struct Scale {
    double percent;
    double number;
};

// In lab(), 50% on an axis is 50 * 1.25 = 62.5, while in oklab() it is 50 * 0.004 = 0.2; an rgb
// channel of 128 becomes about 0.502.
Scale scaleOf(Role role)
{
    switch (role) {
    case Role::RgbChannel:
        return {0.01, 1.0 / 255.0};
    case Role::Fraction:
        return {0.01, 0.01};
    case Role::LabLightness:
        return {1.0, 1.0};
    case Role::LabAxis:
        return {1.25, 1.0};
    case Role::LabChroma:
        return {1.5, 1.0};
    case Role::OkAxis:
    case Role::OkChroma:
        return {0.004, 1.0};
    default:
        return {0.01, 1.0};
    }
}

/// An angle in degrees, reduced by whole turns in its own unit first so
/// that no finite angle overflows.
std::optional<double> degreesOf(double value, std::string_view unit)
{
    // The sign is kept, so -90deg stays -90; srgbFromHsl and rectangularFromPolar bring hues into
    // [0, 360) themselves.
    if (equalsIgnoringAsciiCase(unit, "deg"))
        return std::fmod(value, 360.0);
    if (equalsIgnoringAsciiCase(unit, "grad"))
        return std::fmod(value, 400.0) * 0.9;
    if (equalsIgnoringAsciiCase(unit, "rad"))
        return std::fmod(value, 2.0 * std::numbers::pi) * 180.0 / std::numbers::pi;
    if (equalsIgnoringAsciiCase(unit, "turn"))
        return std::fmod(value, 1.0) * 360.0;
    return std::nullopt;
}

struct ReadComponents {
    // Filled up to the smaller of `count` and 4; the rest stay default tokens, so check `count`
    // before reading one.
    std::array<CssToken, 4> tokens{};
    std::size_t count = 0;  // every component, stored or not
    bool commas = false;
    bool slash = false;
};

/// The components of a function up to its ")": at most four kept, all counted.
base::Result<ReadComponents, CssRefusal> readComponents(CssTokenizer& tokens, std::string_view function)
{
    ReadComponents read;
    bool separatorPending = false;  // a comma since the last component
    // Set when a component follows another with no comma between. It matters only if a comma turns
    // up too, perhaps later, so the mix is judged at the closing parenthesis: rgb(1 2, 3) is
    // refused there.
    bool anyWithoutComma = false;
    for (;;) {
        const CssToken token = tokens.next();
        switch (token.kind) {
        case Kind::Close:
            if (separatorPending)
                return malformed(std::string(function) + "() has a comma before its )");
            if (read.commas && anyWithoutComma)
                return malformed(std::string(function) + "() has commas between some components but not others");
            return read;
        case Kind::End:
            return malformed(std::string(function) + "( has no closing )");
        case Kind::Comma:
            if (read.slash)
                return malformed(std::string(function) + "() takes commas or a /, not both");
            if (read.count == 0 || separatorPending)
                return malformed(std::string(function) + "() has a comma where a component belongs");
            read.commas = true;
            separatorPending = true;
            break;
        case Kind::Slash:
            if (read.commas)
                return malformed(std::string(function) + "() takes commas or a /, not both");
            // With exactly three components before the /, the fourth can only be the alpha.
            if (read.slash || read.count != 3)
                return malformed(std::string(function) + "() takes its / after three components, before the alpha");
            read.slash = true;
            break;
        case Kind::Number:
        case Kind::Percentage:
        case Kind::Dimension:
        case Kind::Word:
            // none passes here even in a list that may later show commas; ComponentReader refuses
            // it once that is known.
            if (token.kind == Kind::Word && !equalsIgnoringAsciiCase(token.text, "none"))
                return malformed("a component is not a number", token.text);
            if (read.count > 0 && !separatorPending)
                anyWithoutComma = true;
            separatorPending = false;
            // Extra components are counted without being kept, so the refusal can say how many
            // were found.
            if (read.count < read.tokens.size())
                read.tokens[read.count] = token;
            ++read.count;
            break;
        case Kind::Function:
            return malformed("functions inside a colour are not read", token.text);
        default:
            return malformed("a component is not a number", token.text);
        }
    }
}

// Turns tokens into values under one syntax, blanks or commas, and remembers across calls whether
// any was clamped. Use one reader for all components of a colour, alpha included, and ask
// clamped() after the last.
class ComponentReader {
public:
    explicit ComponentReader(bool legacy) : legacy_(legacy) {}

    base::Result<double, CssRefusal> value(const CssToken& token, Role role, std::string_view name)
    {
        // readComponents lets no word but none through, and none counts as 0, for a hue too.
        if (token.kind == Kind::Word) {
            if (legacy_)
                return malformed("none is not allowed with commas", token.text);
            return 0.0;
        }
        // A hue wraps round instead of being bounded, so it never sets clamped_. Past the two
        // tests on kind below, the token is a dimension and has a unit.
        if (role == Role::Hue) {
            if (token.kind == Kind::Percentage)
                return malformed(std::string(name) + " is an angle, not a percentage", token.text);
            if (token.kind == Kind::Number)
                return std::fmod(token.value, 360.0);
            const std::optional<double> degrees = degreesOf(token.value, token.unit);
            if (!degrees)
                return malformed(std::string(name) + " has a unit that is not an angle (deg, grad, rad, turn)", token.text);
            return *degrees;
        }
        if (token.kind == Kind::Dimension)
            return malformed(std::string(name) + " takes no unit", token.text);
        // hsl(120, 50, 50) is refused here, while hsl(120 50 50) is read as percentages.
        if (legacy_ && role == Role::Fraction && token.kind != Kind::Percentage)
            return malformed(std::string(name) + " is a percentage with commas", token.text);
        const Scale scale = scaleOf(role);
        const Bounds bounds = boundsOf(role);
        // Bounded before scaling, so that no product overflows.
        const double written = std::clamp(token.value, -kLargestMagnitude * 1000.0, kLargestMagnitude * 1000.0);
        // A red of 300 becomes about 1.176, is bounded to 1 and sets clamped_. The earlier bound
        // of 1e9 hides no excess: even at the smallest factor, 1 / 255, it leaves about 3.9
        // million, beyond all limits in boundsOf.
        const double scaled = written * (token.kind == Kind::Percentage ? scale.percent : scale.number);
        const double bounded = std::clamp(scaled, bounds.least, bounds.most);
        if (bounded != scaled)
            clamped_ = true;
        return bounded;
    }

    bool clamped() const { return clamped_; }

private:
    bool legacy_;
    bool clamped_ = false;
};

// One row for each function name. Names are in lower case, as equalsIgnoringAsciiCase expects, and
// componentNames serve only the wording of refusals.
struct FunctionForm {
    std::string_view name;
    ColourSpace space;
    std::array<Role, 3> roles;
    std::array<std::string_view, 3> componentNames;
    bool legacyAllowed;
};

// The Srgb of the color row is only a start value: readFunction replaces it with the space named
// first inside the parentheses.
constexpr std::array<FunctionForm, 10> kFunctions = {{
    {"rgb", ColourSpace::Srgb, {Role::RgbChannel, Role::RgbChannel, Role::RgbChannel}, {"red", "green", "blue"}, true},
    {"rgba", ColourSpace::Srgb, {Role::RgbChannel, Role::RgbChannel, Role::RgbChannel}, {"red", "green", "blue"}, true},
    {"hsl", ColourSpace::Hsl, {Role::Hue, Role::Fraction, Role::Fraction}, {"hue", "saturation", "lightness"}, true},
    {"hsla", ColourSpace::Hsl, {Role::Hue, Role::Fraction, Role::Fraction}, {"hue", "saturation", "lightness"}, true},
    {"hwb", ColourSpace::Hwb, {Role::Hue, Role::Fraction, Role::Fraction}, {"hue", "whiteness", "blackness"}, false},
    {"lab", ColourSpace::Lab, {Role::LabLightness, Role::LabAxis, Role::LabAxis}, {"lightness", "a", "b"}, false},
    {"lch", ColourSpace::Lch, {Role::LabLightness, Role::LabChroma, Role::Hue}, {"lightness", "chroma", "hue"}, false},
    {"oklab", ColourSpace::Oklab, {Role::OkLightness, Role::OkAxis, Role::OkAxis}, {"lightness", "a", "b"}, false},
    {"oklch", ColourSpace::Oklch, {Role::OkLightness, Role::OkChroma, Role::Hue}, {"lightness", "chroma", "hue"}, false},
    {"color", ColourSpace::Srgb, {Role::Predefined, Role::Predefined, Role::Predefined}, {"first", "second", "third"},
        false},
}};

struct PredefinedSpace {
    std::string_view name;
    ColourSpace space;
};

constexpr std::array<PredefinedSpace, 9> kPredefinedSpaces = {{
    {"srgb", ColourSpace::Srgb},
    {"srgb-linear", ColourSpace::SrgbLinear},
    {"display-p3", ColourSpace::DisplayP3},
    {"rec2020", ColourSpace::Rec2020},
    {"a98-rgb", ColourSpace::A98Rgb},
    {"prophoto-rgb", ColourSpace::ProphotoRgb},
    {"xyz-d65", ColourSpace::XyzD65},
    {"xyz-d50", ColourSpace::XyzD50},
    {"xyz", ColourSpace::XyzD65},
}};

uint8_t eightBit(double component)
{
    // In [0, 1] already; the guard keeps the conversion defined regardless.
    const double bounded = component > 0.0 ? std::min(component, 1.0) : 0.0;
    // lround rounds halves away from zero, so 0.5, which is 127.5, gives 128. NaN fails the
    // comparison above and gives 0.
    return static_cast<uint8_t>(std::lround(bounded * 255.0));
}

CssColour colourOf(ColourSpace space, const Triple& components)
{
    const SrgbInGamut srgb = srgbInGamutFrom(space, components);
    CssColour colour;
    colour.rgb = {eightBit(srgb.rgb[0]), eightBit(srgb.rgb[1]), eightBit(srgb.rgb[2])};
    colour.gamutMapped = srgb.gamutMapped;
    return colour;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

CssRead readHash(const CssToken& token)
{
    const std::string_view digits = token.unit;
    // This check comes before `component` is used, so hexValue never gives it -1. No digits at all
    // pass here and are refused by length.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return hexValue(c) >= 0; }))
        return malformed("a hexadecimal colour has digits 0-9 and a-f only", token.text);
    const std::size_t length = digits.size();
    if (length != 3 && length != 4 && length != 6 && length != 8)
        return malformed("a hexadecimal colour has 3, 4, 6 or 8 digits", token.text);
    const bool shorthand = length <= 4;
    const auto component = [&](std::size_t i) {
        // One digit stands for itself doubled: 8 is 88 in hexadecimal, or 8 * 17 = 136, and f is
        // 255.
        if (shorthand)
            return hexValue(digits[i]) * 17;
        return hexValue(digits[2 * i]) * 16 + hexValue(digits[2 * i + 1]);
    };
    CssColour colour;
    colour.rgb = {static_cast<uint8_t>(component(0)), static_cast<uint8_t>(component(1)),
        static_cast<uint8_t>(component(2))};
    if (length == 4 || length == 8) {
        // The digits 80 are 128, so an alpha of about 0.502.
        colour.alpha = component(3) / 255.0;
        colour.alphaGiven = true;
    }
    return colour;
}

CssRead readWord(const CssToken& token)
{
    if (equalsIgnoringAsciiCase(token.text, "transparent")) {
        CssColour colour;
        colour.alpha = 0.0;
        colour.alphaGiven = true;
        return colour;
    }
    if (equalsIgnoringAsciiCase(token.text, "currentcolor"))
        return refusal(CssProblem::NoFixedColour, "currentcolor is the colour of the text it is used on, no colour of its own");
    if (isSystemColour(token.text))
        return refusal(CssProblem::NoFixedColour, "a system colour is whatever the user's system makes it, no colour of its own");
    if (const std::optional<uint32_t> rgb = namedColour(token.text)) {
        CssColour colour;
        // Packed as 0xRRGGBB: 0xff8000 gives 255, 128 and 0.
        colour.rgb = {static_cast<uint8_t>(*rgb >> 16), static_cast<uint8_t>((*rgb >> 8) & 0xff),
            static_cast<uint8_t>(*rgb & 0xff)};
        return colour;
    }
    return refusal(CssProblem::NotCss, "not a CSS colour name", token.text);
}

CssRead readFunction(CssTokenizer& tokens, const CssToken& function)
{
    const auto form = std::find_if(kFunctions.begin(), kFunctions.end(),
        [&](const FunctionForm& candidate) { return equalsIgnoringAsciiCase(function.text, candidate.name); });
    if (form == kFunctions.end())
        return refusal(CssProblem::NotCss, "not a CSS colour function", function.text);
    ColourSpace space = form->space;
    if (form->name == "color") {
        // Taken before readComponents runs, or the space's name would be read as a component and
        // refused.
        const CssToken spaceName = tokens.next();
        if (spaceName.kind != Kind::Word)
            return malformed("color() begins with a colour space (srgb, display-p3, ...)", spaceName.text);
        const auto predefined = std::find_if(kPredefinedSpaces.begin(), kPredefinedSpaces.end(),
            [&](const PredefinedSpace& candidate) { return equalsIgnoringAsciiCase(spaceName.text, candidate.name); });
        if (predefined == kPredefinedSpaces.end())
            return malformed("color() does not know the colour space", spaceName.text);
        space = predefined->space;
    }

    const auto read = readComponents(tokens, form->name);
    if (!read)
        return read.error();
    const bool legacy = read->commas;
    if (legacy && !form->legacyAllowed)
        return malformed(std::string(form->name) + "() takes blanks between components, not commas");
    // A fourth component is an alpha only after a / or in a list with commas; rgb(1 2 3 4) fails
    // the next test and reports 4 found.
    const bool fourth = read->slash || (legacy && read->count == 4);
    if (read->count != 3 && !(read->count == 4 && fourth)) {
        return malformed(std::string(form->name) + "() takes three components and an optional alpha (after a /"
            + (form->legacyAllowed ? " or a comma" : "") + "), found " + std::to_string(read->count));
    }
    // rgb(1 2 3 /) has its three components and so passes the count above.
    if (read->slash && read->count != 4)
        return malformed(std::string(form->name) + "() has a / but no alpha after it");
    ComponentReader components(legacy);
    Triple values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = components.value(read->tokens[i], form->roles[i], form->componentNames[i]);
        if (!value)
            return value.error();
        values[i] = *value;
    }
    // Only rgb and rgba carry this role. Tokens of other kinds have been refused by now, so each
    // is a number or a percentage; with blanks the two may be mixed, as in rgb(50% 128 0).
    if (legacy && form->roles[0] == Role::RgbChannel) {
        const Kind first = read->tokens[0].kind;
        for (std::size_t i = 1; i < 3; ++i) {
            if (read->tokens[i].kind != first)
                return malformed("rgb() with commas takes three numbers or three percentages, not both");
        }
    }
    double alpha = 1.0;
    if (read->count == 4) {
        const auto value = components.value(read->tokens[3], Role::Alpha, "alpha");
        if (!value)
            return value.error();
        alpha = *value;
    }

    CssColour colour = colourOf(space, values);
    colour.alpha = alpha;
    colour.alphaGiven = read->count == 4;
    // Asked after the alpha is read, so rgb(0 0 0 / 2) counts as clamped.
    colour.clamped = components.clamped();
    return colour;
}

} // namespace

CssRead readCssColour(std::string_view text)
{
    CssTokenizer tokens(text);
    const CssToken first = tokens.next();
    // This refusal stands only when the first token is the end; the branches that go on replace
    // it.
    CssRead read = refusal(CssProblem::Empty, "the text is empty");
    switch (first.kind) {
    case Kind::End:
        return read;
    case Kind::Hash:
        read = readHash(first);
        break;
    case Kind::Word:
        read = readWord(first);
        break;
    case Kind::Function:
        read = readFunction(tokens, first);
        break;
    default:
        return refusal(CssProblem::NotCss, "not a CSS colour", first.text);
    }
    // A refusal goes back before the check for trailing text, which would otherwise replace its
    // reason.
    if (!read)
        return read;
    // Taken before the next token is read, so the refusal shows the leftover text from its
    // beginning.
    const std::string_view after = tokens.rest();
    if (tokens.next().kind != Kind::End)
        return malformed("the colour is followed by", after);
    return read;
}

} // namespace tintaro::naming::css
