// The one-pass reader of a binary property list's root dictionary against
// the tree reader: the same verdict and the same entries on hand-made lists
// (well-formed, broken, hostile), on a list written by another program, and
// on many mutations of a table; each case is also checked to be decided by
// streaming itself, so that no case passes by going to the tree reader.

#include "tests/platform/plist/BinaryPlistWriter.h"
#include "tests/platform/plist/StreamingAgreement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tintaro::plisttest {
namespace {

using platform::PlistError;
using platform::PlistLimits;
using platform::PlistValue;
using Outcome = platform::PlistStreamResult::Outcome;

// Everything one streaming run produced. The announced count stays empty when dictionaryBegins was
// never called, which keeps that apart from an announced count of 0.
struct Streamed {
    platform::PlistStreamResult result;
    CollectingVisitor visitor;
    std::optional<std::size_t> announced;
};

// Notes the announced count and forwards entries to the collecting visitor inside the same
// Streamed. It holds only a reference, so that Streamed must stay in place for as long as the
// reader is calling back.
class AnnouncingVisitor final : public platform::PlistDictionaryVisitor {
public:
    explicit AnnouncingVisitor(Streamed& out) : out_(out) {}
    void dictionaryBegins(std::size_t count) override { out_.announced = count; }
    void stringEntry(std::string_view key, std::string_view text) override { out_.visitor.stringEntry(key, text); }
    void otherEntry(std::string_view key, PlistValue::Kind kind) override { out_.visitor.otherEntry(key, kind); }

private:
    Streamed& out_;
};

// Runs the streaming reader alone, with no tree reader beside it, so a test can see which outcome
// streaming itself reached.
Streamed stream(std::string_view bytes, const PlistLimits& limits)
{
    Streamed out;
    AnnouncingVisitor visitor(out);
    out.result = platform::streamPropertyListDictionary(bytes, limits, visitor);
    return out;
}

/// A dictionary of ASCII names and texts.
std::string table(const std::vector<std::pair<std::string, std::string>>& entries, unsigned referenceSize = 2)
{
    BinaryPlistWriter writer(referenceSize, 4);
    // The root is reserved first because its bytes name objects that do not exist yet. For two
    // entries the root is object 0, the names are 1 and 3, and the texts are 2 and 4.
    const std::size_t root = writer.reserve();
    std::vector<std::size_t> keys, values;
    for (const auto& [name, text] : entries) {
        keys.push_back(writer.addAscii(name));
        values.push_back(writer.addAscii(text));
    }
    writer.set(root, writer.dictionary(keys, values));
    return writer.build(root);
}

/// A dictionary whose values are the objects given, keyed "k0", "k1", ...
std::string dictionaryOf(BinaryPlistWriter& writer, std::size_t root, const std::vector<std::size_t>& values)
{
    // The caller must have reserved root in this same writer and added the values already. The
    // keys are added last, which does not affect the entry order: that follows the references in
    // the dictionary, not the places of the objects.
    std::vector<std::size_t> keys;
    for (std::size_t i = 0; i < values.size(); ++i)
        keys.push_back(writer.addAscii("k" + std::to_string(i)));
    writer.set(root, writer.dictionary(keys, values));
    return writer.build(root);
}

// A list with twelve entries, k0 to k11, that covers each value kind the tests expect. Its root,
// array and inner dictionary nest three containers, exactly the depth that the roomy limits below
// allow.
std::string everyKind()
{
    BinaryPlistWriter writer(2);
    const std::size_t root = writer.reserve();
    const std::size_t innerArray = writer.reserve();
    const std::size_t innerDictionary = writer.reserve();
    const std::size_t x = writer.addAscii("x");
    writer.set(innerDictionary, writer.dictionary({x}, {writer.add(BinaryPlistWriter::utf16(u"\u00e9"))}));
    writer.set(innerArray, writer.array({innerDictionary, writer.add(BinaryPlistWriter::boolean(false))}));
    std::string real8(1, '\x23');
    real8 += BinaryPlistWriter::bigEndian(0x3FF8000000000000u, 8);
    std::string real4(1, '\x22');
    real4 += BinaryPlistWriter::bigEndian(0x3FC00000u, 4);
    std::string date(1, '\x33');
    date += BinaryPlistWriter::bigEndian(0, 8);
    // The low digit of the marker is the base-two logarithm of the size, so 4 means 16 bytes.
    // bigEndian takes at most 64 bits of value, so the number is written as two halves, high half
    // first: 0, then 7.
    std::string int16(1, '\x14');
    int16 += BinaryPlistWriter::bigEndian(0, 8) + BinaryPlistWriter::bigEndian(7, 8);
    // The order of this list fixes which key each value gets, and the entry-order test below
    // depends on it; a value added or moved here needs the same change there.
    return dictionaryOf(writer, root,
        {writer.addAscii("#ff8000"), writer.add(BinaryPlistWriter::utf16(u"Caf\u00e9 \U0001F600")),
            writer.add(BinaryPlistWriter::integer(5, 0)), writer.add(BinaryPlistWriter::integer(~0ull, 3)),
            writer.add(int16), writer.add(real8), writer.add(real4), writer.add(date),
            writer.add(BinaryPlistWriter::marker(0x4, 3) + "abc"), writer.add(BinaryPlistWriter::boolean(true)),
            innerArray, writer.addAscii("")});
}

// Takes the bytes by value, so the caller's list stays intact; the position must lie inside it.
std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Binary mode keeps line-ending translation away from the bytes. A file that cannot be opened
// yields an empty string rather than an error, so callers have to check what they got.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(BinaryStreaming, DecidesEveryListAsTheTreeReaderDoes)
{
    const std::string plain = table({{"Red", "#ff0000"}, {"Blue", "#0000ff"}});

    BinaryPlistWriter repeated(2);
    const std::size_t repeatedRoot = repeated.reserve();
    const std::size_t a = repeated.addAscii("a");
    const std::string repeatedKey = [&] {
        // One key object is referenced twice, giving a = "1", b = true, a = "2". The key and value
        // lists are separate arguments, whose evaluation order the language leaves open, so object
        // indices may vary between compilers; the meaning does not, because each add returns the
        // index it used.
        repeated.set(repeatedRoot, repeated.dictionary({a, repeated.addAscii("b"), a},
            {repeated.addAscii("1"), repeated.add(BinaryPlistWriter::boolean(true)), repeated.addAscii("2")}));
        return repeated.build(repeatedRoot);
    }();

    BinaryPlistWriter wideKey(2);
    const std::size_t wideRoot = wideKey.reserve();
    wideKey.set(wideRoot, wideKey.dictionary({wideKey.add(BinaryPlistWriter::utf16(u"Bl\u00e5 \U0001F499"))},
        {wideKey.add(BinaryPlistWriter::utf16(u"#0000ff"))}));

    BinaryPlistWriter emptyRoot;
    const std::size_t empty = emptyRoot.add(emptyRoot.dictionary({}, {}));

    // Well-formed lists whose root is no dictionary must give OtherRoot, not an error.
    BinaryPlistWriter arrayRoot;
    const std::size_t arrayTop = arrayRoot.reserve();
    arrayRoot.set(arrayTop, arrayRoot.array({arrayRoot.add(BinaryPlistWriter::boolean(true))}));

    BinaryPlistWriter stringRoot;
    const std::size_t stringTop = stringRoot.addAscii("x");

    BinaryPlistWriter numberKey(2);
    const std::size_t numberRoot = numberKey.reserve();
    // The same integer object serves as a value and as a key. It is fine as a value, so the
    // refusal can only come from its use as a key, and only at the second entry.
    const std::size_t one = numberKey.add(BinaryPlistWriter::integer(1));
    numberKey.set(numberRoot, numberKey.dictionary({numberKey.addAscii("a"), one}, {numberKey.addAscii("b"), one}));

    // Strings may be referenced many times, but a container only once, even an empty one as here.
    BinaryPlistWriter shared(2);
    const std::size_t sharedRoot = shared.reserve();
    const std::size_t sharedArray = shared.add(shared.array({}));
    const std::string sharedContainer = dictionaryOf(shared, sharedRoot, {sharedArray, sharedArray});

    BinaryPlistWriter self(2);
    const std::size_t selfRoot = self.reserve();
    const std::string selfContaining = dictionaryOf(self, selfRoot, {selfRoot});

    // The root and three arrays inside one another make four containers, one more than the roomy
    // depth of 3. The bad value comes second, so TooDeep must win; the next list swaps the two,
    // and Malformed must win there. Together they pin down that the first fault in entry order
    // decides the error.
    BinaryPlistWriter deep(2);
    const std::size_t deepRoot = deep.reserve();
    const std::size_t level1 = deep.reserve();
    const std::size_t level2 = deep.reserve();
    deep.set(level2, deep.array({deep.add(deep.array({}))}));
    deep.set(level1, deep.array({level2}));
    const std::size_t bad = deep.add(std::string(1, '\x00'));  // null: no value here
    const std::string tooDeepFirst = dictionaryOf(deep, deepRoot, {level1, bad});

    BinaryPlistWriter deepLater(2);
    const std::size_t laterRoot = deepLater.reserve();
    const std::size_t laterArray = deepLater.reserve();
    deepLater.set(laterArray, deepLater.array({deepLater.add(deepLater.array({deepLater.add(deepLater.array({}))}))}));
    const std::string malformedFirst
        = dictionaryOf(deepLater, laterRoot, {deepLater.add(std::string(1, '\x00')), laterArray});

    // Streaming hands on only the kind of a nested container, yet it still has to check what is
    // inside: the fault here lies in the inner dictionary's key, after an entry that is good.
    BinaryPlistWriter badNested(2);
    const std::size_t nestedRoot = badNested.reserve();
    const std::size_t nestedDictionary = badNested.reserve();
    badNested.set(nestedDictionary, badNested.dictionary({badNested.add(BinaryPlistWriter::integer(3))},
        {badNested.addAscii("v")}));
    const std::string numberKeyNested
        = dictionaryOf(badNested, nestedRoot, {badNested.addAscii("#123456"), nestedDictionary});

    BinaryPlistWriter loneSurrogate(2);
    const std::size_t surrogateRoot = loneSurrogate.reserve();
    const std::string surrogateValue
        = dictionaryOf(loneSurrogate, surrogateRoot, {loneSurrogate.add(BinaryPlistWriter::utf16(u"a\xD800"))});

    BinaryPlistWriter nulKey(2);
    const std::size_t nulRoot = nulKey.reserve();
    // The explicit length of 2 keeps the NUL; a string_view made from the pointer alone would stop
    // before it and test a plain "a".
    nulKey.set(nulRoot, nulKey.dictionary({nulKey.addAscii(std::string_view("a\0", 2))}, {nulKey.addAscii("b")}));

    BinaryPlistWriter longText(2);
    const std::size_t longRoot = longText.reserve();
    // The marker promises 500 characters and only 5 follow, in a list that is shorter than 500
    // bytes altogether.
    const std::string textPastTheEnd
        = dictionaryOf(longText, longRoot, {longText.add(BinaryPlistWriter::marker(0x5, 500) + "short")});

    BinaryPlistWriter pastObjects(2);
    const std::size_t pastRoot = pastObjects.reserve();
    // Only the root and the key k0 exist, as objects 0 and 1. The index 77 fits the two-byte
    // reference, so it is the range that is wrong and not the encoding.
    const std::string referencePastTheObjects = dictionaryOf(pastObjects, pastRoot, {77});

    BinaryPlistWriter manyShared(2);
    const std::size_t manyRoot = manyShared.reserve();
    const std::size_t big = manyShared.addAscii(std::string(4000, 'x'));
    // Forty entries share one text of 4000 characters, so a file of under 5000 bytes hands on
    // 160000 characters.
    const std::string sharedTextOverBudget = dictionaryOf(manyShared, manyRoot, std::vector<std::size_t>(40, big));

    const std::string golden = fileBytes(TINTARO_PLIST_FIXTURES "/golden.bplist");
    // Also catches a fixture that could not be read, since its bytes would then be empty.
    ASSERT_TRUE(golden.starts_with("bplist00"));

    const PlistLimits roomy {std::size_t {1} << 20, 3};
    // Four times the file's size lets the file itself through the size limit, so the refusal must
    // come from the total of the shared text.
    const PlistLimits tight {sharedTextOverBudget.size() * 4, 3};
    // A row without an error is one that ends in Dictionary or OtherRoot. In the last row, size -
    // 25 is the reference-size byte, because build ends a list with that byte and three 8-byte
    // numbers (1 + 24).
    const struct {
        const char* what;
        std::string bytes;
        PlistLimits limits;
        Outcome outcome;
        std::optional<PlistError> error;
    } cases[] = {
        {"a table", plain, roomy, Outcome::Dictionary, {}},
        {"a table with 4-byte references", table({{"a", "#000000"}}, 4), roomy, Outcome::Dictionary, {}},
        {"a key given again, the later value in the first place", repeatedKey, roomy, Outcome::Dictionary, {}},
        {"UTF-16 key and value", wideKey.build(wideRoot), roomy, Outcome::Dictionary, {}},
        {"every kind of value", everyKind(), roomy, Outcome::Dictionary, {}},
        {"written by another program", golden, PlistLimits {}, Outcome::Dictionary, {}},
        {"an empty dictionary", emptyRoot.build(empty), roomy, Outcome::Dictionary, {}},
        {"the root is an array", arrayRoot.build(arrayTop), roomy, Outcome::OtherRoot, {}},
        {"the root is a string", stringRoot.build(stringTop), roomy, Outcome::OtherRoot, {}},
        {"a key that is no string", numberKey.build(numberRoot), roomy, Outcome::Error, PlistError::Malformed},
        {"a container referenced twice", sharedContainer, roomy, Outcome::Error, PlistError::Malformed},
        {"the root containing itself", selfContaining, roomy, Outcome::Error, PlistError::Malformed},
        {"too deep, then a bad value", tooDeepFirst, roomy, Outcome::Error, PlistError::TooDeep},
        {"a bad value, then too deep", malformedFirst, roomy, Outcome::Error, PlistError::Malformed},
        {"a good entry, then a nested key that is no string", numberKeyNested, roomy, Outcome::Error,
            PlistError::Malformed},
        {"an unpaired surrogate", surrogateValue, roomy, Outcome::Error, PlistError::Malformed},
        {"NUL in a key", nulKey.build(nulRoot), roomy, Outcome::Error, PlistError::Malformed},
        {"a text past the objects", textPastTheEnd, roomy, Outcome::Error, PlistError::Malformed},
        {"a reference past the objects", referencePastTheObjects, roomy, Outcome::Error, PlistError::Malformed},
        {"one text shared past the text budget", sharedTextOverBudget, tight, Outcome::Error,
            PlistError::TextTooLarge},
        {"the same within a larger budget", sharedTextOverBudget, PlistLimits {}, Outcome::Dictionary, {}},
        {"larger than the limit", plain, PlistLimits {plain.size() - 1, 3}, Outcome::Error, PlistError::TooLarge},
        {"binary where only XML is taken", plain, PlistLimits {1 << 20, 3, platform::PlistEncodings::XMLOnly},
            Outcome::Error, PlistError::EncodingRefused},
        {"magic only", "bplist00", roomy, Outcome::Error, PlistError::Malformed},
        {"cut short", plain.substr(0, plain.size() - 1), roomy, Outcome::Error, PlistError::Malformed},
        {"reference size 0", withByte(plain, plain.size() - 25, 0), roomy, Outcome::Error, PlistError::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Streamed streamed = stream(c.bytes, c.limits);
        EXPECT_EQ(streamed.result.outcome, c.outcome);
        // The error is compared only where the row names one; for other outcomes the field is left
        // unchecked.
        if (c.error) {
            EXPECT_EQ(streamed.result.error, *c.error);
        }
        EXPECT_EQ(streamingDisagreement(c.bytes, c.limits), std::nullopt);
    }
}

TEST(BinaryStreaming, HandsOnEntriesInFileOrderAndAnnouncesTheirCount)
{
    const Streamed streamed = stream(everyKind(), PlistLimits {});
    ASSERT_EQ(streamed.result.outcome, Outcome::Dictionary);
    EXPECT_EQ(streamed.announced, 12u);
    const std::vector<StreamedEntry>& entries = streamed.visitor.entries;
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0], (StreamedEntry {"k0", PlistValue::Kind::String, "#ff8000"}));
    // The UTF-16 text arrives as UTF-8: the accented letter takes two bytes, and the surrogate
    // pair joins into one four-byte character.
    EXPECT_EQ(entries[1], (StreamedEntry {"k1", PlistValue::Kind::String, "Caf\xc3\xa9 \xf0\x9f\x98\x80"}));
    const PlistValue::Kind kinds[] = {PlistValue::Kind::Integer, PlistValue::Kind::Integer, PlistValue::Kind::Integer,
        PlistValue::Kind::Real, PlistValue::Kind::Real, PlistValue::Kind::Date, PlistValue::Kind::Data,
        PlistValue::Kind::Boolean, PlistValue::Kind::Array, PlistValue::Kind::String};
    // The first two entries were compared whole above, so kinds[0] belongs to k2 and kinds[9] to
    // k11.
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(entries[i + 2].kind, kinds[i]) << entries[i + 2].key;
}

// Small edits of a binary table anywhere (trailer, offsets, markers, counts,
// references, texts) and cuts: whatever the edit breaks, both readers must
// say the same, under roomy and under tight limits.
TEST(BinaryStreaming, AgreesOnMutationsOfATable)
{
    BinaryPlistWriter writer(2, 2);
    const std::size_t root = writer.reserve();
    const std::size_t nested = writer.reserve();
    // Referenced three times, twice from the root and once from the nested array, so that a single
    // edit to this text or its offset shows in several places.
    const std::size_t shared = writer.addAscii("#00ff00");
    writer.set(nested, writer.array({shared, writer.add(BinaryPlistWriter::boolean(true))}));
    writer.set(root, writer.dictionary({writer.addAscii("Red"), writer.add(BinaryPlistWriter::utf16(u"Gr\u00fcn")),
        writer.addAscii("Nest"), writer.addAscii("Also green")},
        {writer.addAscii("#ff0000"), shared, nested, shared}));
    const std::string seed = writer.build(root);
    // If the unedited list were refused, the mutants would say little about accepted lists.
    ASSERT_EQ(stream(seed, PlistLimits {}).result.outcome, Outcome::Dictionary);

    // One edit in four, on average, draws its byte from this set, so these values turn up far more
    // often than among uniformly random bytes.
    const unsigned char interesting[] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0E, 0x0F, 0x10, 0x13, 0x14, 0x1F, 0x23, 0x33,
        0x41, 0x5F, 0x61, 0x6F, 0x80, 0xA2, 0xAF, 0xD1, 0xD4, 0xDF, 0xFF};
    // The seed is fixed and the standard defines the generator's sequence, so the mutant number in
    // a failure message leads to the same bytes on the next run.
    std::mt19937 random(20261218);
    std::size_t refused = 0;
    std::size_t accepted = 0;
    constexpr int kMutants = 20000;
    for (int i = 0; i < kMutants; ++i) {
        std::string mutant = seed;
        // One to three edits, each of which may land on the result of an earlier one.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            // Past the magic, so that every mutant stays binary.
            const std::size_t at = 8 + random() % (mutant.size() - 8);
            switch (random() % 4) {
            case 0: mutant[at] = static_cast<char>(interesting[random() % std::size(interesting)]); break;
            // Adds 1, 0 or -1, so a count, size or reference can end up just beside its right
            // value; with 0 the edit changes nothing.
            case 1: mutant[at] = static_cast<char>(mutant[at] + 1 - static_cast<int>(random() % 3)); break;
            case 2: mutant[at] = static_cast<char>(random()); break;
            default:
                // Drops one of the last three bytes, which moves the rest of the trailer by one
                // place as seen from the end. At least 9 bytes remain, so the remainder by size -
                // 8 above never divides by zero.
                if (mutant.size() > 9)
                    mutant.erase(mutant.size() - 1 - random() % 3, 1);
            }
        }
        // Half of the runs get 1 MiB; the others get the mutant's size divided by 1 to 4, where
        // only a divisor of 1 lets the file just fit. Depth runs from 1 to 3, while the seed nests
        // two containers. Braces evaluate left to right, which keeps the random draws in a fixed
        // order.
        const PlistLimits limits {random() % 2 == 0 ? std::size_t {1} << 20 : mutant.size() / (1 + random() % 4),
            1 + static_cast<int>(random() % 3)};
        const Streamed streamed = stream(mutant, limits);
        // An undecided list would be left to the tree reader, and the comparison below would then
        // prove nothing about streaming.
        ASSERT_NE(streamed.result.outcome, Outcome::Undecided);
        (streamed.result.outcome == Outcome::Error ? refused : accepted) += 1;
        const std::optional<std::string> disagreement = streamingDisagreement(mutant, limits);
        ASSERT_EQ(disagreement, std::nullopt) << "mutant " << i << ", depth " << limits.maxDepth << ", "
                                              << limits.maxBytes << " bytes";
    }
    // The edits reach both verdicts often.
    EXPECT_GT(refused, kMutants / 10u);
    // Accepted counts both dictionaries and other roots. The floors are 2000 refused and 1000
    // accepted out of 20000; without them the test could pass while nearly all mutants fell on one
    // side.
    EXPECT_GT(accepted, kMutants / 20u);
}

} // namespace
} // namespace tintaro::plisttest
