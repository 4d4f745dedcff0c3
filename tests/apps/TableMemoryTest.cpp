// Large XML tables under an address-space limit: what the tool holds while
// it reads one stays within a few times the file's size (the file, the table,
// the nesting), so that a file the size limit lets through cannot exhaust memory.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

// 512 MiB of address space: the tool's own mappings take well under 100 MiB;
// a document tree of these files would need over a gigabyte.
constexpr const char* kAddressSpace = "--as=536870912";

std::string manyTrues()
{
    std::string document = "<plist><array>";
    for (int i = 0; i < 5000000; ++i)
        document += "<true/>";
    return document + "</array></plist>";
}

std::string largeTable()
{
    std::mt19937 random(8);
    std::string document = "<plist><dict>";
    char text[8];
    for (int i = 0; i < 500000; ++i) {
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(random() & 0xFFFFFF));
        document += "<key>colour " + std::to_string(i) + "</key><string>" + text + "</string>";
    }
    return document + "</dict></plist>";
}

TEST(TableMemory, LargeDocumentsAreReadWithinAFewTimesTheirSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    if (!std::filesystem::exists("/usr/bin/prlimit"))
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    const TemporaryDirectory directory;
    const struct {
        const char* what;
        std::string document;
        int exitCode;
        const char* said;
    } cases[] = {
        {"five million values in an array (35 MB)", manyTrues(), 1, "the root is an array"},
        {"half a million entries (24 MB)", largeTable(), 0, "500000 entries, 0 errors"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = directory.write("table.plist", c.document);
        const Finished finished
            = runTintaro({kAddressSpace, TINTARO_CLI_PATH, "check-table", file.string()}, {}, "/usr/bin/prlimit");
        EXPECT_EQ(finished.signal, 0) << finished.err;
        EXPECT_EQ(finished.exitCode, c.exitCode) << finished.err;
        EXPECT_THAT(finished.out + finished.err, HasSubstr(c.said));
    }
#endif
}

} // namespace
} // namespace tintaro::testing
