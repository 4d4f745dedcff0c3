// Colour tables in every format, loaded by content, under the same rules.

#include "tables/ColourTableFormat.h"
#include "tables/ColourTableLoading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::tables {
namespace {

using Kind = ColourTableProblem::Kind;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Flattens the table to pairs in its own order, so that one comparison covers names, colour texts
// and order together.
Entries entriesOf(const LoadedColourTable& loaded)
{
    Entries out;
    for (const naming::ColourTable::Entry& entry : loaded.table.entries())
        out.emplace_back(entry.name(), entry.colourText());
    return out;
}

// Without a default label the compiler can warn when a new kind has no case here. The "?" is for a
// value outside the enumeration.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Unreadable: return "Unreadable";
    case Kind::NotAPropertyList: return "NotAPropertyList";
    case Kind::NotADictionary: return "NotADictionary";
    case Kind::NotAColourTable: return "NotAColourTable";
    case Kind::MalformedDocument: return "MalformedDocument";
    case Kind::MalformedEntry: return "MalformedEntry";
    case Kind::ValueNotText: return "ValueNotText";
    case Kind::MalformedColourText: return "MalformedColourText";
    case Kind::TooManyEntries: return "TooManyEntries";
    case Kind::SharedColourText: return "SharedColourText";
    case Kind::DuplicateName: return "DuplicateName";
    case Kind::UnnamedEntry: return "UnnamedEntry";
    case Kind::NameWithControl: return "NameWithControl";
    case Kind::UnusualColourText: return "UnusualColourText";
    case Kind::NoColours: return "NoColours";
    }
    return "?";
}

/// "Kind name@line:column" for each problem, in order (":column" only when known).
std::vector<std::string> problemsOf(const LoadedColourTable& loaded)
{
    std::vector<std::string> out;
    for (const ColourTableProblem& p : loaded.problems) {
        std::string text = std::string(kindName(p.kind)) + " " + p.name + "@" + std::to_string(p.line);
        if (p.column != 0)
            text += ":" + std::to_string(p.column);
        out.push_back(text);
    }
    return out;
}

// The same three colours, in an order that is not sorted, in each format.
const Entries kThree = {{"Tangerine", "#f28500"}, {"Midnight", "#191970"}, {"Apple Green", "#8db600"}};

// A case names its entries only when they differ from kThree, as the one with a tab inside
// "Apple\tGreen" does.
struct FormatCase {
    const char* what;
    std::string bytes;
    ColourTableFormat format;
    Entries expected = kThree;
};

std::vector<FormatCase> sameTableInEachFormat()
{
    return {
        {"XML property list",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
            "<key>Tangerine</key><string>#f28500</string>\n<key>Midnight</key><string>#191970</string>\n"
            "<key>Apple Green</key><string>#8db600</string>\n</dict></plist>\n",
            ColourTableFormat::PropertyList},
        {"JSON object", "{\"Tangerine\": \"#f28500\", \"Midnight\": \"#191970\",\n \"Apple Green\": \"#8db600\"}\n",
            ColourTableFormat::Json},
        {"JSON array, other members passed over",
            "[{\"name\": \"Tangerine\", \"hex\": \"#f28500\", \"tags\": [\"warm\", {\"x\": [1, 2.5e3, null]}]},\n"
            " {\"hex\": \"#191970\", \"name\": \"Midnight\"},\n {\"name\": \"Apple Green\", \"hex\": \"#8db600\", \"rank\": -0.5}]",
            ColourTableFormat::Json},
        {"JSON with a byte order mark and escapes",
            "\xEF\xBB\xBF{\"Tang\\u0065rine\": \"#f28500\", \"Midnight\": \"\\u0023191970\", \"Apple\\tGreen\": \"#8db600\"}",
            ColourTableFormat::Json, {{"Tangerine", "#f28500"}, {"Midnight", "#191970"}, {"Apple\tGreen", "#8db600"}}},
        {"CSV, LF", "name,hex\nTangerine,#f28500\nMidnight,#191970\nApple Green,#8db600\n", ColourTableFormat::Csv},
        {"CSV, CRLF, no last line end, columns swapped and one more",
            "Hex , Name,Note\r\n#f28500,Tangerine,x\r\n #191970 ,Midnight,\r\n#8db600,Apple Green,\"a, b\"",
            ColourTableFormat::Csv},
        {"CSV, quoted fields", "name,hex\n\"Tangerine\",\"#f28500\"\n\"Midnight\",#191970\n\"Apple Green\",#8db600\n",
            ColourTableFormat::Csv},
        {"TSV", "name\thex\nTangerine\t#f28500\nMidnight\t#191970\nApple Green\t#8db600\n", ColourTableFormat::Csv},
        {"GIMP palette",
            "GIMP Palette\nName: Three\nColumns: 3\n#\n242 133   0\tTangerine\n 25  25 112\tMidnight\n"
            "141 182   0\tApple Green\n",
            ColourTableFormat::GimpPalette},
    };
}

TEST(ColourTableFormats, EachFormatGivesTheSameTableInFileOrder)
{
    for (const FormatCase& c : sameTableInEachFormat()) {
        SCOPED_TRACE(c.what);
        // Detection gets only the bytes, with no file name to go by, and is checked apart from
        // loading so that a failure shows which of the two went wrong.
        EXPECT_EQ(detectColourTableFormat(c.bytes), c.format);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(c.bytes);
        EXPECT_EQ(entriesOf(loaded), c.expected);
        // Not even notes are expected, so passing over extra members or columns has to be silent.
        EXPECT_THAT(problemsOf(loaded), ::testing::IsEmpty());
    }
}

TEST(ColourTableFormats, NamesAreKeptExactlyAsWritten)
{
    // A quoted CSV field keeps its blanks, separators, quotes and line ends;
    // a palette name is the rest of its line, trimmed of blanks and tabs.
    const LoadedColourTable csv = loadColourTableInAnyFormat(
        "name,hex\r\n\" Sea, \"\"deep\"\"\r\nblue \",#000080\r\n\u00c9cru,#c2b280\r\n");
    // Doubled quotes stand for one quote, and the CRLF inside the quotes belongs to the name. The
    // parentheses around Entries keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(entriesOf(csv), (Entries {{" Sea, \"deep\"\r\nblue ", "#000080"}, {"\u00c9cru", "#c2b280"}}));
    const LoadedColourTable gpl = loadColourTableInAnyFormat("GIMP Palette\r\n0 0 128 \t Navy  Blue \t\r\n1 2 3 x\n");
    // The two blanks inside "Navy  Blue" survive; only the ends are trimmed, the carriage return
    // included. The numbers 1 2 3 become #010203.
    EXPECT_EQ(entriesOf(gpl), (Entries {{"Navy  Blue", "#000080"}, {"x", "#010203"}}));
}

TEST(ColourTableFormats, DuplicatesKeepTheFirstPlaceAndTheLastValueAndUnnamedEntriesAreNamedByTheirColourTexts)
{
    // Each input gives A, B, an unnamed entry and A again, one to a line, so that the line numbers
    // differ only by the header.
    const std::pair<const char*, std::string> cases[] = {
        {"JSON object", "{\"A\": \"#010101\",\n\"B\": \"#020202\",\n\"\": \"#030303\",\n\"A\": \"#040404\"}"},
        {"JSON array", "[{\"name\": \"A\", \"hex\": \"#010101\"},\n{\"name\": \"B\", \"hex\": \"#020202\"},\n"
                       "{\"hex\": \"#030303\"},\n{\"name\": \"A\", \"hex\": \"#040404\"}]"},
        {"CSV", "name,hex\nA,#010101\nB,#020202\n,#030303\nA,#040404\n"},
        {"GIMP palette", "GIMP Palette\n1 1 1 A\n2 2 2\tB\n3 3 3\n4 4 4 A\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes);
        // A stays in first place but takes its later value, #040404. The entry without a name gets
        // its colour text as its name.
        EXPECT_EQ(entriesOf(loaded), (Entries {{"A", "#040404"}, {"B", "#020202"}, {"#030303", "#030303"}}));
        // CSV and palettes have a header line before the first entry.
        const int shift = std::string(what).starts_with("JSON") ? 0 : 1;
        EXPECT_EQ(problemsOf(loaded), (std::vector<std::string> {"UnnamedEntry @" + std::to_string(3 + shift),
                                          "DuplicateName A@" + std::to_string(4 + shift)}));
        // Both kinds are notes: the table was loaded in full, so neither may count as an error.
        for (const ColourTableProblem& p : loaded.problems)
            EXPECT_FALSE(p.isError()) << kindName(p.kind);
    }
}

// Two names with one colour are legal. The note goes to the second name, B, because the colour is
// shared only once B appears.
TEST(ColourTableFormats, SharedColoursAreNotedOnlyWhenAsked)
{
    const std::pair<const char*, std::string> cases[] = {
        {"property list", "<plist><dict><key>A</key><string>#010101</string>"
                          "<key>B</key><string>#010101</string></dict></plist>"},
        {"JSON object", "{\"A\": \"#010101\", \"B\": \"#010101\"}"},
        {"CSV", "name,hex\nA,#010101\nB,#010101\n"},
        {"GIMP palette", "GIMP Palette\n1 1 1 A\n1 1 1 B\n"},
    };
    ColourTableLimits withoutNotes;
    withoutNotes.noteSharedColours = false;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Called without limits, so this also pins the default: shared colours are noted.
        const LoadedColourTable noted = loadColourTableInAnyFormat(bytes);
        ASSERT_EQ(noted.problems.size(), 1u);
        EXPECT_EQ(noted.problems[0].kind, ColourTableProblem::Kind::SharedColourText);
        EXPECT_EQ(noted.problems[0].name, "B");
        const LoadedColourTable quiet = loadColourTableInAnyFormat(bytes, withoutNotes);
        // Switching the notes off must change the problems only, never the entries.
        EXPECT_EQ(entriesOf(quiet), (Entries {{"A", "#010101"}, {"B", "#010101"}}));
        EXPECT_THAT(problemsOf(quiet), ::testing::IsEmpty());
    }
}

TEST(ColourTableFormats, EntriesThatCannotBeReadAreLeftOutWithTheirLine)
{
    // A good A comes first and a good E last, which shows that reading goes on past the bad
    // entries between them. An object member keeps its name in the problem, while a bad palette
    // line has none. The palette lines fail in turn for a number above 255, a missing number, a
    // negative one, a number run into the name and another that is too large. In the CSV, B has no
    // second field, #03030 is one digit short and D has an empty text.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"{\"A\": \"#010101\",\n\"B\": 7,\n\"C\": [\"#030303\"],\n\"D\": \"#0g0000\",\n\"E\": \"#050505\"}",
            {"ValueNotText B@2", "ValueNotText C@3", "MalformedColourText D@4"}},
        {"[{\"name\": \"A\", \"hex\": \"#010101\"},\n7,\n{\"name\": \"C\"},\n{\"name\": \"D\", \"hex\": 4},\n"
         "{\"name\": \"E\", \"hex\": \"#050505\"}]",
            {"MalformedEntry @2", "MalformedEntry C@3", "MalformedEntry D@4"}},
        {"name,hex\nA,#010101\nB\nC,#03030\nD,\nE,#050505\n",
            {"MalformedEntry B@3", "MalformedColourText C@4", "MalformedColourText D@5"}},
        {"GIMP Palette\n1 1 1 A\n256 0 0 B\n1 2 C\n-1 0 0 D\n1 2 3E\n12 34 5678 F\n5 5 5 E\n",
            {"MalformedEntry @3", "MalformedEntry @4", "MalformedEntry @5", "MalformedEntry @6", "MalformedEntry @7"}},
    };
    for (const auto& [bytes, problems] : cases) {
        // The input itself is the trace, as these cases have no title.
        SCOPED_TRACE(bytes);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes);
        EXPECT_EQ(problemsOf(loaded), problems);
        // Asserted, not just expected, because the next lines index the first two entries.
        ASSERT_EQ(loaded.table.count(), 2);
        EXPECT_EQ(loaded.table.entries()[0].name(), "A");
        EXPECT_EQ(loaded.table.entries()[1].name(), "E");
    }
}

/// "Kind count" for each kind of problem counted and not listed.
std::vector<std::string> unlistedOf(const LoadedColourTable& loaded)
{
    // Goes through the kinds by number, so the result is in the order of the enumeration and not
    // of the file. That is why "MalformedEntry 1" stands before "DuplicateName 3" below, although
    // the bad entry comes last in the input.
    std::vector<std::string> out;
    for (std::size_t kind = 0; kind < ColourTableProblem::kKinds; ++kind) {
        // Kinds with a count of zero are skipped, so an empty result means that nothing was left
        // unlisted.
        if (const std::size_t count = loaded.unlisted.byKind[kind])
            out.push_back(std::string(kindName(static_cast<Kind>(kind))) + " " + std::to_string(count));
    }
    return out;
}

std::string repeated(std::string_view text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(ColourTableFormats, ProblemsPastTheFirstFewAreCountedByKindKeepingTheFirstInFileOrder)
{
    // A bad colour text first (found only when the table is built), then
    // five unnamed entries of one colour (one note), a name given five
    // times, a bad entry last.
    struct Case {
        // `listed` is what remains with room for three problems, `unlisted` the counts of the
        // others, and `unnamedColour` the colour text that the unnamed entries end up with as
        // their name.
        const char* what;
        std::string bytes;
        std::vector<std::string> listed;
        std::vector<std::string> unlisted;
        std::string unnamedColour;
    };
    const Case cases[] = {
        {"CSV",
            "name,hex\nA,#zz\n" + repeated(",#010101\n", 5) + "B,#020202\n" + repeated("B,#030303\n", 4) + "C\n",
            {"MalformedColourText A@2", "UnnamedEntry @3", "DuplicateName B@9"},
            {"MalformedEntry 1", "DuplicateName 3"}, "#010101"},
        {"JSON object",
            "{\"A\": \"#zz\",\n" + repeated("\"\": \"#010101\",\n", 5) + "\"B\": \"#020202\",\n"
                + repeated("\"B\": \"#030303\",\n", 4) + "\"C\": 1}",
            {"MalformedColourText A@1", "UnnamedEntry @2", "DuplicateName B@8"},
            {"ValueNotText 1", "DuplicateName 3"}, "#010101"},
        {"GIMP palette",
            "GIMP Palette\n1 2\n" + repeated("0 0 0\n", 5) + "2 2 2 B\n" + repeated("3 3 3 B\n", 4) + "256 0 0 C\n",
            {"MalformedEntry @2", "UnnamedEntry @3", "DuplicateName B@9"},
            {"MalformedEntry 1", "DuplicateName 3"}, "#000000"},
    };
    ColourTableLimits threeListed;
    threeListed.maxListedProblems = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(c.bytes, threeListed);
        // The limit is on the list of problems alone; the entries come out as they would without
        // it.
        EXPECT_EQ(entriesOf(loaded), (Entries {{c.unnamedColour, c.unnamedColour}, {"B", "#030303"}}));
        EXPECT_EQ(problemsOf(loaded), c.listed);
        EXPECT_EQ(unlistedOf(loaded), c.unlisted);

        // With room for all, the same first ones lead and nothing is left unlisted.
        const LoadedColourTable all = loadColourTableInAnyFormat(c.bytes);
        const std::vector<std::string> every = problemsOf(all);
        // One bad first entry, one note for the unnamed ones, four repeats and one bad last entry.
        ASSERT_EQ(every.size(), 7u);
        // The short list must be the beginning of the full one, even where a problem is found
        // later than others that follow it in the file.
        EXPECT_EQ(std::vector<std::string>(every.begin(), every.begin() + 3), c.listed);
        EXPECT_THAT(unlistedOf(all), ::testing::IsEmpty());
    }
}

TEST(ColourTableFormats, NamesThatCannotBeKeptSayWhatTheyHold)
{
    using namespace std::string_literals;
    // The s suffix builds each string with its full length. From a plain literal it would end at
    // the NUL, and the case would test nothing past "A".
    const std::pair<const char*, std::string> cases[] = {
        {"CSV", "name,hex\nA\0B,#010101\n\xff,#020202\nC,#030303\n"s},
        {"GIMP palette", "GIMP Palette\n1 1 1 A\0B\n2 2 2 \xff\n3 3 3 C\n"s},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes);
        EXPECT_EQ(entriesOf(loaded), (Entries {{"C", "#030303"}}));
        // The name field stays empty, since such a name cannot be kept; the detail shows it with
        // the offending byte escaped. Asserted because the details are then read by index.
        ASSERT_EQ(problemsOf(loaded), (std::vector<std::string> {"MalformedEntry @2", "MalformedEntry @3"}));
        EXPECT_EQ(loaded.problems[0].detail, "a name holding a NUL character: \"A\\x00B\"");
        EXPECT_EQ(loaded.problems[1].detail, "a name that is not UTF-8 text: \"\\xff\"");
    }
}

TEST(ColourTableFormats, BrokenDocumentsSayWhereAndLoadNothing)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{\"A\": \"#010101\",\n  \"B\" \"#020202\"}", "MalformedDocument @2:7"},
        {"{\"A\": \"#010101\",\n  \"B\": \"#0202", "MalformedDocument @2:8"},
        {"{\"A\": \"#010101\"", "MalformedDocument @1:16"},
        {"[{\"name\": \"A\", \"hex\": \"#010101\"}] x", "MalformedDocument @1:35"},
        {"{\"A\": \"#010101\", }", "MalformedDocument @1:18"},
        {"{\"\u00e9\u00e9\": \"\\x\"}", "MalformedDocument @1:9"},
        {"{\"A\": \"\\ud800\"}", "MalformedDocument @1:8"},
        {"{\"A\": \"\\u0000\"}", "MalformedDocument @1:8"},
        {"{\"A\": \"a\tb\"}", "MalformedDocument @1:9"},
        {"{\"A\xff\": \"#010101\"}", "MalformedDocument @1:4"},
        {"{\"A\": 01}", "MalformedDocument @1:8"},
        {"{\"A\": tru}", "MalformedDocument @1:7"},
        {"{\"A\": \"#010101\", \"x\": " + std::string(70, '[') + std::string(70, ']') + "}", "MalformedDocument @1:86"},
        {"name,hex\nA,#010101\n\"B,#020202\nC,#030303\n", "MalformedDocument @3:1"},
        {"name,hex\nA,#010101\n\"B\"x,#020202\n", "MalformedDocument @3:4"},
        {"", "NotAColourTable @0"},
        {"just some text\nwith lines\n", "NotAColourTable @0"},
        {"name;hex\nA;#010101\n", "NotAColourTable @0"},
    };
    // In the case with 70 brackets the first one is at column 23. The enclosing object is level 1,
    // so the 64th bracket, at column 86, opens level 65 and is refused.
    for (const auto& [bytes, problem] : cases) {
        SCOPED_TRACE(bytes);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes);
        EXPECT_EQ(problemsOf(loaded), std::vector<std::string> {problem});
        // A is well formed in many of these inputs, yet it must not be kept: a document broken
        // further on loads nothing.
        EXPECT_EQ(loaded.table.count(), 0);
        ASSERT_FALSE(loaded.problems.empty());
        EXPECT_TRUE(loaded.problems.front().isError());
    }
}

TEST(ColourTableFormats, HostileDocumentsEndQuickly)
{
    // Nesting far past the budget, an endless string, a bomb of tiny values:
    // refused without recursion, each at a place.
    const std::string deep = "[" + std::string(200000, '[');
    // Well-formed JSON with a few more than 1 << 22 values in one array, so only a budget on
    // values can refuse it as malformed. The lambda is called on the spot to build the list, and
    // the final "0" follows its last comma.
    const std::string manyValues = "{\"x\": [" + [] {
        std::string items;
        for (int i = 0; i < (1 << 22) + 10; ++i)
            items += "0,";
        return items;
    }() + "0]}";
    for (const std::string* bytes : {&deep, &manyValues}) {
        const LoadedColourTable loaded = loadColourTableInAnyFormat(*bytes);
        ASSERT_EQ(loaded.problems.size(), 1u);
        EXPECT_EQ(loaded.problems.front().kind, Kind::MalformedDocument);
        EXPECT_EQ(loaded.table.count(), 0);
    }
    // The details are checked because the kind alone would not tell: the brackets are never
    // closed, so the document would be malformed without a depth limit too.
    EXPECT_THAT(loadColourTableInAnyFormat(deep).problems.front().detail, ::testing::HasSubstr("64 levels"));
    EXPECT_THAT(loadColourTableInAnyFormat(manyValues).problems.front().detail, ::testing::HasSubstr("values"));

    ColourTableLimits small;
    // The input has 19 bytes. It must be refused as a whole, not cut at the limit and read as a
    // shorter table.
    small.maxBytes = 10;
    const LoadedColourTable tooLarge = loadColourTableInAnyFormat("name,hex\nA,#010101\n", small);
    ASSERT_EQ(tooLarge.problems.size(), 1u);
    EXPECT_EQ(tooLarge.problems.front().kind, Kind::Unreadable);
}

TEST(ColourTableFormats, APaletteFromAFileReadsAsItsProgramsWriteThem)
{
    // The macro has to expand to a string literal, since it is joined to the path at compile time.
    // Were the file missing, the bytes would be empty and the comparisons below would fail.
    std::ifstream file(TINTARO_SOURCE_DIR "/tests/tables/data/harbour.gpl", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes.str());
    // "Untitled" is treated as a name like others: it has its own entry and gets a note when
    // repeated. The swatch without a name is called #cccccc.
    EXPECT_EQ(entriesOf(loaded), (Entries {{"Deep Water", "#003366"}, {"Shallows", "#336699"}, {"#cccccc", "#cccccc"},
                                     {"Untitled", "#0a141e"}, {"Salmon Pink", "#fa8072"}}));
    EXPECT_EQ(problemsOf(loaded),
        (std::vector<std::string> {"UnnamedEntry @10", "DuplicateName Shallows@12", "DuplicateName Untitled@13"}));
}

// `readAs` is the sentence in which the loader says what shape it took the input for, compared
// word for word.
struct ShapeCase {
    const char* what;
    std::string bytes;
    Entries entries;
    std::vector<std::string> problems;
    std::string readAs;
};

TEST(ColourTableFormats, ColoursAreReadInTheShapesListsAreKeptIn)
{
    // In the first case three rows have no name but only two entries come of them, as 51 102 153
    // occurs twice, and one note covers them. "FACADE" is six hexadecimal digits, so it counts as
    // a colour text and keeps its capitals. In the mixed case a value of the right shape with a
    // number that is not a whole 0 to 255 is a MalformedColourText (e, g, i). A wrong shape, with
    // a missing, extra, repeated or quoted part, is a ValueNotText. Inside an array of objects a
    // bad "hex" makes the whole entry a MalformedEntry.
    const ShapeCase cases[] = {
        {"a palette of unnamed and named swatches, one colour twice",
            "GIMP Palette\nName: Mixed\n51 102 153\n255 0 0 Red\n51 102 153\n0 0 0\n",
            {{"#336699", "#336699"}, {"Red", "#ff0000"}, {"#000000", "#000000"}}, {"UnnamedEntry @3"},
            "a GIMP palette, 2 entries named by their colour texts"},
        {"names to [r, g, b]", "{\"aliceblue\": [240, 248, 255],\n\"black\":[0,0,0]}",
            {{"aliceblue", "#f0f8ff"}, {"black", "#000000"}}, {}, "a JSON object of names to [r, g, b]"},
        {"names to {r, g, b} in any order", "{\"Sea\": {\"b\": 102, \"g\": 51, \"r\": 0}}", {{"Sea", "#003366"}}, {},
            "a JSON object of names to {\"r\", \"g\", \"b\"}"},
        {"colour texts, with and without '#', to names",
            "{\"100438\": \"Congressional Navy\", \"#fa8072\": \"Salmon\", \"FACADE\": \"Front\"}",
            {{"Congressional Navy", "#100438"}, {"Salmon", "#fa8072"}, {"Front", "#FACADE"}}, {},
            "a JSON object of colour texts to names"},
        {"colour texts to colour texts are names to colours", "{\"#000000\": \"#ffffff\"}", {{"#000000", "#ffffff"}}, {},
            "a JSON object of names to colour texts"},
        {"mixed and bad values",
            "{\"a\": \"#010101\",\n\"b\": [1, 2, 3],\n\"c\": {\"r\": 4, \"g\": 5, \"b\": 6},\n\"d\": [1, 2],\n"
            "\"e\": [1, 2, 256],\n\"f\": {\"r\": 1, \"g\": 2},\n\"g\": [1.5, 0, 0],\n\"h\": {\"r\": 1, \"g\": 2, \"b\": 3, \"a\": 4},\n"
            "\"i\": [-1, 0, 0],\n\"j\": {\"r\": 1, \"r\": 2, \"b\": 3},\n\"k\": [\"1\", 2, 3],\n\"l\": [1, 2, 3, 4]}",
            {{"a", "#010101"}, {"b", "#010203"}, {"c", "#040506"}},
            {"ValueNotText d@4", "MalformedColourText e@5", "ValueNotText f@6", "MalformedColourText g@7",
                "ValueNotText h@8", "MalformedColourText i@9", "ValueNotText j@10", "ValueNotText k@11",
                "ValueNotText l@12"},
            "a JSON object of names to colour texts, [r, g, b] and {\"r\", \"g\", \"b\"}"},
        {"an array of objects whose \"hex\" is [r, g, b] or a colour text",
            "[{\"name\": \"Sea\", \"hex\": [0, 51, 102]},\n{\"name\": \"Bad\", \"hex\": [0, 51, 300]},\n"
            "{\"hex\": {\"r\": 1, \"g\": 1, \"b\": 1}},\n{\"name\": \"Sky\", \"hex\": \"#87ceeb\"}]",
            {{"Sea", "#003366"}, {"#010101", "#010101"}, {"Sky", "#87ceeb"}}, {"MalformedEntry Bad@2", "UnnamedEntry @3"},
            "a JSON array of objects with \"name\" and \"hex\", 1 entry named by its colour text"},
        {"CSV with an unnamed row", "name,hex\n,#010101\nA,#020202\n", {{"#010101", "#010101"}, {"A", "#020202"}},
            {"UnnamedEntry @2"}, "CSV with a \"name\" and a \"hex\" column, 1 entry named by its colour text"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(c.bytes);
        EXPECT_EQ(entriesOf(loaded), c.entries);
        // An empty list in a case demands silence: reading a less common shape is not itself worth
        // a note.
        EXPECT_EQ(problemsOf(loaded), c.problems);
        // The count in the sentence is of entries, not rows, and its wording changes between one
        // entry and several.
        EXPECT_EQ(loaded.readAs, c.readAs);
    }
}

TEST(ColourTableFormats, AnObjectIsReadAsColourTextsToNamesWhenNineInTenOfItsTextMembersAreSo)
{
    // `reversed` of ten members with a text value have a colour text for a
    // key and a name for a value; the rest the other way round. A member
    // whose value is no text does not count.
    for (const int reversed : {10, 9, 8, 0}) {
        SCOPED_TRACE(reversed);
        // This member would make eleven if it counted, and nine of eleven is below nine in ten.
        // The run with nine reversed would then fail.
        std::string bytes = "{\"ignored\": true";
        for (int i = 0; i < 10; ++i) {
            // A single digit in the fifth place gives distinct six-digit colours: 3 becomes
            // "#000030". More than ten members would make the text too long.
            const std::string colour = "#0000" + std::to_string(i) + "0";
            const std::string name = "N" + std::to_string(i);
            // The first `reversed` members are written colour first, the others name first.
            bytes += ", " + (i < reversed ? "\"" + colour + "\": \"" + name + "\"" : "\"" + name + "\": \"" + colour + "\"");
        }
        const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes + "}");
        const bool readReversed = reversed >= 9;
        EXPECT_EQ(loaded.readAs,
            readReversed ? "a JSON object of colour texts to names" : "a JSON object of names to colour texts");
        // Read the other way round, the members written as the others are refused.
        const int refused = readReversed ? 10 - reversed : reversed;
        int malformed = 0;
        // Only this kind is counted, which keeps a problem reported for "ignored" out of the sum.
        for (const ColourTableProblem& problem : loaded.problems)
            malformed += problem.kind == Kind::MalformedColourText ? 1 : 0;
        EXPECT_EQ(malformed, refused);
        EXPECT_EQ(loaded.table.count(), 10 - refused);
    }
}

TEST(ColourTableFormats, BrokenColourValuesBreakTheDocumentWhereTheyBreak)
{
    // The faults lie inside colour values or after them, and the column is that of the first
    // character that cannot stand there. In "[01, 2, 3]" that is the 1 after the zero, at column
    // 9; in the last case it is the missing brace, one past the end at column 40.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"A\": [1, 2, 3}", "MalformedDocument @1:15"},
        {"{\"A\": [01, 2, 3]}", "MalformedDocument @1:9"},
        {"{\"A\": {\"r\": 1, \"g\" 2, \"b\": 3}}", "MalformedDocument @1:20"},
        {"{\"A\": [1, 2, 3]", "MalformedDocument @1:16"},
        {"{\"#000000\": \"Black\", \"#ffffff\": \"White\"", "MalformedDocument @1:40"},
    };
    for (const auto& [bytes, problem] : cases) {
        SCOPED_TRACE(bytes);
        const LoadedColourTable loaded = loadColourTableInAnyFormat(bytes);
        EXPECT_EQ(problemsOf(loaded), std::vector<std::string> {problem});
        EXPECT_EQ(loaded.table.count(), 0);
        // No shape is claimed for a document that was not read to its end.
        EXPECT_EQ(loaded.readAs, "");
    }
}

TEST(ColourTableFormats, EveryInstalledGimpPaletteHoldsColours)
{
    const std::filesystem::path palettes = "/usr/share/gimp/2.0/palettes";
    // The folder belongs to a package that need not be installed, so its absence skips the test
    // and does not fail it.
    if (!std::filesystem::is_directory(palettes))
        GTEST_SKIP() << palettes << " is not installed (Debian's gimp-data)";
    // Counts the palettes read, so that a folder without a .gpl file fails below and does not pass
    // with nothing checked.
    int read = 0;
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(palettes)) {
        if (file.path().extension() != ".gpl")
            continue;
        SCOPED_TRACE(file.path().string());
        const LoadedColourTable loaded = loadColourTableFileInAnyFormat(file.path().string());
        EXPECT_GT(loaded.table.count(), 0);
        // Notes such as unnamed or repeated swatches are accepted in these palettes; errors are
        // not.
        for (const ColourTableProblem& problem : loaded.problems)
            EXPECT_FALSE(problem.isError()) << kindName(problem.kind) << " " << problem.detail;
        EXPECT_THAT(loaded.readAs, ::testing::StartsWith("a GIMP palette"));
        ++read;
    }
    EXPECT_GT(read, 0);
}

TEST(ColourTableFormats, FilesAndPipesAreReadToTheEnd)
{
    // The detail expected is the system's own wording for the error, so it depends on the messages
    // being in English.
    const LoadedColourTable missing = loadColourTableFileInAnyFormat("/nonexistent/table.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems.front().kind, Kind::Unreadable);
    EXPECT_EQ(missing.problems.front().detail, "No such file or directory");

    // On Linux a directory can be opened for reading and fails only when read, so a loader that
    // checked just the opening would miss this.
    const LoadedColourTable directory = loadColourTableFileInAnyFormat("/");
    ASSERT_EQ(directory.problems.size(), 1u);
    EXPECT_EQ(directory.problems.front().kind, Kind::Unreadable);
    EXPECT_EQ(directory.problems.front().detail, "Is a directory");

    // The same palette that is read from memory above must give its five entries when loaded by
    // path.
    const LoadedColourTable file = loadColourTableFileInAnyFormat(TINTARO_SOURCE_DIR "/tests/tables/data/harbour.gpl");
    EXPECT_EQ(file.table.count(), 5);
}

// A long value given again is quoted into its note once, at its own size:
// the note says exactly what it said when the quoting grew by doubling.
TEST(ColourTableFormats, ALongValueGivenAgainIsQuotedWholeInItsNote)
{
    // Each round adds five bytes: a control character, a byte that is not UTF-8, a backslash and a
    // two-byte letter. Quoted they take twelve, as the first two become \x01 and \xff, the
    // backslash is doubled and the letter stays. A thousand rounds turn 5,000 bytes into 12,000.
    std::string value;
    std::string quoted;
    for (int i = 0; i < 1000; ++i) {
        value += "\x01\xff\\\xc3\xa9";
        quoted += "\\x01\\xff\\\\\xc3\xa9";
    }
    const LoadedColourTable loaded = loadColourTableInAnyFormat("name,hex\nAl,#010101\nAl," + value + "\n");
    // Looked up by kind, because the repeated name and the bad colour text are reported as
    // separate problems.
    const auto note = std::find_if(loaded.problems.begin(), loaded.problems.end(),
        [](const ColourTableProblem& problem) { return problem.kind == Kind::DuplicateName; });
    ASSERT_NE(note, loaded.problems.end());
    EXPECT_EQ(note->name, "Al");
    EXPECT_EQ(note->detail,
        "first given on line 2; this later value, \"" + quoted + "\", is the one kept, in the first place");
    const auto refused = std::find_if(loaded.problems.begin(), loaded.problems.end(),
        [](const ColourTableProblem& problem) { return problem.kind == Kind::MalformedColourText; });
    ASSERT_NE(refused, loaded.problems.end());
    // Only the opening quote and the 64 bytes after it are compared here; the test does not say
    // how this detail goes on.
    EXPECT_EQ(refused->detail.substr(0, 1 + 64), ("\"" + quoted).substr(0, 1 + 64));
    // The later value replaces the good #010101 before it is judged as a colour. Once it is
    // refused, nothing is left of "Al"; the first value does not come back.
    EXPECT_TRUE(loaded.table.entries().empty());
}

} // namespace
} // namespace tintaro::tables
