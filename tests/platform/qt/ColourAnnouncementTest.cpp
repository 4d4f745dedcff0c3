// What a screen reader is told when the panel's colour changes.

#include "QtTestEnvironment.h"

#include "apps/panel/ColourAnnouncement.h"
#include "apps/panel/PanelColourReader.h"
#include "apps/panel/PickersDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tintaro::qttest {
namespace {

TEST(ColourAnnouncement, SaysTheNearestNameAndHowCloseItIsInWords)
{
    const panel::PanelColourReader named(
        panel::tintaroTablePath(std::filesystem::path(TINTARO_BUNDLE_DIR).parent_path()));
    const struct {
        const char* colour;
        const char* said;
    } rows[] = {
        {"#ff8000", "DarkOrange, 99 percent"},
        {"#ff8c00", "DarkOrange, 100 percent"},
        {"#008080", "Teal, 100 percent"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colour);
        EXPECT_EQ(panel::colourAnnouncement(QColor(QString::fromLatin1(row.colour)), named), row.said);
    }
    // Only the colour is named: what shows through a translucent one is not.
    EXPECT_EQ(panel::colourAnnouncement(QColor(255, 140, 0, 10), named), "DarkOrange, 100 percent");
}

TEST(ColourAnnouncement, WithoutATableSaysTheColourText)
{
    const panel::PanelColourReader unnamed;
    EXPECT_EQ(panel::colourAnnouncement(QColor(255, 128, 0), unnamed), "#ff8000");
}

} // namespace
} // namespace tintaro::qttest
