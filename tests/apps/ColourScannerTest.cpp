// The scanner on its own: what it finds does not depend on how the file is
// cut into reads, and what waits for its context stays bounded.

#include "apps/cli/ColourScanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tintaro::cli {
namespace {

class Collected final : public ScanSink {
public:
    void found(const ScannedText& text) override { record("found", text, {}); }
    void skipped(const ScannedText& text, std::string_view reason) override { record("skipped", text, reason); }

    std::vector<std::string> events;
    std::size_t foundCount = 0;

private:
    void record(std::string_view kind, const ScannedText& text, std::string_view reason)
    {
        if (kind == "found")
            ++foundCount;
        events.push_back(std::string(kind) + " " + std::to_string(text.line) + ":" + std::to_string(text.column) + " "
            + std::string(text.text) + " " + std::string(reason));
    }
};

std::vector<std::string> scanInPieces(const std::string& text, std::size_t piece)
{
    Collected sink;
    ColourScanner scanner(sink);
    for (std::size_t at = 0; at < text.size(); at += piece)
        scanner.feed(std::string_view(text).substr(at, piece));
    scanner.finish();
    return sink.events;
}

TEST(ColourScanner, FindsTheSameHoweverTheFileIsCut)
{
    for (const char* name : {"every-form.css", "tokens.json", "page.html", "icon.svg", "tailwind.config.js"}) {
        std::ifstream in(std::string(TINTARO_SOURCE_DIR) + "/tests/apps/scan/" + name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string text = content.str();
        ASSERT_FALSE(text.empty()) << name;
        const std::vector<std::string> whole = scanInPieces(text, text.size());
        EXPECT_GT(whole.size(), 3u) << name;
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 64u})
            EXPECT_EQ(scanInPieces(text, piece), whole) << name << " in pieces of " << piece;
    }
}

TEST(ColourScanner, WhatWaitsForItsContextStaysBounded)
{
    // Unquoted hashes wait for a ';' or '{' that never comes: past the
    // bound the oldest go out as found, before the end of the file.
    Collected sink;
    ColourScanner scanner(sink);
    scanner.feed("a: ");
    for (int i = 0; i < 5000; ++i)
        scanner.feed("#fff ");
    EXPECT_EQ(sink.foundCount, 5000 - ColourScanner::maxWaiting);
    scanner.finish();
    EXPECT_EQ(sink.foundCount, 5000u);
}

TEST(ColourScanner, AnUnclosedFunctionIsLetGoAfterItsBound)
{
    Collected sink;
    ColourScanner scanner(sink);
    scanner.feed("a { color: rgb(" + std::string(10000, '1') + " #fff }");
    scanner.finish();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].substr(0, 20), "skipped 1:12 rgb(111");
    EXPECT_NE(sink.events[0].find(" no closing ) within 4096 bytes"), std::string::npos);
    EXPECT_EQ(sink.events[1], "found 1:10017 #fff ");
}

} // namespace
} // namespace tintaro::cli
