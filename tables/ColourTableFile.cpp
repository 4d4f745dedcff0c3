#include "tables/ColourTableFile.h"

#include "base/SeededHash.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"
#include "tables/ProblemList.h"
#include "platform/plist/PropertyList.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace tintaro {

namespace {

using Kind = ColourTableProblem::Kind;
using platform::PlistError;
using platform::PlistValue;

// The root dictionary and its values; anything nested deeper than this is
// no colour table.
constexpr int maxDepth = 8;

platform::PlistLimits plistLimits(const ColourTableLimits& limits)
{
    platform::PlistLimits result;
    result.maxBytes = limits.maxBytes;
    result.maxDepth = maxDepth;
    result.encodings = platform::PlistEncodings::XMLOrBinary;
    return result;
}

const char* describeKind(PlistValue::Kind kind)
{
    switch (kind) {
    case PlistValue::Kind::String: return "a string";
    case PlistValue::Kind::Integer: return "an integer";
    case PlistValue::Kind::Real: return "a real number";
    case PlistValue::Kind::Boolean: return "a boolean";
    case PlistValue::Kind::Date: return "a date";
    case PlistValue::Kind::Data: return "data";
    case PlistValue::Kind::Array: return "an array";
    case PlistValue::Kind::Dictionary: return "a dictionary";
    }
    return "a value";
}

/// A text with what would break a line of output escaped.
std::string escapedText(std::string_view text)
{
    constexpr char hexDigits[] = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

/// A text in quotes, with what would break a line of output escaped.
std::string quotedText(std::string_view text)
{
    return '"' + escapedText(text) + '"';
}

ColourTableProblem fileProblem(Kind kind, std::string detail = {})
{
    return ColourTableProblem{kind, {}, std::move(detail)};
}

ColourTableProblem readingProblem(PlistError error, const ColourTableLimits& limits)
{
    switch (error) {
    case PlistError::Unreadable:
        return fileProblem(Kind::Unreadable);
    case PlistError::TooLarge:
        return fileProblem(Kind::Unreadable, "larger than " + std::to_string(limits.maxBytes) + " bytes");
    case PlistError::TextTooLarge:
        return fileProblem(
            Kind::Unreadable, "its texts, decoded, take more than " + std::to_string(limits.maxBytes) + " bytes");
    case PlistError::TooManyValues:
        return fileProblem(Kind::Unreadable,
            "more than " + std::to_string(limits.maxBytes / 4 + 1) + " values (a quarter of the "
                + std::to_string(limits.maxBytes) + "-byte limit)");
    case PlistError::TooDeep:
        return fileProblem(Kind::NotAPropertyList, "nested more than " + std::to_string(maxDepth) + " levels deep");
    case PlistError::EncodingRefused:
    case PlistError::Malformed:
        break;
    }
    return fileProblem(Kind::NotAPropertyList);
}

/// A file the reader refused as a whole.
LoadedColourTable refusedReading(PlistError error, const ColourTableLimits& limits)
{
    LoadedColourTable loaded;
    loaded.overByteLimit = error == PlistError::TooLarge;
    loaded.problems.push_back(readingProblem(error, limits));
    return loaded;
}

/// The checks that follow building: the size the closeness measure supports,
/// and the names that share a colour.
void finishLoading(LoadedColourTable& loaded, naming::ColourTableBuilder& builder, ProblemList& problems,
    const ColourTableLimits& limits)
{
    loaded.table = builder.build(
        [&](std::size_t, std::string_view name, std::string_view text, naming::ColourTable::Refusal why, bool cut) {
            const Kind kind = why == naming::ColourTable::Refusal::NotAText ? Kind::ValueNotText : Kind::MalformedColourText;
            problems.add(kind, {}, [&] {
                return ColourTableProblem {kind, std::string(name),
                    kind == Kind::ValueNotText ? std::string(text) : quotedText(text) + (cut ? "..." : "")};
            });
        });

    const int32_t count = loaded.table.count();
    if (count > limits.maxEntries) {
        problems.add(fileProblem(Kind::TooManyEntries,
            std::to_string(count) + " entries; the closeness measure supports at most "
                + std::to_string(limits.maxEntries)));
    }

    if (limits.noteSharedColours) {
        forEachSharedColour(loaded.table, [&](std::size_t entry, std::size_t first) {
            problems.add(Kind::SharedColourText, {}, [&] { return sharedColourNote(loaded.table, entry, first); });
        });
    }
    problems.moveInto(loaded);
}

/// From a value tree, for what the streaming reader leaves to the tree reader.
LoadedColourTable tableFrom(
    const base::Result<PlistValue, PlistError>& read, std::size_t fileBytes, const ColourTableLimits& limits)
{
    if (!read)
        return refusedReading(read.error(), limits);
    LoadedColourTable loaded;
    if (!read->isDictionary()) {
        loaded.problems.push_back(fileProblem(Kind::NotADictionary, std::string("the root is ") + describeKind(read->kind())));
        return loaded;
    }

    // The reader has already kept one entry per name, in file order.
    const std::vector<platform::PlistEntry>& entries = read->dictionaryEntries();
    std::size_t bytes = 0;
    for (const platform::PlistEntry& entry : entries)
        bytes += entry.key.size() + entry.value.stringValue().size();
    naming::ColourTableBuilder builder(entries.size(), bytes);
    for (const platform::PlistEntry& entry : entries) {
        if (entry.value.isString())
            builder.add(entry.key, entry.value.stringValue());
        else
            builder.addNonText(entry.key, describeKind(entry.value.kind()));
    }
    ProblemList problems(limits.maxListedProblems, ProblemList::bytesFor(fileBytes));
    finishLoading(loaded, builder, problems, limits);
    return loaded;
}

/// Each entry straight into the table's own storage as the reader meets it.
/// The builder is made at the first entry, or when the reader says how many
/// follow, sized for them: making room touches memory, which costs.
class TableFeeder final : public platform::PlistDictionaryVisitor {
public:
    TableFeeder(std::size_t fileBytes, ProblemList& problems) : fileBytes_(fileBytes), problems_(problems) {}

    void dictionaryBegins(std::size_t count) override
    {
        // A binary list says how many entries follow; its names and texts
        // take a little more than half of it (56 % in the 31,881-name list).
        // The count is believed only as far as the file holds entries of a
        // usual size (some 30 bytes each): a list of bare references to a
        // few shared objects claims far more, and the room reserved has its
        // pages made at once.
        builder_.emplace(std::min(count, fileBytes_ / 16), fileBytes_ / 100 * 58);
    }
    void stringEntry(std::string_view key, std::string_view text) override
    {
        naming::ColourTableBuilder& table = builder();
        const std::size_t before = table.size();
        if (table.add(key, text) && table.size() == before)
            noteGivenAgain(key, text, true);
    }
    void otherEntry(std::string_view key, PlistValue::Kind kind) override
    {
        naming::ColourTableBuilder& table = builder();
        const std::size_t before = table.size();
        if (table.addNonText(key, describeKind(kind)) && table.size() == before)
            noteGivenAgain(key, {}, false);
    }

    naming::ColourTableBuilder& builder()
    {
        // Room for what an XML table of this size usually holds, so that the
        // builder seldom grows or copies its names to shrink: an entry takes
        // about fifty bytes, of which names and texts are a third to two
        // fifths (37 % in the 31,881-name list). A guess; the builder grows
        // past it, and gives back room it did not use.
        if (!builder_)
            builder_.emplace(fileBytes_ / 48, fileBytes_ / 100 * 39);
        return *builder_;
    }

private:
    // A name given again; the lines of XML are found by the file's check, which has them.
    void noteGivenAgain(std::string_view key, std::string_view text, bool isText)
    {
        // After the loader's other notes: the file's check puts them after its own too.
        problems_.add(Kind::DuplicateName, {0, 1}, [&] {
            return ColourTableProblem {Kind::DuplicateName, std::string(key),
                "given again; this later value" + (isText ? ", " + quotedText(text) + "," : std::string())
                    + " is the one kept, in the first place"};
        });
    }

    std::size_t fileBytes_;
    ProblemList& problems_;
    std::optional<naming::ColourTableBuilder> builder_;
};

LoadedColourTable tableFromBytes(
    std::string_view bytes, const ColourTableLimits& limits, const std::function<void()>& bytesRead)
{
    ProblemList problems(limits.maxListedProblems, ProblemList::bytesFor(bytes.size()));
    TableFeeder feeder(bytes.size(), problems);
    const platform::PlistStreamResult streamed
        = platform::streamPropertyListDictionary(bytes, plistLimits(limits), feeder);
    LoadedColourTable loaded;
    switch (streamed.outcome) {
    case platform::PlistStreamResult::Outcome::Undecided: {
        if (!xmlTreeFitsLoading(bytes)) {
            loaded.problems.push_back(fileProblem(Kind::Unreadable,
                "it is XML in a form read only as a whole document (another encoding, a document type with "
                "declarations, comments inside a text or the like), which could take up to "
                + std::to_string(platform::mostXmlTreeBytes(bytes))
                + " bytes, more than four times the file and " + std::to_string(kXmlTreeAllowance)
                + "; as UTF-8 in the usual form it is read as it goes"));
            return loaded;
        }
        const base::Result<PlistValue, PlistError> read = platform::readPropertyList(bytes, plistLimits(limits));
        if (bytesRead)
            bytesRead();
        return tableFrom(read, bytes.size(), limits);
    }
    case platform::PlistStreamResult::Outcome::Error:
        return refusedReading(streamed.error, limits);
    case platform::PlistStreamResult::Outcome::OtherRoot:
        loaded.problems.push_back(
            fileProblem(Kind::NotADictionary, std::string("the root is ") + describeKind(streamed.rootKind)));
        return loaded;
    case platform::PlistStreamResult::Outcome::Dictionary:
        break;
    }
    if (bytesRead)
        bytesRead();
    finishLoading(loaded, feeder.builder(), problems, limits);
    return loaded;
}

} // namespace

bool xmlTreeFitsLoading(std::string_view bytes)
{
    const std::size_t most = platform::mostXmlTreeBytes(bytes);
    return bytes.size() <= (SIZE_MAX - kXmlTreeAllowance) / 4 && most <= 4 * bytes.size() + kXmlTreeAllowance;
}

int32_t largestSupportedColourTableSize()
{
    static const int32_t largest = [] {
        // The grid spacing only shrinks as the table grows: find where it
        // reaches 0.
        int32_t supported = 1;
        int32_t unsupported = std::numeric_limits<int32_t>::max();
        if (naming::closenessMeasureFor(unsupported).gridSpacing > 0)
            return unsupported;
        while (unsupported - supported > 1) {
            const int32_t middle = supported + (unsupported - supported) / 2;
            if (naming::closenessMeasureFor(middle).gridSpacing > 0)
                supported = middle;
            else
                unsupported = middle;
        }
        return supported;
    }();
    return largest;
}

LoadedColourTable loadColourTableFile(const std::filesystem::path& path, const ColourTableLimits& limits)
{
    const base::Result<std::string, PlistError> bytes = platform::readPropertyListBytes(path, plistLimits(limits));
    if (!bytes)
        return refusedReading(bytes.error(), limits);
    return tableFromBytes(*bytes, limits, {});
}

LoadedColourTable loadColourTableData(std::string_view bytes, const ColourTableLimits& limits)
{
    return tableFromBytes(bytes, limits, {});
}

LoadedColourTable loadColourTableData(
    std::string_view bytes, const ColourTableLimits& limits, const std::function<void()>& bytesRead)
{
    return tableFromBytes(bytes, limits, bytesRead);
}

void forEachSharedColour(
    const naming::ColourTable& table, const std::function<void(std::size_t entry, std::size_t first)>& shared)
{
    const auto entries = table.entries();
    if (entries.size() < 2)
        return;

    // The first position of each colour, by open addressing: a slot holds
    // the colour + 1 above the position. Table texts are well formed, so
    // each component fits in a byte. The colours are the file's: slots by
    // the seeded hash, or colours picked to fill a run of slots make every
    // probe walk it.
    std::size_t size = 16;
    while (size < entries.size() * 2)
        size *= 2;
    std::vector<uint64_t> slots(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const naming::Components c = entries[i].components();
        const auto byte = [](int32_t component) { return static_cast<uint64_t>(component) & 0xFF; };
        const uint64_t colour = byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
        for (std::size_t slot = base::seededHashOfNumber(colour) & mask;; slot = (slot + 1) & mask) {
            if (slots[slot] == 0) {
                slots[slot] = (colour + 1) << 32 | i;
                break;
            }
            if (slots[slot] >> 32 == colour + 1) {
                shared(i, slots[slot] & 0xFFFFFFFF);
                break;
            }
        }
    }
}

ColourTableProblem sharedColourNote(const naming::ColourTable& table, std::size_t entry, std::size_t first)
{
    const naming::ColourTable::Entry& earlier = table.entries()[first];
    return {Kind::SharedColourText, std::string(table.entries()[entry].name()),
        "same colour as " + quotedText(earlier.name()) + " (" + escapedText(earlier.colourText()) + ")"};
}

std::vector<ColourTableProblem> findSharedColourTexts(const naming::ColourTable& table)
{
    std::vector<ColourTableProblem> notes;
    forEachSharedColour(
        table, [&](std::size_t entry, std::size_t first) { notes.push_back(sharedColourNote(table, entry, first)); });
    return notes;
}

} // namespace tintaro
