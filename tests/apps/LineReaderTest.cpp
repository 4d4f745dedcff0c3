// Reading standard input line by line in bounded memory.

#include "apps/cli/LineReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tintaro::cli {
namespace {

struct Read {
    std::string text;
    uint64_t number;
    bool truncated;
    friend bool operator==(const Read&, const Read&) = default;
};

void PrintTo(const Read& read, std::ostream* os)
{
    *os << read.number << ":\"" << read.text << "\"" << (read.truncated ? " (truncated)" : "");
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// How lines are taken: next() one at a time; next(line, false) until the
/// reader needs a read; or nextLines() after the first line of each read.
enum class Reading { OneByOne, InBatches, AllBuffered };

/// Every line that a reader with these limits gives for `input`. In
/// batches, the lines are gathered while no read is needed and only taken
/// as text once the reader says it needs one, so that a line moved or
/// overwritten before then shows.

std::vector<Read> readAll(const std::string& input, std::size_t maxLine, std::size_t chunk,
    Reading reading = Reading::OneByOne, std::size_t mostLines = SIZE_MAX)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file.get()), input.size());
    std::fflush(file.get());
    std::rewind(file.get());

    LineReader reader(fileno(file.get()), maxLine, chunk);
    std::vector<Read> lines;
    InputLine line;
    ReadStatus status;
    if (reading == Reading::OneByOne) {
        while ((status = reader.next(line)) == ReadStatus::Line)
            lines.push_back({std::string(line.text), line.number, line.truncated});
        EXPECT_EQ(status, ReadStatus::End);
        return lines;
    }
    std::vector<InputLine> batch;
    for (;;) {
        status = reader.next(line, batch.empty());
        if (status == ReadStatus::Line) {
            batch.push_back(line);
            if (reading == Reading::InBatches)
                continue;
            status = reader.nextLines(batch, mostLines);
            // Full: the rest is taken the same way before any read.
            while (status == ReadStatus::Line) {
                for (const InputLine& kept : batch)
                    lines.push_back({std::string(kept.text), kept.number, kept.truncated});
                batch.clear();
                status = reader.nextLines(batch, mostLines);
            }
        }
        for (const InputLine& kept : batch)
            lines.push_back({std::string(kept.text), kept.number, kept.truncated});
        batch.clear();
        if (status != ReadStatus::NeedsRead)
            break;
    }
    EXPECT_EQ(status, ReadStatus::End);
    return lines;
}

TEST(LineReader, SplitsLinesWhateverTheChunkSize)
{
    const std::string input = "#ff0000\r\n\n255,0,0\nlast without ending";
    const std::vector<Read> expected = {
        {"#ff0000", 1, false}, {"", 2, false}, {"255,0,0", 3, false}, {"last without ending", 4, false}};
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 64u, 1u << 20}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(readAll(input, 64, chunk), expected);
        EXPECT_EQ(readAll(input, 64, chunk, Reading::InBatches), expected) << "in batches";
        EXPECT_EQ(readAll(input, 64, chunk, Reading::AllBuffered), expected) << "all buffered lines at once";
    }
}

TEST(LineReader, KeepsOnlyTheStartOfOverLongLinesAndCarriesOn)
{
    const std::string longLine(100, 'x');
    const std::string input = "short\n" + longLine + "\nafter\n" + longLine;
    const std::vector<Read> expected = {{"short", 1, false}, {std::string(16, 'x'), 2, true}, {"after", 3, false},
        {std::string(16, 'x'), 4, true}};
    for (const std::size_t chunk : {1u, 5u, 16u, 17u, 1000u}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(readAll(input, 16, chunk), expected);
        EXPECT_EQ(readAll(input, 16, chunk, Reading::InBatches), expected) << "in batches";
        EXPECT_EQ(readAll(input, 16, chunk, Reading::AllBuffered), expected) << "all buffered lines at once";
    }
}

TEST(LineReader, GivesEveryBufferedLineBeforeItNeedsARead)
{
    // Many short lines in one chunk: all come without a read, and each
    // still reads right after the last of them came.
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
        EXPECT_EQ(readAll(input, 32, chunk, Reading::InBatches), expected);
        EXPECT_EQ(readAll(input, 32, chunk, Reading::AllBuffered), expected);
        for (const std::size_t most : {1u, 2u, 7u})
            EXPECT_EQ(readAll(input, 32, chunk, Reading::AllBuffered, most), expected) << "at most " << most;
    }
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
    InputLine line;
    EXPECT_EQ(reader.next(line), ReadStatus::Failed);
    EXPECT_NE(reader.error(), 0);
    ::close(fds[1]);
}

TEST(LineReader, RunsTheHookBeforeEveryRead)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    std::fputs("a\nb\n", file.get());
    std::fflush(file.get());
    std::rewind(file.get());

    LineReader reader(fileno(file.get()), 16, 2);
    int reads = 0;
    reader.setBeforeRead([&reads] { ++reads; });
    InputLine line;
    ASSERT_EQ(reader.next(line), ReadStatus::Line);
    EXPECT_EQ(reads, 1);
    // Both lines came with the first read.
    ASSERT_EQ(reader.next(line), ReadStatus::Line);
    EXPECT_EQ(reads, 1);
    // Finding the end takes one more.
    EXPECT_EQ(reader.next(line), ReadStatus::End);
    EXPECT_EQ(reads, 2);
}

} // namespace
} // namespace tintaro::cli
