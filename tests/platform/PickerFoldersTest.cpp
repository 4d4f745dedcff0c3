/*
 * Checks which folders are searched for pickers and in what order: the user's data folder, then
 * those beside the program, then the compiled-in one. The tests set XDG_DATA_HOME, and HOME where
 * it matters, for their own scope, and compare the answer for a given program path with a list
 * built from the same build macros, so they hold for any install layout. The environment belongs
 * to the whole process, so every change is undone at the end of its scope.
 */
#include "platform/PickerFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using tintaro::platform::pickerFolders;
using tintaro::platform::runningExecutable;

namespace {

/// Sets an environment variable for a scope (or unsets it for null).
class ScopedVariable {
public:
    // The old value is copied before the variable is changed, because the pointer from getenv may
    // not outlive the change. The name is kept as a pointer and must outlive the object, which a
    // literal does.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset is unset again, which is not the same as setting it to an empty
    // text.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// The folders beside a program in PREFIX/bin, in the order they are tried.
std::vector<fs::path> besidePrefix(const fs::path& prefix)
{
    std::vector<fs::path> folders{prefix / "pickers"};
    // Keeps the first place of a folder that comes up twice. With a library folder of "lib", the
    // first and the last call name the same folder, and it is listed once.
    const auto add = [&folders](const fs::path& folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    // An absolute library folder does not move with the prefix: joining it to a prefix would give
    // the absolute path alone.
    if (fs::path(TINTARO_INSTALL_LIBDIR).is_relative())
        add(prefix / TINTARO_INSTALL_LIBDIR / "tintaro/pickers");
    if (constexpr std::string_view triplet = TINTARO_LIBRARY_ARCHITECTURE; !triplet.empty())
        add(prefix / "lib" / triplet / "tintaro/pickers");
    add(prefix / "lib/tintaro/pickers");
    return folders;
}

} // namespace

TEST(PickerFolders, TheUsersThenBesideTheProgramWhereverItLiesThenTheCompiledIn)
{
    const ScopedVariable data("XDG_DATA_HOME", "/data/home");
    struct Case {
        const char* executable;
        const char* prefix;
    };
    // Installed, copied elsewhere, and given with dots in the path.
    for (const Case& c : {Case{"/usr/bin/tintaro", "/usr"}, Case{"/opt/moved here/bin/tintaro-panel", "/opt/moved here"},
             Case{"/srv/a/../b/bin/./tintaro", "/srv/b"}}) {
        SCOPED_TRACE(c.executable);
        // In the case with dots, "/srv/a/../b/bin/./tintaro" is first reduced to
        // "/srv/b/bin/tintaro", and the prefix is then the folder above bin, "/srv/b".
        std::vector<fs::path> expected{"/data/home/tintaro/pickers"};
        for (const fs::path& folder : besidePrefix(c.prefix))
            expected.push_back(folder);
        // The compiled-in folder comes last, unless the prefix at hand already led to it.
        if (std::find(expected.begin(), expected.end(), fs::path(TINTARO_INSTALLED_PICKERS_DIR)) == expected.end())
            expected.emplace_back(TINTARO_INSTALLED_PICKERS_DIR);
        EXPECT_EQ(pickerFolders(fs::path(c.executable)), expected);
    }
}

TEST(PickerFolders, TheInstalledFolderIsTriedOnceWhenTheProgramIsWhereItWasInstalled)
{
    const ScopedVariable data("XDG_DATA_HOME", "/data/home");
    const fs::path installed(TINTARO_INSTALLED_PICKERS_DIR);
    const auto folders = pickerFolders(fs::path(TINTARO_INSTALL_PREFIX) / "bin" / "tintaro");
    EXPECT_EQ(std::count(folders.begin(), folders.end(), installed), 1);
    // One more than the folders beside the program, for the user's own. The compiled-in folder
    // adds nothing, since it is among them.
    EXPECT_EQ(folders.size(), besidePrefix(TINTARO_INSTALL_PREFIX).size() + 1);
}

TEST(PickerFolders, WithoutAKnownProgramOnlyTheUsersAndTheCompiledInRemain)
{
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    const ScopedVariable home("HOME", "/home/someone");
    EXPECT_EQ(pickerFolders(std::nullopt),
        (std::vector<fs::path>{"/home/someone/.local/share/tintaro/pickers", TINTARO_INSTALLED_PICKERS_DIR}));
    // A relative path says nothing about where the program lies.
    EXPECT_EQ(pickerFolders(fs::path("bin/tintaro")),
        (std::vector<fs::path>{"/home/someone/.local/share/tintaro/pickers", TINTARO_INSTALLED_PICKERS_DIR}));
}

TEST(PickerFolders, ARelativeOrMissingDataHomeFallsBackToHomeOrNothing)
{
    {
        // A relative value is passed over as if the variable were unset, and the folder below HOME
        // takes its place.
        const ScopedVariable data("XDG_DATA_HOME", "relative");
        const ScopedVariable home("HOME", "/home/someone");
        EXPECT_EQ(pickerFolders(std::nullopt).front(), fs::path("/home/someone/.local/share/tintaro/pickers"));
    }
    {
        const ScopedVariable data("XDG_DATA_HOME", nullptr);
        const ScopedVariable home("HOME", nullptr);
        // With neither variable there is no user's folder, and the list simply lacks it.
        EXPECT_EQ(pickerFolders(std::nullopt), (std::vector<fs::path>{TINTARO_INSTALLED_PICKERS_DIR}));
    }
}

TEST(PickerFolders, TheRunningProgramIsKnownAndAbsolute)
{
    const auto executable = runningExecutable();
    ASSERT_TRUE(executable);
    EXPECT_TRUE(executable->is_absolute());
    // The name of this test's own program, so it has to change along with the build target.
    EXPECT_EQ(executable->filename(), "tintaro_picker_folders_test");
}
