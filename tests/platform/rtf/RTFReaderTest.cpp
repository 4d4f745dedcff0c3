/*
 * Checks the RTF reader by giving it short inline documents, files from the test data and the
 * bundled credits, and comparing the text, runs and attributes it returns. Documents that must be
 * readable go mainly through read, which fails the test when the reader refuses them and checks
 * the form of the runs before passing the result on. Where a refusal is a possible answer, the
 * tests call readRTF or StyledText::fromRTFFile themselves and look at the optional. The tests
 * share no state, so they can run in any order. PrintTo stands outside the unnamed namespace,
 * where argument-dependent lookup would not find it.
 */
#include "platform/rtf/RTFReader.h"
#include "platform/StyledText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::platform {

// Readable failure messages for runs.
void PrintTo(const TextAttributes& a, std::ostream* os)
{
    *os << "{b=" << a.bold << " i=" << a.italic << " u=" << a.underline << " size=" << a.pointSize << " font='"
        << a.fontName << "' colour=";
    // std::hex stays set on the stream, so std::dec has to follow or later numbers in the same
    // message would come out in hexadecimal. There is no padding: 0x000080 prints as 80.
    if (a.colour)
        *os << std::hex << *a.colour << std::dec;
    else
        *os << "none";
    *os << " link=" << a.link.value_or("none") << "}";
}

namespace {

// A file that cannot be opened fails the test without stopping it. The caller then gets an empty
// string, which read in turn reports as not being RTF.
std::string fileContents(const std::string& path)
{
    // Binary mode keeps the bytes as they are on platforms whose text mode would translate line
    // ends.
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Runs must cover the text in order, without gaps or empty runs, and two
// neighbours never share attributes.
void expectWellFormedRuns(const StyledText& styled)
{
    // Holds the end of the previous run. For "abc" in three runs of one byte the starts must be 0,
    // 1 and 2, and the last end 3.
    std::size_t expectedStart = 0;
    for (std::size_t i = 0; i < styled.runs.size(); ++i) {
        const TextRun& run = styled.runs[i];
        EXPECT_EQ(run.start, expectedStart) << "run " << i;
        EXPECT_GT(run.length, 0u) << "run " << i;
        if (i > 0) {
            EXPECT_NE(run.attributes, styled.runs[i - 1].attributes) << "runs " << i - 1 << " and " << i;
        }
        // Continues from the run's real start, not from the expected one, so a single gap is
        // reported once instead of at every run after it.
        expectedStart = run.start + run.length;
    }
    // Catches a tail that no run covers. Without runs the text has to be empty.
    EXPECT_EQ(expectedStart, styled.text.size());
}

// For documents that must be accepted. A function that returns a value cannot use the fatal ASSERT
// macros, so a refusal is recorded as a failure and the caller goes on with an empty StyledText.
StyledText read(std::string_view rtf, const RTFLimits& limits = {})
{
    const std::optional<StyledText> styled = readRTF(rtf, limits);
    EXPECT_TRUE(styled.has_value()) << "not read as RTF";
    if (!styled)
        return {};
    expectWellFormedRuns(*styled);
    return *styled;
}

// Each run as its text and its attributes.
std::vector<std::pair<std::string, TextAttributes>> runsOf(const StyledText& styled)
{
    // Start and length are used as byte offsets into the string, not as counts of characters, so a
    // run holding only "é" has length 2.
    std::vector<std::pair<std::string, TextAttributes>> runs;
    for (const TextRun& run : styled.runs)
        runs.emplace_back(styled.text.substr(run.start, run.length), run.attributes);
    return runs;
}

// The attributes of the run that holds the first occurrence of `piece`,
// which must lie within one run.
TextAttributes attributesAt(const StyledText& styled, std::string_view piece)
{
    // Only the first occurrence counts, so a short piece must not turn up earlier in the document
    // than the place meant.
    const std::size_t at = styled.text.find(piece);
    EXPECT_NE(at, std::string::npos) << "no '" << piece << "' in '" << styled.text << "'";
    for (const TextRun& run : styled.runs) {
        // The end is exclusive: with runs of one byte each at 0 and 1, position 1 belongs to the
        // second run.
        if (at >= run.start && at < run.start + run.length) {
            // This also lets a caller prove that neighbouring characters share a run: asking for
            // "ab" fails if a and b were split.
            EXPECT_LE(at + piece.size(), run.start + run.length) << "'" << piece << "' spans runs";
            return run.attributes;
        }
    }
    // Also reached when the piece is missing, since npos lies past the runs. The test then shows
    // two failures and goes on with default attributes.
    ADD_FAILURE() << "no run holds '" << piece << "'";
    return {};
}

// Blanks and tabs collapsed to one blank, lines trimmed, trailing line
// breaks dropped: the two readers differ in nothing else that matters.
std::string normalisedWhiteSpace(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    bool pendingBlank = false;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            // A blank still pending here stood at the end of the line and is dropped.
            pendingBlank = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Blanks are only remembered, not written, and on an empty line not even that, which
            // trims the start. Counting '\r' as a blank makes CR LF line ends equal to plain LF.
            pendingBlank = !line.empty();
        } else {
            // The blank is written once a visible character follows it. "\ta \t b \n\n" thus
            // becomes "a b\n".
            if (pendingBlank)
                line += ' ';
            pendingBlank = false;
            line += c;
        }
    }
    // The text after the last line break has not been stored yet; it may be empty.
    lines.push_back(line);
    // Drops empty lines at the end only; those between paragraphs stay and must match.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string joined;
    for (const std::string& l : lines)
        joined += l + "\n";
    return joined;
}

// The attributes of text without any formatting, the baseline for the expected runs.
TextAttributes plain() { return {}; }

// Takes the attributes by value, so the caller's own copy keeps its font.
TextAttributes withFont(std::string name, TextAttributes a = {})
{
    a.fontName = std::move(name);
    return a;
}

// Documents written by word processors ----------------------------------------

TEST(RTFReaderFixtures, TextMatchesWhatAnotherReaderReadsFromTheSameDocument)
{
    // Each name stands for a pair of files: the document itself and the text expected from it.
    for (const char* name : {"libreoffice", "pandoc"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string(TINTARO_SOURCE_DIR "/tests/platform/rtf/data/") + name;
        const StyledText styled = read(fileContents(base + ".rtf"));
        EXPECT_EQ(normalisedWhiteSpace(styled.text), normalisedWhiteSpace(fileContents(base + ".txt")));
    }
}

TEST(RTFReaderFixtures, LibreOfficeDocumentKeepsHeadingBoldAndTheLinkOfItsField)
{
    const StyledText styled = read(fileContents(TINTARO_SOURCE_DIR "/tests/platform/rtf/data/libreoffice.rtf"));

    const TextAttributes heading = attributesAt(styled, "Tintaro");
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.fontName, "DejaVu Serif");  // \deff3
    EXPECT_FALSE(attributesAt(styled, " names the colour").bold);

    // The reader adds no underline or colour to a link by itself, as the inline field cases below
    // show, so both must come from the document's own formatting.
    const TextAttributes link = attributesAt(styled, "the home page");
    EXPECT_EQ(link.link, "https://example.org/tintaro/");
    EXPECT_TRUE(link.underline);
    EXPECT_EQ(link.colour, 0x000080u);  // \cf9
    // No link is an absent value, not an empty string.
    EXPECT_EQ(attributesAt(styled, "Visit ").link, std::nullopt);
    EXPECT_EQ(attributesAt(styled, ".\n").link, std::nullopt);
}

TEST(RTFReaderFixtures, PandocDocumentKeepsSizesAndFontsOfItsGroups)
{
    const StyledText styled = read(fileContents(TINTARO_SOURCE_DIR "/tests/platform/rtf/data/pandoc.rtf"));

    const TextAttributes heading = attributesAt(styled, "About");
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.pointSize, 18.0);
    EXPECT_EQ(heading.fontName, "Helvetica");

    EXPECT_TRUE(attributesAt(styled, "Bold").bold);
    EXPECT_TRUE(attributesAt(styled, "italic").italic);
    EXPECT_EQ(attributesAt(styled, "code").fontName, "Courier");
    const TextAttributes body = attributesAt(styled, "Tintaro names colours.");
    // Comparing the whole set of attributes shows that nothing of the heading, such as its weight
    // or size, leaks into the body.
    EXPECT_EQ(body, withFont("Helvetica"));
}

// Character attributes --------------------------------------------------------

TEST(RTFReaderAttributes, RunsFollowTheFormattingOfEachGroup)
{
    TextAttributes bold;
    bold.bold = true;
    TextAttributes italic;
    italic.italic = true;
    TextAttributes underline;
    underline.underline = true;
    TextAttributes boldItalicUnderline = bold;
    boldItalicUnderline.italic = true;
    boldItalicUnderline.underline = true;
    TextAttributes size18;
    size18.pointSize = 18;
    TextAttributes size85;
    // \fs counts half points: \fs17 gives 8.5 and \fs36 gives 18.
    size85.pointSize = 8.5;
    TextAttributes red;
    // Colours are packed as 0xRRGGBB.
    red.colour = 0xFF0000;
    TextAttributes blue;
    blue.colour = 0x0000FF;
    TextAttributes linked;
    linked.link = "http://x.example/";
    TextAttributes linkedBold = linked;
    linkedBold.bold = true;
    TextAttributes placeLink;
    // The place named after \l is joined to the address with '#'. The raw string's double
    // backslash is RTF's escape for the single one in the field instruction.
    placeLink.link = "http://x.example/page#part";

    // Rows list all runs, so a missing merge fails too. In the colour row \cf0 picks the empty
    // first entry and \cf9 lies past the table, so d and e share one run without a colour. \plain
    // returns to the default font of \deff1 but keeps a link, which belongs to the field.
    const struct {
        const char* rtf;
        std::vector<std::pair<std::string, TextAttributes>> runs;
    } cases[] = {
        {R"({\rtf1 a{\b b}c})", {{"a", plain()}, {"b", bold}, {"c", plain()}}},
        {R"({\rtf1\b a\b0 b\i c\i0 d})", {{"a", bold}, {"b", plain()}, {"c", italic}, {"d", plain()}}},
        {R"({\rtf1\ul a\ulnone b\uldb c\ul0 d})", {{"a", underline}, {"b", plain()}, {"c", underline}, {"d", plain()}}},
        // \ulc is the colour of an underline, not an underline.
        {R"({\rtf1\ulc1 a})", {{"a", plain()}}},
        {R"({\rtf1{\b\i\ul a\plain b}c})", {{"a", boldItalicUnderline}, {"bc", plain()}}},
        {R"({\rtf1\fs36 a{\fs17 b}c})", {{"a", size18}, {"b", size85}, {"c", size18}}},
        // Formatting that changes nothing seen makes no new run.
        {R"({\rtf1 a{\b0 b}{\i\i0 c}d})", {{"abcd", plain()}}},
        {R"({\rtf1\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}a\f0 b\plain c})",
         {{"a", withFont("Times New Roman")}, {"b", withFont("Arial")}, {"c", withFont("Times New Roman")}}},
        {R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier;}a\f1 b\f7 c})",
         {{"a", withFont("Helvetica")}, {"b", withFont("Courier")}, {"c", plain()}}},
        {R"({\rtf1{\fonttbl{\f0\fnil Liberation Sans{\*\falt Arial};}}a})", {{"a", withFont("Liberation Sans")}}},
        {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}a\cf1 b\cf2 c\cf0 d\cf9 e})",
         {{"a", plain()}, {"b", red}, {"c", blue}, {"de", plain()}}},
        {R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x.example/"}{\fldrslt here {\b now}}} then})",
         {{"see ", plain()}, {"here ", linked}, {"now", linkedBold}, {" then", plain()}}},
        {R"({\rtf1{\field{\*\fldinst{ HYPERLINK "http://x.example/page" \\l "part" }}{\fldrslt{\plain there}}}})",
         {{"there", placeLink}}},
        {R"({\rtf1 page {\field{\*\fldinst PAGE}{\fldrslt 3}}})", {{"page 3", plain()}}},
        {R"({\rtf1 a{\v hidden\par}b\v c\v0 d})", {{"abd", plain()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(runsOf(read(c.rtf)), c.runs);
    }
}

// Characters ------------------------------------------------------------------

struct TextCase {
    // A C string ends at its first NUL, so input with NUL bytes cannot be a row of this type.
    const char* rtf;
    const char* text;
};

// Compares the text alone, though read still checks the form of the runs.
void expectTexts(std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(read(c.rtf).text, c.text);
    }
}

TEST(RTFReaderCharacters, UnicodeSkipsItsFallbackAsTheGroupSaysAndJoinsSurrogatePairs)
{
    expectTexts({
        {R"({\rtf1 caf\u233?s})", "caf\u00E9s"},
        {R"({\rtf1\uc0 \u233 s})", "\u00E9s"},
        {R"({\rtf1\uc2 \u233??s})", "\u00E9s"},
        {R"({\rtf1\uc2 \u233\'e9\'e9s})", "\u00E9s"},
        {R"({\rtf1\uc1 \u8212\'97s})", "\u2014s"},
        {R"({\rtf1 \u8212\emdash s})", "\u2014s"},  // a control word is one fallback character
        {R"({\rtf1 \u233{\uc2 \u233??}\u233?s})", "\u00E9\u00E9\u00E9s"},
        {R"({\rtf1 {\u233}s})", "\u00E9s"},  // the end of a group ends the fallback
        {R"({\rtf1 \u-1280?})", "\uFB00"},
        {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        {R"({\rtf1 \u55357?\u56832?})", "\U0001F600"},
        {R"({\rtf1 \u-10179?s})", "\uFFFDs"},
        {R"({\rtf1 \u-8704?s})", "\uFFFDs"},
        {R"({\rtf1 \u-10179?\u-10179?\u-8704?})", "\uFFFD\U0001F600"},
        {R"({\rtf1 {\u-10179?}{\u-8704?}})", "\uFFFD\uFFFD"},
        {R"({\rtf1 a\u0?b})", "ab"},
    });
}

// The byte C0 is U+0410 in code page 1251 but U+00C0 in 1252, and the current font's \fcharset
// overrides the document's page. A missing or unknown page reads as 1252, hence the euro sign for
// 80. A raw byte above 7F is decoded just like its \' escape.
TEST(RTFReaderCharacters, EightBitTextIsReadInTheCodePageOfTheDocumentOrFont)
{
    expectTexts({
        {R"({\rtf1\ansi \'80\'93\'94\'e9\'E9})", "\u20AC\u201C\u201D\u00E9\u00E9"},
        {R"({\rtf1 \'80})", "\u20AC"},
        {R"({\rtf1\ansi\ansicpg1251 \'c0})", "\u0410"},
        {R"({\rtf1\ansi\ansicpg1250 \'b9})", "\u0105"},
        {R"({\rtf1\ansi\ansicpg9999 \'80})", "\u20AC"},
        {R"({\rtf1\mac \'a5})", "\u2022"},
        {R"({\rtf1\mac \'c6\'f0})", "\u2206\uF8FF"},
        {R"({\rtf1\ansi \'81})", "\uFFFD"},
        {"{\\rtf1\\ansi caf\xE9}", "caf\u00E9"},
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial Cyr;}{\f1\fcharset0 Arial;}}\f0\'c0\f1\'c0})",
         "\u0410\u00C0"},
    });
}

// A bare line break in the source is no text, but one after a backslash ends a paragraph. A hyphen
// belongs to a control word only when a digit follows, so \tab-b is a tab and then "-b".
TEST(RTFReaderCharacters, EscapesAndSpecialWordsGiveTheirCharacters)
{
    expectTexts({
        {R"({\rtf1 \{\}\\})", "{}\\"},
        {R"({\rtf1 a\~b})", "a\u00A0b"},
        {R"({\rtf1 co\-op})", "coop"},
        {R"({\rtf1 a\_b})", "a\u2011b"},
        {R"({\rtf1 a\tab b\line c\par d})", "a\tb\nc\nd"},
        {"{\\rtf1 a\\\nb\\\rc}", "a\nb\nc"},
        {"{\\rtf1 a\r\nb\tc}", "ab\tc"},
        {R"({\rtf1 \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet})",
         "\u2014\u2013\u2018\u2019\u201C\u201D\u2022"},
        // One blank after a word is its delimiter; any more are text.
        {R"({\rtf1\b x\b0  y})", "x y"},
        {R"({\rtf1 a\tab-b\fs20-c})", "a\t-b-c"},
        {R"({\rtf1 a\unknownword42 b\| c})", "ab c"},
        // Paragraphs end where \par is; nothing is added at the end.
        {R"({\rtf1{\pard one\par}{\pard two\par}})", "one\ntwo\n"},
        {R"({\rtf1\pard one\par\pard two})", "one\ntwo"},
    });
}

// \* makes a group with an unknown word vanish whole, whereas an unknown word without it loses
// only itself. After \bin4 and its delimiter the four bytes }}{{ are data, so the next brace is
// the one that closes the picture; reading them as braces would upset the nesting.
TEST(RTFReaderCharacters, DestinationsThatAreNotTextAreSkipped)
{
    expectTexts({
        {R"({\rtf1 a{\*\unknownthing b{c}d}e})", "ae"},
        {R"({\rtf1 a{\*\bkmkstart x}b})", "ab"},
        {R"({\rtf1{\info{\title T}{\author A}}a})", "a"},
        {R"({\rtf1{\stylesheet{\s0 Normal;}{\s1 Heading;}}a})", "a"},
        {R"({\rtf1{\pict\pngblip 89504e47}a})", "a"},
        {R"({\rtf1{\pict\bin4 }}{{}a})", "a"},
        {R"({\rtf1 a\bin3 {}\b})", "ab"},
        {R"({\rtf1{\header H}{\footer F}{\footnote N}a})", "a"},
        {R"({\rtf1{\listtable{\list{\listlevel{\leveltext 1.;}}}}a})", "a"},
        {R"({\rtf1{\*\generator Writer;}{\colortbl;\red1\green2\blue3;}a})", "a"},
        {R"({\rtf1 a{\*\fldinst PAGE}b})", "ab"},
        {R"({\rtf1 a{\* b}c})", "ac"},
    });
}

// Broken and hostile documents ------------------------------------------------

TEST(RTFReaderBroken, EveryBrokenDocumentGivesTheTextReadSoFar)
{
    // A reader that called itself for each group could exhaust its stack at this depth.
    const std::string deep(100'000, '{');
    const std::string shallow(100'000, '}');
    // Needs its length passed on, less the terminator, because a plain C string would stop at the
    // first NUL.
    constexpr char withNul[] = "{\\rtf1 a\0b\\\0c}";
    RTFLimits tenBytes;
    // The opening "{\rtf1 " takes seven bytes, which leaves three for "abc".
    tenBytes.maxInputBytes = 10;

    const struct {
        // Used as the trace, since some inputs are 100,000 characters long or hold NUL bytes.
        const char* name;
        std::string rtf;
        // No value means that the reader must refuse the input; an empty string means valid RTF
        // without text, as in {\rtf1}.
        std::optional<std::string> text;
        RTFLimits limits = {};
    } cases[] = {
        {"unterminated group", R"({\rtf1 abc{\b def)", "abcdef"},
        {"stray closing brace", R"({\rtf1 abc}}def})", "abc"},
        {"text after the document", R"({\rtf1 a}b)", "a"},
        {"cut-off hexadecimal escape", R"({\rtf1 a\'4)", "a"},
        {"hexadecimal escape with one digit", R"({\rtf1 a\'4zb})", "azb"},
        {"cut-off unicode word", R"({\rtf1 a\u)", "a"},
        {"unicode word at the end", R"({\rtf1 a\u233)", "a\u00E9"},
        {"cut-off high surrogate", R"({\rtf1 a\u-10179)", "a\uFFFD"},
        {"trailing backslash", "{\\rtf1 a\\", "a"},
        {"binary data past the end", R"({\rtf1 a\bin99999999999 bcd})", "a"},
        {"negative binary length", R"({\rtf1 a\bin-5 b})", "ab"},
        {"huge unicode number", R"({\rtf1 \u99999999999?a})", "\uFFFDa"},
        {"huge fallback count", R"({\rtf1{\uc99999999999 \u233 abc}d})", "\u00E9d"},
        {"huge indices", R"({\rtf1\f-99999999999\cf99999999999 a})", "a"},
        {"very long word", "{\\rtf1 \\" + std::string(100'000, 'b') + " a}", "a"},
        {"very long number", "{\\rtf1 \\fs" + std::string(100'000, '9') + " a}", "a"},
        {"100,000 nested groups", "{\\rtf1 " + deep + "\\b deep" + shallow + " end}", "deep end"},
        {"100,000 groups never closed", "{\\rtf1 " + deep + "a", "a"},
        {"NUL bytes", std::string(withNul, sizeof withNul - 1), "abc"},
        {"empty document", R"({\rtf1})", ""},
        {"input over the limit", R"({\rtf1 abcdefgh})", "abc", tenBytes},
        {"not RTF", "hello", std::nullopt},
        {"nothing", "", std::nullopt},
        {"cut-off signature", "{\\rt", std::nullopt},
        {"upper-case signature", R"({\RTF1 a})", std::nullopt},
        {"blank before the signature", R"( {\rtf1 a})", std::nullopt},
        {"byte-order mark before the signature", "\xEF\xBB\xBF{\\rtf1 a}", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Not through read, which would count the expected refusals as failures.
        const std::optional<StyledText> styled = readRTF(c.rtf, c.limits);
        // Has to be fatal: only when both sides agree may the expected text be dereferenced below.
        ASSERT_EQ(styled.has_value(), c.text.has_value());
        if (!styled)
            continue;
        EXPECT_EQ(styled->text, *c.text);
        expectWellFormedRuns(*styled);
    }
}

TEST(RTFReaderBroken, NumbersAreClampedIntoSensibleAttributes)
{
    EXPECT_EQ(attributesAt(read(R"({\rtf1\fs99999999999 a})"), "a").pointSize, 1638.0);
    EXPECT_EQ(attributesAt(read(R"({\rtf1\fs-5 a})"), "a").pointSize, 12.0);
    // Each component is clamped on its own: 999 to FF, -3 to 00, while 128 stays 80.
    EXPECT_EQ(attributesAt(read(R"({\rtf1{\colortbl;\red999\green-3\blue128;}\cf1 a})"), "a").colour, 0xFF0080u);
}

TEST(RTFReaderBroken, GroupsPastTheDepthLimitShareTheDeepestStateAndUnwindWithIt)
{
    RTFLimits limits;
    // The document's own group is the first level, so the group with \b is the third.
    limits.maxGroupDepth = 2;
    // The third level is read in the state of the second, so its \b lasts
    // until the second closes.
    const StyledText styled = read(R"({\rtf1 {{\b a}b}c})", limits);
    EXPECT_EQ(styled.text, "abc");
    EXPECT_TRUE(attributesAt(styled, "ab").bold);
    EXPECT_FALSE(attributesAt(styled, "c").bold);

    // Levels past the limit still have to be counted. Otherwise their closing braces would end
    // outer groups too early, and "end" would fall outside the document.
    const std::string deep(100'000, '{');
    const std::string shallow(100'000, '}');
    const StyledText unwound = read("{\\rtf1 " + deep + "\\b deep" + shallow + "end}");
    EXPECT_FALSE(attributesAt(unwound, "end").bold);
}

TEST(RTFReaderBroken, TablesAndRunsStopGrowingAtTheirLimits)
{
    RTFLimits limits;
    // The empty first colour counts as an entry, so red still fits and green does not. Of the
    // fonts, A and B fit and C is dropped, which leaves its text without a font name.
    limits.maxTableEntries = 2;
    const StyledText styled
        = read(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green255\blue0;}{\fonttbl{\f0 A;}{\f1 B;}{\f2 C;}})"
               R"(\cf1 a\cf2 b\f1 c\f2 d})",
               limits);
    EXPECT_EQ(attributesAt(styled, "a").colour, 0xFF0000u);
    EXPECT_EQ(attributesAt(styled, "b").colour, std::nullopt);
    EXPECT_EQ(attributesAt(styled, "c").fontName, "B");
    EXPECT_EQ(attributesAt(styled, "d").fontName, "");

    // Past the last run, text takes its attributes.
    limits.maxRuns = 2;
    TextAttributes bold;
    bold.bold = true;
    // Without the limit there would be four runs: plain a, bold b, plain c and italic d. With it
    // the text stays complete, and c and d take on the bold of the second run.
    const std::vector<std::pair<std::string, TextAttributes>> runs = {{"a", plain()}, {"bcd", bold}};
    EXPECT_EQ(runsOf(read(R"({\rtf1 a{\b b}c{\i d}})", limits)), runs);
}

// Files -----------------------------------------------------------------------

TEST(StyledTextFromRTFFile, ReadsTheShippedCredits)
{
    const std::optional<StyledText> credits
        = StyledText::fromRTFFile(TINTARO_BUNDLE_DIR "/Contents/Resources/Credits.rtf");
    // Fatal, because the checks below dereference the result.
    ASSERT_TRUE(credits.has_value());
    expectWellFormedRuns(*credits);
    // If there were no line break, find would give npos and substr the whole text, so the title
    // must stand alone on its line.
    EXPECT_EQ(credits->text.substr(0, credits->text.find('\n')), "Tintaro");
    EXPECT_TRUE(attributesAt(*credits, "Tintaro").bold);
    EXPECT_NE(credits->text.find("The Tintaro developers"), std::string::npos);
    EXPECT_NE(credits->text.find("\u2014"), std::string::npos);
    // The address must appear as visible text and also be the target of its own link.
    EXPECT_EQ(attributesAt(*credits, TINTARO_HOME_PAGE_URL).link, TINTARO_HOME_PAGE_URL);
}

TEST(StyledTextFromRTFFile, GivesNothingForFilesThatAreMissingOrNotRTF)
{
    // Covers a path that names nothing, a file that is not RTF and a directory. On Linux a
    // directory can be opened for reading and fails only when it is read, so a check of the
    // opening alone would not catch it.
    for (const std::string& path : {std::string(TINTARO_SOURCE_DIR "/tests/platform/rtf/data/absent.rtf"),
                                   std::string(TINTARO_SOURCE_DIR "/tests/platform/rtf/data/README.md"),
                                   std::string(TINTARO_SOURCE_DIR "/tests/platform/rtf/data")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(StyledText::fromRTFFile(path), std::nullopt);
    }
}

} // namespace
} // namespace tintaro::platform
