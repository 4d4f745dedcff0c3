// What a screen reader is told when the panel's colour changes.

#include "QtTestEnvironment.h"

#include "apps/panel/ColourAnnouncement.h"
#include "apps/panel/PanelColourReader.h"
#include "apps/panel/PickersDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tintaro::qttest {
namespace {

TEST(ColourAnnouncement, SaysTheNearestNameThenTheDescriptionAndFamily)
{
    const panel::PanelColourReader named(
        panel::tintaroTablePath(std::filesystem::path(TINTARO_BUNDLE_DIR).parent_path()));
    const struct {
        const char* colour;
        const char* said;
    } rows[] = {
        // The closeness only where the name is not the colour's own.
        {"#ff8000", "DarkOrange, 99 percent: vivid orange, orange family"},
        {"#ff8c00", "DarkOrange: vivid orange, orange family"},
        {"#008080", "Teal: strong bluish green, green family"},
        {"#ffffff", "White: white, white family"},
        {"#e50000", "Red, 91 percent: vivid red, red family"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colour);
        EXPECT_EQ(panel::colourAnnouncement(QColor(QString::fromLatin1(row.colour)), named), row.said);
    }
    // Only the colour is named: what shows through a translucent one is not.
    EXPECT_EQ(panel::colourAnnouncement(QColor(255, 140, 0, 10), named), "DarkOrange: vivid orange, orange family");
}

TEST(ColourAnnouncement, WithoutATableSaysTheColourTextAndTheDescription)
{
    const panel::PanelColourReader unnamed;
    EXPECT_EQ(panel::colourAnnouncement(QColor(255, 128, 0), unnamed), "#ff8000: vivid orange, orange family");
}

} // namespace
} // namespace tintaro::qttest
