/*
 * Checks what loading a colour table from a property list keeps and what it reports. The helpers
 * table, entry and text put XML together, BinaryPlistWriter makes the binary form, and the bytes
 * go through loadColourTableData, or a path through loadColourTableFile. problemsOf and namesOf
 * then flatten the result into strings, so that a whole outcome is compared at once, order
 * included. The tests share no state, and each builds its own input or names its own file.
 */
#include "tables/ColourTableFile.h"
#include "platform/plist/PropertyList.h"

#include "naming/search/NearestName.h"
#include "tests/platform/plist/BinaryPlistWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintaro {
namespace {

using Kind = ColourTableProblem::Kind;
using plisttest::BinaryPlistWriter;

// Without a default label, a compiler that warns of unhandled enumerators can point out a kind
// added later. The last return serves values outside the enumeration.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Unreadable: return "Unreadable";
    case Kind::NotAPropertyList: return "NotAPropertyList";
    case Kind::NotADictionary: return "NotADictionary";
    case Kind::ValueNotText: return "ValueNotText";
    case Kind::MalformedColourText: return "MalformedColourText";
    case Kind::TooManyEntries: return "TooManyEntries";
    case Kind::SharedColourText: return "SharedColourText";
    case Kind::NotAColourTable: return "NotAColourTable";
    case Kind::MalformedDocument: return "MalformedDocument";
    case Kind::MalformedEntry: return "MalformedEntry";
    case Kind::DuplicateName: return "DuplicateName";
    case Kind::UnnamedEntry: return "UnnamedEntry";
    case Kind::NameWithControl: return "NameWithControl";
    case Kind::UnusualColourText: return "UnusualColourText";
    case Kind::NoColours: return "NoColours";
    }
    return "?";
}

/// "Kind name" for each problem, in order.
std::vector<std::string> problemsOf(const LoadedColourTable& loaded)
{
    // Covers the listed problems only; those merely counted in `unlisted` do not appear. A problem
    // of the whole file has no name and yields the kind alone, as in "Unreadable".
    std::vector<std::string> out;
    for (const ColourTableProblem& problem : loaded.problems)
        out.push_back(kindName(problem.kind) + (problem.name.empty() ? "" : " " + problem.name));
    return out;
}

// "name=colour text" for each entry, in table order and with the text's case as loaded.
std::vector<std::string> namesOf(const LoadedColourTable& loaded)
{
    std::vector<std::string> out;
    for (const naming::ColourTable::Entry& entry : loaded.table.entries())
        out.push_back(std::string(entry.name()) + "=" + std::string(entry.colourText()));
    return out;
}

// The body goes in unescaped, here and in the two helpers below, so a test can pass any markup but
// must write valid XML itself when it wants that.
std::string table(std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + std::string(body)
        + "</dict></plist>\n";
}

// `value` is a whole element, not bare text, which lets a test give a name an integer or an array.
std::string entry(std::string_view name, std::string_view value)
{
    return "<key>" + std::string(name) + "</key>" + std::string(value);
}

std::string text(std::string_view colourText)
{
    return "<string>" + std::string(colourText) + "</string>";
}

/// The same table in binary, with one colour text object shared by two names
/// as writers store equal strings.
std::string binaryTable()
{
    BinaryPlistWriter writer;
    // The root's place is taken before its members exist and filled by `set` once their references
    // are known.
    const std::size_t root = writer.reserve();
    // Added once and referenced twice below, so Orange and Amber point to one object.
    const std::size_t orange = writer.addAscii("#ff8000");
    writer.set(root, writer.dictionary(
        {writer.addAscii("Zinc"), writer.addAscii("Orange"), writer.addAscii("Amber")},
        {writer.addAscii("#babcbe"), orange, orange}));
    return writer.build(root);
}

TEST(ColourTableFile, XmlAndBinaryLoadInFileOrder)
{
    const std::string xml = table(entry("Zinc", text("#babcbe")) + entry("Orange", text("#ff8000"))
        + entry("Amber", text("#ff8000")));
    for (const std::string& bytes : {xml, binaryTable()}) {
        // Eight bytes are enough to show in a failure whether the XML or the binary form was being
        // read.
        SCOPED_TRACE(bytes.substr(0, 8));
        const LoadedColourTable loaded = loadColourTableData(bytes);
        EXPECT_EQ(namesOf(loaded), (std::vector<std::string>{"Zinc=#babcbe", "Orange=#ff8000", "Amber=#ff8000"}));
        // Of two names with one colour the later is noted, and both stay in the table.
        EXPECT_EQ(problemsOf(loaded), (std::vector<std::string>{"SharedColourText Amber"}));
        // An assertion, since the next line dereferences the optional.
        ASSERT_NE(loaded.table.objectForKey("Orange"), std::nullopt);
        EXPECT_EQ(*loaded.table.objectForKey("Orange"), "#ff8000");
    }
}

TEST(ColourTableFile, EveryProblemKind)
{
    struct Row {
        const char* label;
        std::string bytes;
        // Rows that give {} here run with the default limits.
        ColourTableLimits limits;
        std::vector<std::string> problems;
        std::vector<std::string> entries;
    };
    ColourTableLimits tiny;
    // Less than the XML declaration alone, so that row fails as a whole and yields no entries.
    tiny.maxBytes = 16;
    ColourTableLimits twoEntries;
    // Unlike the byte limit, passing this one is reported but takes nothing away: all three
    // entries of that row still load.
    twoEntries.maxEntries = 2;
    std::string nested;
    // Nine arrays inside one another. That depth makes the whole input count as no property list,
    // rather than one entry as a bad value.
    for (int i = 0; i < 9; ++i)
        nested = "<array>" + nested + "</array>";

    // The rows also pin down what counts as colour text: six hex digits in either case after a
    // first character that may be anything, with further text such as " (warm)" allowed. "#12345"
    // is a digit short and "#gg0000" has no hex digits where they are due. Literals are split
    // after \x83 and \xa9 because the hex escape would otherwise run on into the digits that
    // follow.
    const Row rows[] = {
        {"larger than the limit", table(entry("Red", text("#ff0000"))), tiny, {"Unreadable"}, {}},
        {"no property list", "colour table", {}, {"NotAPropertyList"}, {}},
        {"nested too deeply", table(entry("Deep", nested)), {}, {"NotAPropertyList"}, {}},
        {"root is an array", "<plist><array><string>#ff0000</string></array></plist>", {}, {"NotADictionary"}, {}},
        {"values that are not text",
            table(entry("Count", "<integer>5</integer>") + entry("Red", text("#ff0000"))
                + entry("List", "<array><string>#00ff00</string></array>")),
            {}, {"ValueNotText Count", "ValueNotText List"}, {"Red=#ff0000"}},
        {"malformed colour texts",
            table(entry("Short", text("#12345")) + entry("Letters", text("#gg0000")) + entry("Green", text("#00FF00"))),
            {}, {"MalformedColourText Short", "MalformedColourText Letters"}, {"Green=#00FF00"}},
        {"colour texts whose first character is not ASCII",
            table(entry("Wide", text("\xef\xbc\x83" "ff8000")) + entry("Accent", text("\xc3\xa9" "00FF00"))),
            {}, {}, {"Wide=\xef\xbc\x83" "ff8000", "Accent=\xc3\xa9" "00FF00"}},
        {"too many entries, still loaded",
            table(entry("A", text("#000001")) + entry("B", text("#000002")) + entry("C", text("#000003"))),
            twoEntries, {"TooManyEntries"}, {"A=#000001", "B=#000002", "C=#000003"}},
        {"names sharing a colour, read as colours",
            table(entry("Orange", text("#ff8000")) + entry("Black", text("#000000")) + entry("Tangerine", text("#FF8000"))
                + entry("Amber", text("#ff8000 (warm)"))),
            {}, {"SharedColourText Tangerine", "SharedColourText Amber"},
            {"Orange=#ff8000", "Black=#000000", "Tangerine=#FF8000", "Amber=#ff8000 (warm)"}},
        {"problems in file order",
            table(entry("A", "<true/>") + entry("B", text("#1")) + entry("C", text("#ffffff")) + entry("D", "<real>1</real>")),
            {}, {"ValueNotText A", "MalformedColourText B", "ValueNotText D"}, {"C=#ffffff"}},
        {"empty dictionary", table(""), {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const LoadedColourTable loaded = loadColourTableData(row.bytes, row.limits);
        EXPECT_EQ(problemsOf(loaded), row.problems);
        EXPECT_EQ(namesOf(loaded), row.entries);
    }
}

TEST(ColourTableFile, NamesGivenAgainAreNotedInXmlAndBinary)
{
    // Red ends with another colour, Blue with a value that is not text, so both outcomes of a
    // repeated name are covered.
    const std::string xml = table(entry("Red", text("#ff0000")) + entry("Blue", text("#0000ff"))
        + entry("Red", text("#fe0000")) + entry("Blue", "<integer>3</integer>"));
    BinaryPlistWriter writer;
    const std::size_t root = writer.reserve();
    const std::size_t red = writer.addAscii("Red");
    const std::size_t blue = writer.addAscii("Blue");
    // The repeated names refer to the same key objects, so the binary form repeats a name without
    // storing it twice.
    writer.set(root, writer.dictionary({red, blue, red, blue},
        {writer.addAscii("#ff0000"), writer.addAscii("#0000ff"), writer.addAscii("#fe0000"),
            writer.add(BinaryPlistWriter::integer(3))}));
    for (const std::string& bytes : {xml, writer.build(root)}) {
        SCOPED_TRACE(bytes.substr(0, 8));
        const LoadedColourTable loaded = loadColourTableData(bytes);
        // The last value decides even when it is unusable: Blue does not fall back to "#0000ff"
        // but drops out of the table.
        EXPECT_EQ(namesOf(loaded), (std::vector<std::string> {"Red=#fe0000"}));
        // The refused value comes first although Red is repeated earlier in the file: the notes on
        // repeated names follow the other problems.
        ASSERT_EQ(problemsOf(loaded), (std::vector<std::string> {"ValueNotText Blue", "DuplicateName Red",
                                          "DuplicateName Blue"}));
        EXPECT_EQ(loaded.problems[1].detail,
            "given again; this later value, \"#fe0000\", is the one kept, in the first place");
        // No value is quoted for Blue, as the one kept is not text.
        EXPECT_EQ(loaded.problems[2].detail, "given again; this later value is the one kept, in the first place");
        EXPECT_FALSE(loaded.problems[1].isError());
    }
}

TEST(ColourTableFile, ABinaryListWithinTheByteLimitWhoseTextsAreNotSaysSo)
{
    // Twenty references to one text of 200 bytes: a small file, 4,000 bytes of text.
    BinaryPlistWriter writer;
    const std::size_t root = writer.reserve();
    const std::size_t text = writer.addAscii(std::string(200, 'x'));
    std::vector<std::size_t> keys;
    for (int i = 0; i < 20; ++i)
        keys.push_back(writer.addAscii("k" + std::to_string(i)));
    writer.set(root, writer.dictionary(keys, std::vector<std::size_t>(keys.size(), text)));
    const std::string bytes = writer.build(root);
    ColourTableLimits limits;
    // Exactly the file's size, so the file itself passes and only its decoded texts, 20 times 200
    // bytes, can go over.
    limits.maxBytes = bytes.size();
    const LoadedColourTable loaded = loadColourTableData(bytes, limits);
    ASSERT_EQ(problemsOf(loaded), (std::vector<std::string> {"Unreadable"}));
    EXPECT_EQ(loaded.problems[0].detail,
        "its texts, decoded, take more than " + std::to_string(bytes.size()) + " bytes");
    // Stays false because the file is not too large, only what it decodes to; the problem's kind
    // alone would not tell the two apart.
    EXPECT_FALSE(loaded.overByteLimit);
}

TEST(ColourTableFile, OneLongTextSharedByEveryEntryIsNotCopiedForEach)
{
    // Binary lists may reference one object from every entry: a long text
    // that is no colour text is quoted by its first 256 bytes, and a long
    // name given again and again is listed only while the notes' texts stay
    // within the file's size (and a little more).
    BinaryPlistWriter writer(2);
    const std::size_t root = writer.reserve();
    const std::size_t longText = writer.addAscii(std::string(1000, 'x'));
    const std::size_t longName = writer.addAscii(std::string(2000, 'n'));
    std::vector<std::size_t> keys;
    for (int i = 0; i < 20; ++i)
        keys.push_back(writer.addAscii("k" + std::to_string(i)));
    std::vector<std::size_t> values(keys.size(), longText);
    // The long name comes thirty times: once as a name in its own right and 29 times as a repeat.
    for (int i = 0; i < 30; ++i) {
        keys.push_back(longName);
        values.push_back(longText);
    }
    writer.set(root, writer.dictionary(keys, values));
    const std::string bytes = writer.build(root);

    const LoadedColourTable loaded = loadColourTableData(bytes);
    ASSERT_GE(loaded.problems.size(), 20u);
    EXPECT_EQ(loaded.problems[0].kind, Kind::MalformedColourText);
    // The dots stand outside the closing quote and mark that the text of 1000 bytes was cut.
    EXPECT_EQ(loaded.problems[0].detail, "\"" + std::string(256, 'x') + "\"...");
    // Adds up what the listed problems keep in memory. All 29 repeats listed would need 29 * 2000
    // = 58,000 bytes for the names alone, while the file's texts come to little over 3,000, so the
    // bound below holds only if some are left out.
    std::size_t held = 0;
    for (const ColourTableProblem& problem : loaded.problems)
        held += problem.name.size() + problem.detail.size();
    EXPECT_LE(held, bytes.size() + 16 * 1024);
    // 21 refused names (k0..k19 and the long one), 29 times given again.
    EXPECT_EQ(loaded.problems.size() + loaded.unlisted.total(), 21u + 29u);
    // The repeats left out must still be counted under their kind.
    EXPECT_GT(loaded.unlisted.of(Kind::DuplicateName), 0u);
}

TEST(ColourTableFile, ProblemsPastTheFirstFewAreCountedByKind)
{
    std::string body;
    // Six errors against room for four: N0 to N3 are listed, N4 and N5 only counted.
    for (int i = 0; i < 6; ++i)
        body += entry("N" + std::to_string(i), "<integer>1</integer>");
    // Three times the same name makes two repeats. The room is used up by then, so both are only
    // counted.
    body += entry("Red", text("#ff0000")) + entry("Red", text("#ff0000")) + entry("Red", text("#ff0000"));
    ColourTableLimits fourListed;
    fourListed.maxListedProblems = 4;
    const LoadedColourTable loaded = loadColourTableData(table(body), fourListed);
    EXPECT_EQ(problemsOf(loaded),
        (std::vector<std::string> {"ValueNotText N0", "ValueNotText N1", "ValueNotText N2", "ValueNotText N3"}));
    EXPECT_EQ(loaded.unlisted.of(Kind::ValueNotText), 2u);
    EXPECT_EQ(loaded.unlisted.of(Kind::DuplicateName), 2u);
    // The totals split by severity: the two values that are not text are errors, the two repeats
    // are notes.
    EXPECT_EQ(loaded.unlisted.errors(), 2u);
    EXPECT_EQ(loaded.unlisted.notes(), 2u);
    // The limit on listing affects the report only; the table still gets its entry.
    EXPECT_EQ(namesOf(loaded), (std::vector<std::string> {"Red=#ff0000"}));
}

// XML in a form only a document tree reads (here Latin-1) is read so while
// the tree fits in four times the file and the tree allowance, and refused
// past that with the reason, before any tree is made.
TEST(ColourTableFile, XmlOnlyATreeReadsIsRefusedPastWhatItsTreeMayTake)
{
    // In Latin-1 the accented letter is the single byte \xe9, which the declared encoding tells
    // the reader to decode.
    const auto latin1 = [](int entries) {
        std::string body;
        for (int i = 0; i < entries; ++i)
            body += entry("Caf\xe9 " + std::to_string(i), text("#00ff00"));
        return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist version=\"1.0\"><dict>" + body
            + "</dict></plist>\n";
    };
    const std::string small = latin1(100);
    // Makes sure the sample lies on the intended side of the allowance, as does its counterpart
    // for the large one. If the allowance changes, the test stops here instead of checking the
    // wrong case.
    ASSERT_TRUE(xmlTreeFitsLoading(small));
    const LoadedColourTable read = loadColourTableData(small);
    ASSERT_EQ(read.table.count(), 100);
    EXPECT_EQ(read.table.entries()[0].name(), "Caf\xc3\xa9 0");  // decoded from Latin-1 by the tree reader

    const std::string large = latin1(5000);
    ASSERT_FALSE(xmlTreeFitsLoading(large));
    const LoadedColourTable refused = loadColourTableData(large);
    EXPECT_EQ(refused.table.count(), 0);
    EXPECT_EQ(problemsOf(refused), std::vector<std::string> {"Unreadable"});
    ASSERT_EQ(refused.problems.size(), 1u);
    // Refers into `refused`, which lives until the end of the test.
    const std::string& detail = refused.problems[0].detail;
    EXPECT_NE(detail.find("read only as a whole document"), std::string::npos) << detail;
    // The reason must quote the same estimate that mostXmlTreeBytes gives for this input.
    EXPECT_NE(detail.find(std::to_string(platform::mostXmlTreeBytes(large)) + " bytes"), std::string::npos) << detail;
}

TEST(ColourTableFile, MissingFileIsUnreadable)
{
    // A file that cannot be opened is reported through the same result as bad contents: one
    // problem without a name, and an empty table.
    const LoadedColourTable loaded = loadColourTableFile("/nonexistent/colors.plist");
    EXPECT_EQ(problemsOf(loaded), (std::vector<std::string>{"Unreadable"}));
    EXPECT_EQ(loaded.table.count(), 0);
}

TEST(ColourTableFile, OnlySharedColoursAndNamesGivenAgainAreNotErrors)
{
    // Written out by hand, so a new kind is checked here only once it is added.
    const Kind kinds[] = {Kind::Unreadable, Kind::NotAPropertyList, Kind::NotADictionary, Kind::ValueNotText,
        Kind::MalformedColourText, Kind::TooManyEntries, Kind::SharedColourText, Kind::DuplicateName};
    for (Kind kind : kinds) {
        SCOPED_TRACE(kindName(kind));
        const ColourTableProblem problem{kind, {}, {}};
        EXPECT_EQ(problem.isError(), kind != Kind::SharedColourText && kind != Kind::DuplicateName);
    }
}

TEST(ColourTableFile, DetailsNameWhatWasFoundAndStayOnOneLine)
{
    // Bad holds a line break and a quote to exercise the escaping. Copy repeats Orange's colour in
    // capitals.
    const LoadedColourTable loaded = loadColourTableData(table(entry("Bad", text("#1\n\"2"))
        + entry("Number", "<integer>3</integer>") + entry("Orange", text("#ff8000")) + entry("Copy", text("#FF8000"))));
    ASSERT_EQ(loaded.problems.size(), 3u);
    // As a user sees it, the line break is written \x0a and the inner quote gets a backslash,
    // which keeps the detail on one line.
    EXPECT_EQ(loaded.problems[0].detail, "\"#1\\x0a\\\"2\"");
    EXPECT_EQ(loaded.problems[1].detail, "an integer");
    // The note quotes the earlier entry's name and spelling, not the "#FF8000" of the entry it
    // belongs to.
    EXPECT_EQ(loaded.problems[2].detail, "same colour as \"Orange\" (#ff8000)");
    // `at` throws when no problem was reported, so the test fails rather than reading past the
    // end.
    EXPECT_EQ(loadColourTableData("<plist><array/></plist>").problems.at(0).detail, "the root is an array");

    // The first character of a colour text is never looked at: a line break
    // there, or a character of several bytes, reaches the shared-colour note
    // whole and escaped.
    const LoadedColourTable shared = loadColourTableData(table(entry("A", text("\n000000")) + entry("B", text("#000000"))
        + entry("Wide", text("\xef\xbc\x83" "ff8000")) + entry("Narrow", text("#ff8000"))));
    // Two pairs of equal colours, A with B and Wide with Narrow, give one note each, on the later
    // name.
    ASSERT_EQ(shared.problems.size(), 2u);
    EXPECT_EQ(shared.problems[0].detail, "same colour as \"A\" (\\x0a000000)");
    EXPECT_EQ(shared.problems[1].detail, "same colour as \"Wide\" (\xef\xbc\x83" "ff8000)");
}

TEST(ColourTableFile, DefaultEntryLimitIsWhereTheClosenessMeasureEnds)
{
    const int32_t largest = largestSupportedColourTableSize();
    // The two checks together fix the boundary: the measure still has a grid at `largest` and
    // none, shown as spacing 0, one entry further.
    EXPECT_GE(naming::closenessMeasureFor(largest).gridSpacing, 1);
    EXPECT_EQ(naming::closenessMeasureFor(largest + 1).gridSpacing, 0);
    // 255 cubed is 16,581,375.
    EXPECT_GT(largest, 255 * 255 * 255) << "a little above 255 cubed";
    // Ties the default limit to the measure, so that changing one without the other fails here.
    EXPECT_EQ(ColourTableLimits().maxEntries, largest);
}

TEST(ColourTableFile, ShippedTableHasNoErrors)
{
    const LoadedColourTable loaded = loadColourTableFile(TINTARO_SOURCE_DIR "/resources/colors.plist");
    // Without this an empty table with no problems would pass the loop below unnoticed.
    EXPECT_GT(loaded.table.count(), 100);
    for (const ColourTableProblem& problem : loaded.problems) {
        // Notes, such as two names sharing a colour, are allowed in the shipped table; only errors
        // fail, and the message says which entry.
        EXPECT_FALSE(problem.isError()) << kindName(problem.kind) << " " << problem.name << ": " << problem.detail;
    }
}

TEST(FindSharedColourTexts, EmptyAndDistinctTablesHaveNoNotes)
{
    EXPECT_TRUE(findSharedColourTexts(naming::ColourTable()).empty());
    // The colours differ by a single step in one channel, so a comparison that is too loose would
    // show up as a note.
    const auto distinct = naming::ColourTable::fromEntries({{"a", "#000000"}, {"b", "#000001"}, {"c", "#010000"}});
    EXPECT_TRUE(findSharedColourTexts(distinct).empty());
}

} // namespace
} // namespace tintaro
