#pragma once

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform {

struct PlistEntry;

/// A property-list value. Dictionaries keep their entries in one order for
/// their whole life: the file's.
class PlistValue {
public:
    enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

    static PlistValue string(std::string text);
    static PlistValue integer(int64_t value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    static PlistValue date(double secondsSinceReferenceDate);
    static PlistValue data(std::string bytes);
    static PlistValue array(std::vector<PlistValue> items);
    static PlistValue dictionary(std::vector<PlistEntry> entries);

    Kind kind() const { return kind_; }
    bool isString() const { return kind_ == Kind::String; }
    bool isDictionary() const { return kind_ == Kind::Dictionary; }

    /// The text of a string, the bytes of data; empty otherwise.
    const std::string& stringValue() const { return text_; }
    int64_t integerValue() const { return integer_; }
    /// Real and date values.
    double realValue() const { return real_; }
    bool booleanValue() const { return integer_ != 0; }
    const std::vector<PlistValue>& arrayItems() const { return items_; }
    /// The entries of a dictionary in enumeration order, each key once.
    const std::vector<PlistEntry>& dictionaryEntries() const { return entries_; }
    /// objectForKey: in a dictionary; null when absent or not a dictionary.
    const PlistValue* objectForKey(std::string_view key) const;

private:
    Kind kind_ = Kind::String;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::vector<PlistValue> items_;
    std::vector<PlistEntry> entries_;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

enum class PlistEncodings { XMLOnly, XMLOrBinary };

/// Bounds on what a reader accepts, so that no input can exhaust the host.
struct PlistLimits {
    std::size_t maxBytes = 64u << 20;
    int maxDepth = 64;
    PlistEncodings encodings = PlistEncodings::XMLOrBinary;
};

enum class PlistError {
    Unreadable,       // the file could not be opened or read
    TooLarge,         // more bytes than the limit
    TextTooLarge,     // texts that, decoded, take more bytes than the limit
    TooManyValues,    // more values than the byte limit allows for (a quarter of it)
    EncodingRefused,  // binary where only XML is accepted
    Malformed,        // not a property list (NUL in XML text, bad structure, ...)
    TooDeep,          // nested deeper than the limit
};

/// What a streaming reader hands on: each entry of the root dictionary in
/// file order as it is read, a key given again included (the later value
/// takes the earlier place, as in PlistValue). An entry handed on may still
/// belong to a document the verdict refuses.
class PlistDictionaryVisitor {
public:
    virtual ~PlistDictionaryVisitor() = default;
    /// Before the first entry, when the form says how many there are (binary
    /// lists do): at most `count` entries follow, fewer when a key repeats.
    virtual void dictionaryBegins(std::size_t count) { static_cast<void>(count); }
    /// Whether `entryAt` is wanted; asked once, before the first entry.
    virtual bool wantsEntryOffsets() const { return false; }
    /// Where the next entry's key begins (its '<'), before the entry is
    /// handed on; XML only, for finding lines.
    virtual void entryAt(std::size_t offset) { static_cast<void>(offset); }
    virtual void stringEntry(std::string_view key, std::string_view text) = 0;
    /// A value that is not a string; only its kind is kept.
    virtual void otherEntry(std::string_view key, PlistValue::Kind kind) = 0;
};

struct PlistStreamResult {
    enum class Outcome {
        Dictionary,  // the root is a dictionary and every entry was handed on
        OtherRoot,   // a well-formed property list whose root is of `rootKind`
        Error,       // refused with `error`
        Undecided,   // XML not in the form streaming takes: read it with readPropertyList
    };
    Outcome outcome = Outcome::Undecided;
    PlistValue::Kind rootKind = PlistValue::Kind::Dictionary;
    PlistError error = PlistError::Malformed;
};

/// Reads the root dictionary of a property list, XML or binary, in one pass,
/// without a value tree, with the verdict readPropertyList gives; unusual
/// XML is undecided. Memory beyond the bytes: the nesting (a bit per object
/// for binary lists), and what the visitor keeps.
PlistStreamResult streamPropertyListDictionary(
    std::string_view bytes, const PlistLimits& limits, PlistDictionaryVisitor& visitor);

/// The bytes of a property-list file, under the same rules as
/// readPropertyListFile (a regular file, at most maxBytes).
base::Result<std::string, PlistError> readPropertyListBytes(const std::filesystem::path& path, const PlistLimits& limits);

/// Reads a property list from bytes (XML or binary "bplist00").
base::Result<PlistValue, PlistError> readPropertyList(std::string_view bytes, const PlistLimits& limits = {});

/// The most heap readPropertyList may take for XML `bytes`, beyond the
/// bytes themselves: a document tree of a node for every element and every
/// text between them however short (a few bytes of XML may take a hundred
/// bytes or more), the value tree made from it, and the bytes converted to
/// UTF-8. Counted in one pass, for deciding whether to read as a tree at all.
std::size_t mostXmlTreeBytes(std::string_view bytes);

/// Reads a property list from a file.
base::Result<PlistValue, PlistError> readPropertyListFile(const std::filesystem::path& path, const PlistLimits& limits = {});

} // namespace tintaro::platform
