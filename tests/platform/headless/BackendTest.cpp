/*
 * Checks that calls made through the global backend() reach the one HeadlessBackend a Host was
 * built with, by sending beeps, URLs and a nib load through that entry point and then reading the
 * results from the backend object itself.
 */
#include "HeadlessTestSupport.h"

#include "platform/Bundle.h"
#include "platform/Host.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace tintaro::platform::headless {
namespace {

// The picker reaches the backend only through platform::backend(), which
// gives the host's.
TEST(HeadlessBackendTest, ServesThePickerThroughThePlatformEntryPoint)
{
    HeadlessBackend headless;
    auto host = std::make_unique<Host>(HostSetup{.backend = &headless});

    backend().beep();
    backend().beep();
    EXPECT_TRUE(backend().workspace().openURL("http://tintaro.example.org/"));
    EXPECT_FALSE(backend().workspace().openURL(""));

    const std::string layout = testing::shippedLayout();
    testing::LayoutBundle bundle(&layout);
    testing::RecordingOwner owner;
    auto nib = backend().nibLoader().loadNibNamed("colorView", *Bundle::atPath(bundle.root()), owner);
    host.reset();
    // The host is already gone here, so this third beep must not reach headless, whose count stays
    // at 2.
    backend().beep();

    EXPECT_EQ(headless.beepCount(), 2u);
    EXPECT_EQ(headless.workspace().openedURLs(), std::vector<std::string>{"http://tintaro.example.org/"});
    ASSERT_TRUE(nib) << nib.error().message;
    EXPECT_EQ(headless.nibLoader().nibLoadedFor(owner), nib.value().get());
}

} // namespace
} // namespace tintaro::platform::headless
