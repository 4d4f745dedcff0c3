/*
 * Reads comma- or tab-separated tables record by record. readCsvHeader picks the separator and
 * finds the two columns; readCsvTable then starts again from the top with that separator, passes
 * over the header record and hands the rows that have both columns to FoundEntries. Both pull
 * records through the same reader, which copies just the fields its callback returns a string for.
 * Broken quoting is thrown as Broken and caught inside both functions.
 */
#include "tables/CsvTableReader.h"

#include "base/Ascii.h"

#include <string>

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

struct Broken {
    std::size_t offset;
    std::string what;
};

/// Reads records one at a time, field by field; keeps only the fields asked for.
class RecordReader {
public:
    RecordReader(std::string_view bytes, char separator) : bytes_(bytes), separator_(separator)
    {
        // The mark is stepped over, not cut off, so offsets still count from the start of the
        // bytes given, as LineCounter and documentProblem need.
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;
    }

    bool atEnd() const { return at_ >= bytes_.size(); }
    std::size_t offset() const { return at_; }

    /// The next record; `wanted(i)` says which fields to keep, into `fields[i]`.
    /// The count of fields it had; 0 for an empty line.
    template <typename Keep>
    std::size_t next(const Keep& keep)
    {
        // Tested before the first field is read, or an empty line would count as a record of one
        // empty field.
        if (isLineEnd())
            return skipLineEnd(), 0;
        std::size_t field = 0;
        for (;;) {
            std::string* into = keep(field);
            readField(into);
            ++field;
            // Asked after a field, not after a separator, so "a," at the end of the bytes still
            // gives 2 fields. Called with nothing left, next() would report 1 empty field, hence
            // the atEnd() test in the row loop.
            if (atEnd())
                return field;
            if (bytes_[at_] == separator_) {
                ++at_;
                continue;
            }
            skipLineEnd();
            return field;
        }
    }

private:
    bool isLineEnd() const
    {
        // A lone '\r' ends no line: in an unquoted field it stays part of the text.
        return at_ < bytes_.size()
            && (bytes_[at_] == '\n' || (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n'));
    }

    void skipLineEnd()
    {
        if (at_ < bytes_.size() && bytes_[at_] == '\r')
            ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\n')
            ++at_;
    }

    void readField(std::string* into)
    {
        if (into)
            into->clear();
        if (at_ < bytes_.size() && bytes_[at_] == '"') {
            // An unclosed field runs to the end of the bytes, so the error points at its opening
            // quote instead.
            const std::size_t opened = at_++;
            for (;;) {
                const std::size_t quote = bytes_.find('"', at_);
                if (quote == std::string_view::npos)
                    throw Broken {opened, "a quoted field that never ends"};
                if (into)
                    into->append(bytes_.substr(at_, quote - at_));
                at_ = quote + 1;
                // A doubled quote stands for one and the field goes on: "a""b" yields a, a quote,
                // then b. Separators and line breaks met on the way are text, so a record may span
                // lines.
                if (at_ < bytes_.size() && bytes_[at_] == '"') {
                    if (into)
                        into->push_back('"');
                    ++at_;
                    continue;
                }
                break;
            }
            if (!atEnd() && bytes_[at_] != separator_ && bytes_[at_] != '\n' && !isLineEnd())
                throw Broken {at_, "text after the closing quote of a field"};
            return;
        }
        const std::size_t from = at_;
        while (at_ < bytes_.size() && bytes_[at_] != separator_ && bytes_[at_] != '\n' && !isLineEnd())
            ++at_;
        if (into)
            into->assign(bytes_.substr(from, at_ - from));
    }

    std::string_view bytes_;
    char separator_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<CsvHeader> readCsvHeader(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
    // Tabs separate only if the first line has a tab and no comma; with both present, commas win.
    const char separator = firstLine.find('\t') != std::string_view::npos && firstLine.find(',') == std::string_view::npos
        ? '\t'
        : ',';
    CsvHeader header {separator, SIZE_MAX, SIZE_MAX, 0};
    try {
        std::string names[64];
        RecordReader reader(bytes, separator);
        // Fields past the 64th are counted but not kept, so a name or hex column there is not
        // found.
        std::size_t fields = reader.next([&](std::size_t i) { return i < 64 ? &names[i] : nullptr; });
        for (std::size_t i = 0; i < fields && i < 64; ++i) {
            const std::string_view name = base::trimmed(names[i], base::isBlank);
            // The first column of a name wins; SIZE_MAX marks one not found yet.
            if (base::equalsIgnoringAsciiCase(name, "name") && header.nameColumn == SIZE_MAX)
                header.nameColumn = i;
            else if (base::equalsIgnoringAsciiCase(name, "hex") && header.hexColumn == SIZE_MAX)
                header.hexColumn = i;
        }
        header.columns = fields;
    } catch (const Broken&) {
        return std::nullopt;
    }
    if (header.nameColumn == SIZE_MAX || header.hexColumn == SIZE_MAX)
        return std::nullopt;
    return header;
}

void readCsvTable(std::string_view bytes, FoundEntries& found)
{
    const std::optional<CsvHeader> header = readCsvHeader(bytes);
    if (!header) {
        found.broken(documentProblem(Kind::NotAColourTable, bytes, 0,
            "the first line is no header naming a \"name\" and a \"hex\" column"));
        return;
    }
    found.readAs(std::string(header->separator == '\t' ? "TSV" : "CSV") + " with a \"name\" and a \"hex\" column");
    RecordReader reader(bytes, header->separator);
    LineCounter lines(bytes);
    try {
        // Read as a record rather than cut at the first '\n', because a quoted header field may
        // hold line breaks.
        reader.next([](std::size_t) { return nullptr; });
        std::string name, hex;
        while (!reader.atEnd()) {
            const std::size_t from = reader.offset();
            const uint32_t line = lines.lineAt(from);
            // The strings are reused between rows, so after a short row they may still hold an
            // earlier row's text; these flags tell whether this row filled them.
            bool haveName = false, haveHex = false;
            const std::size_t fields = reader.next([&](std::size_t i) -> std::string* {
                if (i == header->nameColumn)
                    return haveName = true, &name;
                if (i == header->hexColumn)
                    return haveHex = true, &hex;
                return nullptr;
            });
            if (fields == 0)
                continue;  // an empty line
            if (!haveName || !haveHex) {
                found.problem(Kind::MalformedEntry, line, [&] {
                    // With the header name,hex a row "Red" has 1 field and is reported as lacking
                    // hex, field 2. If both columns are missing, hex is the one named.
                    ColourTableProblem problem {Kind::MalformedEntry, haveName ? name : std::string(),
                        "a row of " + std::to_string(fields) + (fields == 1 ? " field" : " fields") + ", without the "
                            + (haveHex ? "name" : "hex") + " column (field "
                            + std::to_string((haveHex ? header->nameColumn : header->hexColumn) + 1) + ")"};
                    problem.line = line;
                    return problem;
                });
                continue;
            }
            found.entry(name, base::trimmed(hex, base::isBlank), line, reader.offset() - from);
        }
    } catch (const Broken& broken) {
        found.broken(documentProblem(Kind::MalformedDocument, bytes, broken.offset,
            (header->separator == '\t' ? "TSV: " : "CSV: ") + broken.what));
    }
}

} // namespace tintaro::tables
