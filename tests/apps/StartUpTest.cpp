// What the tool maps at start: the naming commands must not pay for the
// network and image libraries, which are loaded only by the commands that
// use them.

#include "RunTintaro.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

/// The shared libraries the dynamic loader initialised for a run of the
/// tool, as its LD_DEBUG=libs report names them; sanitizer runtimes left out.
std::vector<std::string> librariesInitialised(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"LD_DEBUG=libs", TINTARO_CLI_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const Finished finished = runTintaro(command, {}, "/usr/bin/env");
    std::vector<std::string> libraries;
    std::istringstream report(finished.err);
    for (std::string line; std::getline(report, line);) {
        const std::size_t at = line.find("calling init: ");
        if (at == std::string::npos)
            continue;
        const std::string library = line.substr(at + 14);
        if (library.find("san.so") == std::string::npos)
            libraries.push_back(library);
    }
    return libraries;
}

bool mentions(const std::vector<std::string>& libraries, const std::string& name)
{
    for (const std::string& library : libraries)
        if (library.find(name) != std::string::npos)
            return true;
    return false;
}

TEST(StartUp, NamingCommandsMapNeitherTheNetworkNorTheImageLibrary)
{
    const std::vector<std::vector<std::string>> runs = {
        {"name", "#ff8000"}, {"complete", "Bl"}, {"--version"}};
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments.front());
        const std::vector<std::string> libraries = librariesInitialised(arguments);
        ASSERT_FALSE(libraries.empty()) << "no loader report: is LD_DEBUG honoured here?";
        EXPECT_FALSE(mentions(libraries, "libcurl"));
        EXPECT_FALSE(mentions(libraries, "libtiff"));
        // The C++ runtime, the XML parser and the C library: a start like a C tool's.
        EXPECT_LE(libraries.size(), 10u);
    }
}

TEST(StartUp, TheVersionCheckLoadsTheNetworkLibraryWhenItRuns)
{
    // Port 1 on the loopback: refused at once, after libcurl has been loaded.
    const std::vector<std::string> libraries = librariesInitialised({"check-update", "--url", "http://127.0.0.1:1/"});
    EXPECT_TRUE(mentions(libraries, "libcurl"));
}

} // namespace
} // namespace tintaro::testing
