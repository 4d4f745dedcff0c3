// The descriptions' families against CSS's named colours, the colours
// people meet on screens by name every day: the gamut's corners (red, lime,
// blue and their mixtures at full strength) among them.
//
// A CSS name counts when it is one basic colour term or ends in one
// ("Red", "DarkRed", "LightBlue", "MediumVioletRed"), and stands for the
// family of that term as the surveys' names do
// (ColourDescriptionSurveyTest): violet and purple alike, olive as green.
// The "grey" spellings are the "gray" ones' colours, counted once. The
// names CSS gives the pure secondaries and green count too, by the term
// people name them with:
//   Lime: green; Magenta, Fuchsia: purple;
//   Cyan, Aqua: blue or green, the hue between the two that English names
//     by either ("aqua blue" and "aqua green", "bright light blue" and
//     "bluish green" in the surveys).
// The pure primaries and secondaries, white and black must all agree; of
// the rest, whose names are often not their look ("SandyBrown" is light
// orange, "NavajoWhite" a peach, "DarkSlateGray" a dark green-gray), most.
// The method was not tuned on this list.

#include "naming/css/NamedColours.h"
#include "naming/describe/ColourDescription.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace tintaro::naming {
namespace {

struct CssName {
    const char* name;
    HueFamily term;                        // the family of the name's basic term
    bool pure = false;                     // a corner of the gamut, white or black
    std::optional<HueFamily> alsoTerm {};  // another term people name it by
};

constexpr HueFamily red = HueFamily::Red, orange = HueFamily::Orange, yellow = HueFamily::Yellow,
                    green = HueFamily::Green, blue = HueFamily::Blue, purple = HueFamily::Purple,
                    pink = HueFamily::Pink, brown = HueFamily::Brown, gray = HueFamily::Gray,
                    white = HueFamily::White, black = HueFamily::Black;

const CssName cssNames[] = {
    {"red", red, true}, {"lime", green, true}, {"blue", blue, true}, {"yellow", yellow, true},
    {"cyan", blue, true, green}, {"aqua", blue, true, green}, {"magenta", purple, true}, {"fuchsia", purple, true},
    {"white", white, true}, {"black", black, true},

    {"darkred", red}, {"indianred", red}, {"mediumvioletred", red}, {"orangered", red}, {"palevioletred", red},
    {"orange", orange}, {"darkorange", orange},
    {"greenyellow", yellow}, {"lightyellow", yellow}, {"lightgoldenrodyellow", yellow},
    {"green", green}, {"darkgreen", green}, {"darkolivegreen", green}, {"darkseagreen", green},
    {"forestgreen", green}, {"lawngreen", green}, {"lightgreen", green}, {"lightseagreen", green},
    {"limegreen", green}, {"mediumseagreen", green}, {"mediumspringgreen", green}, {"palegreen", green},
    {"seagreen", green}, {"springgreen", green}, {"yellowgreen", green},
    {"aliceblue", blue}, {"cadetblue", blue}, {"cornflowerblue", blue}, {"darkblue", blue},
    {"darkslateblue", blue}, {"deepskyblue", blue}, {"dodgerblue", blue}, {"lightblue", blue},
    {"lightskyblue", blue}, {"lightsteelblue", blue}, {"mediumblue", blue}, {"mediumslateblue", blue},
    {"midnightblue", blue}, {"powderblue", blue}, {"royalblue", blue}, {"skyblue", blue}, {"slateblue", blue},
    {"steelblue", blue},
    {"purple", purple}, {"mediumpurple", purple}, {"rebeccapurple", purple}, {"violet", purple},
    {"blueviolet", purple}, {"darkviolet", purple},
    {"pink", pink}, {"deeppink", pink}, {"hotpink", pink}, {"lightpink", pink},
    {"brown", brown}, {"rosybrown", brown}, {"saddlebrown", brown}, {"sandybrown", brown},
    {"gray", gray}, {"darkgray", gray}, {"dimgray", gray}, {"lightgray", gray}, {"slategray", gray},
    {"lightslategray", gray}, {"darkslategray", gray},
    {"antiquewhite", white}, {"floralwhite", white}, {"ghostwhite", white}, {"navajowhite", white},
    {"whitesmoke", white},
};

/// A family as the basic term it is counted under.
HueFamily countedAs(HueFamily family)
{
    switch (family) {
    case HueFamily::Violet:
        return HueFamily::Purple;
    case HueFamily::Olive:
        return HueFamily::Green;
    default:
        return family;
    }
}

TEST(CssNamedColours, FamiliesAgreeWithTheBasicTermsOfTheirNames)
{
    std::vector<std::string> pureMisses;
    std::vector<std::string> otherMisses;
    int others = 0;
    for (const CssName& css : cssNames) {
        const auto rgb = css::namedColour(css.name);
        ASSERT_TRUE(rgb) << css.name;
        const Components colour {static_cast<int32_t>(*rgb >> 16), static_cast<int32_t>((*rgb >> 8) & 0xff),
            static_cast<int32_t>(*rgb & 0xff)};
        const ColourDescription description = describeColour(colour);
        const HueFamily family = countedAs(description.family);
        const bool agreed = family == css.term || (css.alsoTerm && family == *css.alsoTerm);
        others += !css.pure;
        if (!agreed)
            (css.pure ? pureMisses : otherMisses)
                .push_back(std::string(css.name) + " as " + std::string(description.designation));
    }
    const int pure = static_cast<int>(std::size(cssNames)) - others;
    const double otherShare = static_cast<double>(others - static_cast<int>(otherMisses.size())) / others;
    std::cout << "CSS names: " << pure - pureMisses.size() << " of " << pure << " pure colours, "
              << others - static_cast<int>(otherMisses.size()) << " of " << others << " others ("
              << 100.0 * otherShare << "%); the others missed: " << ::testing::PrintToString(otherMisses) << "\n";
    EXPECT_TRUE(pureMisses.empty()) << ::testing::PrintToString(pureMisses);
    EXPECT_GE(otherShare, 0.65);
}

} // namespace
} // namespace tintaro::naming
