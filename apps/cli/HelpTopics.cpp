/*
 * Holds the help texts that stand apart from the subcommands in one constant table, which is
 * handed out whole for listing and searched by name for a single topic. Both ways give access to
 * the same static entries, so nothing is copied and the results stay valid for the whole run.
 */
#include "apps/cli/HelpTopics.h"

#include <array>

namespace tintaro::cli {

namespace {

// Every form apps/common/ColourInput reads, in the order it tries them.
constexpr std::string_view colourForms =
    "Colours: the forms tintaro name reads, as arguments or lines of input.\n"
    "\n"
    "A COLOUR, with blanks around it ignored, is one of:\n"
    "  #rrggbb, #rgb      hexadecimal, either case, the # optional (#f80 is\n"
    "                     #ff8800)\n"
    "  #rrggbbaa, #rgba   the same with an alpha, which takes no part in the\n"
    "                     naming (--json gives it)\n"
    "  R,G,B or R G B     three integers 0-255, blanks allowed around commas\n"
    "  rgb(R, G, B)       CSS rgb() and rgba(), any case, commas or blanks,\n"
    "  rgba(R G B / A)    integers 0-255 or percentages, an alpha 0-1 or a\n"
    "                     percentage (numbers as CSS writes them: 5e-1,\n"
    "                     +.5, -0)\n"
    "  NAME               a colour name of the table, exactly as the picker's\n"
    "                     name entry takes it (same case unless -i): the\n"
    "                     colour of that entry; a name wins over the\n"
    "                     hexadecimal digits it may also read as, and over\n"
    "                     a CSS colour name spelt the same\n"
    "  hsl(), hwb(),      every other CSS colour: hsl()/hsla(), hwb(), lab(),\n"
    "  oklch(), ...       lch(), oklab(), oklch(), color(SPACE ...) with srgb,\n"
    "                     srgb-linear, display-p3, rec2020, a98-rgb,\n"
    "                     prophoto-rgb, xyz-d65, xyz-d50, xyz; commas or\n"
    "                     blanks, none, percentages, angles (deg, grad, rad,\n"
    "                     turn); the 148 CSS colour names in any case and\n"
    "                     transparent (black, alpha 0). A colour outside sRGB\n"
    "                     is brought into it as CSS does (gamut mapping in\n"
    "                     OKLCh); currentcolor and system colours are refused.\n"
    "                     In rgb(), a component out of range is refused, not\n"
    "                     clamped\n"
    "Anything else is refused: no character is skipped and no trailing text\n"
    "ignored (FF8000FF is #rrggbbaa, ff80000 is an error). Put -- before a\n"
    "colour that begins with -.\n"
    "\n"
    "A refusal says on one line of standard error what is wrong:\n"
    "  tintaro: argument N: bad colour \"...\": why (see 'tintaro help colours')\n"
    "(\"line N\" for standard input).\n";

// The array takes its size from its initialisers, so a topic added here is listed, found by name
// and printed in the manual page without another change. Its position here is its position in
// those lists.
constexpr std::array topics = {
    HelpTopic{"colours", "Every form a colour may take, and how each is read.", colourForms},
};

} // namespace

// The span refers to the static array, so callers may keep it.
std::span<const HelpTopic> helpTopics()
{
    return topics;
}

// The comparison is exact and case-sensitive: "colours" and "colors" give the same entry, while
// "Colours" gives null, which the caller must check for.
const HelpTopic* findHelpTopic(std::string_view name)
{
    // The loop must go by reference: the address of an entry is returned, and that of a loop copy
    // would dangle.
    for (const HelpTopic& topic : topics) {
        if (topic.name == name || (topic.name == "colours" && name == "colors"))
            return &topic;
    }
    return nullptr;
}

} // namespace tintaro::cli
