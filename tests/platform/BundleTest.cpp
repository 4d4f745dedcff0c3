/*
 * Checks how a bundle answers from its Info.plist, which files it hands out as resources, and how
 * the bundle of a class is found. The BundleOnDisk tests each build a fresh folder and reach it
 * through Bundle::atPath or through a Host that registers it under a class name. Bundles are
 * shared by path and read their information once, so tests must not reuse a path with other
 * contents. The last test loads a real module and lets an address inside it lead to the bundle
 * around it.
 */
#include "platform/Bundle.h"
#include "platform/Host.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tintaro::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Makes the missing folders first, since a stream can't create them. The temporary stream closes
// at the end of its statement, so the text is on disk when this returns. An existing file is
// replaced.
void writeFile(const fs::path& path, std::string_view text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Build is an integer on purpose: it lets a test show that a value which isn't text is not
// answered.
constexpr const char* infoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleVersion</key>
	<string>1.2</string>
	<key>NSHumanReadableCopyright</key>
	<string>Copyright 2026</string>
	<key>Build</key>
	<integer>7</integer>
</dict>
</plist>
)";

/// A bundle in a folder of its own: Info.plist, two resources, a folder in
/// Resources, and a file just outside Resources.
class BundleOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart, and the serial keeps the
        // tests of one process apart. Without the serial, a later test could be given the shared
        // bundle of an earlier one.
        static int serial = 0;
        base_ = fs::temp_directory_path()
            / ("tintaro-bundle-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        root_ = base_ / "Sample.colorPicker";
        writeFile(root_ / "Contents" / "Info.plist", infoPlist);
        writeFile(resources() / "colors.plist", "table");
        writeFile(resources() / "Credits.rtf", "credits");
        // A folder named like a resource file, to show that the name alone isn't enough.
        fs::create_directories(resources() / "folder.plist");
        writeFile(root_ / "Contents" / "secret.plist", "outside Resources");
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path resources() const { return root_ / "Contents" / "Resources"; }

    fs::path base_;
    fs::path root_;
};

TEST_F(BundleOnDisk, AnswersFromItsInformationDictionary)
{
    const auto bundle = Bundle::atPath(root_);
    EXPECT_EQ(bundle->bundlePath(), root_);
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleVersion"), "1.2");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("NSHumanReadableCopyright"), "Copyright 2026");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Build"), std::nullopt) << "only texts are answered";
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Missing"), std::nullopt);
}

TEST_F(BundleOnDisk, ReadsItsInformationOnceAndIsSharedByPath)
{
    const auto first = Bundle::atPath(root_);
    // No key has been asked for yet, so the "1.2" expected below proves that the information was
    // read when atPath made the bundle, not at the first question.
    writeFile(root_ / "Contents" / "Info.plist",
        "<plist><dict><key>CFBundleVersion</key><string>9.9</string></dict></plist>");
    // The trailing slash spells the same folder differently and must still lead to the same
    // object.
    const auto again = Bundle::atPath(root_.string() + "/");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->objectForInfoDictionaryKey("CFBundleVersion"), "1.2");
}

TEST_F(BundleOnDisk, WithoutUsableInformationAnswersNothingButFindsResources)
{
    const std::string unusable[] = {"", "not a property list", "<plist><array/></plist>", "bplist00 garbage"};
    for (const std::string& text : unusable) {
        SCOPED_TRACE(text);
        // The four texts are 0, 19, 23 and 16 bytes long, so each gets its own folder. Two of
        // equal length would share a path, and with it one bundle.
        const fs::path root = base_ / ("Broken" + std::to_string(text.size()) + ".colorPicker");
        writeFile(root / "Contents" / "Info.plist", text);
        writeFile(root / "Contents" / "Resources" / "colors.plist", "table");
        const auto bundle = Bundle::atPath(root);
        EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleVersion"), std::nullopt);
        EXPECT_TRUE(bundle->pathForResource("colors", "plist"));
    }
}

TEST_F(BundleOnDisk, FindsOnlyRegularFilesInsideResources)
{
    struct Row {
        std::string name;
        std::string type;
        bool found;
    };
    // "../secret" names a file that does exist in Contents, so only the rule about staying inside
    // Resources refuses it. An absolute name such as /etc/passwd would replace the whole folder
    // when joined as a path. The s suffix keeps the embedded NUL: a plain literal would end there,
    // and "colors" would be found. "Colors" relies on a file system that tells case apart.
    const Row rows[] = {
        {"colors", "plist", true},
        {"Credits", "rtf", true},
        {"colors.plist", "", true},
        {"colors", "", false},
        {"Colors", "plist", false},
        {"folder", "plist", false},  // a folder, not a file
        {"../secret", "plist", false},
        {"..", "", false},
        {".", "", false},
        {"", "plist", false},
        {"colors", "../colors.plist", false},
        {"colors", "..", false},
        {"colors\0x"s, "plist", false},
        {"colors", "plist\0"s, false},
        {"/etc/passwd", "", false},
    };
    const auto bundle = Bundle::atPath(root_);
    for (const Row& row : rows) {
        SCOPED_TRACE("name \"" + row.name + "\" type \"" + row.type + "\"");
        const auto path = bundle->pathForResource(row.name, row.type);
        EXPECT_EQ(path.has_value(), row.found);
        if (path) {
            EXPECT_EQ(path->parent_path(), resources());
        }
    }
}

TEST(EmptyBundle, AnswersNothing)
{
    // An empty path still gives a bundle object, so callers can ask it without a null check.
    const auto bundle = Bundle::atPath({});
    EXPECT_TRUE(bundle->bundlePath().empty());
    EXPECT_EQ(bundle->pathForResource("colors", "plist"), std::nullopt);
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleVersion"), std::nullopt);
}

TEST_F(BundleOnDisk, RegisteredPathComesFirstUntilRemoved)
{
    const char* const className = "BundleTestRegisteredClass";
    Host host({.bundleClasses = {{className, root_}}});
    EXPECT_EQ(Bundle::forClass(className, nullptr)->bundlePath(), root_);

    // This test's code is in no bundle, so without the registration there is none.
    static const char localCode = 0;
    // An empty path removes the registration. After that the address of localCode is all that is
    // left to search by, and it leads to no bundle.
    host.registerBundle(className, {});
    EXPECT_TRUE(Bundle::forClass(className, &localCode)->bundlePath().empty());
    EXPECT_TRUE(Bundle::forClass("NeverRegistered", nullptr)->bundlePath().empty());
}

TEST_F(BundleOnDisk, ARegistrationEndsWithItsHost)
{
    const char* const className = "BundleTestHostsClass";
    {
        const Host host({.bundleClasses = {{className, root_}}});
        EXPECT_EQ(Bundle::forClass(className, nullptr)->bundlePath(), root_);
    }
    // The class name differs from the one in the test above, so nothing registered there can
    // influence this answer.
    EXPECT_TRUE(Bundle::forClass(className, nullptr)->bundlePath().empty());
}

TEST(BundleForClass, FindsTheBundleAroundLoadedCode)
{
    // The probe module sits at Probe.colorPicker/Contents/Linux/Probe.so.
    const fs::path module = fs::absolute(TINTARO_BUNDLE_PROBE);
    struct Closer {
        void operator()(void* handle) const { dlclose(handle); }
    };
    // The handle has to stay open until the end of the test, because the probe's code and the
    // address it returns lie inside the module. If dlopen fails the pointer is null, and
    // unique_ptr then doesn't call the closer.
    const std::unique_ptr<void, Closer> handle(dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL));
    ASSERT_TRUE(handle) << dlerror();
    using Probe = const void* (*)();
    const auto probe = reinterpret_cast<Probe>(dlsym(handle.get(), "tintaroBundleProbeAddress"));
    ASSERT_NE(probe, nullptr);

    // No host registers "ProbeClass", so the address alone must find the bundle.
    const auto bundle = Bundle::forClass("ProbeClass", probe());
    EXPECT_EQ(bundle->bundlePath(), module.parent_path().parent_path().parent_path());
    EXPECT_EQ(bundle->bundlePath().filename(), "Probe.colorPicker");
}

} // namespace
} // namespace tintaro::platform
