/*
 * Feeds XML and binary property lists to the reader and compares what comes back, written out as
 * one string, with an expected string. A value goes through describe and a failure becomes
 * "error:" plus its reason, so a table row can hold either. XML inputs are text wrapped by plist;
 * binary ones come from BinaryPlistWriter, where a container that needs its own number early is
 * reserved first, set once its children exist, and then named as the root in build. The tests
 * cover both encodings, then damaged structure, then the limits on depth, text, value count and
 * file size.
 */
#include "platform/plist/PropertyList.h"

#include "tests/platform/plist/BinaryPlistWriter.h"
#include "tests/platform/plist/PlistDescription.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform {
namespace {

using plisttest::BinaryPlistWriter;
using plisttest::describe;
namespace fs = std::filesystem;
using namespace std::string_literals;

const char* errorName(PlistError error)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when PlistError grows. Until a case is added, such an error prints as "?".
    switch (error) {
    case PlistError::Unreadable: return "Unreadable";
    case PlistError::TooLarge: return "TooLarge";
    case PlistError::TextTooLarge: return "TextTooLarge";
    case PlistError::TooManyValues: return "TooManyValues";
    case PlistError::EncodingRefused: return "EncodingRefused";
    case PlistError::Malformed: return "Malformed";
    case PlistError::TooDeep: return "TooDeep";
    }
    return "?";
}

/// The value read, described, or "error:" and the reason.
std::string outcome(const base::Result<PlistValue, PlistError>& result)
{
    // The two forms cannot be confused for a string value, because describe puts strings in
    // quotes: a list holding the text error:Malformed would still differ from a real refusal.
    return result ? describe(*result) : std::string("error:") + errorName(result.error());
}

std::string read(std::string_view bytes, const PlistLimits& limits = {})
{
    return outcome(readPropertyList(bytes, limits));
}

std::string plist(std::string_view body)
{
    // The body goes in unescaped, so a case can place broken markup exactly where it wants it. The
    // newline after the closing tag means that accepted inputs built here also show that white
    // space after the root is allowed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + std::string(body) + "</plist>\n";
}

std::string repeated(std::string_view text, std::size_t times)
{
    std::string out;
    // Room for the whole result is taken once; some callers ask for 200000 copies, and growing
    // step by step would copy the text repeatedly. Zero copies give an empty string.
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string fileContents(const fs::path& path)
{
    // A file that cannot be opened yields an empty string, so the caller's comparison fails
    // instead of an exception ending the test. Binary mode keeps the bytes as stored.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Golden files: the same list in XML and as libplist's plistutil writes it in
// binary (with a shared string, a UTF-16 string and a 4-byte real) must read
// the same, in the file's order.

constexpr const char* goldenDescription =
    "{Zebra: \"first in the file, last when sorted\", "
    "Alpha: \"Grün & “quoted” 𝄞\", "
    "Empty: \"\", "
    "Count: -42, "
    "Largest: 9223372036854775807, "
    "Ratio: real:0.5, "
    "Yes: true, "
    "No: false, "
    "When: date:86400, "
    "Bytes: data:000102ff, "
    "List: [\"#ff8000\", \"#ff8000\", {inner: 7}, []]}";

// The parameter is the path of the file to read. Both encodings are held to the one description
// above, which also makes them agree with each other.
class GoldenRead : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenRead, ReadsEveryKindInFileOrder)
{
    const auto value = readPropertyListFile(GetParam());
    EXPECT_EQ(outcome(value), goldenDescription);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each one
// to be unique, so the path is reduced to "binary" or "xml". The two directory macros must be
// string literals, since they are joined to the file names by the compiler.
INSTANTIATE_TEST_SUITE_P(Encodings, GoldenRead,
    ::testing::Values(TINTARO_SOURCE_DIR "/tests/platform/plist/data/golden.plist", TINTARO_PLIST_FIXTURES "/golden.bplist"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return std::string(std::string_view(info.param).ends_with(".bplist") ? "binary" : "xml");
    });

TEST(PropertyList, BinaryGoldenIsReallyBinary)
{
    // The golden test alone would also pass if the fixture held XML, because both encodings give
    // the same description. Checking the magic bytes proves that the binary reader was exercised.
    EXPECT_TRUE(fileContents(TINTARO_PLIST_FIXTURES "/golden.bplist").starts_with("bplist00"));
}

// One row of a table. The input is a std::string because some inputs contain NUL bytes, which a
// plain character pointer would cut off; expected uses the form that outcome returns.
struct Case {
    const char* label;
    std::string input;
    std::string expected;
};

void expectOutcomes(const std::vector<Case>& cases, const PlistLimits& limits = {})
{
    for (const Case& row : cases) {
        // The label is attached to a failure in this row, and EXPECT lets the loop go on, so one
        // wrong row does not hide the others.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(read(row.input, limits), row.expected);
    }
}

TEST(PropertyListXml, ScalarsAndTheirLimits)
{
    // Integers are accepted from -2^63 up to 2^64-1, and those above 2^63-1 wrap into the signed
    // type: 18446744073709551615 is all ones and reads as -1. Dates count seconds from 2001-01-01
    // UTC: 2004-02-29 is 1154 days later, and 1154 * 86400 + 43200 for noon gives 99748800. In the
    // data row, AAEC decodes to 00 01 02 and the unpadded /w to ff.
    expectOutcomes({
        {"escapes and references", plist("<string>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x1D11E;</string>"), "\"<>&\"'AB𝄞\""},
        {"CDATA kept as it is", plist("<string>a<![CDATA[<b>&amp;]]>c</string>"), "\"a<b>&amp;c\""},
        {"blank string kept", plist("<string> </string>"), "\" \""},
        {"no plist element", "<string>bare</string>", "\"bare\""},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF" + plist("<true/>"), "true"},
        {"hexadecimal integer", plist("<integer>0x1F</integer>"), "31"},
        {"most negative integer", plist("<integer>-9223372036854775808</integer>"), "-9223372036854775808"},
        {"unsigned 64-bit keeps its pattern", plist("<integer>18446744073709551615</integer>"), "-1"},
        {"integer beyond 64 bits", plist("<integer>18446744073709551616</integer>"), "error:Malformed"},
        {"integer below the signed range", plist("<integer>-9223372036854775809</integer>"), "error:Malformed"},
        {"integer with junk", plist("<integer>12abc</integer>"), "error:Malformed"},
        {"empty integer", plist("<integer></integer>"), "error:Malformed"},
        {"real with exponent and plus", plist("<real>+2.5e3</real>"), "real:2500"},
        {"real out of range", plist("<real>1e999</real>"), "error:Malformed"},
        {"leap day", plist("<date>2004-02-29T12:00:00Z</date>"), "date:99748800"},
        {"before the reference date", plist("<date>2000-12-31T23:59:59Z</date>"), "date:-1"},
        {"no such day", plist("<date>2003-02-29T00:00:00Z</date>"), "error:Malformed"},
        {"date without zone", plist("<date>2004-02-29T12:00:00</date>"), "error:Malformed"},
        {"data over lines, no padding", plist("<data>\n  AAEC\n  /w\n</data>"), "data:000102ff"},
        {"data with a bad digit", plist("<data>AA*C</data>"), "error:Malformed"},
        {"data after padding", plist("<data>AA==AA</data>"), "error:Malformed"},
        {"text inside true", plist("<true>yes</true>"), "error:Malformed"},
        {"unknown element", plist("<colour>red</colour>"), "error:Malformed"},
        {"element inside a string", plist("<string>a<b/>c</string>"), "error:Malformed"},
    });
}

TEST(PropertyListXml, RefusesWhatIsNoPropertyList)
{
    // Several rows are one step away from a valid list, so each isolates a single rule. The entity
    // row declares e properly in its DTD and is still refused, so declared entities are not
    // expanded. The last row uses 0x110000, one above the highest code point, 0x10FFFF.
    expectOutcomes({
        {"empty", "", "error:Malformed"},
        {"plain text", "hello", "error:Malformed"},
        {"JSON", "{\"a\": 1}", "error:Malformed"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string></plist>", "error:Malformed"},
        {"empty plist", plist(""), "error:Malformed"},
        {"two values", plist("<true/><false/>"), "error:Malformed"},
        {"text after the root", plist("<true/>") + "trailing", "error:Malformed"},
        {"element after the root", plist("<true/>") + "<plist><true/></plist>", "error:Malformed"},
        {"text before the root", "junk" + plist("<true/>"), "error:Malformed"},
        {"key without a value", plist("<dict><key>a</key><string>b</string><key>c</key></dict>"), "error:Malformed"},
        {"value without a key", plist("<dict><string>b</string><string>c</string></dict>"), "error:Malformed"},
        {"text between entries", plist("<dict><key>a</key>x<true/></dict>"), "error:Malformed"},
        {"DTD entity", "<!DOCTYPE plist [<!ENTITY e \"boom\">]>" + plist("<string>&e;</string>"), "error:Malformed"},
        {"unknown reference", plist("<string>&nbsp;</string>"), "error:Malformed"},
        {"reference beyond Unicode", plist("<string>&#x110000;</string>"), "error:Malformed"},
    });
}

TEST(PropertyListXml, RefusesTextThatIsNotCleanUtf8)
{
    // The s suffix keeps the bytes after an embedded NUL; without it the literal would end there
    // and the row would be refused for its missing end tag instead. C0 AF is a two-byte spelling
    // of "/", which fits in one byte, and E2 82 is a three-byte sequence without its last byte.
    expectOutcomes({
        {"NUL byte in a string", plist("<string>a\0b</string>"s), "error:Malformed"},
        {"NUL byte outside any string", plist("<true/>") + std::string(1, '\0'), "error:Malformed"},
        {"NUL by reference", plist("<string>a&#0;b</string>"), "error:Malformed"},
        {"NUL by reference in a key", plist("<dict><key>a&#x0;</key><true/></dict>"), "error:Malformed"},
        {"surrogate by reference", plist("<string>&#xD800;</string>"), "error:Malformed"},
        {"invalid UTF-8 byte", plist("<string>caf\xE9</string>"), "error:Malformed"},
        {"overlong UTF-8", plist("<string>\xC0\xAF</string>"), "error:Malformed"},
        {"truncated UTF-8", plist("<string>ab\xE2\x82</string>"), "error:Malformed"},
        // Its NUL bytes refuse a UTF-16 document; property lists are written in UTF-8.
        {"UTF-16 document", "\xFF\xFE<\0p\0l\0i\0s\0t\0>\0<\0/\0p\0l\0i\0s\0t\0>\0"s, "error:Malformed"},
    });
}

// Dictionaries: the file's order, each key once, a repeated key's later
// value in the earlier place. Below and above the size where an index is used.
class DictionaryOrder : public ::testing::TestWithParam<int> {
protected:
    // Keys counting down, so that any sorting shows; key "k1" repeated at the end.
    std::vector<std::string> keys() const
    {
        // For a parameter of 3 this gives k3, k2, k1. The repeat of k1 is not included here; each
        // test appends it to its own input.
        std::vector<std::string> out;
        for (int i = GetParam(); i >= 1; --i)
            out.push_back("k" + std::to_string(i));
        return out;
    }

    std::string expected() const
    {
        // For a parameter of 3 the result is {k3: "k3", k2: "k2", k1: "again"}. A size above 1
        // means that something follows the opening brace, so a comma is due. A reader that kept
        // the repeat as a second entry would show k1 twice and fail.
        std::string out = "{";
        for (const std::string& key : keys())
            out += (out.size() > 1 ? ", " : "") + key + ": " + (key == "k1" ? "\"again\"" : "\"" + key + "\"");
        return out + "}";
    }
};

TEST_P(DictionaryOrder, XmlKeepsOrderAndReplacesRepeatedKeyInPlace)
{
    std::string body = "<dict>";
    for (const std::string& key : keys())
        body += "<key>" + key + "</key><string>" + key + "</string>";
    body += "<key>k1</key><string>again</string></dict>";
    EXPECT_EQ(read(plist(body)), expected());
}

TEST_P(DictionaryOrder, BinaryKeepsOrderAndReplacesRepeatedKeyInPlace)
{
    BinaryPlistWriter writer(2);
    // The root's number is taken before any key or value exists, and its contents are filled in by
    // set once all the references are known.
    const std::size_t root = writer.reserve();
    std::vector<std::size_t> keyRefs;
    std::vector<std::size_t> valueRefs;
    for (const std::string& key : keys()) {
        keyRefs.push_back(writer.addAscii(key));
        valueRefs.push_back(writer.addAscii(key));
    }
    keyRefs.push_back(writer.addAscii("k1"));
    valueRefs.push_back(writer.addAscii("again"));
    writer.set(root, writer.dictionary(keyRefs, valueRefs));
    EXPECT_EQ(read(writer.build(root)), expected());
}

// With 1, the repeated key is also the only key, so the dictionary must still end up with a single
// entry.
INSTANTIATE_TEST_SUITE_P(Sizes, DictionaryOrder, ::testing::Values(1, 3, 8, 9, 40), ::testing::PrintToStringParamName());

// Binary structure: every offset, count and reference is checked.

std::string validBinary()
{
    // Three objects result: the dictionary as 0, the key as 1 and the integer as 2.
    // ChecksItsStructure relies on that count when it works out which bytes to damage.
    BinaryPlistWriter writer;
    const std::size_t root = writer.reserve();
    const std::size_t key = writer.addAscii("a");
    const std::size_t value = writer.add(BinaryPlistWriter::integer(5, 0));
    writer.set(root, writer.dictionary({key}, {value}));
    return writer.build(root);
}

// The string is taken by value, so the caller's copy stays intact and can be damaged again in the
// next row. The position is not checked and must lie inside the string.
std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

TEST(PropertyListBinary, ChecksItsStructure)
{
    const std::string valid = validBinary();
    // The trailer is the last 32 bytes. Byte 6 holds the offset size and byte 7 the reference
    // size; then come three big-endian 8-byte numbers for the object count, the top object and the
    // table's offset, whose low bytes are 15, 23 and 31. With three objects the highest valid top
    // object is 2, so 3 is the first wrong one.
    const std::size_t trailer = valid.size() - 32;

    BinaryPlistWriter outOfRange;
    const std::size_t array = outOfRange.reserve();
    // The file has one object, number 0, so reference 7 points at nothing.
    outOfRange.set(array, outOfRange.array({7}));

    BinaryPlistWriter cycle;
    // Reserving gives the array its number before its contents are written, which is what lets it
    // list itself.
    const std::size_t self = cycle.reserve();
    cycle.set(self, cycle.array({self}));

    BinaryPlistWriter numberKey;
    const std::size_t dict = numberKey.reserve();
    const std::size_t key = numberKey.add(BinaryPlistWriter::integer(1));
    numberKey.set(dict, numberKey.dictionary({key}, {key}));

    BinaryPlistWriter longCount;
    // The marker claims 1000 characters but only five follow, so the count has to be compared with
    // the bytes that are left.
    const std::size_t claim = longCount.add(BinaryPlistWriter::marker(0x5, 1000) + "short");

    BinaryPlistWriter hugeCount;
    // The marker AF says that the count follows as an integer, here 2^64-1. Added to a position,
    // it wraps round to one less than that position, so an end computed by plain addition would
    // look valid.
    const std::size_t huge = hugeCount.add(std::string(1, '\xAF') + BinaryPlistWriter::integer(~uint64_t{0}));

    BinaryPlistWriter loneSurrogate;
    const std::size_t surrogate = loneSurrogate.add(BinaryPlistWriter::utf16(u"a\xD800"));

    BinaryPlistWriter nulInString;
    // The length 3 is given explicitly because a string_view made from the bare literal would stop
    // at the NUL and hold just "a".
    const std::size_t nul = nulInString.add(BinaryPlistWriter::ascii(std::string_view("a\0b", 3)));

    BinaryPlistWriter uid;
    const std::size_t uidObject = uid.add(std::string("\x80\x01", 2));

    expectOutcomes({
        {"valid", valid, "{a: 5}"},
        {"magic only", "bplist00", "error:Malformed"},
        {"cut short", valid.substr(0, valid.size() - 1), "error:Malformed"},
        {"offset size 0", withByte(valid, trailer + 6, 0), "error:Malformed"},
        {"reference size 9", withByte(valid, trailer + 7, 9), "error:Malformed"},
        {"top object past the count", withByte(valid, trailer + 23, 3), "error:Malformed"},
        {"more objects than the table holds", withByte(valid, trailer + 15, 100), "error:Malformed"},
        {"offset table inside the header", withByte(valid, trailer + 31, 2), "error:Malformed"},
        {"object offset past the objects", withByte(valid, valid.size() - 32 - 8 * 3 + 7, 100), "error:Malformed"},
        {"reference past the objects", outOfRange.build(array), "error:Malformed"},
        {"array containing itself", cycle.build(self), "error:Malformed"},
        {"key that is no string", numberKey.build(dict), "error:Malformed"},
        {"string longer than the file", longCount.build(claim), "error:Malformed"},
        {"count near 2^64", hugeCount.build(huge), "error:Malformed"},
        {"unpaired surrogate", loneSurrogate.build(surrogate), "error:Malformed"},
        {"NUL in a string", nulInString.build(nul), "error:Malformed"},
        {"UID", uid.build(uidObject), "error:Malformed"},
    });
}

TEST(PropertyListBinary, XmlOnlyRefusesBinary)
{
    PlistLimits xmlOnly;
    xmlOnly.encodings = PlistEncodings::XMLOnly;
    // The same bytes read well under the default limits, as the "valid" row shows, so the refusal
    // comes from the encoding setting alone.
    EXPECT_EQ(read(validBinary(), xmlOnly), "error:EncodingRefused");
    EXPECT_EQ(read(plist("<true/>"), xmlOnly), "true");
}

// Nesting: the limit holds exactly, in both encodings.

std::string nestedXml(std::size_t depth)
{
    // The innermost array is empty, so the number of brackets in the description equals the depth.
    return plist(repeated("<array>", depth) + repeated("</array>", depth));
}

std::string nestedBinary(std::size_t depth)
{
    // Each array holds the next; the innermost is empty.
    BinaryPlistWriter writer(4);
    // Object i refers to i + 1, which relies on add numbering objects from 0 in call order. Depth
    // 3 writes 0 holding 1, 1 holding 2, and 2 empty. Writing the test as i + 1 < depth avoids the
    // unsigned wrap that depth - 1 would have at 0.
    for (std::size_t i = 0; i + 1 < depth; ++i)
        writer.add(writer.array({i + 1}));
    writer.add(writer.array({}));
    return writer.build(0);
}

TEST(PropertyListDepth, LimitHoldsExactly)
{
    PlistLimits limits;
    // The limit is inclusive: five nested arrays pass and the sixth is refused.
    limits.maxDepth = 5;
    expectOutcomes({
        {"XML at the limit", nestedXml(5), "[[[[[]]]]]"},
        {"XML one deeper", nestedXml(6), "error:TooDeep"},
        {"binary at the limit", nestedBinary(5), "[[[[[]]]]]"},
        {"binary one deeper", nestedBinary(6), "error:TooDeep"},
        {"scalars add no depth", plist("<array><array><string>x</string></array></array>"), "[[\"x\"]]"},
    }, limits);
}

// Regressions: inputs that crash or exhaust libplist.

TEST(PropertyListHostile, XmlNested200000Deep)
{
    // Here the tags are balanced, so depth is the only reason to refuse; the next input is broken
    // as well and is reported as Malformed.
    EXPECT_EQ(read(nestedXml(200000)), "error:TooDeep");
    // Unclosed, so that no parser can pair the tags up.
    EXPECT_EQ(read(plist(repeated("<dict><key>k</key>", 200000))), "error:Malformed");
}

TEST(PropertyListHostile, BinaryNested100000Deep)
{
    EXPECT_EQ(read(nestedBinary(100000)), "error:TooDeep");
}

TEST(PropertyListHostile, ExcessiveDepthLimitIsCapped)
{
    // A caller's limit far above what recursion can take is not honoured.
    PlistLimits limits;
    // The limit asked for is 1073741824, far above the 100000 levels used below, so TooDeep can
    // only come from a lower cap inside the reader.
    limits.maxDepth = 1 << 30;
    EXPECT_EQ(read(nestedBinary(100000), limits), "error:TooDeep");
    EXPECT_EQ(read(nestedXml(100000), limits), "error:TooDeep");
}

TEST(PropertyListHostile, SharedContainerBombIsRefused)
{
    // 40 levels, each array holding the next one twice: 2^40 values if
    // followed, in a few hundred bytes.
    BinaryPlistWriter writer;
    // Objects 0 to 39 are the arrays and object 40 is the boolean, so the last array's references
    // still land on a real object.
    constexpr std::size_t levels = 40;
    for (std::size_t i = 0; i < levels; ++i)
        writer.add(writer.array({i + 1, i + 1}));
    writer.add(BinaryPlistWriter::boolean(true));
    const std::string bomb = writer.build(0);
    // Keeps the input tiny, so that the refusal cannot be put down to its size.
    ASSERT_LT(bomb.size(), 600u);
    EXPECT_EQ(read(bomb), "error:Malformed");
}

TEST(PropertyListHostile, ManyEntriesSharingOneLargeString)
{
    // 3,000 entries pointing at one 1 MiB string would be 3 GB of text.
    BinaryPlistWriter writer(2);
    const std::size_t root = writer.reserve();
    const std::size_t big = writer.addAscii(std::string(1 << 20, 'x'));
    std::vector<std::size_t> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(writer.addAscii("key" + std::to_string(i)));
    // Each value is the same reference, so the file stays little larger than one copy of the
    // string. The text limit therefore has to count a string each time it is used, not once per
    // stored object.
    writer.set(root, writer.dictionary(keys, std::vector<std::size_t>(keys.size(), big)));
    EXPECT_EQ(read(writer.build(root)), "error:TextTooLarge");
}

TEST(PropertyListHostile, ManyReferencesToOneScalarAreBounded)
{
    // Sharing a scalar is allowed (writers share equal strings), but one
    // byte of reference must not become a whole value without limit.
    BinaryPlistWriter writer;
    const std::size_t root = writer.reserve();
    const std::size_t yes = writer.add(BinaryPlistWriter::boolean(true));
    writer.set(root, writer.array(std::vector<std::size_t>(100000, yes)));
    const std::string bytes = writer.build(root);

    PlistLimits limits;
    // The file is only slightly larger than its 100000 references. The same bytes are refused at
    // this setting and accepted once maxBytes is four times as large, so the allowed number of
    // values grows with maxBytes.
    limits.maxBytes = bytes.size();
    EXPECT_EQ(read(bytes, limits), "error:TooManyValues");
    limits.maxBytes = bytes.size() * 4;
    const auto value = readPropertyList(bytes, limits);
    // Stops the test on a failed read, since the next line uses the value.
    ASSERT_TRUE(value);
    EXPECT_EQ(value->arrayItems().size(), 100000u);
}

TEST(PropertyListHostile, SharedStringsWithinTheLimitAreRead)
{
    BinaryPlistWriter writer;
    const std::size_t root = writer.reserve();
    const std::size_t shared = writer.addAscii("#ff8000");
    // Both entries refer to one string object, and each must come back with the full text.
    writer.set(root, writer.dictionary({writer.addAscii("a"), writer.addAscii("b")}, {shared, shared}));
    EXPECT_EQ(read(writer.build(root)), "{a: \"#ff8000\", b: \"#ff8000\"}");
}

// Size: the limit holds exactly, for bytes and for files.

class PropertyListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes running at the same time out of each other's
        // files. Tests in one process reuse the name, which works because TearDown empties it
        // after each of them.
        directory_ = fs::temp_directory_path() / ("tintaro-plist-" + std::to_string(::getpid()));
        fs::create_directories(directory_);
    }
    // Runs even when an ASSERT ends the test early, so files and FIFOs are not left behind.
    void TearDown() override { fs::remove_all(directory_); }

    fs::path write(const std::string& name, std::string_view bytes) const
    {
        const fs::path path = directory_ / name;
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the path is returned, so the reader sees all the bytes.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path directory_;
};

TEST_F(PropertyListFile, SizeLimitHoldsExactly)
{
    // The wrapper counts too: the document is 91 bytes long, so the limits are 91, which must
    // pass, and 90, which must not.
    const std::string bytes = plist("<string>sized</string>");
    PlistLimits exact;
    exact.maxBytes = bytes.size();
    PlistLimits oneShort;
    oneShort.maxBytes = bytes.size() - 1;

    EXPECT_EQ(read(bytes, exact), "\"sized\"");
    EXPECT_EQ(read(bytes, oneShort), "error:TooLarge");
    const fs::path path = write("sized.plist", bytes);
    EXPECT_EQ(outcome(readPropertyListFile(path, exact)), "\"sized\"");
    EXPECT_EQ(outcome(readPropertyListFile(path, oneShort)), "error:TooLarge");
}

TEST_F(PropertyListFile, WhatCannotBeReadIsUnreadable)
{
    const fs::path fifo = directory_ / "fifo";
    // Must succeed for the next check to mean anything: with no FIFO there, the path would be
    // missing and give Unreadable for that reason instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO with no writer would block a reader forever.
    EXPECT_EQ(outcome(readPropertyListFile(fifo)), "error:Unreadable");
    EXPECT_EQ(outcome(readPropertyListFile(directory_ / "missing.plist")), "error:Unreadable");
    // A directory exists and may even be opened, but it is no regular file with contents to parse.
    EXPECT_EQ(outcome(readPropertyListFile(directory_)), "error:Unreadable");
    // A device such as /dev/zero never ends.
    EXPECT_EQ(outcome(readPropertyListFile("/dev/zero")), "error:Unreadable");
}

TEST(PlistValueLookup, ObjectForKey)
{
    const auto value = readPropertyList(plist("<dict><key>a</key><integer>1</integer><key>b</key><string>x</string></dict>"));
    ASSERT_TRUE(value);
    // A null result must stop the test here, because the next line follows the pointer.
    ASSERT_NE(value->objectForKey("b"), nullptr);
    EXPECT_EQ(value->objectForKey("b")->stringValue(), "x");
    // Keys are compared exactly, so a difference in case is a different key.
    EXPECT_EQ(value->objectForKey("B"), nullptr);
    EXPECT_EQ(value->objectForKey("a")->objectForKey("a"), nullptr);  // not a dictionary
}

} // namespace
} // namespace tintaro::platform
