// The CSS named colours: all 148, any ASCII case, and nothing else.

#include "naming/css/NamedColours.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::naming::css {
namespace {

TEST(NamedColours, KnowsTheCssNamesInAnyCaseAndNothingElse)
{
    EXPECT_EQ(namedColourCount(), 148u);
    // Black is here because its value, 0, must still come back as a colour found and not as
    // nothing.
    const std::pair<std::string, uint32_t> known[] = {{"aliceblue", 0xf0f8ff}, {"RebeccaPurple", 0x663399},
        {"YELLOWGREEN", 0x9acd32}, {"grey", 0x808080}, {"gray", 0x808080}, {"DarkSlateGrey", 0x2f4f4f},
        {"lightgoldenrodyellow", 0xfafad2}, {"black", 0x000000}, {"white", 0xffffff}, {"lime", 0x00ff00},
        {"green", 0x008000}, {"fuchsia", 0xff00ff}, {"navajowhite", 0xffdead}, {"PeachPuff", 0xffdab9}};
    for (const auto& [name, rgb] : known) {
        SCOPED_TRACE(name);
        EXPECT_EQ(namedColour(name), rgb);
    }
    // Near misses: names cut short, run on, padded with a blank or holding a character outside
    // ASCII. The literal is split before "d", which the hex escape would otherwise take as a
    // further digit.
    for (const char* unknown : {"", "transparent", "currentcolor", "blu", "bluee", " red", "red ", "lightgoldenrodyellowish",
             "r\xc3\xa9" "d", "Canvas"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(namedColour(unknown), std::nullopt);
    }
    // System colours have a lookup of their own, which ignores case too.
    EXPECT_TRUE(isSystemColour("CanvasText"));
    EXPECT_TRUE(isSystemColour("buttonface"));
    EXPECT_FALSE(isSystemColour("red"));
}

} // namespace
} // namespace tintaro::naming::css
