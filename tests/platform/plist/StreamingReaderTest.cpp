// The streaming reader of a root dictionary against the tree reader: the same
// verdict and the same entries on hand-made documents, on every seed of the
// property-list corpora, and on many small mutations of a table.

#include "tests/platform/plist/StreamingAgreement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace tintaro::plisttest {
namespace {

using platform::PlistLimits;
using Outcome = platform::PlistStreamResult::Outcome;

// Feeds documents to the streaming reader and checks the outcome it reports and, through
// streamingDisagreement, that it does not contradict the tree reader; std::nullopt there means the
// two agree. Hand-written documents state their outcome outright, while corpus files, long texts
// and random mutants are judged mainly by agreement. The outcomes told apart are Dictionary,
// OtherRoot for a sound root of another kind, Error, and Undecided for a document left to the tree
// reader. Limits on bytes and depth decide outcomes too, so several tests pass their own.
Outcome outcomeOf(std::string_view bytes, const PlistLimits& limits = {})
{
    // The entries gathered here are dropped with the visitor; a test that needs them runs the
    // reader with a visitor of its own.
    CollectingVisitor visitor;
    return platform::streamPropertyListDictionary(bytes, limits, visitor).outcome;
}

// Leaves the plist element open, so a document built on it is broken unless plist() adds the end
// tag.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
                          "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n";

// The body goes in as it stands, with nothing escaped, so that broken markup and bad bytes reach
// the readers unchanged. The result ends after the closing tag and a line end, so text appended to
// it lies outside the root element.
std::string plist(const std::string& body)
{
    return kHead + body + "\n</plist>\n";
}

// Each row gives the outcome expected under a depth limit of 3. The rows that are too deep and
// also broken make sure that the reader, having met the depth limit, does not report anything but
// an error for what follows.
TEST(StreamingReader, DecidesPlainDocumentsAsTheTreeReaderDoes)
{
    const struct {
        const char* what;
        std::string document;
        Outcome outcome;
    } cases[] = {
        {"a table", plist("<dict><key>Red</key><string>#ff0000</string><key>Blue</key><string>#0000ff</string></dict>"),
            Outcome::Dictionary},
        {"no prologue, no plist element", "<dict><key>a</key><string>b</string></dict>", Outcome::Dictionary},
        {"a key given again, the later value in the first place",
            plist("<dict><key>a</key><string>1</string><key>b</key><true/><key>a</key><integer>2</integer></dict>"),
            Outcome::Dictionary},
        {"every kind of value", plist("<dict><key>s</key><string>x &amp; &#x41;</string><key>i</key><integer> -7 "
                                      "</integer><key>r</key><real>1.5</real><key>d</key><date>2001-01-01T00:00:00Z"
                                      "</date><key>b</key><data>AAEC</data><key>t</key><false/><key>n</key><dict>"
                                      "<key>x</key><array><string/></array></dict></dict>"),
            Outcome::Dictionary},
        {"comments between entries", plist("<dict><!-- c --><key>a</key><!-- d --><string>b</string></dict>"),
            Outcome::Dictionary},
        {"an empty dictionary", plist("<dict/>"), Outcome::Dictionary},
        {"the root is an array", plist("<array><true/><false/></array>"), Outcome::OtherRoot},
        {"the root is a string", plist("<string>x</string>"), Outcome::OtherRoot},
        {"a key without its value", plist("<dict><key>a</key></dict>"), Outcome::Error},
        {"text between entries", plist("<dict>x<key>a</key><string>b</string></dict>"), Outcome::Error},
        {"CDATA between entries", plist("<dict><![CDATA[ ]]><key>a</key><string>b</string></dict>"), Outcome::Error},
        {"a value where a key belongs", plist("<dict><string>a</string><string>b</string></dict>"), Outcome::Error},
        {"an element inside a string", plist("<dict><key>a</key><string>b<i/></string></dict>"), Outcome::Error},
        {"an unknown element", plist("<dict><key>a</key><colour>b</colour></dict>"), Outcome::Error},
        {"an unknown entity", plist("<dict><key>a</key><string>&nbsp;</string></dict>"), Outcome::Error},
        {"a NUL by reference", plist("<dict><key>a</key><string>&#0;</string></dict>"), Outcome::Error},
        {"invalid UTF-8 in a key", plist("<dict><key>\xff</key><string>b</string></dict>"), Outcome::Error},
        {"a bad integer", plist("<dict><key>a</key><integer>1x</integer></dict>"), Outcome::Error},
        {"text in true", plist("<dict><key>a</key><true>x</true></dict>"), Outcome::Error},
        {"mismatched end tag", plist("<dict><key>a</key><string>b</strin></dict>"), Outcome::Error},
        {"unclosed", plist("<dict><key>a</key><string>b</string>"), Outcome::Error},
        {"two roots", plist("<dict/><dict/>"), Outcome::Error},
        {"text after the document", plist("<dict/>") + "x", Outcome::Error},
        {"nothing at all", "  ", Outcome::Error},
        {"too deep, garbage later in the same dictionary",
            plist("<dict><key>a</key><array><array><array></array></array></array>x</dict>"), Outcome::Error},
        {"too deep, then a key without value",
            plist("<dict><key>a</key><array><array><array></array></array></array><key>b</key></dict>"),
            Outcome::Error},
        {"too deep, then a broken end tag",
            plist("<dict><key>a</key><array><array><array></array></array></array></dic>"), Outcome::Error},
        {"a bad value, then too deep",
            plist("<dict><key>a</key><integer>z</integer><key>b</key><array><array><array/></array></array></dict>"),
            Outcome::Error},
        {"the usual form with a blank before an end tag",
            plist("<dict><key>a</key ><string>b</string\t><key>c</key><string>d</string></dict>"), Outcome::Dictionary},
        {"the usual form with escapes and wide characters",
            plist("<dict><key>a&amp;b</key><string>&#x41;</string><key>\xc3\xa9</key><string>\xe2\x82\xac</string>"
                  "</dict>"),
            Outcome::Dictionary},
        {"a key in the usual form, then a value in another",
            plist("<dict><key>a</key><integer>1</integer><key>b</key><string/></dict>"), Outcome::Dictionary},
        {"a key in the usual form, then a comment", plist("<dict><key>a</key><!--x--><string>b</string></dict>"),
            Outcome::Dictionary},
        {"a key in another form, then a key where its value belongs",
            plist("<dict><key>a&amp;b</key><key>x</key><string>y</string><string>z</string></dict>"), Outcome::Error},
        {"a key in the usual form at the end", plist("<dict><key>a</key><string>b</string><key>c</key></dict>"),
            Outcome::Error},
        {"a string in the usual form cut short", "<dict><key>a</key><string>b", Outcome::Error},
        {"a string in the usual form with a wrong end tag",
            plist("<dict><key>a</key><string>b</key><key>c</key><string>d</string></dict>"), Outcome::Error},
        {"invalid UTF-8 in a string in the usual form", plist("<dict><key>a</key><string>\xc3(</string></dict>"),
            Outcome::Error},
        {"an element inside a key in the usual form", plist("<dict><key>a<b/></key><string>b</string></dict>"),
            Outcome::Error},
        {"too deep inside an array",
            plist("<array><array><array><dict><key>a</key><string>b</string></dict></array></array></array>"),
            Outcome::Error},
    };
    // Depth counts nested containers, the root included. "Every kind of value" nests dict, dict
    // and array, which is exactly 3, and passes; the string inside the array does not count. The
    // rows called too deep reach a fourth container, and the last one, whose root is an array,
    // must then give Error and not OtherRoot.
    const PlistLimits limits {std::size_t {1} << 20, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The outcome is checked by itself because agreement alone would also hold if both readers
        // made the same mistake.
        EXPECT_EQ(outcomeOf(c.document, limits), c.outcome);
        EXPECT_EQ(streamingDisagreement(c.document, limits), std::nullopt);
    }
}

// Files written on other systems end their lines with CR LF, or a lone CR:
// XML reads either as LF, in the texts too (a reference to CR stays CR),
// and the streaming reader decides them as the tree reader does.
TEST(StreamingReader, ReadsCarriageReturnLineEndsAsTheTreeReaderDoes)
{
    // Two rows need care. In "x\r\r\ny" the first CR stands alone and the second belongs to a CR
    // LF, so two line feeds result, not three. In "a&#13;\r\nb" the reference yields a real CR and
    // the literal CR LF yields one LF, so the key holds CR LF after all: normalising must come
    // before references are resolved, not after.
    const struct {
        const char* what;
        std::string document;
        std::string key, text;  // the one entry expected
    } cases[] = {
        {"CR LF between every part", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plist\r\nversion=\"1.0\">\r\n"
                                     "<dict>\r\n\t<key>Red</key>\r\n\t<string>#ff0000</string>\r\n</dict>\r\n</plist>\r\n",
            "Red", "#ff0000"},
        {"lone CRs between every part", "<?xml version=\"1.0\"?>\r<plist version=\"1.0\">\r<dict>\r<key>Red</key>\r"
                                        "<string>#ff0000</string>\r</dict>\r</plist>\r",
            "Red", "#ff0000"},
        {"CR LF inside a key and a text", "<dict><key>a\r\nb</key><string>\r\n#ff0000\r\n</string></dict>", "a\nb",
            "\n#ff0000\n"},
        {"a lone CR and CR CR LF inside", "<dict><key>a\rb</key><string>x\r\r\ny</string></dict>", "a\nb", "x\n\ny"},
        {"a reference to CR stays CR", "<dict><key>a&#13;\r\nb</key><string>&#xD;\r</string></dict>", "a\r\nb",
            "\r\n"},
        {"a text of nothing but a CR LF", "<dict><key>k</key><string>\r\n</string></dict>", "k", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CollectingVisitor visitor;
        EXPECT_EQ(platform::streamPropertyListDictionary(c.document, {}, visitor).outcome, Outcome::Dictionary);
        // Fatal, because the next lines index the first entry and would read past the end of an
        // empty list.
        ASSERT_EQ(visitor.entries.size(), 1u);
        EXPECT_EQ(visitor.entries[0].key, c.key);
        EXPECT_EQ(visitor.entries[0].text, c.text);
        // The entry was compared with a written expectation above; this holds the tree reader to
        // the same document as well.
        EXPECT_EQ(streamingDisagreement(c.document, {}), std::nullopt);
    }
}

// Undecided is neither acceptance nor refusal. Where a form stands matters: a comment between
// entries is decided in the first test, but one that splits a string's text is left alone here;
// CDATA between entries is an Error, but CDATA inside a string is Undecided.
TEST(StreamingReader, LeavesUnusualFormsToTheTreeReader)
{
    const char* cases[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><dict><key>\xe9</key><string>b</string></dict>",
        "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><dict/>",
        "<dict><key>a</key><string>b<!-- c -->d</string></dict>",
        "<dict><key>a</key><string><![CDATA[<b>]]></string></dict>",
        "\xff\xfe<\0d\0i\0c\0t\0/\0>\0",
    };
    for (const char* document : cases) {
        SCOPED_TRACE(document);
        EXPECT_EQ(outcomeOf(document), Outcome::Undecided);
    }
}

// Binary mode keeps CR LF as two bytes on systems that would otherwise translate line ends, which
// matters to a reader that treats them specially. A file that cannot be opened gives an empty
// string, not a failure.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(StreamingReader, AgreesOnEveryCorpusSeed)
{
    // TINTARO_SOURCE_DIR comes from the build, so the test finds the corpora whatever directory it
    // is run from.
    const std::filesystem::path fuzz = std::filesystem::path(TINTARO_SOURCE_DIR) / "fuzz";
    std::size_t seeds = 0;
    for (const char* folder : {"corpus/plist", "corpus/colour_table", "corpus/hostile", "corpus/update_information",
             "regressions"}) {
        const std::filesystem::path root = fuzz / folder;
        // A missing folder is passed over, since the iterator below would throw on it. The count
        // of seeds at the end keeps this from hiding the loss of all of them.
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
            // The recursive walk yields the subfolders themselves as well as the files in them.
            if (!file.is_regular_file())
                continue;
            const std::string bytes = fileBytes(file.path());
            ++seeds;
            // Each seed is read twice: with the default limits, and with 64 KiB and a depth of 2,
            // so that sound seeds nested deeper also exercise the refusal for depth.
            for (const PlistLimits& limits : {PlistLimits {}, PlistLimits {std::size_t {1} << 16, 2}}) {
                SCOPED_TRACE(file.path().string() + ", depth " + std::to_string(limits.maxDepth));
                EXPECT_EQ(streamingDisagreement(bytes, limits), std::nullopt);
            }
        }
    }
    // Without this the test would pass with nothing compared, for instance if the source directory
    // were wrong.
    EXPECT_GT(seeds, 10u);
}

// Documents both nested past a tight depth limit and broken, which the two
// readers refuse for either fault (found by the fuzzer; kept here rather than
// among its seeds).
TEST(StreamingReader, AgreesOnDocumentsBothTooDeepAndBroken)
{
    const std::filesystem::path folder
        = std::filesystem::path(TINTARO_SOURCE_DIR) / "tests" / "platform" / "plist" / "deep-and-broken";
    std::size_t documents = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = fileBytes(file.path());
        ++documents;
        // The byte limit is set to exactly the document's size, the edge of what it allows, and
        // the depth to 3.
        PlistLimits tight;
        tight.maxBytes = bytes.size();
        tight.maxDepth = 3;
        PlistLimits xmlOnly;
        // Half as much again as the document, rounded down: 301 bytes give a limit of 451. Size is
        // thus no reason to refuse here.
        xmlOnly.maxBytes = bytes.size() + bytes.size() / 2;
        // A depth of 1 leaves room for the root alone, so a container inside it is already too
        // deep.
        xmlOnly.maxDepth = 1;
        xmlOnly.encodings = platform::PlistEncodings::XMLOnly;
        for (const PlistLimits& limits : {tight, xmlOnly}) {
            SCOPED_TRACE(file.path().string() + ", depth " + std::to_string(limits.maxDepth));
            // Shows that the tree reader refuses the document under these limits; agreement by
            // itself would also hold for one that both accept.
            EXPECT_FALSE(readPropertyList(bytes, limits));
            EXPECT_EQ(streamingDisagreement(bytes, limits), std::nullopt);
        }
    }
    // An exact count, to be changed whenever a document is added to the folder or taken from it.
    EXPECT_EQ(documents, 2u);
}

// The usual form's text is scanned many bytes at a time: an escape, a wide
// character, a bad byte or markup at any place of a long text, whole or cut
// short at any point, must read as the tree reader reads it.
TEST(StreamingReader, AgreesOnLongTextsWithAMarkAtAnyPlace)
{
    // Some marks are sound text, others make the document an error, and the line ends change the
    // text that is read. The test does not say which; it only asks both readers for the same
    // answer.
    const struct {
        const char* what;
        std::string bytes;
    } marks[] = {
        {"an escape", "&amp;"}, {"a wide character", "\xc3\xa9"}, {"a bad byte", "\xff"},
        {"a wide character cut short", "\xe2\x82"}, {"an element", "<b/>"}, {"a control character", "\x01"},
        {"a CR LF", "\r\n"}, {"a lone CR", "\r"},
    };
    const PlistLimits limits;
    // 15, 16 and 17 lie just below, on and just above a block of 16 bytes, where a scan in blocks
    // would pass from whole blocks to a remainder; 40 leaves room for several blocks and a rest.
    for (const std::size_t length : {std::size_t {15}, std::size_t {16}, std::size_t {17}, std::size_t {40}}) {
        // The upper bound is included, so the mark also lands after the last letter: a text of 16
        // letters has 17 places for it.
        for (std::size_t at = 0; at <= length; ++at) {
            for (const auto& mark : marks) {
                SCOPED_TRACE(std::string(mark.what) + " at " + std::to_string(at) + " of " + std::to_string(length));
                std::string text(length, 'n');
                // The mark is added, not written over a letter, so 16 letters with "&amp;" make 21
                // bytes.
                text.insert(at, mark.bytes);
                // The same text serves as key and as string, so both scans meet the mark.
                const std::string document
                    = plist("<dict>\n\t<key>" + text + "</key>\n\t<string>" + text + "</string>\n</dict>");
                EXPECT_EQ(streamingDisagreement(document, limits), std::nullopt);
                // Cut short about the text's end: the scan meets the end of the bytes.
                const std::size_t textEnd = document.rfind("</string>");
                // Six cuts, from three bytes before the end of the text to two bytes into its end
                // tag, which leaves "</". With "&amp;" as the last thing in the text, the first
                // cut leaves "&a"; with a two-byte character there, a later cut leaves only its
                // first byte.
                for (std::size_t cut = textEnd - 3; cut <= textEnd + 2; ++cut)
                    EXPECT_EQ(streamingDisagreement(document.substr(0, cut), limits), std::nullopt);
            }
        }
    }
}

// Small edits of a table at the characters that matter to XML: whatever the
// edit breaks, both readers must say the same. One table mixes every form;
// the other holds only entries in the usual form (read by a shorter path),
// so that edits land on each of its steps.
TEST(StreamingReader, AgreesOnMutationsOfATable)
{
    const std::string seeds[] = {
        plist("<dict>\n\t<key>Red &amp; Co</key>\n\t<string>#ff0000</string>\n\t<key>Nest</key>"
              "<dict><key>x</key><array><integer>1</integer><true/></array></dict>\n\t<key>Blue"
              "</key>\n\t<string>#0000ff</string><!-- end -->\n</dict>"),
        plist("<dict>\n\t<key>Red</key>\n\t<string>#ff0000</string>\n\t<key>Gr\xc3\xbcn</key>\n\t<string>"
              "#00ff00</string>\n\t<key></key>\n\t<string></string>\n\t<key>Red</key>\n\t<string>#f00</string>"
              "\n\t<key>Blue</key>\n\t<string>#0000ff</string>\n</dict>"),
    };
    // Single markup characters break tags from within, and whole tags upset the nesting. "\xc3"
    // opens a two-byte character, so it is invalid unless a continuation byte happens to follow.
    const std::string pieces[] = {"<", ">", "/", "&", ";", "!", "?", "-", "\"", "'", "=", " ", "x", "#", "[", "]",
        "<key>", "</key>", "<dict>", "</dict>", "<array>", "<string>", "</string>", "<true/>", "&#0;", "&lt;", "\xc3",
        "\r", "\r\n", "&#13;"};
    // A fixed seed gives the same mutants on each run, so a failure can be repeated. Taking
    // remainders of the engine's own numbers, rather than using a library distribution, keeps them
    // the same across standard libraries too.
    std::mt19937 random(20261218);
    constexpr int kMutants = 20000;
    for (const std::string& seed : seeds) {
        // Counted for each table separately. More than 5000 of the 20000 mutants must be decided,
        // or agreement would prove little.
        std::size_t decided = 0;
        for (int i = 0; i < kMutants; ++i) {
            std::string mutant = seed;
            // One to three edits, each made on the result of the one before.
            for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
                // The place may equal the size: an insertion there appends, and an erasure removes
                // nothing.
                const std::size_t at = random() % (mutant.size() + 1);
                switch (random() % 3) {
                // Removes one to four bytes; erase stops at the end of the string when fewer
                // remain.
                case 0: mutant.erase(at, 1 + random() % 4); break;
                case 1: mutant.insert(at, pieces[random() % std::size(pieces)]); break;
                default:
                    // At the very end there is no byte to replace, and the edit is skipped.
                    if (at < mutant.size())
                        mutant.replace(at, 1, pieces[random() % std::size(pieces)]);
                }
            }
            // Depths 1 to 4. The first table nests dict, dict and array, so even unedited it is
            // too deep for 1 and 2 and fits 3 and 4.
            const PlistLimits limits {std::size_t {1} << 20, 1 + static_cast<int>(random() % 4)};
            if (outcomeOf(mutant, limits) != Outcome::Undecided)
                ++decided;
            const std::optional<std::string> disagreement = streamingDisagreement(mutant, limits);
            // Fatal, so that one fault does not print thousands of mutants. The message holds the
            // depth and the document, which together are what is needed to repeat the case.
            ASSERT_EQ(disagreement, std::nullopt) << "depth " << limits.maxDepth << ":\n" << mutant;
        }
        // Most edits leave a document streaming decides itself.
        EXPECT_GT(decided, kMutants / 4);
    }
}

} // namespace
} // namespace tintaro::plisttest
