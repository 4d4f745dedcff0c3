/*
 * Runs sheets through HeadlessApplication and checks the link between a panel and its host window.
 * Beginning a sheet shows it and blocks the window, ending it tells the delegate, and ordering it
 * out releases the window, in that order. The fixture puts one button on the page and one on the
 * sheet, so that press() shows which side takes input. The last test destroys or replaces one side
 * at a time and checks that the other keeps no pointer to it.
 */
#include "platform/Application.h"
#include "platform/Outlet.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tintaro::platform::headless {
namespace {

// Keeps the arguments of each call for later comparison and can order the sheet out from inside
// the callback.
struct RecordingSheetDelegate : SheetDelegate {
    struct Call {
        Window* sheet;
        int32_t returnCode;
        void* context;
    };
    std::vector<Call> calls;
    // When set, a single endSheet both ends the sheet and releases its window.
    bool orderOutWhenEnded = false;

    void sheetDidEnd(Window& sheet, int32_t returnCode, void* context) override
    {
        calls.push_back({&sheet, returnCode, context});
        if (orderOutWhenEnded)
            sheet.orderOut();
    }
};

// A host window showing a page with a button, and a sheet with a button.
class SheetTest : public ::testing::Test {
protected:
    // Builds the chains that input depends on: the page button leads to the window through the
    // page, the sheet button to the panel. page.window() is the host only after setContentView.
    void SetUp() override
    {
        window.setContentView(&page);
        window.orderFront();
        pageButton.setContainer(&page);
        sheetButton.setContainer(&sheet);
    }

    HeadlessApplication application;
    HeadlessWindow window{"panelWindow"};
    HeadlessView page{"colorPickerView"};
    HeadlessPanel sheet{"aboutPanel"};
    HeadlessButton pageButton{"aboutButton"};
    HeadlessButton sheetButton{"closeAboutButton"};
    RecordingSheetDelegate delegate;
    // Only its address is used, to check that the context pointer reaches the delegate unchanged.
    int context = 0;
};

TEST_F(SheetTest, ASheetRunsModalForItsWindowUntilOrderedOut)
{
    // Accepted before the sheet begins, so the refusal further down can be put down to the sheet.
    EXPECT_TRUE(pageButton.press());
    application.beginSheet(sheet, page.window(), delegate, &context);

    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.sheetState(), HeadlessPanel::SheetState::Running);
    EXPECT_EQ(sheet.sheetParent(), &window);
    EXPECT_EQ(HeadlessApplication::sheetAttachedTo(window), &sheet);
    EXPECT_FALSE(window.acceptsInput());
    EXPECT_FALSE(pageButton.press()) << "the window under a sheet takes no input";
    EXPECT_TRUE(sheetButton.press()) << "the sheet does";
    EXPECT_TRUE(delegate.calls.empty()) << "beginning returns at once";

    application.endSheet(sheet);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].sheet, static_cast<Window*>(&sheet));
    // endSheet is given no code here, and the delegate then receives 0.
    EXPECT_EQ(delegate.calls[0].returnCode, 0);
    EXPECT_EQ(delegate.calls[0].context, &context);
    EXPECT_EQ(sheet.sheetState(), HeadlessPanel::SheetState::Ended);
    EXPECT_TRUE(sheet.isVisible()) << "an ended sheet stays on the screen";
    // Ending alone does not release the window; the sheet remains attached until orderOut below.
    EXPECT_FALSE(window.acceptsInput());

    sheet.orderOut();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.sheetState(), HeadlessPanel::SheetState::None);
    EXPECT_EQ(HeadlessApplication::sheetAttachedTo(window), nullptr);
    EXPECT_TRUE(pageButton.press());
}

TEST_F(SheetTest, EndingCallsTheDelegateOnlyForARunningSheet)
{
    application.endSheet(sheet);
    EXPECT_TRUE(delegate.calls.empty()) << "never begun";

    // With this set, the first endSheet takes the sheet from running to ordered out, and the
    // second finds nothing to end, so both counts stay at 1.
    delegate.orderOutWhenEnded = true;
    application.beginSheet(sheet, &window, delegate, nullptr);
    application.endSheet(sheet);
    application.endSheet(sheet);
    EXPECT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(application.sheetsEnded(), 1u);
    EXPECT_TRUE(window.acceptsInput());

    // A nil window is not a running sheet, so ending it adds no call.
    application.endSheet(nilControl<Window>());
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(SheetTest, ASecondSheetOnTheSameWindowIsRefused)
{
    HeadlessPanel other("otherSheet");
    application.beginSheet(sheet, &window, delegate, nullptr);
    application.beginSheet(other, &window, delegate, nullptr);
    // A sheet that is already running is refused as well, which makes two refusals against one
    // sheet begun.
    application.beginSheet(sheet, &window, delegate, nullptr);
    EXPECT_EQ(application.sheetsBegun(), 1u);
    EXPECT_EQ(application.sheetsRefused(), 2u);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(HeadlessApplication::sheetAttachedTo(window), &sheet);

    application.endSheet(sheet);
    application.beginSheet(other, &window, delegate, nullptr);
    EXPECT_FALSE(other.isVisible()) << "an ended sheet still holds its window until it is ordered out";

    sheet.orderOut();
    application.beginSheet(other, &window, delegate, nullptr);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(HeadlessApplication::sheetAttachedTo(window), &other);
}

TEST_F(SheetTest, SheetsThatAreNoPanelsAreRefusedAndWindowlessOnesShowAlone)
{
    // The refusal must leave the window untouched, or it would stay blocked with no sheet to order
    // out.
    application.beginSheet(nilControl<Window>(), &window, delegate, nullptr);
    EXPECT_EQ(application.sheetsRefused(), 1u);
    EXPECT_TRUE(window.acceptsInput());

    // Without a host the panel is shown with no parent, and the fixture's window goes on taking
    // input.
    application.beginSheet(sheet, nullptr, delegate, nullptr);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.sheetParent(), nullptr);
    EXPECT_TRUE(window.acceptsInput());
    application.endSheet(sheet);
    // The one call belongs to the windowless sheet; the refused one added none.
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(SheetTest, WhicheverSideGoesFirstCutsTheLink)
{
    {
        // Destroyed at the end of the block while still running, so the window must drop its
        // pointer and take input again without endSheet or orderOut.
        HeadlessPanel shortLived("shortLived");
        application.beginSheet(shortLived, &window, delegate, nullptr);
        EXPECT_FALSE(window.acceptsInput());
    }
    EXPECT_EQ(window.attachedSheet(), nullptr);
    EXPECT_TRUE(window.acceptsInput());

    {
        // The reverse case: the host goes first, and the surviving sheet loses its parent and is
        // hidden.
        HeadlessWindow shortLived("shortLived");
        application.beginSheet(sheet, &shortLived, delegate, nullptr);
    }
    EXPECT_EQ(sheet.sheetParent(), nullptr);
    EXPECT_FALSE(sheet.isVisible());

    {
        HeadlessView shortLived("shortLived");
        // Replaces the fixture's page, which must forget the window at once; when the new view
        // dies, the window is left without content.
        window.setContentView(&shortLived);
        EXPECT_EQ(page.window(), nullptr) << "a window holds one page";
    }
    EXPECT_EQ(window.contentView(), nullptr);
    // Held by pointer so that the window can be destroyed at a chosen point while the page lives
    // on.
    auto gone = std::make_unique<HeadlessWindow>("gone");
    gone->setContentView(&page);
    gone.reset();
    EXPECT_EQ(page.window(), nullptr);
}

} // namespace
} // namespace tintaro::platform::headless
