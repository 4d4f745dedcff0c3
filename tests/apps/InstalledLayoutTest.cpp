// The installed programs find the installed bundle, PREFIX/LIBDIR/tintaro/
// pickers/Tintaro.colorPicker, wherever the installed tree is moved.

#include "RunTintaro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace tintaro::testing {
namespace {

// Installs the build tree into temporary folders with `cmake --install` and checks what arrives
// there by running it and by reading the files. Each test makes its own installation, so none
// depends on another or on a tintaro already on the machine. The last argument of runTintaro() and
// runTintaroWith() is the program to start, which lets the same helpers run CMake, the installed
// tools, gzip, man and the shells. Checks that need man, a shell or the panel are left out where
// that program is missing.
TEST(InstalledLayout, TheInstalledToolUsesTheInstalledBundle)
{
    TemporaryDirectory prefix;
    const Finished install = runTintaro(
        {"--install", TINTARO_BINARY_DIR, "--prefix", prefix.path().string()}, {}, TINTARO_CMAKE_COMMAND);
    // Everything below runs or copies files from the prefix, so a failed installation ends the
    // test here with CMake's own output.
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
    // Only the program is copied, into an otherwise empty folder, so the folders beside its bin
    // hold neither bundle nor name lists.
    std::filesystem::copy_file(installed, moved);
    const Finished lost = runTintaro({"name", "#ff0000"}, {}, moved);
    EXPECT_EQ(lost.out, "");
    EXPECT_NE(lost.err.find("cannot find the picker's bundle"), std::string::npos) << lost.err;
    EXPECT_EQ(lost.exitCode, 1);
    const Finished noLists = runTintaro({"name", "--names", "xkcd", "#ff0000"}, {}, moved);
    // The message goes on with the folders searched, which differ from run to run, so only its
    // fixed start is compared.
    EXPECT_NE(noLists.err.find("cannot find the name lists (looked for LISTS in"), std::string::npos) << noLists.err;
    EXPECT_EQ(noLists.exitCode, 1);
}

TEST(InstalledLayout, AnInstalledTreeMovedElsewhereStillFindsItsBundle)
{
    TemporaryDirectory root;
    const auto first = root.path() / "first";
    const Finished install = runTintaro(
        {"--install", TINTARO_BINARY_DIR, "--prefix", first.string()}, {}, TINTARO_CMAKE_COMMAND);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    // The space in the name also checks that the path is handled whole.
    const auto moved = root.path() / "moved elsewhere";
    // Both names lie under one temporary folder, so the rename stays within one file system;
    // across two it would fail.
    std::filesystem::rename(first, moved);
    // With the old prefix gone, a path fixed at installation would lead nowhere, and the bundle
    // can be found only from where the program now is.
    ASSERT_FALSE(std::filesystem::exists(first));

    // No folder of the user's, so only the tree itself can hold the bundle.
    const EnvironmentChanges noUserPickers{{"XDG_DATA_HOME", (root.path() / "data").string()}};
    const Finished named = runTintaroWith({"name", "#ff8000"}, noUserPickers, {}, moved / "bin" / "tintaro");
    EXPECT_EQ(named.out, "#ff8000\tDarkOrange\t#ff8c00\t99\n");
    EXPECT_EQ(named.err, "");
    EXPECT_EQ(named.exitCode, 0);
    // The name lists are installed beside it, and found there too.
    EXPECT_TRUE(std::filesystem::is_regular_file(moved / "share" / "tintaro" / "names" / "LISTS"));
    const Finished listed
        = runTintaroWith({"name", "--names", "xkcd", "#ff8000"}, noUserPickers, {}, moved / "bin" / "tintaro");
    // The same colour was DarkOrange in the run above, so the different name shows that the xkcd
    // list was used and not the bundle's table.
    EXPECT_EQ(listed.out, "#ff8000\tpumpkin orange\t#fb7d07\t97\n");
    EXPECT_EQ(listed.err, "");

    const auto panel = moved / "bin" / "tintaro-panel";
    // The panel is an optional part of the build. GTEST_SKIP leaves the test at this point, so the
    // checks of the command-line tool have to come before it.
    if (!std::filesystem::exists(panel))
        GTEST_SKIP() << "this build has no panel";
    // The offscreen platform lets Qt draw without a display, and the configuration folder under
    // root keeps the user's own settings out of the run.
    EnvironmentChanges offscreen = noUserPickers;
    offscreen.push_back({"QT_QPA_PLATFORM", "offscreen"});
    offscreen.push_back({"XDG_CONFIG_HOME", (root.path() / "config").string()});
    const auto shot = root.path() / "page.png";
    const Finished shown = runTintaroWith(
        {"--page", "Tintaro", "--color", "#ff8000", "--screenshot", shot.string()}, offscreen, {}, panel);
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // Qt may write warnings of its own to standard error, so these two messages are looked for
    // instead of requiring it to be empty.
    EXPECT_EQ(shown.err.find("no picker bundles found"), std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.find("no page named"), std::string::npos) << shown.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

// Also false when the program doesn't exist, so callers need no separate check for that.
bool isExecutable(const std::filesystem::path& program)
{
    return ::access(program.c_str(), X_OK) == 0;
}

// The whole file, byte for byte. A file that can't be opened gives an empty string, which makes
// the callers' searches and size checks fail without an exception.
std::string contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // istreambuf_iterator takes every byte as it is; istream_iterator would skip white space and
    // damage the gzip and PNG data.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A manual page gzipped as Debian installs them (gzip -9n: no file name
/// and no time in the header, so the same page gives the same bytes),
/// holding a page that begins with `heading`.
void expectGzippedManualPage(const std::filesystem::path& page, const std::string& heading)
{
    SCOPED_TRACE(page.string());
    const std::string bytes = contentOf(page);
    // A gzip header has ten fixed bytes. This must be an ASSERT, because the lines below index
    // into them.
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08", 3)) << "gzip, deflated";
    // Bit 0x08 of the flags byte says that a file name follows the header.
    EXPECT_EQ(bytes[3] & 0x08, 0) << "no file name";
    // The string is built by count because a literal of zero bytes would end at its first one and
    // be empty.
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "no time";
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 2u) << "the best compression";
    // -c writes the page to standard output; with -d alone gzip would replace the installed file.
    const Finished unpacked = runTintaro({"-dc", page.string()}, {}, "/bin/gzip");
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
    EXPECT_TRUE(unpacked.out.starts_with(heading)) << unpacked.out.substr(0, 80);
}

TEST(InstalledLayout, InstallsTheManualPageCompletionsDocumentsAndThePanelsDesktopFiles)
{
    TemporaryDirectory prefix;
    const Finished install = runTintaro(
        {"--install", TINTARO_BINARY_DIR, "--prefix", prefix.path().string()}, {}, TINTARO_CMAKE_COMMAND);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const std::filesystem::path share = prefix.path() / "share";

    const std::filesystem::path manual = share / "man" / "man1" / "tintaro.1.gz";
    const std::filesystem::path bash = share / "bash-completion" / "completions" / "tintaro";
    const std::filesystem::path zsh = share / "zsh" / "site-functions" / "_tintaro";
    const std::filesystem::path fish = share / "fish" / "vendor_completions.d" / "tintaro.fish";
    for (const auto& file : {manual, bash, zsh, fish}) {
        SCOPED_TRACE(file.string());
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_NE(std::filesystem::file_size(file), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(share / "man" / "man1" / "tintaro.1")) << "only the gzipped page";
    expectGzippedManualPage(manual, ".TH TINTARO 1 ");

    // The page says what --help says.
    if (isExecutable("/usr/bin/man")) {
        // -l reads the page from a file instead of searching the manual path. The wide setting
        // keeps the phrases below from being broken over two lines, and cat as the pager keeps man
        // from waiting for a key.
        const Finished shown = runTintaroWith({"-l", manual.string()}, {{"MANWIDTH", "200"}, {"MANPAGER", "cat"},
            {"PAGER", "cat"}}, {}, "/usr/bin/man");
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        for (const char* told : {"tintaro name [-t FILE | --names LIST] [-j] [-n N]", "Closeness: how near the named colour is",
                 "tintaro help colours", "TINTARO_TABLE", "check-update"}) {
            EXPECT_NE(shown.out.find(told), std::string::npos) << told;
        }
    }

    // Each completion script is one its shell reads without a syntax error.
    const std::pair<std::filesystem::path, std::vector<std::string>> shells[] = {
        {"/bin/bash", {"-n", bash.string()}},
        {"/usr/bin/zsh", {"-n", zsh.string()}},
        {"/usr/bin/fish", {"--no-execute", fish.string()}},
    };
    // The options make each shell parse the script without running it, so a syntax error shows in
    // the exit status.
    for (const auto& [shell, arguments] : shells) {
        SCOPED_TRACE(shell.string());
        // A missing shell is reported and passed over. GTEST_SKIP here would end the whole test
        // and lose the checks that follow.
        if (!isExecutable(shell)) {
            std::cout << shell << " is not installed: its completion script is not checked\n";
            continue;
        }
        const Finished checked = runTintaro(arguments, {}, shell);
        EXPECT_EQ(checked.exitCode, 0) << checked.err;
    }

    // The bash completion offers subcommands and the table's names.
    if (isExecutable("/bin/bash")) {
        // Does by hand what bash does at a press of Tab: COMP_WORDS holds the words typed,
        // COMP_CWORD the index of the one to complete, and _tintaro leaves its offers in
        // COMPREPLY. The prefix's bin comes first in PATH so that a tintaro called by name is the
        // installed one. Each echo prints the offers of one case on one line.
        const std::string script = "source '" + bash.string() + "'; PATH='" + (prefix.path() / "bin").string()
            + "':$PATH; COMP_WORDS=(tintaro che); COMP_CWORD=1; _tintaro; echo \"${COMPREPLY[*]}\"; "
              "COMP_WORDS=(tintaro name Dark); COMP_CWORD=2; _tintaro; echo \"${COMPREPLY[*]}\"";
        const Finished completed = runTintaro({"-c", script}, {}, "/bin/bash");
        // The first line answers "che" and must hold these two offers and no others; the names for
        // "Dark" come on the second.
        EXPECT_EQ(completed.out.substr(0, completed.out.find('\n')), "check-table check-update");
        EXPECT_NE(completed.out.find("DarkOrange"), std::string::npos) << completed.out << completed.err;
    }

    // So does fish's.
    if (isExecutable("/usr/bin/fish")) {
        // `complete -C` prints the completions of a command line, one to a line, with a tab before
        // a description if there is one. That is why check-table is looked for with a tab after it
        // and DarkOrange with a line feed.
        const std::string script = "set PATH '" + (prefix.path() / "bin").string() + "' $PATH; source '"
            + fish.string() + "'; complete -C 'tintaro che'; complete -C 'tintaro name Dark'";
        // --no-config keeps the user's own fish settings and completions from affecting the
        // result.
        const Finished completed = runTintaro({"--no-config", "-c", script}, {}, "/usr/bin/fish");
        EXPECT_NE(completed.out.find("check-table\t"), std::string::npos) << completed.out << completed.err;
        EXPECT_NE(completed.out.find("DarkOrange\n"), std::string::npos) << completed.out << completed.err;
    }

    // The licence and the changelog, compressed as Debian keeps them.
    EXPECT_NE(contentOf(share / "doc" / "tintaro" / "copyright").find("License: Expat"), std::string::npos);
    EXPECT_TRUE(contentOf(share / "doc" / "tintaro" / "changelog.gz").starts_with("\x1f\x8b"));

    // The build tree tells whether the panel was built, and only then are its files expected in
    // the prefix.
    if (std::filesystem::exists(std::filesystem::path(TINTARO_BINARY_DIR) / "bin" / "tintaro-panel")) {
        // The page itself has `\-`, roff's minus sign; the second backslash is for C++.
        expectGzippedManualPage(share / "man" / "man1" / "tintaro-panel.1.gz", ".TH TINTARO\\-PANEL 1 ");
        const std::filesystem::path desktop = share / "applications" / "org.example.tintaro.Panel.desktop";
        EXPECT_NE(contentOf(desktop).find("Exec=tintaro-panel"), std::string::npos);
        EXPECT_NE(contentOf(desktop).find("Icon=org.example.tintaro.Panel\n"), std::string::npos);
        EXPECT_NE(contentOf(share / "metainfo" / "org.example.tintaro.Panel.metainfo.xml")
                      .find("<launchable type=\"desktop-id\">org.example.tintaro.Panel.desktop</launchable>"),
            std::string::npos);
        const std::filesystem::path icons = share / "icons" / "hicolor";
        EXPECT_NE(contentOf(icons / "scalable" / "apps" / "org.example.tintaro.Panel.svg").find("<svg "),
            std::string::npos);
        // Each sized icon is a PNG of its folder's size (IHDR's width and height, big-endian).
        for (const unsigned size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            SCOPED_TRACE(folder);
            const std::string png = contentOf(icons / folder / "apps" / "org.example.tintaro.Panel.png");
            // The signature takes 8 bytes, IHDR's length and type 4 each, and width and height 4
            // each, so the height ends at byte 24. The ASSERT guards the indexing below.
            ASSERT_GE(png.size(), 24u);
            EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"));
            // Each byte is made unsigned before it is widened, since a char of 0x80 or more may be
            // negative and would fill the upper bits. 256 is stored as 00 00 01 00, and the third
            // byte gives 1 << 8.
            const auto bigEndian = [&png](std::size_t at) {
                return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16)
                    | (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
            };
            EXPECT_EQ(bigEndian(16), size);
            EXPECT_EQ(bigEndian(20), size);
        }
    }
}

} // namespace
} // namespace tintaro::testing
