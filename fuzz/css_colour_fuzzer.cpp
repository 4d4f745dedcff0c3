// CSS colour texts: any bytes read as a CSS colour. A colour read has an
// alpha in 0-1 and reads back the same from each written form (hex, rgb(),
// hsl(), oklch()), none of them gamut mapped; a refusal has a reason, and
// the part it points at lies inside the text.

#include "fuzz/FuzzCheck.h"
#include "naming/css/CssColourReader.h"
#include "naming/css/CssColourWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using tintaro::fuzzing::require;
namespace css = tintaro::naming::css;

void checkReadsBack(const css::Rgb8& colour, const std::string& text)
{
    const css::CssRead read = css::readCssColour(text);
    require(read.ok(), "a written colour reads back");
    require(read->rgb == colour, "a written colour reads back as the same colour");
    require(!read->gamutMapped, "a written colour lies inside sRGB");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const css::CssRead read = css::readCssColour(text);
    if (!read) {
        const css::CssRefusal& refusal = read.error();
        require(!refusal.reason.empty(), "a refusal has a reason");
        if (!refusal.part.empty()) {
            require(refusal.part.data() >= text.data()
                    && refusal.part.data() + refusal.part.size() <= text.data() + text.size(),
                "the part a refusal points at lies inside the text");
        }
        return 0;
    }
    require(std::isfinite(read->alpha) && read->alpha >= 0.0 && read->alpha <= 1.0, "alpha is in 0-1");
    require(read->alphaGiven || read->alpha == 1.0, "a colour without an alpha is opaque");
    const css::Rgb8 colour = read->rgb;
    checkReadsBack(colour, css::writeHex(colour));
    checkReadsBack(colour, css::writeRgb(colour));
    checkReadsBack(colour, css::writeHsl(colour));
    checkReadsBack(colour, css::writeOklch(colour));
    return 0;
}
