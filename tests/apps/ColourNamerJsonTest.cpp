// `tintaro name --json` writes a naming line in place when it fits its
// output buffer and through the general JSON writer otherwise: the two must
// give the same bytes for every kind of input, entry and metric.

#include "apps/cli/ColourNamer.h"
#include "apps/cli/OutputBuffer.h"
#include "naming/perceptual/PerceptualSearch.h"
#include "naming/search/RgbSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tintaro::cli {
namespace {

// Names every input with a namer whose output buffer has `capacity` bytes.
std::string namedAsJson(const naming::ColourTable& table, naming::ColourMetric metric,
    const std::vector<std::string>& inputs, std::size_t capacity, bool describe = false)
{
    const naming::RgbSearch rgb(table);
    std::optional<naming::PerceptualSearch> perceptual;
    if (metric != naming::ColourMetric::Rgb)
        perceptual.emplace(table, metric);
    std::string collected, refusals;
    {
        OutputBuffer out(collected, capacity);
        ColourNamer::Settings settings;
        settings.metric = metric;
        settings.json = true;
        settings.describe = describe;
        ColourNamer namer(rgb, settings, perceptual ? &*perceptual : nullptr, out, &refusals);
        uint64_t position = 0;
        for (const std::string& input : inputs)
            namer.name(input, {"argument", ++position});
        out.flush();
    }
    return collected;
}

TEST(ColourNamerJson, LineWrittenInPlaceEqualsTheGeneralWritersLine)
{
    const naming::ColourTable table = naming::ColourTable::fromEntries({{"Navy", "#000080"},
        {"tab\there", "#010203"}, {"quote\"d", "#FF8000"}, {"back\\slash", "#070809"},
        {std::string(3000, 'x'), "#0a0b0c"}, {"\x01\xc2\x85", "#0d0e0f"}, {"Ünïcödé", "#101112"},
        {"#abcdef", "#abcdef"}});
    const std::vector<std::string> inputs = {"#000080", "#ff8000", "ff8000", "#f80", "#ff800080", "#f808",
        "255,128,0", " 1 2 3 ", "rgb(100% 50% 0%)", "rgba(255, 128, 0, 0.5)", "Navy", "#abcdef", "#0a0b0c",
        "quote\"d", "#010203", "#0d0e0f", "#101112"};
    for (const bool describe : {false, true})
        for (const naming::ColourMetric metric :
            {naming::ColourMetric::Rgb, naming::ColourMetric::Oklab, naming::ColourMetric::Ciede2000}) {
            SCOPED_TRACE(std::string(naming::nameOfMetric(metric)) + (describe ? " --describe" : ""));
            const std::string inPlace = namedAsJson(table, metric, inputs, 1u << 16, describe);
            // Too small for any line in place: every line goes through the general writer.
            const std::string general = namedAsJson(table, metric, inputs, 64, describe);
            ASSERT_EQ(std::count(inPlace.begin(), inPlace.end(), '\n'), static_cast<long>(inputs.size()));
            EXPECT_EQ(inPlace, general);
            EXPECT_EQ(inPlace.find("\"description\":") != std::string::npos, describe);
        }
}

} // namespace
} // namespace tintaro::cli
