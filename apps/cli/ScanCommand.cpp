// tintaro scan: every colour literal of text files, where it stands and
// its nearest name.

#include "apps/cli/ColourNamer.h"
#include "apps/cli/ColourScanner.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/NamingOptions.h"
#include "apps/cli/OutputBuffer.h"
#include "apps/cli/TableChoice.h"
#include "apps/cli/TableSource.h"
#include "apps/common/ColourInput.h"

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

namespace tintaro::cli {

namespace {

// Has no ignore-case and no color, unlike tintaro name, so those two namer settings keep their
// defaults in a scan.
constexpr OptionSpec scanOptions[] = {
    {"help", false},
    tableOption,
    namesOption,
    jsonOption,
    topOption,
    metricOption,
    describeOption,
    {"verbose", false, 'v'},
};

// Files are read a piece at a time: memory stays the same whatever their size.
constexpr std::size_t readSize = 64u << 10;

// Gives a place in the form of the output's first field, such as "a.css:12:5", for the messages
// about skipped text. Colours that are named carry their place to the namer in a FoundAt instead.
std::string locationOf(std::string_view file, const ScannedText& text)
{
    return std::string(file) + ":" + std::to_string(text.line) + ":" + std::to_string(text.column);
}

/// Names what the scanner finds, and says what it skips when asked.
class NamingSink final : public ScanSink {
public:
    NamingSink(ColourNamer& namer, bool verbose) : namer_(namer), verbose_(verbose) {}

    // Keeps a view and no copy, so the name must outlive the scan of its file; the names come from
    // the command's arguments, which do. It has to be called before the file's first piece is fed,
    // or colours would be reported under the previous file.
    void setFile(std::string_view file) { file_ = file; }
    uint64_t found() const { return found_; }

    // Called by the scanner while it is being fed. A candidate only looks like a colour, and
    // reading it as CSS decides: rgb(300 0 0) is read and named, while rgb(var(--x)) is refused
    // and goes the way of skipped text without being counted.
    void found(const ScannedText& candidate) override
    {
        const auto read = apps::readCssColourText(candidate.text);
        if (!read) {
            skipped(candidate, read.error());
            return;
        }
        const ColourNamer::FoundAt at{file_, candidate.line, candidate.column};
        // Passes the colour already read along with its text, so that the text serves for display
        // and is not read a second time.
        namer_.nameColour(candidate.text, *read, &at);
        ++found_;
    }

    // Reached from the scanner and from found() above. It neither counts nor fails anything, so
    // skipped text has no effect on the exit status beyond not being a find.
    void skipped(const ScannedText& candidate, std::string_view reason) override
    {
        if (verbose_)
            reportError(locationOf(file_, candidate) + ": skipped " + quotedText(candidate.text) + ": " + std::string(reason));
    }

private:
    ColourNamer& namer_;
    bool verbose_;
    std::string_view file_;
    // Runs on over all files, as one sink serves the whole scan.
    uint64_t found_ = 0;
};

/// Scans one file ("-": standard input); false, after saying why, when it
/// cannot be read to its end.
bool scanFile(std::string_view file, NamingSink& sink, OutputBuffer& out)
{
    const bool standardInput = file == "-";
    // open() needs a terminated string, which a view does not promise. A file really called "-"
    // can be given as "./-".
    const std::string path(file);
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reportError("cannot open " + quotedText(file) + ": " + std::generic_category().message(errno));
        return false;
    }
    sink.setFile(file);
    // Made anew for each file, so that lines, columns and a construct left open at the end of one
    // file do not carry over into the next.
    ColourScanner scanner(sink);
    const auto buffer = std::make_unique<char[]>(readSize);
    bool good = true;
    for (;;) {
        // A piece may end anywhere, even inside a colour: #336699 can arrive as #33 and 6699. That
        // is why one scanner gets all the pieces of a file in order. A pipe may also give fewer
        // bytes than asked for, so a short read is no sign of the end; only 0 is.
        const ssize_t got = ::read(fd, buffer.get(), readSize);
        if (got < 0 && errno == EINTR)
            continue;
        // Opening can succeed where reading fails, as with a directory. The file then counts as
        // not read, but colours found before the error stay in the output.
        if (got < 0) {
            reportError("cannot read " + quotedText(file) + ": " + std::generic_category().message(errno));
            good = false;
            break;
        }
        if (got == 0)
            break;
        scanner.feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
        // A failed write is not the file's fault, so good stays true; runScan checks the output's
        // error itself.
        if (out.error() != 0)
            break;
    }
    // Runs however the loop ended, so that text still pending in the scanner is settled, such as a
    // colour that ends the file with no character after it. It comes before the return because the
    // sink's count must be complete when runScan reads it.
    scanner.finish();
    // Standard input was not opened here and is left open.
    if (!standardInput)
        ::close(fd);
    return good;
}

int runScan(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    auto read = readNamingOptions(command, arguments);
    if (!read)
        return read.error();
    ColourNamer::Settings settings = read.value();
    const std::vector<std::string_view>& files = arguments.positionals();
    if (files.empty())
        return usageError(&command, "no FILE given (- reads standard input)");
    // Counted before anything is opened, so that a second "-" is refused instead of being scanned
    // as an empty file.
    int standardInputs = 0;
    for (const std::string_view file : files)
        standardInputs += file == "-" ? 1 : 0;
    if (standardInputs > 1)
        return usageError(&command, "- is given more than once");
    // The table may be set to "-" by the environment too, so "TINTARO_TABLE=- tintaro scan -" is
    // refused although no --table is given. With --names the test is skipped, because the list
    // replaces that table.
    if (standardInputs > 0 && !arguments.has("names") && TableSource::chosenFile(arguments.value("table")) == "-")
        return usageError(&command, "the table and a FILE cannot both be read from standard input");

    const auto source = openChosenTable(command, arguments, context);
    if (!source)
        return source.error();

    OutputBuffer out(STDOUT_FILENO);
    // Declared after the source and before the namer, so it is destroyed while the table still
    // exists and after the namer that uses its searches.
    const NamingSearches searches(source->table(), settings.metric);
    ColourNamer namer(searches.rgb(), settings, searches.perceptual(), out);
    NamingSink sink(namer, arguments.has("verbose"));
    bool allRead = true;
    for (const std::string_view file : files) {
        // The scan is the left operand so that it runs for each file even after an earlier one
        // could not be read.
        allRead = scanFile(file, sink, out) && allRead;
        if (out.error() != 0)
            break;
    }
    if (!flushOutput(out))
        return exitFailure;
    // Success needs both conditions: a missing file beside one with three colours gives 1, and so
    // do readable files without any colour, much as grep reports no match.
    return allRead && sink.found() > 0 ? exitSuccess : exitFailure;
}

} // namespace

// The help describes rules kept in several places: what counts as a colour is decided by the
// scanner and by the CSS reading in NamingSink, the exit statuses by runScan. A change to any of
// them needs its sentence here changed as well.
const Command scanCommand{
    "scan",
    "scan [-t FILE | --names LIST] [-j] [-n N] [--metric M] [--describe] [-v] [--] FILE...",
    "Names every colour written in text files, with its file, line and column.",
    "Reads each FILE (- for standard input) a piece at a time, whatever its size\n"
    "and the length of its lines: CSS, SCSS, Less, SVG, HTML, JSON, JavaScript\n"
    "design tokens, Tailwind configurations or any other text. It finds:\n"
    "  #rgb, #rgba, #rrggbb, #rrggbbaa   standing alone: not inside a name\n"
    "                     (a#fff), not a character reference (&#123;), not in\n"
    "                     a selector (#fade { or #add.x, #bad:hover)\n"
    "  rgb(), rgba(), hsl(), hsla(), hwb(), lab(), lch(), oklab(), oklch(),\n"
    "  color()            anywhere, across lines, in strings too\n"
    "  the CSS colour names and transparent\n"
    "                     as whole words in a value: after a ':' (a CSS\n"
    "                     declaration, an SCSS or Less variable, a JavaScript\n"
    "                     member) up to the next ';', '{' or '}', and not a key\n"
    "                     (before a ':') nor after '.', '$', '@', '!', '#'\n"
    "                     or '&'; in a string after a ':' in it (a style\n"
    "                     attribute), or as the whole string after ':', ',',\n"
    "                     '[', '(' or the '=' of a colour attribute (fill,\n"
    "                     stroke, color, stop-color, ...) when it is no key\n"
    "Comments (/* */, <!-- -->, and // to the end of the line unless it\n"
    "follows a ':', as in http://), url() and the values of href, src and other\n"
    "link attributes are skipped. Each colour is read as CSS reads it (rgb(300\n"
    "0 0) is clamped to red); one that CSS refuses (rgb(var(--x)), currentcolor)\n"
    "is skipped.\n"
    "\n"
    "Output, one line per colour, fields separated by tabs:\n"
    "  FILE:LINE:COLUMN  TEXT  NAME  NAME_HEX  CLOSENESS\n"
    "LINE and COLUMN count from 1, COLUMN in characters (as compilers and grep\n"
    "--column count); TEXT is the colour as written, escaped as tintaro name\n"
    "escapes its fields (a line break as \\n). FILE is - for standard input.\n"
    "\n"
    "Options:\n"
    "  -t, --table FILE   name from the colour table FILE (as tintaro name)\n"
    "  --names LIST       name from the name list LIST (as tintaro name)\n"
    "  -j, --json         one JSON object per colour: file, line, column, then\n"
    "                     the members tintaro name --json gives (input is the\n"
    "                     TEXT)\n"
    "  -n, --top N        the N nearest entries, as tintaro name --top; each\n"
    "                     line begins with FILE:LINE:COLUMN\n"
    "  --metric M         rgb, oklab or ciede2000, as tintaro name --metric\n"
    "  --describe         end each line with the colour's DESCRIPTION and\n"
    "                     FAMILY, as tintaro name --describe\n"
    "  -v, --verbose      say on standard error what looked like a colour and\n"
    "                     was skipped, where and why:\n"
    "                       tintaro: FILE:LINE:COLUMN: skipped \"...\": why\n"
    "  -h, --help         this help\n"
    "\n"
    "Exit status 0 when colours were found and every FILE could be read, 1\n"
    "when none was found or a FILE could not be read (the others are still\n"
    "scanned), 2 for a usage error.\n",
    scanOptions,
    runScan,
};

} // namespace tintaro::cli
