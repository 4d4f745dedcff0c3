// The about sheet: its three states, and what it shows from the bundle.

#include "PickerFixture.h"

#include "platform/headless/HeadlessApplication.h"
#include "platform/headless/HeadlessWindow.h"

#include <fstream>

namespace tintaro::testing {
namespace {

using SheetState = headless::HeadlessPanel::SheetState;

// The constructor provides the view first because the controls exist only once a layout is loaded:
// nib(), and so every helper here, throws before that. A failed ASSERT_TRUE in open() or close()
// ends only the helper, so the calling test runs on with the failure recorded.
class AboutSheet : public PickerFixture {
protected:
    AboutSheet() { provide(); }

    headless::HeadlessPanel& sheet() { return control<headless::HeadlessPanel>("aboutPanel"); }
    std::string credits() { return control<headless::HeadlessTextView>("creditsField").string(); }
    void open() { ASSERT_TRUE(button("aboutButton").press()); }
    void close() { ASSERT_TRUE(button("closeAboutButton").press()); }
};

TEST_F(AboutSheet, OpensOverThePanelsWindowAndClosesAgain)
{
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(sheet().sheetState(), SheetState::None);

    open();
    EXPECT_TRUE(sheet().isVisible());
    EXPECT_EQ(sheet().sheetState(), SheetState::Running);
    EXPECT_EQ(sheet().sheetParent(), &panel.window());
    EXPECT_FALSE(panel.window().acceptsInput());
    // While the sheet is up, the page under it takes no input.
    EXPECT_FALSE(slider("redSlider").userMove(10));

    close();
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(sheet().sheetParent(), nullptr);
    EXPECT_TRUE(panel.window().acceptsInput());
    // The same move was refused while the sheet was up, so its success here shows that the sheet
    // alone held it back.
    EXPECT_TRUE(slider("redSlider").userMove(10));
}

TEST_F(AboutSheet, ShowsCreditsCopyrightAndVersion)
{
    open();
    EXPECT_EQ(text("versionField").stringValue(), "Version 1.0");
    EXPECT_EQ(text("copyrightField").stringValue(), "Copyright © 2026–2027 The Tintaro developers. MIT licence");
    EXPECT_NE(credits().find("Tintaro"), std::string::npos);
}

TEST_F(AboutSheet, EachLineIsWrittenOnlyWhenItsKeyIsPresent)
{
    struct Row {
        const char* why;
        std::optional<std::string> version;
        std::optional<std::string> copyright;
        const char* versionShown;
        const char* copyrightShown;
    };
    const Row rows[] = {
        {"both", "2.0", "Copyright A", "Version 2.0", "Copyright A"},
        {"no copyright", "3.0", std::nullopt, "Version 3.0", "Copyright A"},
        {"no version", std::nullopt, "Copyright B", "Version 3.0", "Copyright B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestBundle::Options options;
        options.version = row.version;
        options.copyright = row.copyright;
        TestBundle bundle(options);
        bundle.useForTintaro();
        open();
        // An open sheet blocks the window's input, so the next row could not press the about
        // button without this.
        close();
        // The choice of bundle outlasts the TestBundle object, so it is undone before the object
        // goes out of scope.
        useBuiltBundleForTintaro();
        EXPECT_EQ(text("versionField").stringValue(), row.versionShown);
        EXPECT_EQ(text("copyrightField").stringValue(), row.copyrightShown);
    }
}

TEST_F(AboutSheet, TheLayoutsTextsStandWithoutTheKeys)
{
    // Read before the first opening, so these are the layout's own texts.
    const std::string versionBefore = text("versionField").stringValue();
    const std::string copyrightBefore = text("copyrightField").stringValue();
    TestBundle::Options options;
    options.version = std::nullopt;
    options.copyright = std::nullopt;
    TestBundle bundle(options);
    bundle.useForTintaro();
    open();
    useBuiltBundleForTintaro();
    EXPECT_EQ(text("versionField").stringValue(), versionBefore);
    EXPECT_EQ(text("copyrightField").stringValue(), copyrightBefore);
}

TEST_F(AboutSheet, EveryShowingReadsTheCreditsAgain)
{
    TestBundle bundle({});
    bundle.useForTintaro();
    open();
    close();
    const std::string first = credits();
    ASSERT_FALSE(first.empty());

    control<headless::HeadlessTextView>("creditsField").textStorage().setAttributedString(nullptr);
    // The bundle stays the same and only its file changes, so new text can come only from a second
    // reading. The temporary stream closes at the end of the statement, before open() reads.
    std::ofstream(bundle.resources() / "Credits.rtf") << "{\\rtf1\\ansi New credits\\par}";
    open();
    useBuiltBundleForTintaro();
    // Compares just the 11 characters of "New credits", leaving open what the closing paragraph
    // mark adds.
    EXPECT_EQ(credits().substr(0, 11), "New credits");
}

TEST_F(AboutSheet, MissingOrUnreadableCreditsEmptyTheView)
{
    // Fills the view first, so that the empty text below is a result of the later showing and not
    // the starting state.
    open();
    close();
    ASSERT_FALSE(credits().empty());
    TestBundle::Options options;
    options.credits = false;
    TestBundle bundle(options);
    bundle.useForTintaro();
    open();
    close();
    EXPECT_EQ(credits(), "");

    std::ofstream(bundle.resources() / "Credits.rtf") << "not a document";
    open();
    useBuiltBundleForTintaro();
    EXPECT_EQ(credits(), "");
}

TEST_F(AboutSheet, TheEndRemovesTheSheetWhateverItsReturnCode)
{
    // Ends the sheet directly instead of through its button. Each pass after the first also relies
    // on the previous end having freed the window for open().
    for (int32_t code : {0, 1, -1000}) {
        SCOPED_TRACE(code);
        open();
        ASSERT_TRUE(sheet().endAsSheet(code));
        EXPECT_FALSE(sheet().isVisible());
        EXPECT_TRUE(panel.window().acceptsInput());
    }
}

} // namespace
} // namespace tintaro::testing

namespace tintaro::testing {
namespace {

// Unlike AboutSheet, does not provide the view on construction, so the test can choose its bundle
// before the layout is loaded.
class AboutSheetMissing : public PickerFixture {};

TEST_F(AboutSheetMissing, ALayoutWithoutTheSheetShowsNothingAndKeepsThePageUsable)
{
    TestBundle::Options options;
    options.layoutContent = R"(<ui version="4.0"><widget class="QWidget" name="colorPickerView">
        <widget class="QPushButton" name="aboutButton"><property name="action" stdset="0"><string>showAboutPanel:</string></property></widget>
        <widget class="QSlider" name="redSlider"><property name="action" stdset="0"><string>colorChangedFromSlider:</string></property></widget>
        </widget></ui>)";
    TestBundle bundle(options);
    bundle.useForTintaro();
    provide();
    useBuiltBundleForTintaro();
    ASSERT_TRUE(button("aboutButton").press());
    EXPECT_EQ(backend.application().sheetsBegun(), 0u);
    EXPECT_TRUE(panel.window().acceptsInput());
    EXPECT_TRUE(slider("redSlider").userMove(10));
}

} // namespace
} // namespace tintaro::testing
