// tintaro name on a large input from a file or a pipe: named in blocks by
// several threads side by side where the process may use more than one
// processor, the output is byte for byte what one thread writes, refusals
// and their line numbers included, in every output form.

#include "RunTintaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sched.h>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

/// Names that begin with # (so that colour texts must be looked up as
/// names first), names that need escaping, long names, and plain ones.
std::vector<std::pair<std::string, std::string>> tableEntries()
{
    std::vector<std::pair<std::string, std::string>> entries = {{"#ff0000", "#123456"}, {"tab\there", "#fedcba"},
        {"quote\"d", "#00ff00"}, {"Navy", "#000080"}, {"bed", "#102030"}};
    std::mt19937 random(7);
    char text[8];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(random() & 0xFFFFFF));
        entries.emplace_back((i % 10 == 0 ? std::string(120, 'L') : "Colour ") + std::to_string(i), text);
    }
    return entries;
}

/// 40,000 lines, mostly colour texts, with every kind of line between them.
std::string input()
{
    const std::vector<std::string> others = {"", "   ", "Navy", "navy", "bed", "#ff0000", "#FF0000", "1,2,3",
        "rgb(10% 20% 30% / 0.5)", "#ff80000", "not a colour", "\x01\xff", "#abcd", "#abcdef80", "tab\there",
        " #fedcba\t", "Colour 17"};
    std::mt19937 random(15);
    std::string text;
    char line[16];
    for (int i = 0; i < 40'000; ++i) {
        if (i == 20'000)
            text += "#" + std::string(70'000, 'a') + "\n";
        // Lines at the limit of 65,536 bytes, one byte on each side of it.
        if (i % 10'000 == 5'000)
            text += std::string(65'535 + static_cast<std::size_t>(i / 10'000), ' ') + "#abc\n";
        if (random() % 8 == 0) {
            text += others[random() % others.size()];
        } else {
            std::snprintf(line, sizeof line, random() % 4 == 0 ? "#%06X" : "#%06x",
                static_cast<unsigned>(random() & 0xFFFFFF));
            text += line;
        }
        text += random() % 16 == 0 ? "\r\n" : "\n";
    }
    return text + "#000001";
}

/// The processors this thread may run on.
cpu_set_t currentProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

/// Runs with standard input from `file`, on one processor only when asked
/// (the tool inherits this thread's processors).
Finished runFromFile(const std::vector<std::string>& arguments, const std::filesystem::path& file, bool oneProcessor)
{
    const cpu_set_t all = currentProcessors();
    if (oneProcessor) {
        int first = 0;
        while (!CPU_ISSET(first, &all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    std::vector<std::string> shell = {"-c", "input=$1; shift; exec \"$0\" \"$@\" < \"$input\"", TINTARO_CLI_PATH,
        file.string()};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    Finished finished = runTintaro(shell, {}, "/bin/sh");
    if (oneProcessor)
        sched_setaffinity(0, sizeof all, &all);
    return finished;
}

TEST(BulkNaming, WritesWhatOneThreadWritesLineForLine)
{
    const cpu_set_t processors = currentProcessors();
    if (CPU_COUNT(&processors) < 2)
        GTEST_SKIP() << "this process may run on one processor only: nothing would be named side by side";

    TemporaryDirectory directory;
    const auto table = directory.write("table.plist", colourTablePlist(tableEntries()));
    const std::string text = input();
    const auto file = directory.write("colours.txt", text);
    const std::vector<std::vector<std::string>> forms = {
        {}, {"--json"}, {"--top", "2"}, {"--json", "--top", "2"}, {"-i"}, {"--metric", "oklab"}, {"--color", "always"}};
    for (const auto& form : forms) {
        std::vector<std::string> arguments = {"name", "--table", table.string()};
        arguments.insert(arguments.end(), form.begin(), form.end());
        std::string shown;
        for (const std::string& argument : form)
            shown += argument + " ";
        SCOPED_TRACE("options: " + shown);

        const Finished alone = runFromFile(arguments, file, true);
        const Finished shared = runFromFile(arguments, file, false);
        // Through a pipe, reads bring pieces of the input cut anywhere,
        // lines included, and blocks of every size.
        const Finished piped = runTintaro(arguments, text);
        ASSERT_EQ(alone.exitCode, 1) << alone.err.substr(0, 500);
        // Every line answered (blank ones skipped): text and JSON lines,
        // or two a colour with --top.
        EXPECT_GT(std::count(alone.out.begin(), alone.out.end(), '\n'), 30'000);
        EXPECT_NE(alone.err.find("tintaro: line 20003: bad colour \"#aaaa"), std::string::npos);
        EXPECT_EQ(shared.exitCode, alone.exitCode);
        EXPECT_TRUE(shared.out == alone.out) << "standard output differs";
        EXPECT_TRUE(shared.err == alone.err) << "standard error differs";
        EXPECT_EQ(piped.exitCode, alone.exitCode);
        EXPECT_TRUE(piped.out == alone.out) << "standard output differs through a pipe";
        EXPECT_TRUE(piped.err == alone.err) << "standard error differs through a pipe";
    }
}

TEST(BulkNaming, StopsWhenTheOutputCannotBeWritten)
{
    // Blocks still being named when the first write fails: the tool says
    // so once and ends instead of naming on or waiting for ever.
    TemporaryDirectory directory;
    std::string text;
    for (int i = 0; i < 200'000; ++i)
        text += "#abcdef\n";
    const auto file = directory.write("colours.txt", text);
    const Finished finished = runTintaro(
        {"-c", "exec \"$0\" name < \"$1\" > /dev/full", TINTARO_CLI_PATH, file.string()}, {}, "/bin/sh");
    EXPECT_EQ(finished.err, "tintaro: cannot write the output: No space left on device\n");
    EXPECT_EQ(finished.exitCode, 1);
}

} // namespace
} // namespace tintaro::testing
