// The index of the name lists, read within bounds, and `tintaro names`'s
// columns with wide and right-to-left texts.

#include "apps/cli/DisplayWidth.h"
#include "apps/cli/NameListTable.h"
#include "apps/common/NameLists.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tintaro {
namespace {

// Feeds index text to the parser and expects parsed lists plus a count of skipped lines, then
// reads an index from a folder, and finally measures text widths and the table laid out from them.
// The parser cases run on strings in memory, with `/lists` serving only to build paths, while the
// folder case depends on a names directory set at build time. This line, with its seven
// tab-separated fields and closing newline, is the accepted entry that the parser cases combine
// with others.
constexpr const char* goodLine = "xkcd\txkcd.plist\t949\txkcd colour survey\thttps://xkcd.com/\tCC0-1.0\tCC0\n";

TEST(NameListIndex, ReadsEachListAndLeavesOutLinesThatAreNone)
{
    // The heading line starting with `#` and the bare `\r\n` are passed over without counting as
    // skipped, which is why `skippedLines` must be 0 below. The last line keeps its final tab, so
    // it still has seven fields, the seventh being empty.
    const std::string text = std::string("# key\tfile\tnames\ttitle\torigin\tlicence\tnotice\n") + goodLine
        + "\r\n"
        + "korean\tmlmc-korean.plist\t146\t한국어 색이름\thttps://idl.uw.edu/\tCC0-1.0\t\r\n";
    const apps::NameListIndex index = apps::parseNameListIndex(text, "/lists");
    ASSERT_EQ(index.lists.size(), 2u);
    EXPECT_EQ(index.skippedLines, 0u);
    const apps::NameList& xkcd = index.lists[0];
    EXPECT_EQ(xkcd.key, "xkcd");
    EXPECT_EQ(xkcd.names, 949u);
    EXPECT_EQ(xkcd.title, "xkcd colour survey");
    EXPECT_EQ(xkcd.origin, "https://xkcd.com/");
    EXPECT_EQ(xkcd.licence, "CC0-1.0");
    EXPECT_EQ(xkcd.notice, "CC0");
    EXPECT_EQ(index.pathOf(xkcd), "/lists/xkcd.plist");
    EXPECT_EQ(index.lists[1].title, "한국어 색이름");
    EXPECT_EQ(index.lists[1].notice, "") << "the line ending is no part of the notice";
    // Addresses are compared, so `find` must return a pointer into `lists` itself; such a pointer
    // lasts only as long as the index and its vector stay unchanged.
    EXPECT_EQ(index.find("korean"), &index.lists[1]);
    EXPECT_EQ(index.find("css"), nullptr);
}

TEST(NameListIndex, RefusesLinesThatCouldLeaveTheFolderOrSteerATerminal)
{
    // Each row ends in its own newline because the loop appends `goodLine` straight after it. The
    // count 99999999999 consists of digits only but exceeds 4294967295, the largest 32-bit
    // unsigned value.
    const char* refused[] = {
        "xkcd\txkcd.plist\t949\ttitle\torigin\tCC0-1.0\n",                   // six fields
        "xkcd\txkcd.plist\t949\ttitle\torigin\tCC0-1.0\tnotice\textra\n",    // eight
        "Xkcd\txkcd.plist\t949\ttitle\torigin\tCC0-1.0\tnotice\n",           // a capital in the key
        "-x\txkcd.plist\t949\ttitle\torigin\tCC0-1.0\tnotice\n",             // an option, not a key
        "css\tcss.plist\t949\ttitle\torigin\tCC0-1.0\tnotice\n",             // the shipped table's key
        "xkcd\t../colors.plist\t949\ttitle\torigin\tCC0-1.0\tnotice\n",      // out of the folder
        "xkcd\t..\t949\ttitle\torigin\tCC0-1.0\tnotice\n",
        "xkcd\txkcd.plist\t-1\ttitle\torigin\tCC0-1.0\tnotice\n",            // no count
        "xkcd\txkcd.plist\t99999999999\ttitle\torigin\tCC0-1.0\tnotice\n",
        "xkcd\txkcd.plist\t949\tti\x1b[2Jtle\torigin\tCC0-1.0\tnotice\n",    // a terminal escape
        "xkcd\txkcd.plist\t949\tti\xe2\x80\xaetle\torigin\tCC0-1.0\tnotice\n", // a bidirectional override
        "xkcd\txkcd.plist\t949\tti\xfftle\torigin\tCC0-1.0\tnotice\n",       // not UTF-8
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        const apps::NameListIndex index = apps::parseNameListIndex(std::string(line) + goodLine, "/lists");
        ASSERT_EQ(index.lists.size(), 1u);
        EXPECT_EQ(index.skippedLines, 1u);
    }
    // A key given again: the first stays.
    const apps::NameListIndex twice
        = apps::parseNameListIndex(std::string(goodLine) + "xkcd\tother.plist\t1\tt\to\tl\tn\n", "/lists");
    ASSERT_EQ(twice.lists.size(), 1u);
    // The two lines share a key but differ in file, so the file name tells which of them was kept.
    EXPECT_EQ(twice.lists[0].file, "xkcd.plist");
    EXPECT_EQ(twice.skippedLines, 1u);
}

TEST(NameListIndex, AFolderWithoutAnIndexOrWithAnIndexThatIsNoFileSaysSo)
{
    const auto missing = apps::readNameListIndex("/nonexistent-folder");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing or not a regular file"), std::string::npos);
    // The directory comes from a compile definition, so this case needs the names folder to be in
    // place before it runs.
    const auto built = apps::readNameListIndex(TINTARO_BUILD_NAMES_DIR);
    ASSERT_TRUE(built) << built.error();
    // A list added to or taken from the index changes this number, and with it the line counts
    // that NamesCommandTest.cpp expects.
    EXPECT_EQ(built->lists.size(), 12u);
    EXPECT_EQ(built->skippedLines, 0u);
}

TEST(DisplayWidth, CountsWideCharactersTwiceAndMarksNotAtAll)
{
    struct Case {
        const char* text;
        std::size_t width;
    };
    // Widths are terminal columns, neither bytes nor code points: three Hangul syllables give 3 ×
    // 2 = 6, while `Age` plus a combining accent stays at 3 because the mark adds 0. A byte that
    // is not valid UTF-8 still counts as one column.
    const Case cases[] = {
        {"xkcd", 4},
        {"빨강색", 6},             // Hangul syllables
        {"黑色", 4},               // Han
        {"سبز فسفری", 9},          // Persian: one column a letter, right to left
        {"Agréable", 8},           // a precomposed é
        {"Age\xcc\x81", 3},        // e and a combining acute
        {"\xff", 1},               // a stray byte
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(cli::displayWidth(row.text), row.width);
    }
}

TEST(NameListTable, AlignsColumnsByTheirWidthOnATerminalAndEscapesTheTexts)
{
    // Each column is as wide as its widest cell, heading included, plus a gap of two. `persian`
    // makes the first 7 + 2 = 9 columns wide, so NAMES begins at offset 9. Counts are aligned to
    // the right, the other columns to the left.
    const std::string table = cli::alignedNameLists({
        {"korean", 146, "한국어", "https://k/", "CC0-1.0"},
        {"persian", 44, "فارسی", "https://p/", "CC0-1.0"},
        {"evil", 3, "a\x1b[2Jb", "o", "MIT"},
    });
    std::vector<std::string> lines;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One heading and three rows; the check must stop the test here, since the lines are indexed
    // next.
    ASSERT_EQ(lines.size(), 4u);
    // Hangul is two columns a character: 한국어 is six wide, فارسی five.
    EXPECT_EQ(lines[0], "KEY      NAMES  TITLE      ORIGIN      LICENCE");
    EXPECT_EQ(lines[1], "korean     146  한국어     https://k/  CC0-1.0");
    EXPECT_EQ(lines[2], "persian     44  فارسی      https://p/  CC0-1.0");
    // The width is taken after escaping: the one escape byte becomes the four characters `\x1b`,
    // so the title is 1 + 4 + 3 + 1 = 9 columns wide and sets the width of TITLE. The last column
    // gets no padding, so no line ends in spaces.
    EXPECT_EQ(lines[3], "evil         3  a\\x1b[2Jb  o           MIT");
}

} // namespace
} // namespace tintaro
