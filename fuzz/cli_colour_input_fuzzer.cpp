// The command line's colour input: any bytes, read with and without a
// table and with case ignored or not. A colour read has components 0-255
// and an alpha 0-1 and reads back the same from its written text; a
// refusal's reason, and the escaped form of any text, hold no control,
// bidirectional or zero-width character and are well-formed UTF-8.

#include "apps/common/ColourInput.h"
#include "base/TextEscape.h"
#include "fuzz/FuzzCheck.h"
#include "naming/table/ColourTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using tintaro::fuzzing::require;

// Nothing that steers a terminal or reorders a line: controls (C0, DEL, C1),
// bidirectional controls and zero-width characters.
bool holdsNoControl(std::string_view text)
{
    return !tintaro::base::holdsTerminalUnsafe(text);
}

const tintaro::naming::ColourTable& table()
{
    static const tintaro::naming::ColourTable shared = tintaro::naming::ColourTable::fromEntries(
        {{"DarkOrange", "#ff8c00"}, {"bed", "#102030"}, {"Dark Orange", "#ff8c01"}, {"\xc3\x89t\xc3\xa9", "#010203"},
            {"-x", "#040506"}, {"rgb(1,2,3)", "#070809"}});
    return shared;
}

void check(const tintaro::apps::ColourReader& reader, std::string_view text)
{
    const auto read = reader.read(text);
    if (!read) {
        require(!read.error().empty(), "a refusal has a reason");
        require(holdsNoControl(read.error()), "a reason holds no control character");
        require(tintaro::fuzzing::isWellFormedUtf8(read.error()), "a reason is well-formed UTF-8");
        return;
    }
    const tintaro::naming::Components& c = read->colour;
    require(c.red >= 0 && c.red <= 255 && c.green >= 0 && c.green <= 255 && c.blue >= 0 && c.blue <= 255,
        "components within 0-255");
    if (read->alpha)
        require(*read->alpha >= 0.0 && *read->alpha <= 1.0 && !std::signbit(*read->alpha), "alpha within 0-1, never -0");
    const auto again = tintaro::apps::ColourReader().read(tintaro::naming::writeColourText(c.red, c.green, c.blue));
    require(again.ok() && again->colour == c, "the written colour reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const tintaro::apps::ColourReader bare;
    static const tintaro::apps::ColourReader named(&table());
    static const tintaro::apps::ColourReader anyCase(&table(), true);
    check(bare, text);
    check(named, text);
    check(anyCase, text);

    const std::string escaped = tintaro::base::escapedText(text);
    require(holdsNoControl(escaped), "escaped text holds no control character");
    require(tintaro::fuzzing::isWellFormedUtf8(escaped), "escaped text is well-formed UTF-8");
    return 0;
}
