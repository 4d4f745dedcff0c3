/*
 * Builds plug-in bundles on disk for tests and tells the platform host which folder stands for the
 * Tintaro class. Constructing a bundle writes its property list and then the resources asked for;
 * destroying it deletes the folder. The host is given the folder's path, so a test has to register
 * another bundle before the one in use goes out of scope. The process-wide path is the one to
 * return to after such a detour.
 */
#include "TestBundle.h"

#include "platform/Host.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace tintaro::testing {

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Works in one pass over the input, so the ampersand that an escape brings in is not escaped
// again. Quotes pass unchanged: the result suits element text, not attribute values.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string infoPlist(const TestBundle::Options& options)
{
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                        "\t<key>CFBundleExecutable</key>\n\t<string>Tintaro</string>\n";
    if (options.version)
        plist += "\t<key>CFBundleVersion</key>\n\t<string>" + escapeXml(*options.version) + "</string>\n";
    if (options.copyright)
        plist += "\t<key>NSHumanReadableCopyright</key>\n\t<string>" + escapeXml(*options.copyright) + "</string>\n";
    return plist + "</dict>\n</plist>\n";
}

} // namespace

TestBundle::TestBundle(const Options& options)
{
    // The process id keeps test programs running side by side apart, the counter the bundles
    // within one program.
    static std::atomic<int> serial{0};
    root_ = fs::temp_directory_path()
        / ("tintaro-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".colorPicker");
    // An earlier process with the same id may have left its folder behind, and its files would
    // show up in this bundle.
    fs::remove_all(root_);
    fs::create_directories(resources());
    writeFile(root_ / "Contents" / "Info.plist", infoPlist(options));

    const fs::path shipped = fs::path(TINTARO_SOURCE_DIR) / "resources";
    if (options.layoutContent)
        writeFile(resources() / "colorView.ui", *options.layoutContent);
    else if (options.layout)
        fs::copy_file(shipped / "colorView.ui", resources() / "colorView.ui");
    // The credits are made by the build, with its home page in them.
    if (options.credits)
        fs::copy_file(fs::path(TINTARO_BUNDLE_DIR) / "Contents/Resources/Credits.rtf", resources() / "Credits.rtf");
    if (options.icon)
        fs::copy_file(shipped / "icon.tiff", resources() / "icon.tiff");
    if (options.colourTable)
        writeFile(resources() / "colors.plist", *options.colourTable);
}

TestBundle::~TestBundle()
{
    // With an error_code a failed deletion is not thrown out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void TestBundle::useForTintaro() const
{
    platform::Host::current().registerBundle("Tintaro", root_);
}

std::string colourTablePlist(std::initializer_list<std::pair<std::string, std::string>> entries)
{
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [name, text] : entries)
        plist += "\t<key>" + escapeXml(name) + "</key>\n\t<string>" + escapeXml(text) + "</string>\n";
    return plist + "</dict>\n</plist>\n";
}

std::filesystem::path& processBundle()
{
    // Handed out by reference, so assigning to it changes what useBuiltBundleForTintaro()
    // registers from then on.
    static std::filesystem::path bundle = TINTARO_BUNDLE_DIR;
    return bundle;
}

void useBuiltBundleForTintaro()
{
    platform::Host::current().registerBundle("Tintaro", processBundle());
}

} // namespace tintaro::testing
