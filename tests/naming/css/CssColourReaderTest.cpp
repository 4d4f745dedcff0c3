// Reading CSS colour texts, held to a reference written from CSS colour's
// formulas (CssReference.h) and to the values CSS colour's own examples give.

#include "naming/css/CssColourReader.h"

#include "CssReference.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace tintaro::naming::css {
namespace {

namespace ref = reference;

/// What a form's components mean, as a reader of CSS colour takes them.
enum class Form { Hsl, Hwb, Lab, Lch, Oklab, Oklch, Predefined };

/// The reference's colour of components in a form: hsl and hwb with hue in
/// degrees and fractions 0-1, Lab L 0-100, OKLab L 0-1.
ref::Mapped referenceColour(Form form, const ref::Vector& c, ref::Space space = ref::Space::Srgb)
{
    // hsl and hwb report no mapping, because with fractions 0-1 their formulas stay inside sRGB.
    // The other forms can describe colours outside it and go through gamutMapped. There is no
    // default label, so a compiler can warn when a new Form has no case.
    switch (form) {
    case Form::Hsl:
        return {ref::srgbFromHsl(c[0], c[1], c[2]), false};
    case Form::Hwb:
        return {ref::srgbFromHwb(c[0], c[1], c[2]), false};
    case Form::Lab:
        return ref::gamutMapped(ref::xyzD65FromLab(c));
    // The polar forms are turned into rectangular ones first, since the XYZ conversions take a and
    // b, not chroma and hue.
    case Form::Lch:
        return ref::gamutMapped(ref::xyzD65FromLab(ref::rectangular(c)));
    // Both OK forms hand gamutMapped their polar coordinates along with the XYZ: oklab computes
    // them, while oklch already has them in c. The Lab forms and color() pass the XYZ alone.
    case Form::Oklab:
        return ref::gamutMapped(ref::xyzD65FromOklab(c), ref::polar(c));
    case Form::Oklch:
        return ref::gamutMapped(ref::xyzD65FromOklab(ref::rectangular(c)), c);
    // The one form that looks at `space`; the others ignore it.
    case Form::Predefined:
        return ref::gamutMapped(ref::xyzFromSpace(space, c));
    }
    // Reached only when `form` holds no enumerator's value, as each case above returns.
    return {};
}

std::array<int, 3> componentsOf(const CssColour& colour)
{
    // Widened to int so that failure messages stream numbers; a uint8_t would stream as a
    // character.
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

// Two correct computations can land on either side of a rounding boundary: 127.499 becomes 127 and
// 127.501 becomes 128. One step per component is therefore allowed, and more is a failure.
void expectWithinOne(const std::array<int, 3>& actual, const std::array<int, 3>& expected)
{
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(actual[i] - expected[i]), 1) << "component " << i << ": " << actual[i] << " against " << expected[i];
}

// A row gives the colour twice, as CSS text and as numbers in the reference's units. The two
// scales differ by form: 40.101% is 0.40101 for oklab, but 29.2345% stays 29.2345 for lab. `space`
// comes last with a default, so rows that are not color() can leave it out.
struct ExampleCase {
    std::string text;
    Form form;
    ref::Vector components;  // as the reference takes them
    std::optional<std::array<int, 3>> published;  // the rgb() CSS colour's examples give
    bool gamutMapped;
    ref::Space space = ref::Space::Srgb;
};

// Each row is held to the reference within one step per component and, where an rgb is published,
// to that rgb exactly.
TEST(CssColourReader, AgreesWithTheReferenceAndThePublishedExamples)
{
    // Four rows write this one colour as Lab, LCH, OKLab and OKLCH.
    const std::array<int, 3> darkRed = {125, 35, 41};
    // Worked row: hwb(194 0% 50%) has full blue, and green at 1 - 14/60 = 0.7667 of it. Half black
    // scales both by 0.5, giving 97.75 and 127.5, so 0, 98, 128. In the srgb-linear row blue is
    // exactly 1, the edge of the gamut, and must count as inside. "xyz" and "xyz-d65" are expected
    // to mean the same space.
    const ExampleCase cases[] = {
        {"lab(29.2345% 39.3825 20.0664)", Form::Lab, {29.2345, 39.3825, 20.0664}, darkRed, false},
        {"lch(29.2345% 44.2 27)", Form::Lch, {29.2345, 44.2, 27}, darkRed, false},
        {"oklab(40.101% 0.1147 0.0453)", Form::Oklab, {0.40101, 0.1147, 0.0453}, darkRed, false},
        {"oklch(40.101% 0.12332 21.555)", Form::Oklch, {0.40101, 0.12332, 21.555}, darkRed, false},
        {"lab(52.2345% 40.1645 59.9971)", Form::Lab, {52.2345, 40.1645, 59.9971}, std::nullopt, false},
        {"lch(52.2345% 72.2 56.2)", Form::Lch, {52.2345, 72.2, 56.2}, std::nullopt, false},
        {"oklch(59.686% 0.15619 49.7694)", Form::Oklch, {0.59686, 0.15619, 49.7694}, std::nullopt, false},
        {"hwb(194 0% 0%)", Form::Hwb, {194, 0, 0}, std::array{0, 195, 255}, false},
        {"hwb(194 0% 50%)", Form::Hwb, {194, 0, 0.5}, std::array{0, 98, 128}, false},
        {"hwb(194 50% 0%)", Form::Hwb, {194, 0.5, 0}, std::array{128, 225, 255}, false},
        {"hsl(120deg 100% 25%)", Form::Hsl, {120, 1, 0.25}, std::array{0, 128, 0}, false},
        {"hsl(120deg 75% 25%)", Form::Hsl, {120, 0.75, 0.25}, std::array{16, 112, 16}, false},
        {"hsl(120deg 100% 50%)", Form::Hsl, {120, 1, 0.5}, std::array{0, 255, 0}, false},
        {"hsl(120deg 100% 75%)", Form::Hsl, {120, 1, 0.75}, std::array{128, 255, 128}, false},
        {"color(display-p3 1 0 0)", Form::Predefined, {1, 0, 0}, std::nullopt, true, ref::Space::DisplayP3},
        {"color(display-p3 0.5 0.5 0.5)", Form::Predefined, {0.5, 0.5, 0.5}, std::nullopt, false,
            ref::Space::DisplayP3},
        {"color(rec2020 0 1 0)", Form::Predefined, {0, 1, 0}, std::nullopt, true, ref::Space::Rec2020},
        {"color(a98-rgb 0.5 0.2 0.1)", Form::Predefined, {0.5, 0.2, 0.1}, std::nullopt, false, ref::Space::A98},
        {"color(prophoto-rgb 0.4 0.3 0.2)", Form::Predefined, {0.4, 0.3, 0.2}, std::nullopt, false, ref::Space::Prophoto},
        {"color(srgb-linear 0.2 0.5 1)", Form::Predefined, {0.2, 0.5, 1}, std::nullopt, false, ref::Space::SrgbLinear},
        {"color(xyz-d65 0.3 0.4 0.5)", Form::Predefined, {0.3, 0.4, 0.5}, std::nullopt, false, ref::Space::XyzD65},
        {"color(xyz 0.3 0.4 0.5)", Form::Predefined, {0.3, 0.4, 0.5}, std::nullopt, false, ref::Space::XyzD65},
        {"color(xyz-d50 0.3 0.4 0.3)", Form::Predefined, {0.3, 0.4, 0.3}, std::nullopt, false, ref::Space::XyzD50},
        {"color(srgb 1.2 0.5 -0.1)", Form::Predefined, {1.2, 0.5, -0.1}, std::nullopt, true, ref::Space::Srgb},
        {"oklch(70% 0.4 145)", Form::Oklch, {0.7, 0.4, 145}, std::nullopt, true},
        {"lab(90% -120 80)", Form::Lab, {90, -120, 80}, std::nullopt, true},
        {"oklch(20% 0.3 260)", Form::Oklch, {0.2, 0.3, 260}, std::nullopt, true},
    };
    for (const ExampleCase& row : cases) {
        SCOPED_TRACE(row.text);
        const CssRead read = readCssColour(row.text);
        // The lines below dereference `read`, so a refusal has to end the test here; the rows
        // after it are then not run.
        ASSERT_TRUE(read.ok()) << read.error().reason;
        const ref::Mapped expected = referenceColour(row.form, row.components, row.space);
        expectWithinOne(componentsOf(*read), ref::eightBit(expected.rgb));
        // No tolerance here, unlike the comparison with the reference above.
        if (row.published) {
            EXPECT_EQ(componentsOf(*read), *row.published);
        }
        EXPECT_EQ(read->gamutMapped, row.gamutMapped);
        // Checking the reference's flag too exposes a row whose expected flag is wrong, which the
        // reader's flag alone could not tell from a reader error.
        EXPECT_EQ(expected.mapped, row.gamutMapped);
        // No text in this table writes an alpha, so the flag must stay false.
        EXPECT_FALSE(read->alphaGiven);
    }
}

// The defaults describe a colour with no alpha written and nothing out of range, so a row states
// only what departs from that.
struct SyntaxCase {
    std::string text;
    std::array<int, 3> rgb;
    double alpha = 1.0;
    bool alphaGiven = false;
    bool clamped = false;
};

// alphaGiven records that the text settled an alpha, whatever its value: "/ none" gives 0 with the
// flag set, "/ 2" is clamped to 1 with the flag set, and the keyword transparent sets it too.
TEST(CssColourReader, ReadsEveryWayCssWritesAColour)
{
    // Many rows spell this one colour, so a failing row points at its notation. Hues of 0.5turn,
    // 200grad, -180 and 540 all come to 180 degrees.
    const std::array<int, 3> cyan = {0, 255, 255};
    // A single hex digit counts twice, so the 8 in #0ff8 is 0x88, or 136/255. hwb(0 70% 70%) adds
    // up to 140%, so it becomes the grey 70/140 = 0.5, and 127.5 rounds to 128. 1e400 overflows a
    // double: as an rgb component it is clamped to 255, while as a hue it must do no harm to a
    // colour without saturation and is not reported as clamped. oklch(1 0.1 30) is white in spite
    // of its chroma, because its lightness is already at the top.
    const SyntaxCase cases[] = {
        {"#0ff", cyan}, {"#00FFFF", cyan}, {"#0ff8", cyan, 0x88 / 255.0, true}, {"#00ffff80", cyan, 0x80 / 255.0, true},
        {"cyan", cyan}, {"CYAN", cyan}, {"Aqua", cyan}, {" \t cyan \n", cyan}, {"Transparent", {0, 0, 0}, 0.0, true},
        {"rebeccapurple", {102, 51, 153}},
        {"rgb(0 255 255)", cyan}, {"rgb(0, 255, 255)", cyan}, {"RGBA(0,255,255,0.5)", cyan, 0.5, true},
        {"rgba(0 255 255)", cyan}, {"rgb(0% 100% 100% / 25%)", cyan, 0.25, true}, {"rgb(0 100% 255)", cyan},
        {"rgb(none 255 255 / none)", cyan, 0.0, true}, {"rgb(0 2.55e2 +255)", cyan}, {"rgb(0 255 255 / .5)", cyan, 0.5, true},
        {"rgb(-20 300 255 / 2)", cyan, 1.0, true, true}, {"rgb(0 100% 101%)", cyan, 1.0, false, true},
        {"rgb(1e-400 1e400 -0)", {0, 255, 0}, 1.0, false, true},
        {"rgb(0 0 0 / -1)", {0, 0, 0}, 0.0, true, true},
        {"hsl(180 100% 50%)", cyan}, {"hsl(180deg 100 50)", cyan}, {"hsl(0.5turn 100% 50%)", cyan},
        {"hsl(200grad 100% 50%)", cyan}, {"hsl(3.14159265358979rad 100% 50%)", cyan}, {"HSL(180DEG 100% 50%)", cyan},
        {"hsl(-180 100% 50%)", cyan}, {"hsl(540 100% 50%)", cyan}, {"hsl(180, 100%, 50%)", cyan},
        {"hsla(180, 100%, 50%, 50%)", cyan, 0.5, true}, {"hsla(180 100% 50%)", cyan}, {"hsl(none 0% 100%)", {255, 255, 255}},
        {"hsl(1e400 0% 50%)", {128, 128, 128}}, {"hsl(1e400turn 0% 50%)", {128, 128, 128}},
        {"hsl(180 150% 50%)", cyan, 1.0, false, true},
        {"hwb(180 0% 0%)", cyan}, {"hwb(180 0 0 / 0.5)", cyan, 0.5, true}, {"hwb(0 70% 70%)", {128, 128, 128}},
        {"oklch(100% 0 0)", {255, 255, 255}}, {"oklch(1 0.1 30)", {255, 255, 255}}, {"oklab(0 0 0)", {0, 0, 0}},
        {"lab(100 0 0)", {255, 255, 255}}, {"lab(0% 0 0)", {0, 0, 0}}, {"lab(150 0 0)", {255, 255, 255}, 1.0, false, true},
        {"color(srgb 0 1 1)", cyan}, {"color(srgb 0% 100% 100%)", cyan}, {"COLOR(SRGB 0 1 1 / 0.5)", cyan, 0.5, true},
        {"color(srgb none 1 1)", cyan}, {"color(srgb-linear 0 1 1)", cyan},
    };
    for (const SyntaxCase& row : cases) {
        SCOPED_TRACE(row.text);
        const CssRead read = readCssColour(row.text);
        ASSERT_TRUE(read.ok()) << read.error().reason;
        // Exact, as the rows state whole components and no second computation is involved.
        EXPECT_EQ(componentsOf(*read), row.rgb);
        // Allows a few units in the last place, since the reader may reach a fraction such as 0x88
        // / 255 by another route.
        EXPECT_DOUBLE_EQ(read->alpha, row.alpha);
        EXPECT_EQ(read->alphaGiven, row.alphaGiven);
        EXPECT_EQ(read->clamped, row.clamped);
    }
}

// `part` is the piece of the input at fault, copied as written, and is empty where the reason
// names no single piece.
struct RefusalCase {
    std::string text;
    CssProblem problem;
    std::string reason;
    std::string part;
};

// The wording of each reason is compared in full, so rewording a message in the reader means
// changing its row here as well.
TEST(CssColourReader, RefusesWhatIsNoColourAndSaysWhy)
{
    using P = CssProblem;
    // The number after "found" counts the alpha with the components, so rgb(1 2 3 / 4 5) is 5.
    // `part` keeps blanks and units: " blue" begins with its blank, and "10px" is the number with
    // its unit. lab() offers an alpha only after a /, while rgb() and hsl() also name the comma.
    const RefusalCase cases[] = {
        {"", P::Empty, "the text is empty", ""},
        {" \t", P::Empty, "the text is empty", ""},
        {"notacolour", P::NotCss, "not a CSS colour name", "notacolour"},
        {"foo(1 2 3)", P::NotCss, "not a CSS colour function", "foo"},
        {"12", P::NotCss, "not a CSS colour", "12"},
        {"currentColor", P::NoFixedColour, "currentcolor is the colour of the text it is used on, no colour of its own", ""},
        {"Canvas", P::NoFixedColour, "a system colour is whatever the user's system makes it, no colour of its own", ""},
        {"ButtonFace", P::NoFixedColour, "a system colour is whatever the user's system makes it, no colour of its own", ""},
        {"#12345", P::Malformed, "a hexadecimal colour has 3, 4, 6 or 8 digits", "#12345"},
        {"#ggg", P::Malformed, "a hexadecimal colour has digits 0-9 and a-f only", "#ggg"},
        {"red blue", P::Malformed, "the colour is followed by", " blue"},
        {"rgb(1 2 3) x", P::Malformed, "the colour is followed by", " x"},
        {"rgb(1 2 3", P::Malformed, "rgb( has no closing )", ""},
        {"hsl(1 2%)", P::Malformed, "hsl() takes three components and an optional alpha (after a / or a comma), found 2", ""},
        {"lab(1 2 3 4)", P::Malformed, "lab() takes three components and an optional alpha (after a /), found 4", ""},
        {"rgb(1 2 3 / 4 5)", P::Malformed, "rgb() takes three components and an optional alpha (after a / or a comma), found 5", ""},
        {"rgb(1 2 3 /)", P::Malformed, "rgb() has a / but no alpha after it", ""},
        {"rgb(1 2 / 3)", P::Malformed, "rgb() takes its / after three components, before the alpha", ""},
        {"hwb(1, 2%, 3%)", P::Malformed, "hwb() takes blanks between components, not commas", ""},
        {"rgb(1, 2 3)", P::Malformed, "rgb() has commas between some components but not others", ""},
        {"rgb(1, 2, 3,)", P::Malformed, "rgb() has a comma before its )", ""},
        {"rgb(,1, 2, 3)", P::Malformed, "rgb() has a comma where a component belongs", ""},
        {"rgb(1, 2, 3 / 1)", P::Malformed, "rgb() takes commas or a /, not both", ""},
        {"rgb(1, 2%, 3)", P::Malformed, "rgb() with commas takes three numbers or three percentages, not both", ""},
        {"rgb(none, 2, 3)", P::Malformed, "none is not allowed with commas", "none"},
        {"hsl(1, 2, 3)", P::Malformed, "saturation is a percentage with commas", "2"},
        {"lab(50 10px 0)", P::Malformed, "a takes no unit", "10px"},
        {"hsl(1foo 50% 50%)", P::Malformed, "hue has a unit that is not an angle (deg, grad, rad, turn)", "1foo"},
        {"hsl(10% 50% 50%)", P::Malformed, "hue is an angle, not a percentage", "10%"},
        {"rgb(red 2 3)", P::Malformed, "a component is not a number", "red"},
        {"rgb(1 ; 3)", P::Malformed, "a component is not a number", ";"},
        {"rgb(calc(1) 2 3)", P::Malformed, "functions inside a colour are not read", "calc"},
        {"color(foo 1 2 3)", P::Malformed, "color() does not know the colour space", "foo"},
        {"color(1 2 3)", P::Malformed, "color() begins with a colour space (srgb, display-p3, ...)", "1"},
    };
    for (const RefusalCase& row : cases) {
        SCOPED_TRACE(row.text);
        const CssRead read = readCssColour(row.text);
        // The error is read below, so a text that was accepted must stop the test here.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().problem, row.problem);
        EXPECT_EQ(read.error().reason, row.reason);
        EXPECT_EQ(std::string(read.error().part), row.part);
    }
}

// Neither time nor memory is measured. A reader that recursed once per parenthesis or rescanned
// its input would show up as a crash or a very long run.
TEST(CssColourReader, HugeInputsAreReadInBoundedTimeAndMemory)
{
    // A name of 200,000 letters followed by 100,000 opening parentheses, none of them closed.
    const std::string nested = std::string(200000, 'a').insert(0, "rgb(") + std::string(100000, '(');
    EXPECT_FALSE(readCssColour(nested).ok());
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "calc(";
    // The reason must be the one for the nested function, though the closing parentheses are
    // missing too. The reader thus has to refuse the calc without needing to match its depth.
    EXPECT_EQ(readCssColour("rgb(" + deep).error().reason, "functions inside a colour are not read");
    // The run of nines overflows a double and ends at 255; the 1 after 100,000 zeros is too small
    // for a double and ends at 0.
    const std::string longNumber = "rgb(" + std::string(100000, '9') + " 0." + std::string(100000, '0') + "1 0)";
    const CssRead read = readCssColour(longNumber);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(componentsOf(*read), (std::array<int, 3>{255, 0, 0}));
    const std::string manyComponents = "rgb(" + [] {
        std::string numbers;
        for (int i = 0; i < 100000; ++i)
            numbers += "1 ";
        return numbers;
    }() + ")";
    // The count in the message is the full 100,000, so the reader must go on counting after it
    // already has too many.
    EXPECT_EQ(readCssColour(manyComponents).error().reason,
        "rgb() takes three components and an optional alpha (after a / or a comma), found 100000");
    // 1e400 is beyond a double and 1e-400 below one. Infinities can meet with opposite signs in a
    // matrix and give NaN, so the test asks only that these texts are accepted and fixes no colour
    // for them.
    for (const char* extreme : {"lab(50 1e400 -1e400)", "oklch(50% 1e400 1e400)", "color(xyz 1e400 1e400 1e400)",
             "color(rec2020 -1e400 1e-400 1e400)", "oklab(1e-400 -0 -1e-400)", "lch(1e400 1e400 1e400turn)"}) {
        SCOPED_TRACE(extreme);
        EXPECT_TRUE(readCssColour(extreme).ok());
    }
}

/// Shortest text that reads back as `value` exactly.
std::string exact(double value)
{
    // The longest shortest form of a double takes 24 characters, as in -1.7976931348623157e+308,
    // so 32 always suffice. to_chars writes no terminating null, hence the string is built up to
    // the returned pointer. Tiny values may come out with an exponent, which CSS numbers allow.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

TEST(CssColourReader, RandomSrgbColoursReadBackFromEverySpace)
{
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> component(0, 255);
    const std::pair<const char*, ref::Space> predefined[] = {{"srgb", ref::Space::Srgb},
        {"srgb-linear", ref::Space::SrgbLinear}, {"display-p3", ref::Space::DisplayP3}, {"rec2020", ref::Space::Rec2020},
        {"a98-rgb", ref::Space::A98}, {"prophoto-rgb", ref::Space::Prophoto}, {"xyz-d65", ref::Space::XyzD65},
        {"xyz-d50", ref::Space::XyzD50}};
    for (int i = 0; i < 2000; ++i) {
        // A braced list is evaluated left to right, so the seed fixes which draw goes to which
        // component.
        const std::array<int, 3> rgb = {component(random), component(random), component(random)};
        const ref::Vector srgb = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
        // Every form below is derived from this one XYZ value by the reference's conversions.
        const ref::Vector xyz = ref::xyzFromSpace(ref::Space::Srgb, srgb);
        const ref::Vector lab = ref::labFromXyzD65(xyz);
        const ref::Vector lch = ref::polar(lab);
        const ref::Vector oklab = ref::oklabFromXyzD65(xyz);
        const ref::Vector oklch = ref::polar(oklab);
        // The units vary between the rows. For oklch, chroma is written as a percentage of 0.4 and
        // hue in turns: a chroma of 0.1 is 25%, and 90 degrees are 0.25turn.
        std::vector<std::string> texts = {
            "lab(" + exact(lab[0]) + " " + exact(lab[1]) + " " + exact(lab[2]) + ")",
            "lch(" + exact(lch[0]) + "% " + exact(lch[1]) + " " + exact(lch[2]) + "deg)",
            "oklab(" + exact(oklab[0]) + " " + exact(oklab[1]) + " " + exact(oklab[2]) + ")",
            "oklch(" + exact(oklch[0] * 100) + "% " + exact(oklch[1] / 0.4 * 100) + "% " + exact(oklch[2] / 360) + "turn)",
        };
        // With the four texts above, these eight spaces make twelve texts per colour.
        for (const auto& [name, space] : predefined) {
            const ref::Vector c = ref::spaceFromXyz(space, xyz);
            texts.push_back(std::string("color(") + name + " " + exact(c[0]) + " " + exact(c[1]) + " " + exact(c[2]) + ")");
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const CssRead read = readCssColour(text);
            ASSERT_TRUE(read.ok()) << read.error().reason;
            expectWithinOne(componentsOf(*read), rgb);
            // These colours lie inside sRGB by construction, but conversion there and back can
            // leave a component a hair below 0 or above 1. The reader must not take such round-off
            // for a colour outside the gamut.
            EXPECT_FALSE(read->gamutMapped);
        }
    }
}

TEST(CssColourReader, RandomColoursOfEverySpaceMatchTheReferenceInsideAndOutsideSrgb)
{
    std::mt19937 random(31);
    // Reaching 0.2 past both ends puts 0.4 / 1.4, about 29%, of the color() components outside
    // 0-1.
    std::uniform_real_distribution<double> unit(-0.2, 1.2);
    std::uniform_real_distribution<double> hue(0, 360);
    int mapped = 0;
    for (int i = 0; i < 3000; ++i) {
        // Text and expectation are built side by side from the same doubles, and exact() loses no
        // digit, so both sides start from identical values.
        struct Drawn {
            std::string text;
            ref::Mapped expected;
        };
        // Clamping gathers about a seventh of the draws at each end, so lightness 0 and 1 come up
        // often.
        const double l = std::clamp(unit(random), 0.0, 1.0);
        // Spans -0.42 to 0.42; the Lab rows multiply it by 400, giving -168 to 168. The polar rows
        // use its absolute value, as a chroma is not negative.
        const double a = (unit(random) - 0.5) * 0.6;
        const double b = (unit(random) - 0.5) * 0.6;
        const double h = hue(random);
        // The same three numbers are read in display-p3, rec2020 and prophoto-rgb below.
        const ref::Vector p3 = {unit(random), unit(random), unit(random)};
        const Drawn drawn[] = {
            {"oklab(" + exact(l) + " " + exact(a) + " " + exact(b) + ")", referenceColour(Form::Oklab, {l, a, b})},
            {"oklch(" + exact(l) + " " + exact(std::abs(a)) + " " + exact(h) + ")",
                referenceColour(Form::Oklch, {l, std::abs(a), h})},
            {"lab(" + exact(l * 100) + " " + exact(a * 400) + " " + exact(b * 400) + ")",
                referenceColour(Form::Lab, {l * 100, a * 400, b * 400})},
            {"lch(" + exact(l * 100) + " " + exact(std::abs(a) * 400) + " " + exact(h) + ")",
                referenceColour(Form::Lch, {l * 100, std::abs(a) * 400, h})},
            {"color(display-p3 " + exact(p3[0]) + " " + exact(p3[1]) + " " + exact(p3[2]) + ")",
                referenceColour(Form::Predefined, p3, ref::Space::DisplayP3)},
            {"color(rec2020 " + exact(p3[0]) + " " + exact(p3[1]) + " " + exact(p3[2]) + ")",
                referenceColour(Form::Predefined, p3, ref::Space::Rec2020)},
            {"color(prophoto-rgb " + exact(p3[0]) + " " + exact(p3[1]) + " " + exact(p3[2]) + ")",
                referenceColour(Form::Predefined, p3, ref::Space::Prophoto)},
        };
        for (const Drawn& row : drawn) {
            SCOPED_TRACE(row.text);
            const CssRead read = readCssColour(row.text);
            ASSERT_TRUE(read.ok()) << read.error().reason;
            expectWithinOne(componentsOf(*read), ref::eightBit(row.expected.rgb));
            // The components may differ by one, but the decision to map has to agree for each
            // colour.
            EXPECT_EQ(read->gamutMapped, row.expected.mapped);
            mapped += row.expected.mapped ? 1 : 0;
        }
    }
    // Both paths taken many times, of 21,000 colours.
    EXPECT_GT(mapped, 1000);
    // 21000 is 3,000 rounds times the seven texts in `drawn`; changing either means changing this
    // number.
    EXPECT_GT(21000 - mapped, 1000);
}

} // namespace
} // namespace tintaro::naming::css
