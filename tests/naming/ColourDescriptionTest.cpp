#include "naming/describe/ColourDescription.h"
#include "naming/describe/CentroidSearch.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::naming {
namespace {

struct DescribedColour {
    const char* text;
    const char* designation;
    HueFamily family;
};

void PrintTo(const DescribedColour& c, std::ostream* out) { *out << c.text; }

Components componentsOf(const char* text) { return *readColourText(text); }

// Colours that show the rules: neutrals first by chroma (lightness within
// the neutral centroids', the tint heavily weighed), the borders between
// neighbouring families, and lightness and chroma making the modifiers.
const DescribedColour describedColours[] = {
    // Neutrals: black below the darkest centroid, greys by lightness alone
    // when they have no hue, tinted ones by their tint.
    {"#000000", "black", HueFamily::Black},
    {"#222222", "black", HueFamily::Black},
    {"#444444", "dark gray", HueFamily::Gray},
    {"#999999", "medium gray", HueFamily::Gray},
    {"#cccccc", "light gray", HueFamily::Gray},
    {"#dddddd", "white", HueFamily::White},
    {"#ffffff", "white", HueFamily::White},
    {"#f4f0ec", "pinkish white", HueFamily::White},
    {"#928080", "reddish gray", HueFamily::Gray},
    {"#8a8f99", "bluish gray", HueFamily::Gray},
    {"#2a2a33", "bluish black", HueFamily::Black},
    // Just above the neutral chroma: a hue, faint.
    {"#96a096", "pale green", HueFamily::Green},
    // Red, orange and yellow at full strength, and their borders.
    {"#e50000", "vivid red", HueFamily::Red},
    {"#dc143c", "vivid red", HueFamily::Red},
    {"#ff6000", "vivid reddish orange", HueFamily::Orange},
    {"#ff8000", "vivid orange", HueFamily::Orange},
    {"#ffd700", "vivid yellow", HueFamily::Yellow},
    {"#cccc00", "vivid greenish yellow", HueFamily::Yellow},
    // Darker: red and orange become brown, yellow olive.
    {"#990000", "strong reddish brown", HueFamily::Brown},
    {"#cc6600", "deep orange", HueFamily::Orange},
    {"#8b4513", "strong brown", HueFamily::Brown},
    {"#5c4033", "dark grayish yellowish brown", HueFamily::Brown},
    {"#808000", "light olive", HueFamily::Olive},
    {"#556b2f", "deep yellow green", HueFamily::Green},
    // Green to blue.
    {"#00ff00", "vivid yellowish green", HueFamily::Green},
    {"#006400", "deep yellowish green", HueFamily::Green},
    {"#008080", "strong bluish green", HueFamily::Green},
    {"#1e90ff", "strong blue", HueFamily::Blue},
    // Blue's lightness ramp: the modifiers follow lightness.
    {"#000080", "deep blue", HueFamily::Blue},
    {"#3b5b92", "moderate blue", HueFamily::Blue},
    {"#0000ff", "strong blue", HueFamily::Blue},
    {"#87ceeb", "very light blue", HueFamily::Blue},
    // Very dark blues: small chroma, but much of what the gamut holds
    // there, so their hue decides over the "blackish green" as dark.
    {"#0d1b2a", "blackish blue", HueFamily::Blue},
    {"#0a141e", "blackish blue", HueFamily::Blue},
    {"#101820", "blackish blue", HueFamily::Blue},
    // Blue, violet, purple, pink, red around the rest of the circle.
    {"#4169e1", "vivid purplish blue", HueFamily::Blue},
    {"#4b0082", "deep violet", HueFamily::Violet},
    {"#8a2be2", "vivid violet", HueFamily::Violet},
    {"#800080", "vivid reddish purple", HueFamily::Purple},
    {"#ee82ee", "brilliant purple", HueFamily::Purple},
    {"#c8a2c8", "light purple", HueFamily::Purple},
    {"#ff69b4", "deep purplish pink", HueFamily::Pink},
    {"#ffb6c1", "vivid pink", HueFamily::Pink},
    {"#c71585", "vivid purplish red", HueFamily::Red},
    // The screen's corners, far more chromatic than any surface colour of
    // their hue: its most saturated designation, lightness weighing less.
    {"#ff0000", "vivid red", HueFamily::Red},
    {"#ffff00", "brilliant greenish yellow", HueFamily::Yellow},
    {"#00ffff", "brilliant bluish green", HueFamily::Green},
    {"#ff00ff", "vivid reddish purple", HueFamily::Purple},
    {"#ff0080", "vivid purplish red", HueFamily::Red},
    {"#8000ff", "vivid violet", HueFamily::Violet},
    {"#0080ff", "strong blue", HueFamily::Blue},
    // Dark at the gamut's edge, within the centroids' chroma: lightness
    // counts in full, so a dark screen red is still a brown.
    {"#800000", "strong reddish brown", HueFamily::Brown},
    // Chroma falling at one hue: grayish, then a tinted neutral.
    {"#bc8f8f", "light grayish red", HueFamily::Red},
};

class DescribedColours : public ::testing::TestWithParam<DescribedColour> {};

TEST_P(DescribedColours, HaveTheirDesignationAndFamily)
{
    const DescribedColour& expected = GetParam();
    const ColourDescription description = describeColour(componentsOf(expected.text));
    EXPECT_EQ(description.designation, expected.designation);
    EXPECT_EQ(nameOfHueFamily(description.family), nameOfHueFamily(expected.family));
}

INSTANTIATE_TEST_SUITE_P(Rules, DescribedColours, ::testing::ValuesIn(describedColours),
    [](const auto& info) { return std::string(info.param.text + 1); });

TEST(ColourDescription, FamilyIsAlwaysTheDesignationsNoun)
{
    // Every 15th level of each component: 18 levels, 5832 colours.
    for (int red = 0; red < 256; red += 15)
        for (int green = 0; green < 256; green += 15)
            for (int blue = 0; blue < 256; blue += 15) {
                const ColourDescription description = describeColour({red, green, blue});
                ASSERT_EQ(familyOfDesignation(description.designation), description.family)
                    << red << "," << green << "," << blue << ": " << description.designation;
            }
}

TEST(ColourDescription, TheTableAnswersAsTheFullSearchDoes)
{
    // Each cell's first and last level of every component (cells are four
    // levels wide): 128^3 colours on the cells' corners and faces, where
    // neighbouring answers meet.
    std::size_t differences = 0;
    for (int red = 0; red < 256; red += (red % 4 == 0 ? 3 : 1))
        for (int green = 0; green < 256; green += (green % 4 == 0 ? 3 : 1))
            for (int blue = 0; blue < 256; blue += (blue % 4 == 0 ? 3 : 1)) {
                const Components c {red, green, blue};
                if (describeColour(c) != centroidDescription(describingCentroid(c)) && ++differences <= 5)
                    ADD_FAILURE() << red << "," << green << "," << blue << ": " << describeColour(c).designation
                                  << " against " << centroidDescription(describingCentroid(c)).designation;
            }
    EXPECT_EQ(differences, 0u);
}

TEST(ColourDescription, ComponentsOutOfRangeAreTakenAtTheNearestEnd)
{
    EXPECT_EQ(describeColour({-40, 300, INT32_MIN}), describeColour({0, 255, 0}));
    EXPECT_EQ(describeColour({INT32_MAX, INT32_MAX, INT32_MAX}), describeColour({255, 255, 255}));
}

struct NamedDesignation {
    const char* designation;
    std::optional<HueFamily> family;
};

TEST(HueFamily, OfADesignationIsItsLastWord)
{
    const NamedDesignation cases[] = {
        {"vivid yellow green", HueFamily::Green},
        {"strong reddish purple", HueFamily::Purple},
        {"light olive brown", HueFamily::Brown},
        {"light olive", HueFamily::Olive},
        {"olive gray", HueFamily::Gray},
        {"pinkish white", HueFamily::White},
        {"black", HueFamily::Black},
        {"vivid orange yellow", HueFamily::Yellow},
        {"reddish", std::nullopt},
        {"grey", std::nullopt},
        {"", std::nullopt},
        {"blue ", std::nullopt},
    };
    for (const auto& [designation, family] : cases)
        EXPECT_EQ(familyOfDesignation(designation), family) << '"' << designation << '"';
}

TEST(HueFamily, NamesReadBack)
{
    for (int index = 0; index < hueFamilyCount; ++index) {
        const auto family = static_cast<HueFamily>(index);
        EXPECT_EQ(hueFamilyNamed(nameOfHueFamily(family)), family);
    }
    EXPECT_EQ(nameOfHueFamily(HueFamily::Gray), "gray");
    EXPECT_EQ(hueFamilyNamed("Gray"), std::nullopt);
}

} // namespace
} // namespace tintaro::naming
