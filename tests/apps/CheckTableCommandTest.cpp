// tintaro check-table: the picker's loader's verdict on a colour table file.

#include "RunTintaro.h"
#include "tests/platform/plist/BinaryPlistWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

// One row of the table below. The problems are compared as prefixes but their number must be
// exact, so an extra line in the output fails the row.
struct CheckCase {
    std::string what;
    std::string content;         // the file; "(none)" for a file that does not exist
    std::vector<std::string> problems;  // each output line before the summary starts with one of these, in order
    std::string summary;         // after "FILE: "
    int exitCode;
};

// Splits at line feeds and drops them. A line feed at the very end adds no empty line, but empty
// lines in between are kept: "a\n\nb\n" gives "a", "" and "b", and an empty text gives nothing.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further line feed, end is npos and the length is larger than what remains, so
        // substr takes the rest of the text.
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

TEST(CheckTableCommand, ReportsEveryProblemAndSumsUp)
{
    const std::string plistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    const CheckCase cases[] = {
        {"good", colourTablePlist({{"Red", "#ff0000"}, {"Blue", "#0000FF"}}), {}, "2 entries, 0 errors, 0 notes", 0},
        {"shared colour", colourTablePlist({{"Aqua", "#00ffff"}, {"Cyan", "#00FFFF"}, {"Red", "#ff0000"}}),
            {"note: line 6: entry \"Cyan\" shares its colour text with another entry"}, "3 entries, 0 errors, 1 note", 0},
        {"malformed colour texts",
            colourTablePlist({{"Short", "#ff00"}, {"Red", "#ff0000"}, {"Letters", "#gg0000"}}),
            {"error: line 4: entry \"Short\" has a malformed colour text",
                "error: line 8: entry \"Letters\" has a malformed colour text"},
            "1 entry, 2 errors, 0 notes", 1},
        {"value not a text",
            plistHead + "<dict>\n<key>Red</key><string>#ff0000</string>\n<key>Number</key><integer>5</integer>\n"
                "</dict>\n</plist>\n",
            {"error: line 5: entry \"Number\" has a value that is not a colour"}, "1 entry, 1 error, 0 notes", 1},
        {"names given twice", colourTablePlist({{"Red", "#ff0000"}, {"Blue", "#0000ff"}, {"Red", "#fe0000"}}),
            {"note: line 8: entry \"Red\" is given more than once: first given on line 4; this later value, "
             "\"#fe0000\", is the one kept, in the first place"},
            "2 entries, 0 errors, 1 note", 0},
        {"names with controls, texts read in part",
            colourTablePlist({{"Tab\tName", "#ff0000"}, {"Line&#10;Break", "#00ff00"}, {"Trailing", "#0000ff and more"},
                {"NoHash", "x123456"}, {"Newline", "\n654321"}}),
            {"note: line 4: entry \"Tab\\tName\" has a name holding a tab, line break, control character, bidirectional control or zero-width character",
                "note: line 6: entry \"Line\\nBreak\" has a name holding a tab, line break, control character, bidirectional control or zero-width character",
                "note: line 8: entry \"Trailing\" has a colour text read only in part: \"#0000ff and more\" is read as "
                "\"#0000ff\", the text after it ignored",
                "note: line 10: entry \"NoHash\" has a colour text read only in part: \"x123456\" is read as "
                "\"#123456\", its first character skipped",
                "note: line 12: entry \"Newline\" has a colour text read only in part: \"\\n654321\" is read as "
                "\"#654321\", its first character skipped"},
            "5 entries, 0 errors, 5 notes", 0},
        // Characters that reorder or hide text on a terminal: noted, and
        // shown byte by byte.
        {"names with invisible characters",
            colourTablePlist({{"abc\xe2\x80\xaegpj", "#ff0000"}, {"Zero\xe2\x80\x8bWidth", "#00ff00"},
                {"\xef\xbb\xbf" "Bom", "#0000ff"}, {"Csi\xc2\x9b" "2J", "#010101"}, {"Iso\xe2\x81\xa6late", "#020202"},
                {"Caf\xc3\xa9", "#030303"}}),
            {"note: line 4: entry \"abc\\xe2\\x80\\xaegpj\" has a name holding a tab, line break, control character, "
             "bidirectional control or zero-width character",
                "note: line 6: entry \"Zero\\xe2\\x80\\x8bWidth\" has a name holding",
                "note: line 8: entry \"\\xef\\xbb\\xbfBom\" has a name holding",
                "note: line 10: entry \"Csi\\xc2\\x9b2J\" has a name holding",
                "note: line 12: entry \"Iso\\xe2\\x81\\xa6late\" has a name holding"},
            "6 entries, 0 errors, 5 notes", 0},
        // The first character of a colour text is never examined: a line
        // break there reaches the notes escaped, on one line.
        {"line break in a colour text", colourTablePlist({{"A", "\n000000"}, {"B", "#000000"}}),
            {"note: line 7: entry \"B\" shares its colour text with another entry: same colour as \"A\" (\\x0a000000)",
                "note: line 4: entry \"A\" has a colour text read only in part"},
            "2 entries, 0 errors, 2 notes", 0},
        {"no colours", colourTablePlist({}), {"error: the table holds no colours: nothing can be named"},
            "0 entries, 1 error, 0 notes", 1},
        {"truncated", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Red</key><string>#ff0000",
            {"error: line 4, column 29: the table is not a property list: malformed XML"}, "0 entries, 1 error, 0 notes", 1},
        {"stray byte", plistHead + "<dict>\n<key>R\xff" "d</key><string>#ff0000</string>\n</dict>\n</plist>\n",
            {"error: line 4, column 7: the table is not a property list: a byte that is not UTF-8 (0xff)"},
            "0 entries, 1 error, 0 notes", 1},
        {"NUL reference", plistHead + "<dict>\n<key>Red</key>\n<string>#ff&#0;000</string>\n</dict>\n</plist>\n",
            {"error: line 5, column 12: the table is not a property list: a NUL character (&#0;)"},
            "0 entries, 1 error, 0 notes", 1},
        {"not a dictionary", plistHead + "<array><string>#ff0000</string></array>\n</plist>\n",
            {"error: the table is not a dictionary at its root"}, "0 entries, 1 error, 0 notes", 1},
        {"not a property list", "Red = #ff0000\n", {"error: the table is not a colour table: not a property list, JSON, CSV or TSV"},
            "0 entries, 1 error, 0 notes", 1},
        {"missing", "(none)", {"error: the table cannot be read"}, "0 entries, 1 error, 0 notes", 1},
    };
    for (const CheckCase& row : cases) {
        SCOPED_TRACE(row.what);
        TemporaryDirectory directory;
        // The "(none)" row writes nothing and names a path in the fresh, empty directory.
        const auto file = row.content == "(none)" ? directory.path() / "missing.plist"
                                                   : directory.write("table.plist", row.content);
        const Finished finished = runTintaro({"check-table", file.string()});
        std::vector<std::string> output = lines(finished.out);
        // A property list that could be read says so just before the summary.
        const bool read = row.summary != "0 entries, 1 error, 0 notes" || row.problems.front().find("no colours") != std::string::npos;
        // The summary alone does not tell whether the file was read: an empty table ends in the
        // same "0 entries, 1 error, 0 notes" as a broken file, so read also looks for the "no
        // colours" problem. Every row with that summary lists a problem, so front() has something
        // to return. The size check keeps the index below from wrapping round.
        if (read && output.size() >= 2) {
            EXPECT_EQ(output[output.size() - 2], file.string() + ": read as a property list of names to colour texts");
            // With the "read as" line gone, output[i] lines up with problems[i] and the summary
            // stays last.
            output.erase(output.end() - 2);
        }
        // This has to stop the test, since the loop below indexes output by the number of expected
        // problems and would run past its end if lines were missing.
        ASSERT_EQ(output.size(), row.problems.size() + 1) << finished.out;
        for (std::size_t i = 0; i < row.problems.size(); ++i)
            EXPECT_EQ(output[i].substr(0, row.problems[i].size()), row.problems[i]) << output[i];
        // The summary is compared whole, unlike the problems, so its singular and plural forms are
        // checked too: "1 entry" but "2 entries".
        EXPECT_EQ(output.back(), file.string() + ": " + row.summary);
        // The verdict belongs to standard output, even for a file that cannot be read. Standard
        // error stays empty in every row.
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, row.exitCode);
    }
}

TEST(CheckTableCommand, TheShippedTableHasNoErrors)
{
    const Finished finished
        = runTintaro({"check-table", std::string(TINTARO_SOURCE_DIR) + "/resources/colors.plist"});
    // Aqua/Cyan and Fuchsia/Magenta share their colours, and so may others.
    EXPECT_THAT(finished.out, HasSubstr("colors.plist: 140 entries, 0 errors, "));
    EXPECT_THAT(finished.out, HasSubstr("entry \"Cyan\" shares its colour text"));
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(CheckTableCommand, ChecksSeveralFilesAndFailsWhenAnyHasAnError)
{
    TemporaryDirectory directory;
    const std::string good = directory.write("good.plist", colourTablePlist({{"Red", "#ff0000"}})).string();
    // A name given twice is a note, not an error, so this file must not make the command fail.
    const std::string noted
        = directory.write("noted.plist", colourTablePlist({{"Red", "#ff0000"}, {"Red", "#fe0000"}})).string();
    // The one entry is malformed, which leaves the table without colours. That is a second error,
    // hence "0 entries, 2 errors" below.
    const std::string bad = directory.write("bad.plist", colourTablePlist({{"Red", "#zz0000"}})).string();

    Finished finished = runTintaro({"check-table", good, noted});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_THAT(finished.out, HasSubstr(good + ": 1 entry, 0 errors, 0 notes\n"));
    EXPECT_THAT(finished.out, HasSubstr(noted + ": 1 entry, 0 errors, 1 note\n"));

    // The bad file stands between two usable ones: the summary of the last must still end the
    // output, which shows that checking goes on after an error, and the exit code 1 must outlast
    // the later success.
    finished = runTintaro({"check-table", good, bad, noted});
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_THAT(finished.out, HasSubstr(bad + ": 0 entries, 2 errors, 0 notes\n"));
    EXPECT_THAT(finished.out, ::testing::EndsWith(noted + ": 1 entry, 0 errors, 1 note\n"));

    // Standard input named twice is refused with 2, which keeps it apart from the 1 of a table
    // with errors.
    finished = runTintaro({"check-table", "-", "-"});
    EXPECT_EQ(finished.exitCode, 2);
}

TEST(CheckTableCommand, NotesNamesGivenAgainInEveryForm)
{
    // Red given again in XML, in binary (no lines there: its place in the
    // table instead) and in CSV.
    plisttest::BinaryPlistWriter writer;
    // The root's number is taken first and its content set later, once the keys and values it
    // refers to have numbers of their own.
    const std::size_t root = writer.reserve();
    const std::size_t red = writer.addAscii("Red");
    // Keys and values pair up by position, and the same key object stands first and third, so Red
    // gets #ff0000 and then #fe0000. The note calls it #1, its place in the table counted from 1.
    writer.set(root, writer.dictionary({red, writer.addAscii("Blue"), red},
        {writer.addAscii("#ff0000"), writer.addAscii("#0000ff"), writer.addAscii("#fe0000")}));
    const std::pair<std::string, std::string> cases[] = {
        {colourTablePlist({{"Red", "#ff0000"}, {"Blue", "#0000ff"}, {"Red", "#fe0000"}}),
            "note: line 8: entry \"Red\" is given more than once: first given on line 4; this later value, "
            "\"#fe0000\", is the one kept, in the first place"},
        {writer.build(root),
            "note: entry \"Red\" (#1) is given more than once: given again; this later value, \"#fe0000\", is the "
            "one kept, in the first place"},
        {"name,hex\nRed,#ff0000\nBlue,#0000ff\nRed,#fe0000\n",
            "note: line 4: entry \"Red\" is given more than once: first given on line 2; this later value, "
            "\"#fe0000\", is the one kept, in the first place"},
    };
    for (const auto& [content, note] : cases) {
        // The first eight bytes name the form: "<?xml ve", "bplist00" or "name,hex".
        SCOPED_TRACE(content.substr(0, 8));
        const std::string readAs = content.starts_with("name,") ? "CSV with a \"name\" and a \"hex\" column"
                                                                : "a property list of names to colour texts";
        TemporaryDirectory directory;
        // The name has no extension, so the form has to be recognised from the content.
        const auto file = directory.write("table", content);
        const Finished finished = runTintaro({"check-table", file.string()});
        // The whole output is compared, which also pins the order: the note, what the file was
        // read as, then the summary. Three entries are given and two are kept.
        EXPECT_EQ(lines(finished.out), (std::vector<std::string> {note, file.string() + ": read as " + readAs,
                                           file.string() + ": 2 entries, 0 errors, 1 note"}));
        EXPECT_EQ(finished.exitCode, 0);
    }
}

// Files written on other systems end their lines with CR LF, or a lone CR,
// which XML reads as LF: the lines of their notes, and of where a broken
// one breaks, are those of the same file with LF.
TEST(CheckTableCommand, GivesXmlLinesWhateverEndsThem)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                 "<key>Red</key>\n<string>#ff0000</string>\n<key>Short</key>\n<string>#ff00</string>\n"
                                 "<key>Red</key>\n<string>#fe0000</string>\n<key>Cyan</key>\n<string>#FE0000</string>\n"
                                 "</dict>\n</plist>\n";
    const std::vector<std::string> expected {
        "error: line 6: entry \"Short\" has a malformed colour text: \"#ff00\"",
        "note: line 10: entry \"Cyan\" shares its colour text with another entry: same colour as \"Red\" (#fe0000)",
        "note: line 8: entry \"Red\" is given more than once: first given on line 4; this later value, \"#fe0000\", "
        "is the one kept, in the first place",
    };
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        // For the lone CR, index 1 is the string's terminating NUL, so looking at it is within
        // bounds.
        SCOPED_TRACE(lineEnd[0] == '\n' ? "LF" : lineEnd[1] == '\n' ? "CR LF" : "CR");
        std::string content;
        // Every line feed is replaced by the line end under test and all other characters are
        // copied, so the three files differ in nothing else.
        for (const char c : document)
            content += c == '\n' ? std::string(lineEnd) : std::string(1, c);
        TemporaryDirectory directory;
        const auto file = directory.write("table.plist", content);
        Finished finished = runTintaro({"check-table", file.string()});
        // A copy is extended because the last two lines hold the file's path, which belongs to
        // this turn of the loop.
        std::vector<std::string> wanted = expected;
        wanted.push_back(file.string() + ": read as a property list of names to colour texts");
        wanted.push_back(file.string() + ": 2 entries, 1 error, 2 notes");
        EXPECT_EQ(lines(finished.out), wanted);
        EXPECT_EQ(finished.exitCode, 1);

        const auto broken = directory.write("broken.plist", content.substr(0, content.find("<key>Cyan") + 5));
        finished = runTintaro({"check-table", broken.string()});
        EXPECT_THAT(finished.out, HasSubstr("error: line 10, column 5: the table is not a property list: malformed XML"));
    }
}

TEST(CheckTableCommand, SaysHowManyProblemsItDidNotList)
{
    // 302 names given again and a bad one after them: the first 300 are
    // listed (a comment makes the file large enough for their texts).
    std::string csv = "name,hex,comment\nRed,#ff0000,\n";
    for (int i = 0; i < 302; ++i)
        csv += "Red,#00ff00," + std::string(100, 'x') + "\n";
    // The only error comes after the listing is full. It must still be counted and still make the
    // command fail.
    csv += "Bad,#zz\n";
    TemporaryDirectory directory;
    const std::string file = directory.write("many.csv", csv).string();

    const Finished text = runTintaro({"check-table", file});
    const std::vector<std::string> output = lines(text.out);
    // 300 problems, the line that counts the rest, the "read as" line and the summary make 303.
    // Stopping here if the number is wrong keeps the indexes below in range.
    ASSERT_EQ(output.size(), 303u);
    EXPECT_THAT(output[0], ::testing::StartsWith("note: line 3: entry \"Red\" is given more than once: first given on line 2"));
    EXPECT_THAT(output[299], ::testing::StartsWith("note: line 302: entry \"Red\" is given more than once"));
    EXPECT_EQ(output[300], "... and 3 more problems not listed (1 error, 2 notes)");
    EXPECT_EQ(output[302], file + ": 1 entry, 1 error, 302 notes");
    EXPECT_EQ(text.exitCode, 1);

    const Finished json = runTintaro({"check-table", "--json", file});
    // The totals cover all problems and "unlisted" the part left out: 302 notes less the 300
    // listed leave 2, and the one error was not listed.
    EXPECT_THAT(json.out, HasSubstr("\"entries\":1,\"errors\":1,\"notes\":302,\"unlisted\":{\"errors\":1,\"notes\":2}"));
    EXPECT_EQ(json.exitCode, 1);
    // A table with no colours says so whatever comes before.
    std::string unusable = "name,hex\n";
    // None of the 400 entries is usable. With the error about the empty table that makes 401, of
    // which 300 malformed entries and that last one are listed, leaving 100.
    for (int i = 0; i < 400; ++i)
        unusable += "N" + std::to_string(i) + ",#zz\n";
    const std::string palette = directory.write("unusable.csv", unusable).string();
    const std::vector<std::string> noColours = lines(runTintaro({"check-table", palette}).out);
    // One line more than in the case above, because the "no colours" error is added after the 300
    // instead of taking the place of one of them.
    ASSERT_EQ(noColours.size(), 304u);
    EXPECT_EQ(noColours[300], "error: the table holds no colours: nothing can be named");
    EXPECT_EQ(noColours[301], "... and 100 more problems not listed (100 errors, 0 notes)");
    EXPECT_EQ(noColours[303], palette + ": 0 entries, 401 errors, 0 notes");
}

TEST(CheckTableCommand, WritesOneJsonObjectPerFile)
{
    TemporaryDirectory directory;
    const std::string noted = directory.write("noted.plist",
        colourTablePlist({{"Red", "#ff0000"}, {"Bad", "#zz"}, {"Red", "#fe0000"}, {"Tab\tName", "#00ff00"}})).string();
    const Finished finished = runTintaro({"check-table", "--json", noted});
    // "Bad" has no "index" because a malformed entry gets no place in the table, and so
    // "Tab\tName" is number 2 although it is the third name in the file. Its tab is escaped once
    // in "name" but twice in "message": the message already shows it as backslash and t, and JSON
    // then doubles the backslash. The object is compared byte for byte, so the order of its keys
    // counts as well.
    EXPECT_EQ(finished.out,
        "{\"file\":\"" + noted + "\",\"read_as\":\"a property list of names to colour texts\",\"entries\":2,\"errors\":1,\"notes\":2,\"unlisted\":{\"errors\":0,\"notes\":0},\"problems\":["
        "{\"severity\":\"error\",\"kind\":\"malformed-colour-text\",\"line\":6,\"name\":\"Bad\","
        "\"message\":\"line 6: entry \\\"Bad\\\" has a malformed colour text: \\\"#zz\\\"\"},"
        "{\"severity\":\"note\",\"kind\":\"name-with-control-character\",\"line\":10,\"name\":\"Tab\\tName\","
        "\"index\":2,\"message\":\"line 10: entry \\\"Tab\\\\tName\\\" has a name holding a tab, line break, "
        "control character, bidirectional control or zero-width "
        "character\"},"
        "{\"severity\":\"note\",\"kind\":\"duplicate-name\",\"line\":8,\"name\":\"Red\",\"index\":1,"
        "\"message\":\"line 8: entry \\\"Red\\\" is given more than once: first given on line 4; this later value, "
        "\\\"#fe0000\\\", is the one kept, in the first place\"}]}\n");
    // The exit code follows the errors in JSON form just as it does in text form.
    EXPECT_EQ(finished.exitCode, 1);
}

} // namespace
} // namespace tintaro::testing
