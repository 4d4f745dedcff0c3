// The host protocol: creation, the fixed answers, the button image, the
// view provision with its two checks, the keyword list and teardown.

#include "PickerFixture.h"
#include "TintaroTestPeer.h"

#include "naming/table/ColourTable.h"
#include "platform/AssertionHandler.h"

#include <set>

namespace tintaro::testing {
namespace {

using platform::AssertionFailure;

// Nothing is provided in advance, so that a test can look at the picker before its first
// provision.
class Lifecycle : public PickerFixture {};

TEST_F(Lifecycle, SupportsOnlyItsPrivateMode)
{
    // 65534 and 65536 are the neighbours of the one supported mode. The low 16 bits of -1 are
    // 65535, so a comparison cut to 16 bits would wrongly accept it.
    for (int32_t mode : {0, 1, -1, 65534, 65536, 0x7fffffff}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(picker->supportsMode(mode));
    }
    EXPECT_TRUE(picker->supportsMode(65535));
    EXPECT_EQ(picker->currentMode(), 65535);
    provide();
    EXPECT_EQ(picker->currentMode(), 65535);
    EXPECT_TRUE(picker->supportsMode(65535));
}

TEST_F(Lifecycle, FixedTextsWhateverTheState)
{
    // The first round runs before the provision and the second after it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(picker->description(), "Tintaro - provides the name of the color");
        EXPECT_EQ(picker->_buttonToolTip(), "Tintaro");
        if (round == 0)
            provide();
    }
}

TEST_F(Lifecycle, EachButtonImageIsNewAndSizedForTheToolbar)
{
    platform::Image first = picker->provideNewButtonImage();
    platform::Image second = picker->provideNewButtonImage();
    EXPECT_TRUE(first.isValid());
    EXPECT_EQ(first.width(), 32.0);
    EXPECT_EQ(first.height(), 32.0);
    EXPECT_TRUE(first.scalesWhenResized());
    EXPECT_GT(first.pixelWidth(), 0);
    // Two separate images: changing one leaves the other alone.
    first.setSize(8.0, 8.0);
    EXPECT_EQ(second.width(), 32.0);
}

TEST_F(Lifecycle, CreationSetsNothing)
{
    EXPECT_TRUE(TintaroTestPeer(*picker).builtInKeywords().empty());
    EXPECT_FALSE(TintaroTestPeer(*picker).isCompletePosting());
    EXPECT_FALSE(TintaroTestPeer(*picker).isCommandHandling());
    EXPECT_EQ(backend.nibLoader().nibLoadedFor(*picker), nullptr);
    // The server counts the version checks: creating a picker asks for none.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(Lifecycle, FirstProvisionLoadsTheLayoutChecksOnceAndListsEveryName)
{
    platform::View& view = provide();
    // The addresses are compared: the host gets the root view of the loaded nib itself.
    EXPECT_EQ(&view, nib().rootView());
    EXPECT_EQ(server.requestCount(), 1u);

    const auto& names = TintaroTestPeer(*picker).builtInKeywords().names();
    const auto entries = Tintaro::dictionaryColors().entries();
    // This one has to stop the test, because the loop below uses one index for both lists.
    ASSERT_EQ(names.size(), entries.size());
    // Names that share a colour, such as "Aqua" and "Cyan", count separately.
    EXPECT_EQ(names.size(), 140u);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], entries[i].name());
}

TEST_F(Lifecycle, LaterProvisionsKeepTheViewAndRebuildTheKeywordsOnce)
{
    platform::View& first = provide();
    headless::HeadlessNib* loaded = &nib();
    platform::View& second = provide(false);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&nib(), loaded);
    // The layout is loaded once, but every provision makes its own version check, hence the second
    // request.
    EXPECT_EQ(server.requestCount(), 2u);
    const auto& names = TintaroTestPeer(*picker).builtInKeywords().names();
    EXPECT_EQ(names.size(), 140u);
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_F(Lifecycle, AnotherInitialRequestLoadsANewForm)
{
    provide();
    headless::HeadlessNib* before = &nib();
    provide(true);
    EXPECT_NE(&nib(), before);
    // The outlets point at the new form: a colour reaches its controls.
    picker->setColor(platform::Colour::withCalibratedRed(1.0, 0.0, 0.0, 1.0));
    EXPECT_EQ(text("colorName").stringValue(), "Red");
}

TEST_F(Lifecycle, AFirstProvisionWithoutTheFlagReportsAMissingView)
{
    // The exception is caught by hand because its report is examined, which EXPECT_THROW would not
    // allow.
    try {
        picker->provideNewView(false);
        FAIL() << "the provision went through";
    } catch (const AssertionFailure& failure) {
        const auto& report = failure.report();
        EXPECT_EQ(report.method, "provideNewView:");
        EXPECT_EQ(report.object, picker.get());
        EXPECT_EQ(report.description, "colorPickerView is nil!");
        EXPECT_TRUE(report.file.ends_with("picker/Tintaro.cpp")) << report.file;
        EXPECT_GT(report.line, 0);
    }
    // The provision ended at the check: no version check, no keyword list.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(TintaroTestPeer(*picker).builtInKeywords().empty());
}

TEST_F(Lifecycle, ALayoutThatFailsToLoadIsReported)
{
    struct Row {
        const char* why;
        TestBundle::Options options;
    };
    TestBundle::Options missing;
    missing.layout = false;
    TestBundle::Options malformed;
    // Both elements are left open, so this is not well-formed XML.
    malformed.layoutContent = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"colorPickerView\">";
    TestBundle::Options unknownAction;
    // Well-formed, but the button names an action that the picker does not have.
    unknownAction.layoutContent = R"(<ui version="4.0"><widget class="QWidget" name="colorPickerView">
        <widget class="QPushButton" name="selectButton"><property name="action" stdset="0"><string>explode:</string></property></widget>
        </widget></ui>)";
    const Row rows[] = {{"missing", missing}, {"malformed", malformed}, {"unknown action", unknownAction}};

    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestBundle bundle(row.options);
        bundle.useForTintaro();
        try {
            picker->provideNewView(true);
            // Unlike FAIL, this does not leave the test, so the built bundle is still put back
            // below and the remaining rows still run.
            ADD_FAILURE() << "the provision went through";
        } catch (const AssertionFailure& failure) {
            EXPECT_EQ(failure.report().description, "NIB did not load");
        }
        // The built bundle is put back before this round's own bundle goes out of scope.
        useBuiltBundleForTintaro();
        // A failed load leaves no nib behind, and the provision ends before the version check and
        // the keyword list.
        EXPECT_EQ(backend.nibLoader().nibLoadedFor(*picker), nullptr);
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_TRUE(TintaroTestPeer(*picker).builtInKeywords().empty());
    }
}

TEST_F(Lifecycle, ALayoutWithoutThePageIsReportedAsAMissingView)
{
    TestBundle::Options options;
    // This layout loads without error but has no widget called colorPickerView. It passes the
    // first check and is caught by the second, hence the other description.
    options.layoutContent = R"(<ui version="4.0"><widget class="QWidget" name="somethingElse"></widget></ui>)";
    TestBundle bundle(options);
    bundle.useForTintaro();
    try {
        picker->provideNewView(true);
        ADD_FAILURE() << "the provision went through";
    } catch (const AssertionFailure& failure) {
        EXPECT_EQ(failure.report().description, "colorPickerView is nil!");
    }
    useBuiltBundleForTintaro();
}

class CountingHandler final : public platform::AssertionHandler {
public:
    // It records the report and returns, where a handler would normally throw to end the method.
    void handleFailureInMethod(const platform::AssertionFailureReport& report) override
    {
        descriptions.push_back(report.description);
    }
    std::vector<std::string> descriptions;
};

TEST_F(Lifecycle, AHandlerThatReturnsStillEndsTheProvision)
{
    CountingHandler handler;
    host.platformHost().useAssertionHandler(&handler);
    // The handler has returned by then, so the provision must throw by itself and not carry on
    // with a missing view.
    EXPECT_THROW(picker->provideNewView(false), AssertionFailure);
    // The handler is a local object that the host knows by pointer, so it is taken out before it
    // goes out of scope.
    host.platformHost().useAssertionHandler(nullptr);
    // One entry also shows that the failure was reported a single time.
    EXPECT_EQ(handler.descriptions, std::vector<std::string>{"colorPickerView is nil!"});
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(Lifecycle, TeardownBeforeAnyProvisionAndANewPickerAfterIt)
{
    // This picker never loaded a view, so its teardown has to manage without one.
    host.destroyPicker();
    host.makePicker();
    provide();
    EXPECT_EQ(TintaroTestPeer(*picker).builtInKeywords().names().size(), 140u);
    picker->setColor(platform::Colour::withCalibratedRed(0.0, 0.0, 1.0, 1.0));
    EXPECT_EQ(text("colorName").stringValue(), "Blue");
}

TEST_F(Lifecycle, APickerMadeAfterAnothersTeardownSeesTheWholeTable)
{
    provide();
    host.destroyPicker();
    // The table belongs to the class and not to a picker, so it can be asked for while no picker
    // exists and must still be complete.
    EXPECT_EQ(Tintaro::dictionaryColors().count(), 140);
    host.makePicker();
    provide();
    EXPECT_EQ(TintaroTestPeer(*picker).builtInKeywords().names().size(), 140u);
}

} // namespace
} // namespace tintaro::testing
