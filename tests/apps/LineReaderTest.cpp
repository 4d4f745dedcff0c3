// Reading standard input line by line in bounded memory.

#include "apps/cli/LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tintaro::cli {
namespace {

// Feeds known input to LineReader through a temporary file and compares the lines that come out.
// readAll() takes block after block until the reader stops, splits each with forEachLine() and
// gathers the results as Read values, which the tests compare for many chunk sizes and block
// bounds: neither may change the lines. The tests of block cutting, failure and the read hook call
// nextBlock() themselves, because they check the blocks or the reads and not just the lines.
struct Read {
    std::string text;
    uint64_t number;
    bool truncated;
    friend bool operator==(const Read&, const Read&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Read's namespace;
// failures then show lines such as 2:"xxxx" (truncated).
void PrintTo(const Read& read, std::ostream* os)
{
    *os << read.number << ":\"" << read.text << "\"" << (read.truncated ? " (truncated)" : "");
}

// Closing a file from tmpfile() also deletes it, so the tests leave nothing behind.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Every line that a reader with these limits gives for `input`, taken in
/// blocks of at most `mostBytes` and `mostLines` and split by forEachLine.
/// Each block is checked to number its lines on from the one before.
std::vector<Read> readAll(const std::string& input, std::size_t maxLine, std::size_t chunk,
    std::size_t mostBytes = SIZE_MAX, std::size_t mostLines = SIZE_MAX)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file.get()), input.size());
    // The reader uses the descriptor and sees nothing of stdio's buffer, so the bytes must be
    // flushed first. The rewind then takes the shared file offset back to the start; without it
    // the reader would begin at the end.
    std::fflush(file.get());
    std::rewind(file.get());

    LineReader reader(fileno(file.get()), maxLine, chunk);
    std::vector<Read> lines;
    LineBlock block;
    ReadStatus status;
    uint64_t expectedFirst = 1;
    while ((status = reader.nextBlock(block, mostBytes, mostLines)) == ReadStatus::Block) {
        EXPECT_EQ(block.firstNumber, expectedFirst);
        EXPECT_GE(block.lines, 1u);
        EXPECT_LE(block.lines, std::max<std::size_t>(mostLines, 1));
        std::size_t split = 0;
        forEachLine(block, maxLine, [&](const InputLine& line) {
            lines.push_back({std::string(line.text), line.number, line.truncated});
            ++split;
            return true;
        });
        EXPECT_EQ(split, block.lines) << "a block holds the lines it says";
        expectedFirst += block.lines;
    }
    // The loop also stops when a read fails, which would otherwise look like a shorter input.
    EXPECT_EQ(status, ReadStatus::End);
    return lines;
}

TEST(LineReader, SplitsLinesWhateverTheChunkSize)
{
    // Holds a CRLF ending, an empty line, a plain line feed and a last line without an ending. The
    // endings don't appear in the expected text, and the empty line keeps its number.
    const std::string input = "#ff0000\r\n\n255,0,0\nlast without ending";
    const std::vector<Read> expected = {
        {"#ff0000", 1, false}, {"", 2, false}, {"255,0,0", 3, false}, {"last without ending", 4, false}};
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 64u, 1u << 20}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(readAll(input, 64, chunk), expected);
        EXPECT_EQ(readAll(input, 64, chunk, 1, 1), expected) << "a line a block";
        EXPECT_EQ(readAll(input, 64, chunk, 10, 2), expected) << "small blocks";
    }
}

TEST(LineReader, KeepsOnlyTheStartOfOverLongLinesAndCarriesOn)
{
    const std::string longLine(100, 'x');
    const std::string input = "short\n" + longLine + "\nafter\n" + longLine;
    // Of 100 bytes the first 16 are kept and the line is marked. The rest is not taken for further
    // lines, so "after" is still number 3. The last line shows the same without an ending.
    const std::vector<Read> expected = {{"short", 1, false}, {std::string(16, 'x'), 2, true}, {"after", 3, false},
        {std::string(16, 'x'), 4, true}};
    for (const std::size_t chunk : {1u, 5u, 16u, 17u, 1000u}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(readAll(input, 16, chunk), expected);
        EXPECT_EQ(readAll(input, 16, chunk, 1, 1), expected) << "a line a block";
        EXPECT_EQ(readAll(input, 16, chunk, 8, 3), expected) << "blocks shorter than the limit";
        EXPECT_EQ(readAll(input, 16, chunk, 200, 3), expected) << "blocks longer than the limit";
    }
}

TEST(LineReader, GivesEveryBufferedLineBeforeItNeedsARead)
{
    // Many short lines in one chunk: all come without a read, in blocks cut
    // where a line ends, whatever their bounds.
    std::string input;
    for (int i = 0; i < 500; ++i)
        input += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    input += "unended";
    std::vector<Read> expected;
    for (int i = 0; i < 500; ++i)
        expected.push_back({"line " + std::to_string(i), static_cast<uint64_t>(i + 1), false});
    expected.push_back({"unended", 501, false});
    for (const std::size_t chunk : {3u, 100u, 4096u, 1u << 20}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(readAll(input, 32, chunk), expected);
        // A bound of 1 byte is shorter than each of these lines, yet readAll() requires at least
        // one line in every block: a line too long for the bound comes whole and alone.
        for (const std::size_t most : {1u, 2u, 7u, 16u, 17u, 1000u}) {
            EXPECT_EQ(readAll(input, 32, chunk, most), expected) << "at most " << most << " bytes";
            EXPECT_EQ(readAll(input, 32, chunk, SIZE_MAX, most), expected) << "at most " << most << " lines";
        }
    }
}

TEST(LineReader, CutsBlocksWithinTheirBoundsWhereLinesEnd)
{
    // Lines of every length from 0 to 40 bytes, around the sixteen bytes
    // the line endings are counted by.
    std::string input;
    // 7 and 41 have no common factor, so any 41 lines in a row have each length from 0 to 40 once.
    for (int i = 0; i < 300; ++i)
        input += std::string(static_cast<std::size_t>(i * 7 % 41), 'a') + "\n";
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    std::fwrite(input.data(), 1, input.size(), file.get());
    std::fflush(file.get());
    std::rewind(file.get());
    // The chunk is far larger than the input, so the two bounds, and not the end of a chunk,
    // decide where blocks are cut.
    LineReader reader(fileno(file.get()), 64, 1u << 20);
    LineBlock block;
    std::size_t at = 0;
    while (reader.nextBlock(block, 100, 5) == ReadStatus::Block) {
        EXPECT_EQ(block.bytes, std::string_view(input).substr(at, block.bytes.size()));
        EXPECT_EQ(block.bytes.back(), '\n');
        EXPECT_EQ(static_cast<std::size_t>(std::count(block.bytes.begin(), block.bytes.end(), '\n')), block.lines);
        // As many whole lines as fit both bounds.
        EXPECT_TRUE(block.bytes.size() <= 100 || block.lines == 1);
        // The end of the line after this block: had that line still fitted, the block was cut too
        // early. The first block has 0, 7, 14, 21 and 28 letters, 75 bytes with endings, and is
        // full at five lines. The fourth stops at four lines and 97 bytes, as the next line would
        // make 108. After the last line find() gives npos and the sum wraps to 0; the final
        // alternative covers that block.
        const std::size_t next = input.find('\n', at + block.bytes.size()) + 1;
        EXPECT_TRUE(block.lines == 5 || next - at > 100 || at + block.bytes.size() == input.size())
            << "block of " << block.lines << " lines at " << at;
        at += block.bytes.size();
    }
    EXPECT_EQ(at, input.size());
}

TEST(LineReader, EmptyInputHasNoLines)
{
    EXPECT_TRUE(readAll("", 16, 4).empty());
}

TEST(LineReader, TellsWhenReadingFails)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // Reading from the write end of a pipe fails with EBADF.
    LineReader reader(fds[1], 16, 16);
    LineBlock block;
    EXPECT_EQ(reader.nextBlock(block, 16, 16), ReadStatus::Failed);
    EXPECT_NE(reader.error(), 0);
    ::close(fds[1]);
}

TEST(LineReader, RunsTheHookBeforeEveryRead)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    std::fputs("a\nb\n", file.get());
    std::fflush(file.get());
    std::rewind(file.get());

    // The counts below depend on these sizes, with which a single read takes all four bytes.
    LineReader reader(fileno(file.get()), 16, 2);
    int reads = 0;
    reader.setBeforeRead([&reads] { ++reads; });
    LineBlock block;
    ASSERT_EQ(reader.nextBlock(block, 2, 1), ReadStatus::Block);
    EXPECT_EQ(reads, 1);
    // Both lines came with the first read.
    ASSERT_EQ(reader.nextBlock(block, 2, 1), ReadStatus::Block);
    EXPECT_EQ(block.bytes, "b\n");
    EXPECT_EQ(reads, 1);
    // Finding the end takes one more.
    EXPECT_EQ(reader.nextBlock(block, 2, 1), ReadStatus::End);
    EXPECT_EQ(reads, 2);
}

} // namespace
} // namespace tintaro::cli
