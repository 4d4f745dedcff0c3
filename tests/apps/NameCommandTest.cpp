// tintaro name, run as a user runs it.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

/// A small table with the cases that matter: two names sharing a colour
/// (Zeta comes first), two entries equally near #000001 (Dark first), and
/// a colour text stored in upper case with text after it.
class NameCommand : public ::testing::Test {
protected:
    NameCommand()
    {
        // The number of entries sets the closeness scale and their order decides ties. Adding,
        // removing or moving an entry therefore changes expected lines in many of the tests below.
        table_ = directory_.write("small.plist",
            colourTablePlist({{"Zeta", "#ff0000"}, {"Alpha", "#ff0000"}, {"Dark", "#000002"}, {"black", "#000000"},
                {"Blue", "#0000ff"}, {"BlueViolet", "#8a2be2"}, {"Brown", "#a52a2a"}, {"Grey", "#80A0C0 grey"}}));
    }

    /// `tintaro name --table small.plist ARGUMENTS...`
    Finished name(std::vector<std::string> arguments, std::string_view input = {}) const
    {
        // Tests that need another table, or none, call runTintaro() directly, because this helper
        // puts its own --table in front.
        arguments.insert(arguments.begin(), {"name", "--table", table_.string()});
        return runTintaro(arguments, input);
    }

    TemporaryDirectory directory_;
    std::filesystem::path table_;
};

std::vector<std::string> splitLines(const std::string& text)
{
    // A final line feed does not produce an empty last element, but an empty line in the middle is
    // kept: "a\n\nb\n" gives "a", "" and "b". Empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a closing line feed, end is npos and the count is huge; substr cuts it to what
        // is left, so the last line is still taken whole.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

struct NameCase {
    std::string colour;
    std::string line;  // expected output
};

TEST_F(NameCommand, NamesEachArgumentWithTheNearestEntry)
{
    // 8 entries: grid spacing 127, closeness scale 3 * 127 * 127 = 48387.
    const NameCase cases[] = {
        {"#ff0000", "#ff0000\tZeta\t#ff0000\t100\n"},
        {"#FF0000", "#FF0000\tZeta\t#ff0000\t100\n"},
        {"ff0000", "ff0000\tZeta\t#ff0000\t100\n"},
        {"#f00", "#f00\tZeta\t#ff0000\t100\n"},
        {"F00", "F00\tZeta\t#ff0000\t100\n"},
        {"#ff000080", "#ff000080\tZeta\t#ff0000\t100\n"},
        {"f008", "f008\tZeta\t#ff0000\t100\n"},
        {"255,0,0", "255,0,0\tZeta\t#ff0000\t100\n"},
        {" 254 , 0 , 0 ", " 254 , 0 , 0 \tZeta\t#ff0000\t100\n"},
        {"254 0 0", "254 0 0\tZeta\t#ff0000\t100\n"},
        {"rgb(100%, 0%, 0%)", "rgb(100%, 0%, 0%)\tZeta\t#ff0000\t100\n"},
        {"RGBA(255 0 0 / 0.5)", "RGBA(255 0 0 / 0.5)\tZeta\t#ff0000\t100\n"},
        {"#80a0c0", "#80a0c0\tGrey\t#80A0C0 grey\t100\n"},
        {"#000001", "#000001\tDark\t#000002\t100\n"},
        // A name of the table is its colour; Alpha shares Zeta's, and
        // Zeta comes first.
        {"Grey", "Grey\tGrey\t#80A0C0 grey\t100\n"},
        {"Alpha", "Alpha\tZeta\t#ff0000\t100\n"},
        {"  Blue ", "  Blue \tBlue\t#0000ff\t100\n"},
        // Nearest Grey at 127² + 95² + 63² = 29123: 100 - 2912300 / 48387.
        {"#ffffff", "#ffffff\tGrey\t#80A0C0 grey\t40\n"},
    };
    // A closeness of 100 does not mean an exact match. For 254,0,0 the distance is 1, and 100 * 1
    // / 48387 drops to 0 before it is taken from 100.
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.colour);
        const Finished finished = name({row.colour});
        EXPECT_EQ(finished.out, row.line);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST_F(NameCommand, ReadsStandardInputLineByLineSkippingBlankLines)
{
    // The input holds an empty line, one of spaces, one that ends in "\r\n" and a last one without
    // a line feed. The carriage return must not show up in the echoed text.
    const Finished finished = name({}, "#ff0000\n\n  \n0,0,2\r\n#8a2be2\nBrown");
    EXPECT_EQ(finished.out,
        "#ff0000\tZeta\t#ff0000\t100\n"
        "0,0,2\tDark\t#000002\t100\n"
        "#8a2be2\tBlueViolet\t#8a2be2\t100\n"
        "Brown\tBrown\t#a52a2a\t100\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(NameCommand, RefusesWhatIsNoColourSayingWhatIsWrongAndWhereTheFormsAre)
{
    // Every refusal in this table ends with the same pointer to the help, so the rows hold just
    // the reason.
    const std::string accepted = " (see 'tintaro help colours')\n";
    const std::pair<std::string, std::string> cases[] = {
        {"nope", "not a colour form nor a name of the table"},
        {"xff0000", "not a colour form nor a name of the table"},
        {"ff80000", "7 hexadecimal digits (a hexadecimal colour has 3, 4, 6 or 8)"},
        {"#ff0000 and more", "the colour is followed by \" and more\""},
        {"#gg0000", "character 2 \"g\" is not a hexadecimal digit"},
        {"-1,0,0", "red \"-1\" is out of range (0-255)"},
        {"300,0,0", "red \"300\" is out of range (0-255)"},
        {"1,2", "expected three numbers (red, green, blue), found 2"},
        {"rgb(0,0)", "rgb() takes three components (red, green, blue) and an optional alpha, found 2"},
        {"zeta", "not a colour form nor a name of the table (names keep their case: \"Zeta\", or --ignore-case)"},
        {"currentcolor", "currentcolor is the colour of the text it is used on, no colour of its own"},
        {"Canvas", "a system colour is whatever the user's system makes it, no colour of its own"},
        {"hsl(120 100%)", "hsl() takes three components and an optional alpha (after a / or a comma), found 2"},
        {"lab(50 calc(1) 0)", "functions inside a colour are not read: \"calc\""},
        {"color(cmyk 0 0 0)", "color() does not know the colour space: \"cmyk\""},
        {"\x1b]0;owned\x07", "not a colour form nor a name of the table"},
    };
    for (const auto& [colour, reason] : cases) {
        SCOPED_TRACE(colour);
        // The "--" ends the options; without it "-1,0,0" would be taken for one.
        const Finished finished = name({"--", colour});
        EXPECT_EQ(finished.out, "");
        // The row with the escape sequence needs its own spelling: control characters must come
        // back as visible \x codes, so that a message cannot drive the terminal it is shown on.
        const std::string shown = colour.starts_with('\x1b') ? "\"\\x1b]0;owned\\x07\"" : "\"" + colour + "\"";
        // The whole error text is compared, so a second message would fail too. The colour is
        // argument 1 although "--" stands before it: only colours are counted.
        EXPECT_EQ(finished.err, "tintaro: argument 1: bad colour " + shown + ": " + reason + accepted);
        EXPECT_EQ(finished.exitCode, 1);
    }
}

TEST_F(NameCommand, ReadsCssColoursWithTheTablesNamesFirst)
{
    // The table's Grey is #80A0C0, CSS's grey #808080: a name of the table
    // spelt as typed (or in any case, with -i) is the table's, any other
    // spelling the CSS keyword.
    const NameCase cases[] = {
        {"Grey", "Grey\tGrey\t#80A0C0 grey\t100\n"},
        {"grey", "grey\tGrey\t#80A0C0 grey\t90\n"},
        {"GREY", "GREY\tGrey\t#80A0C0 grey\t90\n"},
        {"hsl(0 100% 50%)", "hsl(0 100% 50%)\tZeta\t#ff0000\t100\n"},
        {"oklch(62.8% 0.2577 29.23)", "oklch(62.8% 0.2577 29.23)\tZeta\t#ff0000\t100\n"},
        {"color(srgb 1 0 0 / 0.5)", "color(srgb 1 0 0 / 0.5)\tZeta\t#ff0000\t100\n"},
        {"transparent", "transparent\tblack\t#000000\t100\n"},
        {"rgb(none 0 255)", "rgb(none 0 255)\tBlue\t#0000ff\t100\n"},
    };
    // The 90 follows from #808080 against #80A0C0: 32² + 64² = 5120, and 512000 / 48387 drops to
    // 10.
    for (const auto& [colour, line] : cases) {
        SCOPED_TRACE(colour);
        const Finished finished = name({colour});
        EXPECT_EQ(finished.out, line);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
    // With -i the table's own name wins in any case, so the distance is 0 and the closeness goes
    // from 90 to 100.
    EXPECT_EQ(name({"-i", "grey"}).out, "grey\tGrey\t#80A0C0 grey\t100\n");
}

TEST_F(NameCommand, JsonSaysWhenAColourWasGamutMapped)
{
    // The first colour lies outside sRGB and has to be mapped. The second is a grey from the same
    // colour space that fits, which shows that the space alone does not set the mark.
    const Finished finished = name({"--json", "color(display-p3 0 1 0)", "color(display-p3 0.5 0.5 0.5)", "hsl(0 100% 50% / 25%)"});
    const std::vector<std::string> lines = splitLines(finished.out);
    // This must be an ASSERT: with fewer lines the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(lines.size(), 3u) << finished.out;
    EXPECT_THAT(lines[0], HasSubstr(",\"gamut_mapped\":true,"));
    // A colour that was not mapped has no such member at all, rather than one set to false.
    EXPECT_THAT(lines[1], ::testing::Not(HasSubstr("gamut_mapped")));
    // The alpha is reported between the hex and the name, and has no part in the hex or in the
    // choice of the name.
    EXPECT_THAT(lines[2], HasSubstr("\"hex\":\"#ff0000\",\"alpha\":0.25,\"name\""));
    EXPECT_EQ(finished.exitCode, 0);

    // The same member with --top, written by the general writer.
    EXPECT_THAT(name({"--json", "--top", "2", "color(display-p3 0 1 0)"}).out, HasSubstr(",\"gamut_mapped\":true,"));
}

TEST_F(NameCommand, ReadsStandardInputWhereADashStandsAmongTheColours)
{
    // The lines from standard input appear at the place of the dash, between Blue and #ff0000. The
    // last of them has no line feed and is still read.
    Finished finished = name({"Blue", "-", "#ff0000"}, "0,0,2\nnope\n#8a2be2");
    EXPECT_EQ(finished.out,
        "Blue\tBlue\t#0000ff\t100\n"
        "0,0,2\tDark\t#000002\t100\n"
        "#8a2be2\tBlueViolet\t#8a2be2\t100\n"
        "#ff0000\tZeta\t#ff0000\t100\n");
    // A refusal from standard input is numbered by its line there, not by the position of the dash
    // among the arguments.
    EXPECT_EQ(finished.err, "tintaro: line 2: bad colour \"nope\": not a colour form nor a name of the table "
                            "(see 'tintaro help colours')\n");
    // One refused colour is enough for exit code 1, although the other four were named.
    EXPECT_EQ(finished.exitCode, 1);

    // Standard input is read once, and cannot hold both the table and colours.
    finished = name({"-", "Blue", "-"}, "Blue\n");
    // Two dashes are wrong usage, hence exit code 2 and not the 1 of a bad colour.
    EXPECT_THAT(finished.err, HasSubstr("standard input (-) can be read only once"));
    EXPECT_EQ(finished.exitCode, 2);
    // This goes round name(), which would add a --table of its own before the one under test.
    finished = runTintaro({"name", "--table", "-", "Blue", "-"}, "Blue\n");
    EXPECT_THAT(finished.err, HasSubstr("--table - reads the table from standard input"));
    EXPECT_EQ(finished.exitCode, 2);
}

TEST_F(NameCommand, NumbersRefusalsByArgumentOrLineAndGoesOn)
{
    // The "--" is not counted: -1,0,0 is the fourth word here but argument 3. The colour after it
    // is still named.
    Finished finished = name({"#ff0000", "0,256,0", "--", "-1,0,0", "#0000ff"});
    EXPECT_EQ(finished.out,
        "#ff0000\tZeta\t#ff0000\t100\n"
        "#0000ff\tBlue\t#0000ff\t100\n");
    EXPECT_THAT(finished.err, HasSubstr("tintaro: argument 2: bad colour \"0,256,0\": green \"256\" is out of range"));
    EXPECT_THAT(finished.err, HasSubstr("tintaro: argument 3: bad colour \"-1,0,0\": red \"-1\" is out of range"));
    EXPECT_EQ(finished.exitCode, 1);

    std::string input;
    for (int line = 1; line < 17; ++line)
        input += line % 3 == 0 ? "\n" : "#ff0000\n";
    finished = name({}, input + "#ff00zz\n#0000ff\n");
    // Position 0 means that nothing was reported before this message, so none of the blank lines
    // caused a complaint.
    EXPECT_EQ(finished.err.find("tintaro: line 17: bad colour \"#ff00zz\": character 6 \"z\""), 0u) << finished.err;
    EXPECT_THAT(finished.out, ::testing::EndsWith("#0000ff\tBlue\t#0000ff\t100\n"));
    EXPECT_EQ(finished.exitCode, 1);
}

TEST_F(NameCommand, ShowsBadInputEscapedAndCutsOverLongLines)
{
    // The line is 70007 bytes long, above the limit of 65536, and starts with a valid colour that
    // must not be accepted on its own.
    const std::string longLine = "#ff0000" + std::string(70000, 'x');
    const Finished finished = name({}, "\x01\"\\\xff\n" + longLine + "\n#0000ff\n");
    // The one answer comes from the third line, so the rest of the long line was passed over and
    // not read as further input.
    EXPECT_EQ(finished.out, "#0000ff\tBlue\t#0000ff\t100\n");
    // Four bytes are shown escaped: a control character, a quote, a backslash and a byte that is
    // not valid UTF-8. Quote and backslash need it so that the quoted text stays unambiguous.
    EXPECT_THAT(finished.err, HasSubstr("tintaro: line 1: bad colour \"\\x01\\\"\\\\\\xff\": not a colour form"));
    // The message shows the first 40 bytes, which are the 7 of #ff0000 and 33 of the x, and then
    // three dots.
    EXPECT_THAT(finished.err, HasSubstr("tintaro: line 2: bad colour \"#ff0000" + std::string(33, 'x')
                                  + "...\": line longer than 65536 bytes"));
    EXPECT_EQ(finished.exitCode, 1);
}

TEST_F(NameCommand, TakesNamesInAnyCaseWhenAsked)
{
    for (const char* option : {"--ignore-case", "-i"}) {
        // ALPHA is first turned into its colour #ff0000 and then named by the nearest entry, so
        // the answer is Zeta, as it is for the exact spelling.
        const Finished finished = name({option, "grey", "ALPHA", "BLUEVIOLET"});
        EXPECT_EQ(finished.out,
            "grey\tGrey\t#80A0C0 grey\t100\n"
            "ALPHA\tZeta\t#ff0000\t100\n"
            "BLUEVIOLET\tBlueViolet\t#8a2be2\t100\n");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

// The fields of an output line are parted by tabs, so a raw tab or line feed in a stored name
// would shift or split them. The literal for Esc is in two pieces because a \x escape in C++ takes
// in every hexadecimal digit that follows.
TEST_F(NameCommand, EscapesStoredTextsThatWouldBreakTheLineOrReachTheTerminal)
{
    // Table values are read by the picker's rule: the first character is
    // never examined, so "\n000000" and "\x1b" "000000" are colours.
    const auto file = directory_.write("hostile.plist",
        colourTablePlist({{"Tab\tName", "#ff0000"}, {"Line&#10;Break", "\n00ff00"}, {"Esc", "\x1b" "0000ff"},
            {"back\\slash", "#ffffff"}}));
    const Finished finished
        = runTintaro({"name", "--table", file.string(), "#ff0000", "#00ff00", "#0000ff", "#ffffff", "a\tb"});
    EXPECT_EQ(finished.out,
        "#ff0000\tTab\\tName\t#ff0000\t100\n"
        "#00ff00\tLine\\nBreak\t\\n00ff00\t100\n"
        "#0000ff\tEsc\t\\x1b0000ff\t100\n"
        "#ffffff\tback\\\\slash\t#ffffff\t100\n");
    // The refused argument gets the same escaping in the error message.
    EXPECT_THAT(finished.err, HasSubstr("bad colour \"a\\tb\""));
}

TEST_F(NameCommand, WritesOneJsonObjectPerInputLineRefusalsIncluded)
{
    // The long and the short option must give the same output to the byte.
    for (const char* option : {"--json", "-j"}) {
        const Finished finished = name({option}, "#fe0000\nBlue\n\nnope\n#ff000080\nrgba(0,0,0,25%)\n");
        // The refused line has an object of its own, so a program can match answers to its
        // non-blank input lines by order. The alpha byte 80 is 128 / 255 = 0.50196, written as
        // 0.502. One piece is a raw string with the delimiter j because its text contains a
        // bracket followed by a quote, which would end a plain one.
        EXPECT_EQ(finished.out,
            R"({"input":"#fe0000","r":254,"g":0,"b":0,"hex":"#fe0000","name":"Zeta","name_hex":"#ff0000",)"
            R"("distance":1,"closeness":100,"exact":false})"
            "\n"
            R"({"input":"Blue","r":0,"g":0,"b":255,"hex":"#0000ff","name":"Blue","name_hex":"#0000ff",)"
            R"("distance":0,"closeness":100,"exact":true})"
            "\n"
            R"({"input":"nope","error":"not a colour form nor a name of the table"})"
            "\n"
            R"({"input":"#ff000080","r":255,"g":0,"b":0,"hex":"#ff0000","alpha":0.502,"name":"Zeta",)"
            R"("name_hex":"#ff0000","distance":0,"closeness":100,"exact":true})"
            "\n"
            R"j({"input":"rgba(0,0,0,25%)","r":0,"g":0,"b":0,"hex":"#000000","alpha":0.25,"name":"black",)j"
            R"("name_hex":"#000000","distance":0,"closeness":100,"exact":true})"
            "\n");
        EXPECT_THAT(finished.err, HasSubstr("line 4: bad colour \"nope\""));
        EXPECT_EQ(finished.exitCode, 1);
    }
}

TEST_F(NameCommand, TopListsTheNearestEntriesWithTiesInTableOrder)
{
    // Dark and black are both at distance 1 from #000001; Dark comes first
    // in the table. Brown follows at 165² + 42² + 41² = 30670.
    Finished finished = name({"--top", "3", "#000001"});
    // With --top a line gains two fields: the rank after the input, and the distance before the
    // closeness. For Brown, 3067000 / 48387 drops to 63, which leaves 37.
    EXPECT_EQ(finished.out,
        "#000001\t1\tDark\t#000002\t1\t100\n"
        "#000001\t2\tblack\t#000000\t1\t100\n"
        "#000001\t3\tBrown\t#a52a2a\t30670\t37\n");
    EXPECT_EQ(finished.exitCode, 0);

    finished = name({"--top=2", "#ff0000"});
    // Alpha can be listed here, although a plain lookup of #ff0000 gives Zeta alone.
    EXPECT_EQ(finished.out,
        "#ff0000\t1\tZeta\t#ff0000\t0\t100\n"
        "#ff0000\t2\tAlpha\t#ff0000\t0\t100\n");

    // More than the table holds: every entry once, the far ones with a
    // negative closeness (100 - 100 * 130050 / 48387 for Blue).
    finished = name({"--top", "50", "#ff0000"});
    // The quotient loses its fraction before the subtraction: 13005000 / 48387 is 268.77, taken as
    // 268, so Blue has -168 and not -169. The negative values are not cut off at 0.
    EXPECT_EQ(finished.out,
        "#ff0000\t1\tZeta\t#ff0000\t0\t100\n"
        "#ff0000\t2\tAlpha\t#ff0000\t0\t100\n"
        "#ff0000\t3\tBrown\t#a52a2a\t11628\t76\n"
        "#ff0000\t4\tblack\t#000000\t65025\t-34\n"
        "#ff0000\t5\tDark\t#000002\t65029\t-34\n"
        "#ff0000\t6\tBlueViolet\t#8a2be2\t66614\t-37\n"
        "#ff0000\t7\tGrey\t#80A0C0 grey\t78593\t-62\n"
        "#ff0000\t8\tBlue\t#0000ff\t130050\t-168\n");
}

TEST_F(NameCommand, TopInJsonIsTheSameObjectWithANearestArray)
{
    // Options may follow colours and hold for all of them. The later -n3 replaces --top 2, so even
    // #000001, typed before it, gets three entries.
    const Finished finished = name({"--json", "--top", "2", "#000001", "-n3", "#ff0000", "-t", table_.string()});
    EXPECT_EQ(finished.out,
        R"({"input":"#000001","r":0,"g":0,"b":1,"hex":"#000001",)"
        R"("name":"Dark","name_hex":"#000002","distance":1,"closeness":100,"exact":false,"nearest":[)"
        R"({"name":"Dark","name_hex":"#000002","distance":1,"closeness":100,"exact":false},)"
        R"({"name":"black","name_hex":"#000000","distance":1,"closeness":100,"exact":false},)"
        R"({"name":"Brown","name_hex":"#a52a2a","distance":30670,"closeness":37,"exact":false}]})"
        "\n"
        R"({"input":"#ff0000","r":255,"g":0,"b":0,"hex":"#ff0000",)"
        R"("name":"Zeta","name_hex":"#ff0000","distance":0,"closeness":100,"exact":true,"nearest":[)"
        R"({"name":"Zeta","name_hex":"#ff0000","distance":0,"closeness":100,"exact":true},)"
        R"({"name":"Alpha","name_hex":"#ff0000","distance":0,"closeness":100,"exact":true},)"
        R"({"name":"Brown","name_hex":"#a52a2a","distance":11628,"closeness":76,"exact":false}]})"
        "\n");
    EXPECT_EQ(finished.exitCode, 0);
}

/// What the terminal shows, with its "\r\n" line ends back to "\n".
std::string shown(std::string text)
{
    // A terminal turns each line feed into a carriage return and a line feed. Erasing one
    // character at the match removes just the carriage return, and a lone one elsewhere is kept.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

TEST_F(NameCommand, LeadsEachLineWithSwatchesOnATerminalUnlessTurnedOff)
{
    // The sequence 48;2 sets a background colour by red, green and blue. The first pair of spaces
    // shows the colour asked for (254), the second the entry found (255), and each is reset so
    // that the colour does not run into the text.
    const std::string swatches = "\x1b[48;2;254;0;0m  \x1b[0m\x1b[48;2;255;0;0m  \x1b[0m ";
    const std::string line = "#fe0000\tZeta\t#ff0000\t100\n";
    // In the environment, nullopt stands for a variable that is unset, which is not the same as
    // one set to an empty text.
    struct TerminalCase {
        std::vector<std::string> options;
        EnvironmentChanges environment;
        std::string expected;
    };
    // NO_COLOR has to be the first change in a row and TERM the second, because the trace below
    // reads them by position. An empty NO_COLOR counts as unset, and an explicit --color=always
    // overrides both variables.
    const TerminalCase cases[] = {
        {{}, {{"NO_COLOR", std::nullopt}}, swatches + line},
        {{}, {{"NO_COLOR", ""}}, swatches + line},
        {{}, {{"NO_COLOR", "1"}}, line},
        {{"--color=never"}, {{"NO_COLOR", std::nullopt}}, line},
        {{"--color", "always"}, {{"NO_COLOR", "1"}}, swatches + line},
        {{"--color=auto"}, {{"NO_COLOR", std::nullopt}}, swatches + line},
        // A dumb terminal would show the escape sequences as text.
        {{}, {{"NO_COLOR", std::nullopt}, {"TERM", "dumb"}}, line},
        {{"--color=always"}, {{"NO_COLOR", std::nullopt}, {"TERM", "dumb"}}, swatches + line},
        {{}, {{"NO_COLOR", std::nullopt}, {"TERM", std::nullopt}}, swatches + line},
        // JSON is for programs: never coloured.
        {{"--json", "--color=always"}, {{"NO_COLOR", std::nullopt}},
            R"({"input":"#fe0000","r":254,"g":0,"b":0,"hex":"#fe0000","name":"Zeta","name_hex":"#ff0000",)"
            R"("distance":1,"closeness":100,"exact":false})"
            "\n"},
    };
    for (const TerminalCase& row : cases) {
        std::vector<std::string> arguments{"name", "--table", table_.string()};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back("#fe0000");
        EnvironmentChanges environment = row.environment;
        // Rows that do not mention TERM get a capable terminal, so the result does not depend on
        // where the tests are run. It also makes sure that environment[1] exists for the trace.
        if (environment.size() == 1)
            environment.push_back({"TERM", "xterm-256color"});
        SCOPED_TRACE(::testing::PrintToString(arguments) + " NO_COLOR=" + environment[0].second.value_or("(unset)")
            + " TERM=" + environment[1].second.value_or("(unset)"));
        // A real terminal is needed here: with the output captured through a pipe, the automatic
        // choice would leave the swatches out.
        const Finished finished = runTintaroOnTerminal(arguments, environment);
        EXPECT_EQ(shown(finished.out), row.expected);
        EXPECT_EQ(finished.exitCode, 0);
    }

    // Into a pipe: no swatches unless forced.
    EXPECT_EQ(name({"#fe0000"}).out, line);
    // The forced swatches are the same in a pipe as on a terminal.
    EXPECT_EQ(name({"--color=always", "#fe0000"}).out, swatches + line);
    const Finished wrong = name({"--color=sometimes", "#fe0000"});
    EXPECT_THAT(wrong.err, HasSubstr("--color takes auto, always or never, not \"sometimes\""));
    EXPECT_EQ(wrong.exitCode, 2);
}

TEST_F(NameCommand, AnswersEachLineWhileInputIsStillOpen)
{
    // Each answer is awaited before the next line is sent. A program that held its output back
    // until the end of input, as buffered output to a pipe does by default, would not get past the
    // first readLine().
    InteractiveTintaro tool({"name", "--table", table_.string()});
    tool.send("#ff0000\n");
    EXPECT_EQ(tool.readLine(), "#ff0000\tZeta\t#ff0000\t100\n");
    tool.send("#0000fe\n");
    EXPECT_EQ(tool.readLine(), "#0000fe\tBlue\t#0000ff\t100\n");
    EXPECT_EQ(tool.finish(), 0);
}

TEST_F(NameCommand, RefusesATableItCannotUse)
{
    // Two of these files reach the same message by different ways: one has no entries, the other
    // has one whose text is no colour, so nothing is left of it.
    const auto empty = directory_.write("empty.plist", colourTablePlist({}));
    const auto array = directory_.write("array.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array/>\n</plist>\n");
    const auto allBad = directory_.write("bad.plist", colourTablePlist({{"Nothing", "#zzzzzz"}}));
    const auto withNul = directory_.write("nul.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Red</key>\n"
        "<string>#ff&#0;000</string>\n</dict>\n</plist>\n");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {empty, "holds no colours"},
        {allBad, "holds no colours"},
        {array, "cannot use colour table"},
        {withNul, "line 5, column 12: the table is not a property list: a NUL character (&#0;)"},
        {directory_.path() / "missing.plist", "cannot use colour table"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file.string());
        const Finished finished = runTintaro({"name", "--table", file.string(), "#ff0000"});
        // Nothing is named, although #ff0000 itself is a good colour. The command line was correct
        // too, so the exit code is 1 and not the 2 of wrong usage.
        EXPECT_EQ(finished.out, "");
        EXPECT_THAT(finished.err, HasSubstr(message));
        EXPECT_EQ(finished.exitCode, 1);
    }
}

TEST_F(NameCommand, SaysWhyATableFileCannotBeReadAndReadsPipes)
{
    const auto directory = directory_.path() / "a-directory";
    std::filesystem::create_directory(directory);
    const auto loop = directory_.path() / "loop";
    // A symbolic link can be made before its target exists. The two links then point at each
    // other, so following either of them does not end.
    std::filesystem::create_symlink(directory_.path() / "loop-back", loop);
    std::filesystem::create_symlink(loop, directory_.path() / "loop-back");
    const auto locked = directory_.write("locked.plist", colourTablePlist({{"Red", "#ff0000"}}));
    // The file is a valid table, so the refusal can come only from the missing permissions.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {directory, "Is a directory"},
        {loop, "Too many levels of symbolic links"},
        {directory_.path() / "missing.plist", "No such file or directory"},
    };
    // Permissions do not hold for root.
    if (::geteuid() != 0)
        cases.emplace_back(locked, "Permission denied");
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.string());
        const Finished finished = runTintaro({"name", "--table", file.string(), "#ff0000"});
        // The whole message is compared, and its last part is the system's own text for the error.
        EXPECT_EQ(finished.err, "tintaro: cannot use colour table \"" + file.string() + "\": the table cannot be read: "
                + reason + "\n");
        EXPECT_EQ(finished.exitCode, 1);
    }

    // A pipe, as process substitution gives one.
    const Finished piped = runTintaro(
        {"-c", "exec \"$0\" name --table <(cat \"$1\") '#fe0000'", TINTARO_CLI_PATH, table_.string()}, {},
        "/bin/bash");
    // After -c and the script, bash takes the next words as $0 and $1, here the program and the
    // table. The table then arrives through a pipe, which cannot be rewound, so it has to be read
    // in one pass. exec makes the program's exit code the shell's.
    EXPECT_EQ(piped.out, "#fe0000\tZeta\t#ff0000\t100\n");
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
}

TEST_F(NameCommand, LeavesOutBadEntriesWithAWarning)
{
    // One bad entry is no reason to refuse the table as long as a usable one is left: the colour
    // is named, the user is pointed to check-table, and the exit code stays 0.
    const auto file = directory_.write("partly.plist", colourTablePlist({{"Broken", "#12"}, {"Red", "#ff0000"}}));
    const Finished finished = runTintaro({"name", "--table", file.string(), "#fe0000"});
    EXPECT_EQ(finished.out, "#fe0000\tRed\t#ff0000\t100\n");
    EXPECT_THAT(finished.err, HasSubstr("warning"));
    EXPECT_THAT(finished.err, HasSubstr("check-table"));
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(NameCommandOutput, SaysSoWhenTheOutputCannotBeWritten)
{
    // Writing to /dev/full fails with "no space left", so a full disk can be tested without one.
    // The shell redirects standard output alone, which leaves standard error to carry the message.
    const Finished finished
        = runTintaro({"-c", "exec \"$0\" name '#ff0000' > /dev/full", TINTARO_CLI_PATH}, {}, "/bin/sh");
    EXPECT_EQ(finished.err, "tintaro: cannot write the output: No space left on device\n");
    EXPECT_EQ(finished.exitCode, 1);
}

// No --table is given, so these lines depend on the shipped table: its first name for a shared
// colour and its number of entries. For #0a0a0a the quotient 4.16 drops to 4, which gives 96.
TEST(NameCommandShippedTable, NamesFromThePickersOwnTable)
{
    const Finished finished = runTintaro({"name", "#ff0000", "#00FFFF", "#0a0a0a"});
    // Aqua and Cyan share #00ffff; Aqua comes first in the table. With 140
    // entries the closeness scale is 3 * 49 * 49 = 7203, and #0a0a0a lies
    // 300 from Black: 100 - 30000 / 7203.
    EXPECT_EQ(finished.out,
        "#ff0000\tRed\t#ff0000\t100\n"
        "#00FFFF\tAqua\t#00ffff\t100\n"
        "#0a0a0a\tBlack\t#000000\t96\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitCode, 0);
}

} // namespace
} // namespace tintaro::testing
