// tintaro scan: the colours of text files, run as a user runs it, on the
// fixtures in tests/apps/scan/.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const std::string fixtures = std::string(TINTARO_SOURCE_DIR) + "/tests/apps/scan/";

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

/// LINE:COLUMN and TEXT of each line scan prints, the file name left out.
std::vector<std::string> placesAndTexts(const std::string& out)
{
    std::vector<std::string> result;
    for (const std::string& line : lines(out)) {
        const std::size_t place = line.find(':');
        const std::size_t textEnd = line.find('\t', line.find('\t') + 1);
        result.push_back(line.substr(place + 1, textEnd - place - 1));
    }
    return result;
}

/// LINE:COLUMN and TEXT of each skip --verbose reports.
std::vector<std::string> skippedPlacesAndTexts(const std::string& err)
{
    std::vector<std::string> result;
    for (const std::string& line : lines(err)) {
        const std::size_t skipped = line.find(": skipped \"");
        if (skipped == std::string::npos)
            continue;
        const std::size_t place = line.rfind(':', line.rfind(':', skipped - 1) - 1);
        const std::size_t textStart = skipped + 11;
        const std::size_t textEnd = line.find("\": ", textStart);
        result.push_back(line.substr(place + 1, skipped - place - 1) + "\t" + line.substr(textStart, textEnd - textStart));
    }
    return result;
}

TEST(ScanCommand, FindsEveryFormOfTheStylesheetAndNothingElse)
{
    const Finished run = runTintaro({"scan", fixtures + "every-form.css"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Not: the comment's colours, the id selectors (#header, #fade, a#bad,
    // #add.active, #bed:hover), currentcolor, url()'s, rgb(var()), the class
    // names .red and .text-blue-500, the "//" that is no comment in CSS.
    const std::vector<std::string> expected = {
        "3:57\t#f80",
        "5:18\t#f808",
        "6:11\t#FF8000",
        "7:17\t#ff800080",
        "8:15\trgb(255 128 0)",
        "8:30\trgba(255, 128, 0, 0.5)",
        "8:53\thsl(30 100% 50%)",
        "8:70\thsla(30, 100%, 50%, 1)",
        "9:17\thwb(30 0% 0%)",
        "9:31\tlab(67% 43 74)",
        "9:46\tlch(67% 86 61)",
        "9:61\toklab(0.73 0.1 0.15)",
        "10:18\toklch(73% 0.18 56)",
        "10:37\tcolor(display-p3 1 0.5 0)",
        "10:63\tcolor(srgb 1 0.5 0)",
        "11:10\tRebeccaPurple",
        "12:9\ttransparent",
        "15:23\trgb(0 0 0 / 50%)",
        "15:55\tTomato",
        "17:17\trgb(300 0 0)",
        "19:31\t#00f",
        // A value over several lines, its line breaks escaped.
        "21:10\trgb(\\n    10,\\n    20,\\n    30\\n  )",
        // Minified.
        "27:9\t#0d6efd",
        "27:31\tnavy",
        "27:47\t#ffffff",
        "27:75\tred",
        "28:47\tteal",
    };
    EXPECT_THAT(placesAndTexts(run.out), ElementsAreArray(expected));
    const std::vector<std::string> all = lines(run.out);
    ASSERT_EQ(all.size(), expected.size());
    // The naming fields are those of tintaro name; rgb() is read as CSS
    // reads it, clamped.
    EXPECT_EQ(all[0], fixtures + "every-form.css:3:57\t#f80\tDarkOrange\t#ff8c00\t100");
    EXPECT_EQ(all[19], fixtures + "every-form.css:17:17\trgb(300 0 0)\tRed\t#ff0000\t100");
    EXPECT_EQ(all[21], fixtures + "every-form.css:21:10\trgb(\\n    10,\\n    20,\\n    30\\n  )\tBlack\t#000000\t81");
}

TEST(ScanCommand, VerboseSaysWhatItSkippedAndWhy)
{
    const Finished run = runTintaro({"scan", "--verbose", fixtures + "every-form.css"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(skippedPlacesAndTexts(run.err), ::testing::UnorderedElementsAreArray(std::vector<std::string>{
        "2:17\t#ff0000",
        "3:1\t#header",
        "3:10\t#fade",
        "3:18\t#bad",
        "3:24\t#add",
        "3:37\t#bed",
        "13:11\tcurrentcolor",
        "14:25\t#fff",
        "14:41\t#abc",
        "16:16\trgb(var(--r) 0 0)",
        "19:2\tred",
    }));
    EXPECT_THAT(run.err, HasSubstr("every-form.css:2:17: skipped \"#ff0000\": in a comment\n"));
    EXPECT_THAT(run.err, HasSubstr("every-form.css:3:10: skipped \"#fade\": in a selector"));
    EXPECT_THAT(run.err, HasSubstr("every-form.css:14:25: skipped \"#fff\": inside url()\n"));
    // The found colours are the same as without --verbose.
    EXPECT_EQ(run.out, runTintaro({"scan", fixtures + "every-form.css"}).out);
}

struct FixtureCase {
    const char* file;
    std::vector<std::string> found;
};

class ScanFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ScanFixtures, FindsTheColoursOfEachKindOfFile)
{
    const FixtureCase& fixture = GetParam();
    const Finished run = runTintaro({"scan", fixtures + fixture.file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(placesAndTexts(run.out), ElementsAreArray(fixture.found)) << fixture.file;
}

INSTANTIATE_TEST_SUITE_P(Files, ScanFixtures,
    ::testing::Values(
        // Keys ("red":), a name inside a longer string and a URL's #fade are
        // no colours; string values and array items are.
        FixtureCase{"tokens.json", {"2:11\t#e11d48", "3:25\ttomato", "3:44\t#fff", "3:52\trgb(0 0 255)", "3:68\tnavy"}},
        // A comment, class="red", a text's "red", &#123; and href="#bad" are
        // none; a style attribute's and a <style> element's are.
        FixtureCase{"page.html", {"3:30\tred", "3:46\t#abcdef", "6:21\t#00ff00"}},
        // Colour attributes; url(#g) and href="#face" are links.
        FixtureCase{"icon.svg", {"2:61\tgold", "2:97\t#8a2be2", "3:55\tdarkred"}},
        // // and /* */ comments, keys (red:, gold:) and colors.red are none.
        FixtureCase{"tailwind.config.js", {"5:17\t#0d6efd", "6:18\thsl(280 60% 50%)", "8:14\tgold", "9:13\t#111827"}}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST(ScanCommand, ColumnsCountCharactersNotBytes)
{
    // é is two bytes, 🎨 four, ＃ three: each one character.
    const Finished run = runTintaro({"scan", "-"}, "p { content-x: 'é🎨＃'; color: #abc }\né é: red\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(placesAndTexts(run.out), ElementsAreArray({"1:30\t#abc", "2:6\tred"}));
    // Nor is a byte order mark a character of the first line.
    const Finished marked = runTintaro({"scan", "-"}, "\xEF\xBB\xBF" "a{color:red}");
    EXPECT_THAT(placesAndTexts(marked.out), ElementsAreArray({"1:9\tred"}));
}

TEST(ScanCommand, StandardInputAndFilesTogetherInOrder)
{
    TemporaryDirectory directory;
    const auto first = directory.write("a.css", "a { color: #f00 }\n");
    const Finished run = runTintaro({"scan", first.string(), "-"}, "b { color: #00f }\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, first.string() + ":1:12\t#f00\tRed\t#ff0000\t100\n-:1:12\t#00f\tBlue\t#0000ff\t100\n");
}

TEST(ScanCommand, JsonGivesWhereAndTheNamingMembersOfName)
{
    const Finished run = runTintaro({"scan", "--json", "-"}, "a {\n  color: rgba(255, 128, 0, 0.5);\n}\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Finished name = runTintaro({"name", "--json", "rgba(255, 128, 0, 0.5)"});
    ASSERT_EQ(name.out.substr(0, 1), "{");
    EXPECT_EQ(run.out, "{\"file\":\"-\",\"line\":2,\"column\":10," + name.out.substr(1));
}

TEST(ScanCommand, TopAndMetricAsNameTakesThem)
{
    const Finished top = runTintaro({"scan", "--top", "2", "-"}, "a { color: #ff8000 }");
    EXPECT_EQ(top.exitCode, 0) << top.err;
    const std::vector<std::string> named = lines(runTintaro({"name", "--top", "2", "#ff8000"}).out);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_THAT(lines(top.out), ElementsAreArray({"-:1:12\t" + named[0], "-:1:12\t" + named[1]}));

    const Finished metric = runTintaro({"scan", "--metric", "oklab", "-"}, "a { color: #ff8000 }");
    EXPECT_EQ(metric.out, "-:1:12\t" + runTintaro({"name", "--metric", "oklab", "#ff8000"}).out);

    // The description and family end the line, as name gives them, in text and JSON.
    for (const bool json : {false, true}) {
        std::vector<std::string> scan{"scan", "--describe"};
        std::vector<std::string> name{"name", "--describe"};
        if (json) {
            scan.emplace_back("--json");
            name.emplace_back("--json");
        }
        scan.emplace_back("-");
        name.emplace_back("#ff8000");
        const Finished described = runTintaro(scan, "a { color: #ff8000 }");
        EXPECT_EQ(described.exitCode, 0) << described.err;
        const std::string named = runTintaro(name).out;
        EXPECT_THAT(named, HasSubstr("orange"));
        EXPECT_EQ(described.out, json ? "{\"file\":\"-\",\"line\":1,\"column\":12," + named.substr(1) : "-:1:12\t" + named);
    }
}

TEST(ScanCommand, ExitStatuses)
{
    TemporaryDirectory directory;
    const auto none = directory.write("none.css", "/* #fff */ #header { margin: 0 }\n");
    const auto some = directory.write("some.css", "a { color: red }\n");

    EXPECT_EQ(runTintaro({"scan", some.string()}).exitCode, 0);
    const Finished nothing = runTintaro({"scan", none.string()});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, "");

    // A file that cannot be read is said, and the others are still scanned.
    const Finished missing = runTintaro({"scan", (directory.path() / "gone.css").string(), some.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("cannot open"));
    EXPECT_THAT(missing.out, HasSubstr("some.css:1:12\tred"));
    const Finished folder = runTintaro({"scan", directory.path().string()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_THAT(folder.err, HasSubstr("cannot read"));

    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {"scan"}, {"scan", "--top", "0", some.string()}, {"scan", "--metric", "cmyk", some.string()},
             {"scan", "--bogus", some.string()}, {"scan", "-", "-"}, {"scan", "--table", "-", "-"}}) {
        const Finished run = runTintaro(usage);
        EXPECT_EQ(run.exitCode, 2) << usage.back();
        EXPECT_THAT(run.err, HasSubstr("usage: tintaro scan")) << usage.back();
    }
}

TEST(ScanCommand, LongLinesAndReadBoundaries)
{
    // One line of 3 MB, a colour at every 64 KiB read's edge and one at the end.
    std::string css = "a { color: ";
    std::vector<std::string> expected;
    while (css.size() < (3u << 20)) {
        const std::size_t edge = (css.size() / 65536 + 1) * 65536;
        css.append(edge - 3 - css.size(), ' ');
        expected.push_back("1:" + std::to_string(css.size() + 1) + "\t#ff8000");
        css += "#ff8000";
    }
    css += " }";
    const Finished run = runTintaro({"scan", "-"}, css);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(placesAndTexts(run.out), ElementsAreArray(expected));
}

TEST(ScanCommand, OutsideTextIsEscaped)
{
    TemporaryDirectory directory;
    const auto file = directory.write("a\x1b[31m.css", "a { color: red }\n");
    const Finished run = runTintaro({"scan", file.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("a\\x1b[31m.css:1:12\tred\t"));
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST(ScanCommand, HelpListsIt)
{
    EXPECT_THAT(runTintaro({"--help"}).out, HasSubstr("tintaro scan "));
    const Finished help = runTintaro({"scan", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("FILE:LINE:COLUMN"));
}

} // namespace
} // namespace tintaro::testing
