/*
 * Turns the bytes of an RTF document into styled text in one forward pass. readRTF checks the
 * signature and hands the bytes to a Reader, whose loop splits them into braces, control words,
 * control symbols and plain text. Words change the state of the innermost group, and text goes
 * through emit, which sends it to the body, a font name or a field instruction as that state says.
 * Fonts, colours and links have to be read before the text that refers to them, because they are
 * looked up when a run is started.
 */
#include "platform/rtf/RTFReader.h"

#include "platform/rtf/CodePage.h"
#include "platform/rtf/RTFControlWords.h"
#include "platform/rtf/RTFFieldInstruction.h"
#include "base/Ascii.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tintaro::platform {

namespace {

constexpr int32_t kDefaultHalfPoints = 24;
constexpr int32_t kMaxHalfPoints = 3276;  // 1638 points, the largest size word processors offer
constexpr int32_t kMaxFallbackSkip = 255;
constexpr std::size_t kMaxWordLetters = 32;
constexpr std::size_t kMaxFontNameBytes = 256;
constexpr std::size_t kMaxInstructionBytes = 4096;
constexpr char32_t kReplacement = 0xFFFD;

// What the text of a group is: shown, dropped, or part of a table.
enum class Destination : uint8_t { Body, Skip, FontTable, ColourTable, FieldInstruction };

// Character formatting as the document states it: indices into the font
// and colour tables, resolved only when text is added.
struct CharacterFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int32_t halfPoints = kDefaultHalfPoints;
    int32_t font = 0;
    int32_t colour = 0;

    friend bool operator==(const CharacterFormat&, const CharacterFormat&) = default;
};

// What a group carries; a new group starts as a copy of the one it is in.
struct GroupState {
    Destination destination = Destination::Body;
    CharacterFormat format;
    int32_t fallbackSkip = 1;  // \ucN
    int32_t link = -1;         // index into the document's links, -1 for none
};

struct Font {
    std::string name;
    uint32_t codePage = 0;  // 0: the document's
};

// A \field group: its instruction, and the link its result shows.
struct Field {
    // The depth() at which the field word stood; closeGroup drops the field once the depth falls
    // below it.
    std::size_t depth = 0;
    std::string instruction;
    bool resolved = false;
    int32_t link = -1;
};

// Windows character sets of the font table, as code pages.
uint32_t codePageOfCharset(int32_t charset)
{
    // The result 0 for an unlisted character set makes activeCodePage fall back to the document's
    // code page.
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 204: return 1251;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}


// Good for one document, since read() moves the result out. The input starts with a brace, which
// readRTF has checked, and reading stops when groups_ becomes empty again, so group() has an
// element whenever a word, symbol or text is handled.
class Reader {
public:
    Reader(std::string_view input, const RTFLimits& limits)
        : input_(input.substr(0, std::min(input.size(), limits.maxInputBytes))),
          maxDepth_(std::max<std::size_t>(limits.maxGroupDepth, 1)),
          maxTableEntries_(limits.maxTableEntries),
          maxRuns_(std::max<std::size_t>(limits.maxRuns, 1))
    {
    }

    StyledText read() &&
    {
        while (!finished_ && at_ < input_.size()) {
            switch (input_[at_]) {
            case '{':
                ++at_;
                openGroup();
                break;
            case '}':
                ++at_;
                closeGroup();
                break;
            case '\\':
                ++at_;
                readControl();
                break;
            case '\r':
            case '\n':
                ++at_;  // line breaks in the file are not text
                break;
            default:
                readPlainText();
                break;
            }
        }
        flushHighSurrogate();
        return std::move(out_);
    }

private:
    // Groups ---------------------------------------------------------------

    GroupState& group() { return groups_.back(); }
    // Groups beyond the limit count too, so that a field's depth can be compared whether or not
    // its group has a state of its own.
    std::size_t depth() const { return groups_.size() + flatDepth_; }

    void markIgnorableAsSkipped()
    {
        // Reached when \* is followed by something other than a control word. In openGroup this
        // runs before the copy, so the new group inherits Skip.
        if (ignorableNext_ && !groups_.empty())
            group().destination = Destination::Skip;
        ignorableNext_ = false;
    }

    void openGroup()
    {
        markIgnorableAsSkipped();
        fallbackLeft_ = 0;
        if (groups_.empty())
            groups_.emplace_back();
        else if (groups_.size() < maxDepth_)
            groups_.push_back(group());
        else
            ++flatDepth_;  // too deep: read on in the state of the deepest group
    }

    void closeGroup()
    {
        ignorableNext_ = false;
        fallbackLeft_ = 0;
        flushHighSurrogate();  // the two halves of a pair sit in one group
        if (groups_.empty()) {
            finished_ = true;
            return;
        }
        if (group().destination == Destination::FontTable)
            fontNameOpen_ = false;
        // The groups without a state are the innermost ones, so they close first. With a limit of
        // 2, "{{{" leaves two states and flatDepth_ 1; the first "}" lowers flatDepth_ and the
        // next one pops a state.
        if (flatDepth_ > 0)
            --flatDepth_;
        else
            groups_.pop_back();
        while (!fields_.empty() && fields_.back().depth > depth())
            fields_.pop_back();
        if (groups_.empty())
            finished_ = true;  // the document ends with its outermost group
    }

    // Tokens ---------------------------------------------------------------

    void readControl()
    {
        if (at_ >= input_.size())
            return;
        if (base::isAsciiLetter(input_[at_]))
            readControlWord();
        else
            readControlSymbol(input_[at_++]);
    }

    // Parameters saturate at the 32-bit limits however many digits follow.
    std::optional<int32_t> readParameter()
    {
        // A minus sign belongs to the parameter only when a digit follows: \b-x is \b without a
        // parameter and then the text "-x".
        const bool negative = at_ + 1 < input_.size() && input_[at_] == '-' && base::isAsciiDigit(input_[at_ + 1]);
        if (!negative && (at_ >= input_.size() || !base::isAsciiDigit(input_[at_])))
            return std::nullopt;
        if (negative)
            ++at_;
        // The cap is 2^31, one more than the largest positive result, so that -2147483648 can
        // still be reached; the clamp below brings a positive value down to 2147483647. Since
        // value stays at or below the cap, value * 10 cannot overflow 64 bits.
        constexpr int64_t kCap = int64_t{1} << 31;
        int64_t value = 0;
        while (at_ < input_.size() && base::isAsciiDigit(input_[at_])) {
            value = std::min(kCap, value * 10 + (input_[at_] - '0'));
            ++at_;
        }
        if (negative)
            value = -value;
        return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    }

    void readControlWord()
    {
        const std::size_t start = at_;
        while (at_ < input_.size() && base::isAsciiLetter(input_[at_]))
            ++at_;
        const std::string_view name = input_.substr(start, at_ - start);
        const std::optional<int32_t> parameter = readParameter();
        if (at_ < input_.size() && input_[at_] == ' ')
            ++at_;  // the delimiter belongs to the word

        // An overlong name is treated like an unknown word. It has been consumed with its
        // parameter by now, so none of it shows up as text.
        const RTFWordEntry* entry = name.size() <= kMaxWordLetters ? findRTFWord(name) : nullptr;
        // Binary data is passed over before any other test, even in a skipped group or as a
        // fallback, because its bytes may look like braces and backslashes. Word and data together
        // count as one fallback character.
        if (entry && entry->kind == RTFWord::Binary) {
            skipBinary(parameter.value_or(0));
            if (fallbackLeft_ > 0)
                --fallbackLeft_;
            return;
        }
        // As a fallback, a whole control word counts as one character and has no effect.
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        if (ignorableNext_) {
            ignorableNext_ = false;
            // The one ignorable destination we read: a field's instruction.
            if (!entry || entry->kind != RTFWord::FieldInstruction) {
                // The rest of the group is dropped, along with the groups inside it, which copy
                // this destination.
                group().destination = Destination::Skip;
                return;
            }
        }
        // Words in a skipped group cannot change its destination back; the enclosing group's state
        // returns with the closing brace.
        if (group().destination == Destination::Skip || !entry)
            return;
        applyWord(*entry, parameter);
    }

    void skipBinary(int32_t length)
    {
        const std::size_t left = input_.size() - at_;
        if (length < 0)
            return;
        if (static_cast<std::size_t>(length) > left)
            finished_ = true;  // the data runs past the end: nothing after it can be read
        else
            at_ += static_cast<std::size_t>(length);
    }

    void readControlSymbol(char symbol)
    {
        std::optional<unsigned char> escapedByte;
        if (symbol == '\'') {
            int value = 0;
            int digits = 0;
            // The digits are consumed before the fallback test, so that \'e9 used as a fallback
            // vanishes as one character and does not leave "e9" behind. Outside a fallback it
            // gives 14 * 16 + 9 = 233, which code page 1252 reads as U+00E9.
            while (digits < 2 && at_ < input_.size() && base::hexDigitValue(input_[at_]) >= 0) {
                value = value * 16 + base::hexDigitValue(input_[at_++]);
                ++digits;
            }
            if (digits == 2)
                escapedByte = static_cast<unsigned char>(value);
            else
                return;  // a cut-off escape stands for nothing
        }
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        if (symbol == '*') {
            ignorableNext_ = true;
            return;
        }
        markIgnorableAsSkipped();
        if (group().destination == Destination::Skip)
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            emit(std::string_view(&symbol, 1));
            break;
        case '~':
            emitCodePoint(0x00A0);
            break;
        case '_':
            emitCodePoint(0x2011);
            break;
        // A backslash before a line end is a paragraph break. With CR LF only the CR is taken
        // here; read() drops the LF, so one break comes out.
        case '\n':
        case '\r':
            emit("\n");
            break;
        case '\'':
            emitCodePoint(decodeCodePageByte(activeCodePage(), *escapedByte));
            break;
        default:
            break;  // \- optional hyphen, \| and \: index marks
        }
    }

    void readPlainText()
    {
        std::size_t end = at_;
        while (end < input_.size()) {
            const char c = input_[end];
            if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
                break;
            ++end;
        }
        std::string_view chunk = input_.substr(at_, end - at_);
        at_ = end;
        markIgnorableAsSkipped();
        if (fallbackLeft_ > 0) {
            // Fallback text is counted in bytes. With a count of 1, "?abc" leaves "abc"; with a
            // count of 3, "ab" is used up and one more character is taken from the next token.
            const std::size_t skipped = std::min<std::size_t>(static_cast<std::size_t>(fallbackLeft_), chunk.size());
            fallbackLeft_ -= static_cast<int32_t>(skipped);
            chunk.remove_prefix(skipped);
        }
        if (chunk.empty())
            return;

        switch (group().destination) {
        case Destination::Skip:
            return;
        case Destination::ColourTable:
            // The colour components arrive as control words, so the text of the table matters only
            // for its semicolons.
            for (const char c : chunk)
                if (c == ';')
                    endColourEntry();
            return;
        case Destination::FontTable:
            // A semicolon ends a font name. emit drops what follows it until beginFontEntry opens
            // the next name.
            for (std::size_t semicolon; (semicolon = chunk.find(';')) != std::string_view::npos;) {
                emit(decoded(chunk.substr(0, semicolon)));
                fontNameOpen_ = false;
                chunk.remove_prefix(semicolon + 1);
            }
            emit(decoded(chunk));
            return;
        case Destination::Body:
        case Destination::FieldInstruction:
            emit(decoded(chunk));
            return;
        }
    }

    // 8-bit text in the code page of the font in use, else the document's.
    std::string decoded(std::string_view chunk)
    {
        const uint32_t codePage = activeCodePage();
        std::string text;
        text.reserve(chunk.size());
        for (const char c : chunk) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte == '\t')
                text += '\t';
            else if (byte >= 0x20 && byte < 0x80)
                text += c;
            else if (byte >= 0x80)
                base::appendUtf8(text, decodeCodePageByte(codePage, byte));
            // other control bytes, NUL among them, are not text
        }
        return text;
    }

    uint32_t activeCodePage() const
    {
        if (groups_.empty())
            return codePage_;
        // Inside the font table the entry being defined decides, since its name is written in its
        // own character set; elsewhere it is the font of the current text.
        const bool naming = groups_.back().destination == Destination::FontTable;
        const std::optional<int32_t> font = naming ? currentFont_ : std::optional(groups_.back().format.font);
        if (!font)
            return codePage_;
        const auto found = fonts_.find(*font);
        return found != fonts_.end() && found->second.codePage != 0 ? found->second.codePage : codePage_;
    }

    // Words ----------------------------------------------------------------

    void applyWord(const RTFWordEntry& entry, std::optional<int32_t> parameter)
    {
        GroupState& state = group();
        CharacterFormat& format = state.format;
        // A switch without a parameter turns on: \b and \b1 are bold, \b0 is not. Words that take
        // a number read a missing one as 0 through value.
        const bool on = parameter.value_or(1) != 0;
        const int32_t value = parameter.value_or(0);
        switch (entry.kind) {
        case RTFWord::SkipDestination:
            state.destination = Destination::Skip;
            break;
        case RTFWord::FontTable:
            state.destination = Destination::FontTable;
            break;
        case RTFWord::ColourTable:
            state.destination = Destination::ColourTable;
            // Components set by words outside a colour table must not leak into its first entry.
            colourDraft_ = {};
            break;
        case RTFWord::Field:
            beginField();
            break;
        case RTFWord::FieldInstruction:
            // Without an open field there is nowhere to collect the instruction, and its text must
            // not appear in the body.
            state.destination = fields_.empty() ? Destination::Skip : Destination::FieldInstruction;
            break;
        case RTFWord::FieldResult:
            // The link is held in the group's state, so nested groups inherit it and it ends with
            // the result group. A field that is no hyperlink gives -1, which also hides the link
            // of an enclosing field.
            if (!fields_.empty())
                state.link = fieldLink(fields_.back());
            break;
        case RTFWord::Bold:
            format.bold = on;
            break;
        case RTFWord::Italic:
            format.italic = on;
            break;
        case RTFWord::Underline:
            format.underline = on;
            break;
        case RTFWord::UnderlineNone:
            format.underline = false;
            break;
        case RTFWord::Hidden:
            format.hidden = on;
            break;
        case RTFWord::Plain:
            // Resets the character format, including hidden, but leaves the link and the fallback
            // count, which are kept beside it in the group.
            format = CharacterFormat{};
            format.font = defaultFont_;
            break;
        case RTFWord::FontSize:
            // The size is in half points, so 24 means 12 points. Zero, a negative number or a
            // missing one gives the default.
            format.halfPoints = value > 0 ? std::min(value, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case RTFWord::Font:
            // The same word starts an entry inside the font table and selects a font elsewhere.
            if (state.destination == Destination::FontTable)
                beginFontEntry(value);
            else
                format.font = value;
            break;
        case RTFWord::Colour:
            format.colour = value;
            break;
        case RTFWord::DefaultFont:
            defaultFont_ = value;
            format.font = value;
            break;
        case RTFWord::Ansi:
            codePage_ = 1252;
            break;
        case RTFWord::Mac:
            codePage_ = 10000;
            break;
        case RTFWord::Pc:
            codePage_ = 437;
            break;
        case RTFWord::Pca:
            codePage_ = 850;
            break;
        case RTFWord::AnsiCodePage:
            codePage_ = value > 0 && isKnownCodePage(static_cast<uint32_t>(value)) ? static_cast<uint32_t>(value)
                                                                                  : kDefaultCodePage;
            break;
        case RTFWord::FontCharset:
            // The character set fills in the code page only while none is set, whereas a known
            // code page given directly replaces it; the direct one therefore wins in either order.
            if (Font* font = fontBeingDefined(); font && font->codePage == 0)
                font->codePage = codePageOfCharset(value);
            break;
        case RTFWord::FontCodePage:
            if (Font* font = fontBeingDefined(); font && value > 0 && isKnownCodePage(static_cast<uint32_t>(value)))
                font->codePage = static_cast<uint32_t>(value);
            break;
        case RTFWord::Red:
        case RTFWord::Green:
        case RTFWord::Blue:
            setColourComponent(entry.kind, value);
            break;
        case RTFWord::FallbackSkip:
            state.fallbackSkip = std::clamp(parameter.value_or(1), 0, kMaxFallbackSkip);
            break;
        case RTFWord::Unicode:
            if (parameter)
                readUnicode(*parameter);
            // Set after readUnicode, and also when the parameter is missing, so that the
            // substitute is not shown beside the character.
            fallbackLeft_ = state.fallbackSkip;
            break;
        case RTFWord::Binary:
            break;  // read before any other word
        case RTFWord::Characters:
            emit(entry.text);
            break;
        }
    }

    // \uN carries a UTF-16 code unit as a signed 16-bit number; a surrogate
    // pair comes as two of them.
    void readUnicode(int32_t parameter)
    {
        // A value above 65535 is no single UTF-16 unit; up to 0x10FFFF it is taken as a whole code
        // point, and beyond that it becomes U+FFFD.
        if (parameter < -32768 || parameter > 0x10FFFF) {
            emitCodePoint(kReplacement);
            return;
        }
        const auto unit = static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A second high surrogate in a row shows that the first has no partner, so the first
            // comes out as U+FFFD.
            flushHighSurrogate();
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_ != 0) {
                const char32_t combined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
                highSurrogate_ = 0;
                emitCodePoint(combined);
            } else {
                emitCodePoint(kReplacement);
            }
        } else {
            emitCodePoint(unit);
        }
    }

    void flushHighSurrogate()
    {
        if (highSurrogate_ == 0)
            return;
        // Cleared first, since emit would otherwise add a replacement of its own.
        highSurrogate_ = 0;
        emitCodePoint(kReplacement);
    }

    // Tables ---------------------------------------------------------------

    void beginFontEntry(int32_t number)
    {
        fontNameOpen_ = false;
        currentFont_.reset();
        // A full table still lets a number it holds be defined again. For a new number
        // currentFont_ stays empty, so the entry's name and character set are ignored.
        if (fonts_.size() >= maxTableEntries_ && !fonts_.contains(number))
            return;
        fonts_[number] = Font{};
        currentFont_ = number;
        fontNameOpen_ = true;
    }

    Font* fontBeingDefined()
    {
        if (group().destination != Destination::FontTable || !currentFont_)
            return nullptr;
        // currentFont_ is set only after the entry exists, so this lookup does not add one past
        // the limit.
        return &fonts_[*currentFont_];
    }

    struct ColourDraft {
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        bool given = false;  // an entry with no component is the default colour
    };

    void setColourComponent(RTFWord component, int32_t value)
    {
        const int32_t clamped = std::clamp(value, 0, 255);
        if (component == RTFWord::Red)
            colourDraft_.red = clamped;
        else if (component == RTFWord::Green)
            colourDraft_.green = clamped;
        else
            colourDraft_.blue = clamped;
        colourDraft_.given = true;
    }

    void endColourEntry()
    {
        // An entry without components takes a place too, because \cfN counts from the first
        // semicolon. In {\colortbl;\red255;} entry 0 is the default colour and entry 1 is
        // 0xFF0000. Entries over the limit are dropped at the end, which keeps earlier numbers
        // valid.
        if (colours_.size() < maxTableEntries_) {
            if (colourDraft_.given)
                colours_.push_back(static_cast<uint32_t>(colourDraft_.red << 16 | colourDraft_.green << 8
                                                         | colourDraft_.blue));
            else
                colours_.push_back(std::nullopt);
        }
        colourDraft_ = {};
    }

    // Fields ---------------------------------------------------------------

    void beginField()
    {
        Field field;
        // In {\rtf1{\field{\*\fldinst ...}{\fldrslt ...}}} the field has depth 2 and its two parts
        // are read at depth 3; closeGroup drops it when the depth returns to 1. Another field word
        // at the same depth starts the field afresh.
        field.depth = depth();
        if (!fields_.empty() && fields_.back().depth == field.depth)
            fields_.back() = std::move(field);
        else if (fields_.size() < maxDepth_)
            fields_.push_back(std::move(field));
    }

    int32_t fieldLink(Field& field)
    {
        // The instruction is evaluated at the first result and the answer kept, so further results
        // of the field share one link. Instruction text read after that changes nothing.
        if (!field.resolved) {
            field.resolved = true;
            if (std::optional<std::string> target = hyperlinkTarget(field.instruction)) {
                links_.push_back(std::move(*target));
                field.link = static_cast<int32_t>(links_.size() - 1);
            }
        }
        return field.link;
    }

    // Output ---------------------------------------------------------------

    void emitCodePoint(char32_t c)
    {
        // Control characters are not text here either, just as in decoded; tab and newline are
        // kept.
        if (c < 0x20 && c != '\t' && c != '\n')
            return;
        std::string text;
        base::appendUtf8(text, c);
        emit(text);
    }

    // Text for the destination of the current group.
    void emit(std::string_view text)
    {
        if (text.empty() || groups_.empty())
            return;
        if (highSurrogate_ != 0) {
            // Cleared before the nested call, which would otherwise come back here without end.
            highSurrogate_ = 0;
            emit("\xEF\xBF\xBD");  // a high surrogate with no low one after it
        }
        switch (group().destination) {
        case Destination::Body:
            appendToBody(text);
            break;
        case Destination::FontTable:
            if (fontNameOpen_ && currentFont_) {
                std::string& name = fonts_[*currentFont_].name;
                // Takes only as much as still fits: a name of 250 bytes accepts 6 more, a full one
                // accepts none. Taking the minimum first keeps the unsigned subtraction from
                // wrapping.
                name.append(text.substr(0, kMaxFontNameBytes - std::min(kMaxFontNameBytes, name.size())));
            }
            break;
        case Destination::FieldInstruction:
            if (!fields_.empty()) {
                std::string& instruction = fields_.back().instruction;
                instruction.append(
                    text.substr(0, kMaxInstructionBytes - std::min(kMaxInstructionBytes, instruction.size())));
            }
            break;
        case Destination::ColourTable:
        case Destination::Skip:
            break;
        }
    }

    TextAttributes attributesOf(const GroupState& state) const
    {
        const CharacterFormat& format = state.format;
        TextAttributes attributes;
        attributes.bold = format.bold;
        attributes.italic = format.italic;
        attributes.underline = format.underline;
        attributes.pointSize = format.halfPoints / 2.0;
        if (const auto font = fonts_.find(format.font); font != fonts_.end())
            attributes.fontName = base::trimmed(font->second.name, base::isWhiteSpace);
        // A number outside the table is not an error; the text then keeps the colour a new
        // TextAttributes has.
        if (format.colour >= 0 && static_cast<std::size_t>(format.colour) < colours_.size())
            attributes.colour = colours_[static_cast<std::size_t>(format.colour)];
        if (state.link >= 0)
            attributes.link = links_[static_cast<std::size_t>(state.link)];
        return attributes;
    }

    void appendToBody(std::string_view text)
    {
        const GroupState& state = group();
        if (state.format.hidden)
            return;
        // At the limit no text is lost: it joins the last run and takes that run's look.
        const bool runsFull = out_.runs.size() >= maxRuns_;
        // Comparing indices avoids resolving fonts, colours and links for each piece of text. The
        // format remembered last counts only once a run exists.
        const bool sameAsLast = !out_.runs.empty() && state.format == lastFormat_ && state.link == lastLink_;
        if (!sameAsLast && !runsFull) {
            TextAttributes attributes = attributesOf(state);
            // Different indices can resolve to the same look, for example two font numbers with
            // one name, and then the last run simply goes on.
            if (out_.runs.empty() || out_.runs.back().attributes != attributes)
                out_.runs.push_back(TextRun{out_.text.size(), 0, std::move(attributes)});
            lastFormat_ = state.format;
            lastLink_ = state.link;
        }
        // Text and run length grow together, so the runs cover the whole text without gaps. A new
        // run starts with length 0 at the old end of the text and gets its length here.
        out_.text += text;
        out_.runs.back().length += text.size();
    }

    std::string_view input_;
    std::size_t maxDepth_;
    std::size_t maxTableEntries_;
    std::size_t maxRuns_;
    std::size_t at_ = 0;
    bool finished_ = false;

    std::vector<GroupState> groups_;
    // Open groups beyond maxDepth_, which share the state of the deepest stored one.
    std::size_t flatDepth_ = 0;
    bool ignorableNext_ = false;  // after \*
    int32_t fallbackLeft_ = 0;    // characters still to skip after \uN
    char32_t highSurrogate_ = 0;

    uint32_t codePage_ = kDefaultCodePage;
    int32_t defaultFont_ = 0;
    std::map<int32_t, Font> fonts_;
    // The font entry that names and character sets go to; empty before the first entry and after
    // one that the full table refused.
    std::optional<int32_t> currentFont_;
    bool fontNameOpen_ = false;
    // Indexed by \cfN from 0; an empty element is the default colour.
    std::vector<std::optional<uint32_t>> colours_;
    ColourDraft colourDraft_;
    std::vector<Field> fields_;
    // Only ever appended to, so the indices kept in groups and fields stay valid.
    std::vector<std::string> links_;

    StyledText out_;
    CharacterFormat lastFormat_;
    int32_t lastLink_ = -1;
};

} // namespace

std::optional<StyledText> readRTF(std::string_view bytes, const RTFLimits& limits)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    // The opening brace checked here is what gives the Reader its first group. Past this test
    // there is no failure: a document that is cut short yields the text read so far.
    if (!bytes.starts_with("{\\rtf"))
        return std::nullopt;
    return Reader(bytes, limits).read();
}

} // namespace tintaro::platform
