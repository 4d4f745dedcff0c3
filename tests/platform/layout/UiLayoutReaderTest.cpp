// Reading the shipped page layout into the checked description, and
// writing it back for Qt's loader without losing anything.

#include "../headless/HeadlessTestSupport.h"

#include "platform/layout/UiLayoutReader.h"
#include "platform/layout/UiLayoutWriter.h"

#include <gtest/gtest.h>

namespace tintaro::platform::layout {
namespace {

// Gives the first widget of that name, or null. The pointer leads into `layout.widgets`, so it is
// good only while that description lives and its list is unchanged.
const Widget* find(const LayoutDescription& layout, std::string_view name)
{
    for (const Widget& widget : layout.widgets)
        if (widget.name == name)
            return &widget;
    return nullptr;
}

// Throws when the shipped layout is refused, so the test calling it fails with the reader's
// message rather than going on with an empty description.
LayoutDescription shipped()
{
    auto read = readUiLayout(headless::testing::shippedLayout());
    if (!read)
        throw std::runtime_error(read.error().message);
    return std::move(read).value();
}

TEST(UiLayoutReaderTest, EachClassOfTheShippedPageBecomesItsKind)
{
    const LayoutDescription layout = shipped();
    // One widget for each kind the test expects. nameGroup stands for Structure, a container that
    // is none of the controls.
    const std::pair<const char*, ControlKind> kinds[] = {
        {"colorPickerView", ControlKind::Page}, {"redField", ControlKind::TextField},
        {"colorName", ControlKind::Label}, {"redSlider", ControlKind::Slider},
        {"closenessIndicator", ControlKind::Level}, {"colorWellNamed", ControlKind::ColourWell},
        {"aboutButton", ControlKind::Button}, {"creditsField", ControlKind::TextView},
        {"aboutPanel", ControlKind::Sheet}, {"nameGroup", ControlKind::Structure},
    };
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        const Widget* widget = find(layout, name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->kind, kind);
    }
    // Compares addresses: page() must give the element in the list itself, not an equal copy.
    EXPECT_EQ(&layout.page(), find(layout, "colorPickerView"));
}

TEST(UiLayoutReaderTest, KeepsConnectionsApartFromPropertiesAndEachWidgetsParent)
{
    const LayoutDescription layout = shipped();
    // Dereferenced without a check, so renaming nameEntry in the shipped layout crashes this test
    // instead of failing it.
    const Widget& entry = *find(layout, "nameEntry");
    EXPECT_EQ(entry.action, "setColorFromName:");
    EXPECT_EQ(entry.delegate, "owner");
    EXPECT_EQ(entry.property("action"), nullptr);
    // No value means that the layout names no delegate, which differs from an empty name.
    EXPECT_EQ(find(layout, "redField")->delegate, std::nullopt);
    EXPECT_EQ(find(layout, "colorName")->action, std::nullopt);

    // Through the group box and its layouts, the entry lies in the page;
    // the close button lies in the sheet.
    EXPECT_EQ(layout.widgets[entry.parent].name, "nameGroup");
    // `parent` is an index into `widgets`. Layout elements between two widgets are skipped, so the
    // group box leads straight to the page.
    EXPECT_EQ(layout.widgets[find(layout, "nameGroup")->parent].name, "colorPickerView");
    EXPECT_EQ(layout.widgets[find(layout, "closeAboutButton")->parent].name, "aboutPanel");
    EXPECT_EQ(find(layout, "redSlider")->numberProperty("maximum"), 255);
    EXPECT_EQ(find(layout, "selectButton")->boolProperty("enabled"), false);
}

// Comparing the two written texts is not enough: a property the writer drops would be absent from
// both. The second reading is therefore also compared with the first description.
TEST(UiLayoutReaderTest, WritingBackKeepsEveryWidgetPropertyAndCell)
{
    const LayoutDescription layout = shipped();
    const std::string written = writeUiLayout(layout);
    auto reread = readUiLayout(written);
    ASSERT_TRUE(reread) << reread.error().message;
    EXPECT_EQ(writeUiLayout(reread.value()), written) << "written back, the layout reads as the same";
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(reread.value().widgets.size(), layout.widgets.size());
    for (std::size_t i = 0; i < layout.widgets.size(); ++i) {
        SCOPED_TRACE(layout.widgets[i].name);
        EXPECT_EQ(reread.value().widgets[i].name, layout.widgets[i].name);
        EXPECT_EQ(reread.value().widgets[i].kind, layout.widgets[i].kind);
        // Compares only how many properties there are; a changed value has to show in the other
        // checks.
        EXPECT_EQ(reread.value().widgets[i].properties.size(), layout.widgets[i].properties.size());
        EXPECT_EQ(reread.value().widgets[i].action, layout.widgets[i].action);
    }
    // Details that the comparisons above could miss if reader and writer both lost them.
    for (const char* kept : {R"(row="3" column="1" colspan="2" alignment="Qt::AlignLeft")", "<width>16777215</width>",
             "<tabstop>aboutButton</tabstop>", "<class>ColorWell</class>", R"(<property name="sizeHint" stdset="0">)"}) {
        SCOPED_TRACE(kept);
        EXPECT_NE(written.find(kept), std::string::npos);
    }
}

// Each case tightens one limit and leaves the others at their defaults, so only that limit can
// cause the refusal. Ten widgets are too few, for instance, because the tests above already look
// up thirteen by name.
TEST(UiLayoutReaderTest, TighterLimitsRefuseTheShippedPage)
{
    const std::string xml = headless::testing::shippedLayout();
    const std::pair<LayoutLimits, NibLoadFailure> cases[] = {
        {LayoutLimits{.maxWidgets = 10}, NibLoadFailure::TooManyControls},
        {LayoutLimits{.maxDepth = 8}, NibLoadFailure::TooDeep},
        {LayoutLimits{.maxPixels = 300}, NibLoadFailure::OutOfBounds},
        {LayoutLimits{.maxBytes = 1000}, NibLoadFailure::TooLarge},
    };
    for (const auto& [limits, failure] : cases) {
        SCOPED_TRACE(static_cast<int>(failure));
        auto read = readUiLayout(xml, limits);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, failure);
    }
}

} // namespace
} // namespace tintaro::platform::layout
