// Writing colours in CSS forms: each numeric form reads back as the colour
// it was written from, with no decimal to spare.

#include "naming/css/CssColourWriter.h"

#include "naming/css/CssColourReader.h"

#include "CssReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tintaro::naming::css {
namespace {

using Writer = std::string (*)(const Rgb8&);

// An empty oklch means that the form is not checked for that row.
struct WrittenCase {
    Rgb8 colour;
    std::string hex, rgb, hsl, oklch;
};

TEST(CssColourWriter, WritesEachForm)
{
    // The hsl texts are the shortest that read back, not the exact values: 255, 128, 0 has a hue
    // of 30.12, yet 30 gives a green of 127.5, which rounds to 128.
    const WrittenCase cases[] = {
        {{255, 128, 0}, "#ff8000", "rgb(255 128 0)", "hsl(30 100% 50%)", ""},
        {{0, 128, 0}, "#008000", "rgb(0 128 0)", "hsl(120 100% 25%)", ""},
        {{255, 255, 255}, "#ffffff", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100% 0 0)"},
        {{0, 0, 0}, "#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0% 0 0)"},
        {{128, 128, 128}, "#808080", "rgb(128 128 128)", "hsl(0 0% 50%)", ""},
    };
    for (const WrittenCase& row : cases) {
        SCOPED_TRACE(row.hex);
        EXPECT_EQ(writeHex(row.colour), row.hex);
        EXPECT_EQ(writeRgb(row.colour), row.rgb);
        EXPECT_EQ(writeHsl(row.colour), row.hsl);
        if (!row.oklch.empty()) {
            EXPECT_EQ(writeOklch(row.colour), row.oklch);
        }
    }
    // A grey has neither chroma nor hue, whatever round-off says.
    EXPECT_TRUE(writeOklch({128, 128, 128}).ends_with(" 0 0)")) << writeOklch({128, 128, 128});
}

/// The decimals of each component of a written form.
std::vector<std::string> componentsOf(const std::string& text)
{
    // Expects single blanks between components and the closing parenthesis as the last character;
    // percent signs stay on the parts.
    std::vector<std::string> parts;
    const std::size_t open = text.find('(');
    std::string inside = text.substr(open + 1, text.size() - open - 2);
    std::size_t start = 0;
    while (start <= inside.size()) {
        const std::size_t space = inside.find(' ', start);
        // For the last component `space` is npos, and the huge count that results makes substr run
        // to the end.
        parts.push_back(inside.substr(start, space - start));
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    return parts;
}

/// The text with component `which` written from `exact` with one decimal
/// fewer than it has, or nothing when it has none.
std::optional<std::string> withOneDecimalFewer(const std::string& text, std::size_t which, double exact)
{
    std::vector<std::string> parts = componentsOf(text);
    std::string& part = parts[which];
    const bool percent = part.ends_with('%');
    const std::string number = percent ? part.substr(0, part.size() - 1) : part;
    const std::size_t point = number.find('.');
    if (point == std::string::npos)
        return std::nullopt;
    // "12.34" has 5 - 2 - 1 = 2 decimals.
    const int decimals = static_cast<int>(number.size() - point - 1);
    char cut[64];
    // Rounds the exact value, not the written one, which is already rounded: 0.449 written as 0.45
    // would go on to 0.5, while the right one-decimal text is 0.4.
    std::snprintf(cut, sizeof cut, "%.*f", decimals - 1, exact);
    part = std::string(cut) + (percent ? "%" : "");
    std::string out = text.substr(0, text.find('(') + 1);
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? " " : "") + parts[i];
    return out + ")";
}

/// HSL of an 8-bit colour by the textbook formulas: hue in degrees,
/// saturation and lightness in percent.
reference::Vector exactHsl(const Rgb8& colour)
{
    const double r = colour.red / 255.0, g = colour.green / 255.0, b = colour.blue / 255.0;
    const double most = std::max({r, g, b}), least = std::min({r, g, b});
    const double lightness = (most + least) / 2;
    // Leaves before the divisions by chroma. It also covers lightness 0 and 1, where the
    // saturation's divisor would be zero.
    if (most == least)
        return {0, 0, lightness * 100};
    const double chroma = most - least;
    const double saturation = chroma / (1 - std::abs(2 * lightness - 1));
    // Adding 6 before fmod keeps hues just below red positive: 255, 0, 128 gives -0.502 + 6 =
    // 5.498, or about 329.9 degrees.
    double hue = most == r ? std::fmod((g - b) / chroma + 6, 6) : most == g ? (b - r) / chroma + 2 : (r - g) / chroma + 4;
    return {hue * 60, saturation * 100, lightness * 100};
}

// Gives lightness in percent, chroma as a number and hue in degrees, the order and units of the
// written text, so that one index serves both.
reference::Vector exactOklch(const Rgb8& colour)
{
    namespace ref = reference;
    const ref::Vector oklch = ref::polar(ref::oklabFromXyzD65(
        ref::xyzFromSpace(ref::Space::Srgb, {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0})));
    // Round-off leaves a grey with a tiny chroma and a meaningless hue, so both are set to zero.
    if (colour.red == colour.green && colour.green == colour.blue)
        return {oklch[0] * 100, 0, 0};
    return {oklch[0] * 100, oklch[1], oklch[2]};
}

TEST(CssColourWriter, NoComponentCouldLoseADecimal)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> component(0, 255);
    for (int i = 0; i < 3000; ++i) {
        const Rgb8 colour{static_cast<uint8_t>(component(random)), static_cast<uint8_t>(component(random)),
            static_cast<uint8_t>(component(random))};
        const std::pair<std::string, reference::Vector> forms[] = {
            {writeHsl(colour), exactHsl(colour)}, {writeOklch(colour), exactOklch(colour)}};
        for (const auto& [text, exact] : forms) {
            SCOPED_TRACE(text);
            const CssRead read = readCssColour(text);
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read->rgb, colour);
            EXPECT_FALSE(read->gamutMapped);
            for (std::size_t which = 0; which < 3; ++which) {
                // One component is shortened at a time, with the other two left as written.
                const std::optional<std::string> shorter = withOneDecimalFewer(text, which, exact[which]);
                if (!shorter)
                    continue;
                const CssRead shorterRead = readCssColour(*shorter);
                // A shorter text counts against the writer only if it is accepted, gives the same
                // colour and needs no gamut mapping.
                EXPECT_FALSE(shorterRead.ok() && shorterRead->rgb == colour && !shorterRead->gamutMapped)
                    << *shorter << " reads back too";
            }
        }
    }
}

TEST(CssColourWriter, EveryColourReadsBackFromEveryForm)
{
#ifdef TINTARO_SANITIZE
    GTEST_SKIP() << "16,777,216 colours take too long under the sanitizers";
#endif
    // hardware_concurrency may return 0 when the number is unknown, so at least one worker is
    // ensured.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<uint32_t> failures{0};
    // UINT32_MAX stands for no failure; packed colours end at 0xffffff and cannot collide with it.
    std::atomic<uint32_t> firstFailure{UINT32_MAX};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it. The rest is captured by reference
        // and outlives the workers, which are joined below.
        workers.emplace_back([&, t] {
            // Stepping by the thread count splits the colours without overlap: of 8 workers,
            // number 3 takes 3, 11, 19 and so on.
            for (uint32_t packed = t; packed < (1u << 24); packed += threads) {
                const Rgb8 colour{static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                    static_cast<uint8_t>(packed)};
                for (const Writer writer : {writeHex, writeRgb, writeHsl, writeOklch}) {
                    const CssRead read = readCssColour(writer(colour));
                    // !read comes first so that a refused text is not dereferenced.
                    if (!read || read->rgb != colour || read->gamutMapped) {
                        ++failures;
                        // Reset for each failure, because a failed exchange overwrites it. The
                        // colour kept is the first one reported, not necessarily the lowest.
                        uint32_t expected = UINT32_MAX;
                        firstFailure.compare_exchange_strong(expected, packed);
                    }
                }
            }
        });
    }
    // Joining comes before the counts are read, and a std::thread destroyed while joinable would
    // end the program.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failures.load(), 0u) << "first failing colour: " << std::hex << firstFailure.load();
}

} // namespace
} // namespace tintaro::naming::css
