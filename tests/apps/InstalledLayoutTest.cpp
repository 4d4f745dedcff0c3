// The installed tool finds the installed bundle: PREFIX/bin/tintaro reads
// PREFIX/share/tintaro/pickers/Tintaro.colorPicker.

#include "RunTintaro.h"

#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

TEST(InstalledLayout, TheInstalledToolUsesTheInstalledBundle)
{
    TemporaryDirectory prefix;
    const Finished install = runTintaro(
        {"--install", TINTARO_BINARY_DIR, "--prefix", prefix.path().string()}, {}, TINTARO_CMAKE_COMMAND);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    const auto installed = prefix.path() / "bin" / "tintaro";
    const Finished named = runTintaro({"name", "#ff0000"}, {}, installed);
    EXPECT_EQ(named.out, "#ff0000\tRed\t#ff0000\t100\n");
    EXPECT_EQ(named.err, "");
    EXPECT_EQ(named.exitCode, 0);

    // Moved away from any bundle, it says where it looked.
    TemporaryDirectory elsewhere;
    const auto moved = elsewhere.path() / "bin" / "tintaro";
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::copy_file(installed, moved);
    const Finished lost = runTintaro({"name", "#ff0000"}, {}, moved);
    EXPECT_EQ(lost.out, "");
    EXPECT_NE(lost.err.find("cannot find the picker's bundle"), std::string::npos) << lost.err;
    EXPECT_EQ(lost.exitCode, 1);
}

} // namespace
} // namespace tintaro::testing
