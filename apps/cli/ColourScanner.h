#pragma once

// Finding the colour literals of a text file, streamed: CSS, SCSS, Less,
// SVG, HTML, JSON, JavaScript design tokens and Tailwind configurations.
//
// One byte at a time, with no more kept than the candidate being read (a
// colour function at most 4 KiB, a word or hash at most 64 bytes) and the
// candidates waiting for what follows them to say whether they are colours
// (at most 1,024 of them; past that the oldest is taken as found):
//
// - colour functions (rgb(), rgba(), hsl(), hsla(), hwb(), lab(), lch(),
//   oklab(), oklch(), color()) anywhere, across lines, in strings too;
// - hashes of 3, 4, 6 or 8 hexadecimal digits that stand alone: not after
//   an identifier character (`a#fff`), not a character reference (`&#123;`),
//   not followed by `.`, `:`, `[`, `>`, `+`, `~` and, outside strings, not
//   before a `{` (an id selector);
// - the CSS named colours and `transparent`, as whole words in a value:
//   outside strings after a `:` (a declaration, an SCSS or Less variable, a
//   JavaScript member) and before the next `;`, `{` or `}`, and not a key
//   (followed by `:`), not after `.`, `$`, `@`, `!` or `#`; inside a string
//   after a `:` within it (a style attribute), or as the whole string after
//   `:`, `,`, `[`, `(` or `=` of a colour attribute (fill, stroke, color,
//   ...), when the string is no key.
//
// Skipped: comments (`/* */`, `<!-- -->`, and `//` to the end of the line
// unless it follows a `:`, as in a URL), url() and the values of link
// attributes (href, src, ...). Every skipped text that looks like a colour
// is reported with the reason, for --verbose.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// A text found or skipped, with where it begins: lines and columns from
/// 1, columns counted in characters (UTF-8 sequences).
struct ScannedText {
    std::string_view text;
    uint64_t line = 0;
    uint64_t column = 0;
};

/// What the scanner hands on, in the order of the file.
class ScanSink {
public:
    virtual ~ScanSink() = default;
    /// A colour literal, to be read as CSS reads it.
    virtual void found(const ScannedText& candidate) = 0;
    /// A text that looks like a colour but is none where it stands.
    virtual void skipped(const ScannedText& candidate, std::string_view reason) = 0;
};

class ColourScanner {
public:
    explicit ColourScanner(ScanSink& sink) : sink_(sink) {}

    /// The next part of the file, of any size.
    void feed(std::string_view chunk);
    /// The end of the file: what still waits is settled.
    void finish();

    static constexpr std::size_t maxFunctionLength = 4096;
    static constexpr std::size_t maxWordLength = 64;
    static constexpr std::size_t maxWaiting = 1024;

private:
    enum class Zone { Code, String, BlockComment, LineComment, MarkupComment, Url };
    enum class Token { None, Word, Hash, Function };
    /// How a waiting candidate is settled.
    enum class Wait {
        Nothing,   // found: goes out once those before it have
        KeyCheck,  // a key when the next character is ':'
        Block,     // outside strings: none when a '{' comes first
    };
    struct Waiting {
        std::string text;
        uint64_t line;
        uint64_t column;
        Wait wait;
        Wait afterKeyCheck;  // what a KeyCheck becomes when it is no key
    };

    void step(char c);
    /// What stepping each byte of `run` does when none of them can end a
    /// token, open a zone or add a candidate: the position moves on.
    void passOver(std::string_view run);
    void enterZone(Zone zone);
    /// Whether the token being read took `c`; false when `c` ended it.
    bool stepToken(char c);
    void startToken(Token kind, char c, uint64_t line, uint64_t column);
    bool startsToken(char c, uint64_t line, uint64_t column);
    void stepCode(char c, uint64_t line, uint64_t column);
    void stepString(char c, uint64_t line, uint64_t column);
    void stepUrl(char c, uint64_t line, uint64_t column);
    void openString(char quote);
    void closeString();
    /// Why a candidate is no colour in the zone it stands in; empty in code
    /// and ordinary strings.
    std::string_view skippedZoneReason() const;
    bool endWord(char next);
    bool endHash(char next);
    void endFunction();

    void wait(const ScannedText& text, Wait how, Wait afterKeyCheck = Wait::Nothing);
    void skip(const ScannedText& text, std::string_view reason);
    void settleKeyChecks(char next);
    void dropBlocks(std::string_view reason);
    void releaseBlocks();
    void emitReady();

    ScanSink& sink_;
    std::deque<Waiting> waiting_;
    std::size_t keyChecks_ = 0;  // waiting with Wait::KeyCheck

    // Where the next byte stands.
    uint64_t line_ = 1;
    uint64_t column_ = 1;
    uint64_t offset_ = 0;           // bytes read, counted to 3
    bool startsWithMark_ = false;   // the first bytes so far are a byte order mark's

    Zone zone_ = Zone::Code;
    bool zoneEntered_ = false;  // in this step: recent_ starts inside the zone
    uint32_t recent_ = 0;       // the last three bytes in this zone, newest lowest

    char quote_ = 0;               // the string's quote
    bool escaped_ = false;         // after a backslash in a string
    bool linkString_ = false;      // the value of href, src, ...
    bool stringColon_ = false;     // a ':' in the string since its start or a ';'
    bool stringOther_ = false;     // the string holds more than one colour word
    bool stringWordAllowed_ = false;  // where a whole-string word counts
    std::string stringWord_;
    uint64_t stringWordLine_ = 0;
    uint64_t stringWordColumn_ = 0;

    Zone urlReturn_ = Zone::Code;  // the zone url() stands in
    char urlQuote_ = 0;
    int urlDepth_ = 0;

    bool afterColon_ = false;         // a ':' since the last ';', '{' or '}'
    bool openInterpolation_ = false;  // after "#", before its "{"
    int interpolation_ = 0;           // inside #{...}
    char previous_ = '\n';            // the byte before this one
    char lastSignificant_ = '\n';     // the last non-blank byte in code
    std::string lastWord_;            // the last word in code, for attributes

    Token token_ = Token::None;
    std::string tokenText_;
    bool tokenTooLong_ = false;
    char beforeToken_ = 0;
    uint64_t tokenLine_ = 0;
    uint64_t tokenColumn_ = 0;
    int functionDepth_ = 0;
};

} // namespace tintaro::cli
