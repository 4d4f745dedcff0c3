// Loading picker bundles from a folder: good ones load, every broken one
// is skipped with its reason, and a page that cannot be provided shows a
// placeholder.

#include "QtTestEnvironment.h"

#include "apps/panel/PanelWindow.h"
#include "apps/panel/PickerBundleLoader.h"
#include "apps/panel/WatchedBackend.h"
#include "platform/qt/ColorWell.h"
#include "platform/Host.h"
#include "platform/qt/QtBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace tintaro::qttest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Lays out a temporary folder of picker bundles, runs the panel's loader over it and compares the
// modules and problems it gives back. The constructor puts a copy of the built bundle next to
// broken ones, made with infoPlist() and write(), often by way of bundle() and foreignBundle().
// The tests then load the whole folder, a list of folders or a single bundle, which is shown in a
// PanelWindow. The fixture's backend serves both the loader, through the host services, and the
// window, which asks it why a layout failed.
std::string infoPlist(const char* executable, const char* principalClass)
{
    std::string entries;
    // A null argument leaves its key out, which makes the NoExecutable and NoClass bundles. The
    // strings go in unescaped, so they must hold no XML markup.
    if (executable)
        entries += std::string("<key>CFBundleExecutable</key><string>") + executable + "</string>";
    if (principalClass)
        entries += std::string("<key>NSPrincipalClass</key><string>") + principalClass + "</string>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries + "</dict></plist>";
}

// Replaces a file that is already there, as the layout test needs. The stream is a temporary, so
// the file is closed when the function returns.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// A folder of bundles, broken in every way a host meets, and one good copy
/// of the built Tintaro bundle.
class PickersFolder : public ::testing::Test {
protected:
    PickersFolder()
    {
        const fs::path built = TINTARO_BUNDLE_DIR;
        fs::copy(built, root / "Good.colorPicker", fs::copy_options::recursive);
        fs::create_directories(root / "NoInfo.colorPicker" / "Contents");
        bundle("NoExecutable", infoPlist(nullptr, "Tintaro"));
        // From Contents/Linux, three steps up lead out of the bundle to the folder around it. Such
        // a name is expected to be refused like a missing one.
        bundle("Escaping", infoPlist("../../../Tintaro", "Tintaro"));
        bundle("NoClass", infoPlist("Tintaro", nullptr));
        bundle("NoModule", infoPlist("Tintaro", "Tintaro"));
        bundle("NotAModule", infoPlist("Tintaro", "Tintaro"));
        // From here the Info.plist is in order and loading fails at a later step: on text that is
        // no shared object, on a real module without the entry, then on the good module asked for
        // a class it does not have.
        write(root / "NotAModule.colorPicker/Contents/Linux/Tintaro.so", "not a shared object");
        bundle("NoEntry", infoPlist("Tintaro", "Tintaro"));
        fs::create_directories(root / "NoEntry.colorPicker/Contents/Linux");
        fs::copy_file(TINTARO_NO_ENTRY_MODULE, root / "NoEntry.colorPicker/Contents/Linux/Tintaro.so");
        bundle("OtherClass", infoPlist("Tintaro", "Rainbow"));
        fs::create_directories(root / "OtherClass.colorPicker/Contents/Linux");
        fs::copy_file(built / "Contents/Linux/Tintaro.so", root / "OtherClass.colorPicker/Contents/Linux/Tintaro.so");
        // Built against another plug-in interface.
        foreignBundle("OtherVersion", TINTARO_FOREIGN_VERSION_MODULE);
        foreignBundle("OtherServicesSize", TINTARO_FOREIGN_SERVICES_SIZE_MODULE);
        foreignBundle("OtherClassSize", TINTARO_FOREIGN_CLASS_SIZE_MODULE);
        foreignBundle("Unversioned", TINTARO_FOREIGN_UNVERSIONED_MODULE);
        // Information dictionaries that are no such thing: one of 74 MB, one
        // linked to a sparse file of 2 GB, one that is no property list.
        bundle("HugeInfo", infoPlist("Tintaro", "Tintaro"));
        // The file grows by zeros after a valid property list, so its size is what sets it apart:
        // 74,000,000 bytes against the limit of 1,048,576.
        fs::resize_file(root / "HugeInfo.colorPicker/Contents/Info.plist", 74'000'000);
        write(root / "sparse", "");
        // 2 << 30 is 2,147,483,648, one more than a 32-bit int can hold, hence the wider type.
        fs::resize_file(root / "sparse", std::uintmax_t{2} << 30);
        fs::create_directories(root / "SparseInfo.colorPicker/Contents");
        // The size that counts is the target's; the link's own size is a few bytes.
        fs::create_symlink(root / "sparse", root / "SparseInfo.colorPicker/Contents/Info.plist");
        bundle("NotAPropertyList", "CFBundleExecutable = Tintaro");
        // Not bundles at all.
        write(root / "README", "pickers go here");
        fs::create_directories(root / "Good.colorPicker.old");
    }

    void bundle(const char* name, const std::string& info)
    {
        write(root / (std::string(name) + ".colorPicker") / "Contents/Info.plist", info);
    }

    // The Info.plist names the usual module and class, so the module itself is the sole reason for
    // the refusal.
    void foreignBundle(const char* name, const char* module)
    {
        bundle(name, infoPlist("Tintaro", "Tintaro"));
        const fs::path code = root / (std::string(name) + ".colorPicker") / "Contents/Linux";
        fs::create_directories(code);
        fs::copy_file(module, code / "Tintaro.so");
    }

    // Order matters from here on: root takes its path from folder, backend wraps qtBackend, host
    // points to backend and services comes from host. Destruction runs the other way round.
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    platform::qt::QtBackend qtBackend;
    panel::WatchedBackend backend{qtBackend};
    const platform::Host host{{.backend = &backend}};
    const platform::HostServices services = host.services();
};

TEST_F(PickersFolder, LoadsTheGoodBundleAndSkipsEveryBrokenOneWithItsReason)
{
    const panel::PickerModules loaded = panel::loadPickerBundles(root, services);
    ASSERT_EQ(loaded.modules.size(), 1u);
    EXPECT_EQ(loaded.modules[0].className, "Tintaro");
    EXPECT_EQ(loaded.modules[0].bundlePath, root / "Good.colorPicker");
    EXPECT_STREQ(loaded.modules[0].pickerClass->name, "Tintaro");

    // In name order, each with the step that failed.
    const std::string ours = std::to_string(platform::pickerPluginABIVersion);
    // Taken from the headers, so the expected texts follow a change of version or layout. The
    // foreign modules are one step off: the version by 1, a size by one pointer, which is 8 bytes
    // on a 64-bit system.
    const std::string servicesSize = std::to_string(sizeof(platform::HostServices));
    const std::string classSize = std::to_string(sizeof(platform::PickerClass));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Escaping.colorPicker", "names no executable"},
        {"HugeInfo.colorPicker", "Info.plist is larger than 1048576 bytes, too large for a bundle's information dictionary"},
        {"NoClass.colorPicker", "names no principal class"},
        {"NoEntry.colorPicker", "has no entry tintaro_picker_class"},
        {"NoExecutable.colorPicker", "names no executable"},
        {"NoInfo.colorPicker", "no Contents/Info.plist"},
        {"NoModule.colorPicker", "no module"},
        {"NotAModule.colorPicker", "cannot open"},
        {"NotAPropertyList.colorPicker", "Info.plist is not a property list with a dictionary at its root"},
        {"OtherClass.colorPicker", "has no class Rainbow"},
        {"OtherClassSize.colorPicker",
            "built for another layout of plug-in interface version " + ours + " (host services of " + servicesSize
                + " bytes and a picker class of " + std::to_string(sizeof(platform::PickerClass) + sizeof(void*))
                + "; this host's are " + servicesSize + " and " + classSize + ")"},
        {"OtherServicesSize.colorPicker",
            "built for another layout of plug-in interface version " + ours + " (host services of "
                + std::to_string(sizeof(platform::HostServices) + sizeof(void*)) + " bytes and a picker class of "
                + classSize + "; this host's are " + servicesSize + " and " + classSize + ")"},
        {"OtherVersion.colorPicker",
            "built for another version of the plug-in interface (version "
                + std::to_string(platform::pickerPluginABIVersion + 1) + "; this host loads version " + ours + ")"},
        {"SparseInfo.colorPicker", "Info.plist is larger than 1048576 bytes"},
        {"Unversioned.colorPicker",
            "built for another version of the plug-in interface (it declares no version, tintaro_picker_abi; "
            "this host loads version " + ours + ")"},
    };
    // An exact count, so README, sparse and Good.colorPicker.old may not show up as problems.
    ASSERT_EQ(loaded.problems.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_THAT(loaded.problems[i], HasSubstr(expected[i].first));
        EXPECT_THAT(loaded.problems[i], HasSubstr(expected[i].second));
    }
}

// A folder that does not exist is reported by name, and the call returns normally.
TEST_F(PickersFolder, AFolderThatCannotBeReadIsOneProblem)
{
    const panel::PickerModules loaded = panel::loadPickerBundles(root / "nowhere", services);
    EXPECT_TRUE(loaded.modules.empty());
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_THAT(loaded.problems[0], HasSubstr("nowhere"));
}

// Bundles are told apart by folder name, not by class: Other.colorPicker is a copy with the same
// class and still loads, while the second Tintaro.colorPicker is dropped without a problem.
TEST_F(PickersFolder, ASearchTakesEachBundleFromTheFirstFolderThatHoldsIt)
{
    const fs::path built = TINTARO_BUNDLE_DIR;
    const fs::path empty = root / "search/empty", missing = root / "search/missing";
    const fs::path halfCopied = root / "search/half", first = root / "search/first", later = root / "search/later";
    fs::create_directories(empty);
    fs::create_directories(halfCopied / "Tintaro.colorPicker/Contents/Resources");
    for (const fs::path& folder : {first, later}) {
        fs::create_directories(folder);
        fs::copy(built, folder / "Tintaro.colorPicker", fs::copy_options::recursive);
    }
    fs::copy(built, later / "Other.colorPicker", fs::copy_options::recursive);

    // The empty and the missing folder add no problem here, although loading a missing folder by
    // itself does. The half-copied bundle does not claim its name, so the copy in first is taken.
    const panel::PickerModules loaded
        = panel::loadPickerBundles(std::vector<fs::path>{empty, missing, halfCopied, first, later}, services);
    ASSERT_EQ(loaded.modules.size(), 2u);
    EXPECT_EQ(loaded.modules[0].bundlePath, first / "Tintaro.colorPicker");
    EXPECT_EQ(loaded.modules[1].bundlePath, later / "Other.colorPicker");
    // The folder without Info.plist is no bundle: said, and hiding nothing.
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_THAT(loaded.problems[0], HasSubstr((halfCopied / "Tintaro.colorPicker").string() + ": "));
    EXPECT_THAT(loaded.problems[0], HasSubstr("no Contents/Info.plist"));
}

TEST_F(PickersFolder, APageWhoseLayoutDoesNotLoadIsShownAsUnavailable)
{
    // Cut off inside a tag, and written before the bundle is loaded. The module and Info.plist
    // stay whole, so loading succeeds and the fault appears when the page is shown.
    write(root / "Good.colorPicker/Contents/Resources/colorView.ui", "<ui version=\"4.0\"><widget");
    auto module = panel::loadPickerBundle(root / "Good.colorPicker", services);
    ASSERT_TRUE(module) << module.error();
    panel::PanelWindow window({module.value()}, platform::Colour::withCalibratedRed(1.0, 1.0, 1.0, 1.0),
        [this] { return backend.takeLayoutFailure(); });
    window.show();

    ::testing::internal::CaptureStderr();
    // True although the page is unavailable: it is shown with a placeholder in it. The reason goes
    // to standard error, so the capture encloses this call.
    EXPECT_TRUE(window.showPage("Tintaro"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("the Tintaro page is unavailable: NIB did not load (malformed XML"));
    // The page took the load's error: nothing is left to explain a later failure with.
    EXPECT_EQ(backend.takeLayoutFailure(), "");

    panel::PickerPage* page = window.pickerPage("Tintaro");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isUnavailable());
    // No view, yet a container, which is where the placeholder label lives.
    EXPECT_EQ(page->view(), nullptr);
    const QLabel* placeholder = page->container()->findChild<QLabel*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->text().startsWith("This page is unavailable."));

    // The other pages still work.
    EXPECT_TRUE(window.showPage("standard"));
    // Blue 1.0 becomes 255 in the swatch, which shows that the panel still passes colours on after
    // the failed page.
    window.colorPanel().setColor(platform::Colour::withCalibratedRed(0.0, 0.0, 1.0, 1.0));
    EXPECT_EQ(window.swatch()->colour(), QColor(0, 0, 255));
}

} // namespace
} // namespace tintaro::qttest
