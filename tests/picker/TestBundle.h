#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tintaro::testing {

/// A plug-in bundle made in a temporary folder for one test: an Info.plist
/// with the keys asked for, and copies of the shipped resources chosen.
class TestBundle {
public:
    struct Options {
        std::optional<std::string> version = "1.0";
        std::optional<std::string> copyright = "Copyright test";
        bool layout = true;
        bool credits = true;
        bool icon = true;
        /// The colour table file's content; empty: no table file.
        std::optional<std::string> colourTable;
        /// Replaces the shipped layout's content when set.
        std::optional<std::string> layoutContent;
    };

    explicit TestBundle(const Options& options);
    ~TestBundle();
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resources() const { return root_ / "Contents" / "Resources"; }

    /// Makes this the bundle that the Tintaro class finds, for as long as
    /// the host alive lives or until another is chosen.
    void useForTintaro() const;

private:
    std::filesystem::path root_;
};

/// An XML property list of a dictionary from colour names to colour texts.
std::string colourTablePlist(std::initializer_list<std::pair<std::string, std::string>> entries);

/// The bundle that the tests of this process give the Tintaro class: the
/// one the build assembles, unless the process chose another.
std::filesystem::path& processBundle();

/// Points the Tintaro class at the process's bundle again, through the
/// host alive.
void useBuiltBundleForTintaro();

} // namespace tintaro::testing
