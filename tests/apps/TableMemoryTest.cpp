// Large tables under an address-space limit: what the tool holds while it
// reads one stays within a few times the file's size (the file, the table,
// the nesting, the first problems), so that a file the size limit lets
// through cannot exhaust memory, however many of its entries are refused.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

std::string repeated(std::string_view head, std::string_view line, int times, std::string_view tail = {})
{
    std::string out(head);
    out.reserve(head.size() + line.size() * static_cast<std::size_t>(times) + tail.size());
    for (int i = 0; i < times; ++i)
        out += line;
    return out += tail;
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
        // Each of these once kept a note with strings of its own per line.
        {"three million unnamed palette lines (18 MB)", repeated("GIMP Palette\n", "0 0 0\n", 3000000), 0,
            "1 entry, 0 errors, 1 note"},
        {"two million CSV rows of one name (20 MB)", repeated("name,hex\n", "X,#000000\n", 2000000), 0,
            "1 entry, 0 errors, 1999999 notes"},
        {"four million values that are no entries (8 MB)", repeated("[", "0,", 4000000, "0]"), 1,
            "0 entries, 4000001 errors"},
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

// A name refused for its value is remembered, in case a later line gives it
// one that reads: a file of nothing but such names is the most a table's
// staging holds for what it will not keep. Within four times the file, and
// the tool's own mappings, however many there are.
TEST(TableMemory, RefusedNamesAreHeldWithinFourTimesTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    if (!std::filesystem::exists("/usr/bin/prlimit"))
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    // Seven million names of five letters, each with a text that is no colour (56 MB).
    std::string document = "name,hex\n";
    document.reserve(document.size() + 8 * 7000000);
    char name[] = "aaaaa,x\n";
    for (int i = 0; i < 7000000; ++i) {
        document += name;
        for (int letter = 4; letter >= 0 && ++name[letter] > 'z'; --letter)
            name[letter] = 'a';
    }
    const TemporaryDirectory directory;
    const auto file = directory.write("refused.csv", document);
    const std::string addressSpace = "--as=" + std::to_string(4 * document.size() + (std::size_t {32} << 20));
    for (const char* command : {"check-table", "name"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments {addressSpace, TINTARO_CLI_PATH, command};
        if (std::string_view(command) == "name")
            arguments.insert(arguments.end(), {"--table", file.string(), "#ff8000"});
        else
            arguments.push_back(file.string());
        const Finished finished = runTintaro(arguments, {}, "/usr/bin/prlimit");
        EXPECT_EQ(finished.signal, 0) << finished.err;
        EXPECT_EQ(finished.exitCode, 1) << finished.err;
        EXPECT_THAT(finished.out + finished.err,
            HasSubstr(std::string_view(command) == "name" ? "holds no colours" : "0 entries, 7000001 errors"));
    }
#endif
}

// XML written with CR LF line ends is read in one pass like any other; XML
// that only a document tree reads (here another encoding) is refused past
// the size where the tree would take more than four times the file, where
// it once took ten to sixteen times.
TEST(TableMemory, DocumentsOnlyATreeReadsAreRefusedPastFourTimesTheirSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    if (!std::filesystem::exists("/usr/bin/prlimit"))
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    const auto table = [](std::string_view head, std::string_view lineEnd) {
        std::string document(head);
        for (int i = 0; i < 400000; ++i) {
            char entry[80];
            std::snprintf(entry, sizeof entry, "\t<key>colour %07d</key>%.*s\t<string>#%06x</string>%.*s", i,
                static_cast<int>(lineEnd.size()), lineEnd.data(), static_cast<unsigned>(i * 2654435761u) & 0xFFFFFFu,
                static_cast<int>(lineEnd.size()), lineEnd.data());
            document += entry;
        }
        return document + "</dict></plist>";
    };
    const struct {
        const char* what;
        std::string document;
        int exitCode;
        const char* said;
    } cases[] = {
        {"CR LF line ends (20 MB)", table("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plist><dict>\r\n", "\r\n"), 0,
            "400000 entries, 0 errors"},
        {"Latin-1 (20 MB)", table("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist><dict>\n", "\n"), 1,
            "it is XML in a form read only as a whole document"},
    };
    const TemporaryDirectory directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = directory.write("table.plist", c.document);
        const std::string addressSpace = "--as=" + std::to_string(4 * c.document.size() + (std::size_t {32} << 20));
        const Finished finished
            = runTintaro({addressSpace, TINTARO_CLI_PATH, "check-table", file.string()}, {}, "/usr/bin/prlimit");
        EXPECT_EQ(finished.signal, 0) << finished.err;
        EXPECT_EQ(finished.exitCode, c.exitCode) << finished.err;
        EXPECT_THAT(finished.out + finished.err, HasSubstr(c.said));
    }
#endif
}

} // namespace
} // namespace tintaro::testing
