/*
 * Finds colours in style, markup and script text handed over in chunks, and tells a sink of each
 * candidate, either found or skipped with a reason. Bytes pass through feed() to step(), which
 * keeps a zone (code, string, comment, url) and at most one open token; a token's end turns it
 * into a candidate. Candidates that later text may still disprove wait in a queue, so that the
 * found ones come out in source order, while skips are told at once. As all state lives in
 * members, a token may span chunks, and finish() must follow the last one to settle what is open.
 */
#include "apps/cli/ColourScanner.h"

#include "base/Ascii.h"
#include "naming/css/NamedColours.h"

#include <algorithm>
#include <array>

namespace tintaro::cli {

namespace {

using base::equalsIgnoringAsciiCase;

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

/// A byte of a CSS identifier or a JavaScript name: bytes of multi-byte
/// characters count as letters.
bool isNameByte(char c)
{
    // The cast matters where char is signed: without it a byte such as 0xC3 would be negative and
    // never reach 0x80.
    return base::isAsciiDigit(c) || base::isAsciiLetter(c) || c == '-' || c == '_'
        || static_cast<unsigned char>(c) >= 0x80;
}

/// The name bytes a run may take whole: no '-' and no multi-byte character.
bool isPlainWordByte(char c)
{
    return base::isAsciiDigit(c) || base::isAsciiLetter(c) || c == '_';
}

bool isColourFunction(std::string_view name)
{
    constexpr std::array<std::string_view, 10> names
        = {"rgb", "rgba", "hsl", "hsla", "hwb", "lab", "lch", "oklab", "oklch", "color"};
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equalsIgnoringAsciiCase(name, n); });
}

/// A word that names a colour, or that CSS reads as a colour keyword (which
/// the reading may then refuse: currentcolor).
bool isColourWord(std::string_view word)
{
    // Most words of a stylesheet are ruled out without a look-up: every
    // such keyword is 3 (red) to 20 (lightgoldenrodyellow) letters long.
    if (word.size() < 3 || word.size() > 20 || !base::isAsciiLetter(word.front()))
        return false;
    return naming::css::namedColour(word) || equalsIgnoringAsciiCase(word, "transparent")
        || equalsIgnoringAsciiCase(word, "currentcolor");
}

/// The attributes of SVG and HTML whose value is a colour.
bool isColourAttribute(std::string_view name)
{
    constexpr std::array<std::string_view, 12> names = {"fill", "stroke", "color", "bgcolor", "stop-color",
        "flood-color", "lighting-color", "text", "link", "vlink", "alink", "background"};
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equalsIgnoringAsciiCase(name, n); });
}

/// The attributes whose value is a link, where a #fragment is no colour.
bool isLinkAttribute(std::string_view name)
{
    constexpr std::array<std::string_view, 7> names = {"href", "src", "action", "srcset", "poster", "cite", "formaction"};
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equalsIgnoringAsciiCase(name, n); });
}

bool isHexColourDigits(std::string_view digits)
{
    const std::size_t n = digits.size();
    return (n == 3 || n == 4 || n == 6 || n == 8)
        && std::all_of(digits.begin(), digits.end(), [](char c) { return base::isAsciiHexDigit(c); });
}

} // namespace

// Both paths must leave the same state behind: the quick one through passOver(), the bytewise one
// through step(). The first three bytes of the input go through step(), which looks for a byte
// order mark there.
void ColourScanner::feed(std::string_view chunk)
{
    std::size_t at = 0;
    while (at < chunk.size()) {
        // Runs that only move the position, taken whole: the letters of a
        // word (a '-' may open a comment, so it takes a step of its own)
        // and blanks in code.
        if (offset_ >= 3 && (zone_ == Zone::Code || zone_ == Zone::String)) {
            std::size_t end = at;
            if (token_ == Token::Word || token_ == Token::Hash) {
                while (end < chunk.size() && isPlainWordByte(chunk[end]))
                    ++end;
                // The text stops growing at maxWordLength while the position still moves over the
                // whole run. tokenTooLong_ keeps the shortened text from being judged as if it
                // were the whole word.
                const std::size_t room = maxWordLength - std::min(maxWordLength, tokenText_.size());
                tokenText_.append(chunk.data() + at, std::min(room, end - at));
                if (end - at > room)
                    tokenTooLong_ = true;
            } else if (token_ == Token::None && zone_ == Zone::Code) {
                while (end < chunk.size() && (chunk[end] == ' ' || chunk[end] == '\t'))
                    ++end;
            }
            if (end > at) {
                passOver(chunk.substr(at, end - at));
                at = end;
                continue;
            }
        }
        step(chunk[at++]);
    }
}

void ColourScanner::passOver(std::string_view run)
{
    // ASCII without line breaks: a column a byte.
    column_ += run.size();
    // Only the last three bytes can remain in recent_, so a long run costs no more than a short
    // one here.
    for (const char c : run.substr(run.size() - std::min<std::size_t>(run.size(), 3)))
        recent_ = (recent_ << 8 | static_cast<unsigned char>(c)) & 0xFFFFFF;
    previous_ = run.back();
    if (zone_ == Zone::Code && !isBlankByte(previous_))
        lastSignificant_ = previous_;
}

// Offers the byte to the open token first. If the token refuses it, the byte has ended that token
// and is still handled by the zone, so the ';' after a word both closes the word and ends the
// declaration.
void ColourScanner::step(char c)
{
    // Line and column are taken before the byte moves them, so a token that starts here gets the
    // position of its first byte.
    const uint64_t line = line_;
    const uint64_t column = column_;
    // Remembered from before any change of zone: a quote that opens a string counts as significant
    // code, the one that closes it does not.
    const bool inCode = zone_ == Zone::Code;
    bool consumed = false;

    // A comment opener cuts any word short: "<!-" is read as a word "-".
    if (inCode && c == '-' && recent_ == (uint32_t('<') << 16 | uint32_t('!') << 8 | uint32_t('-'))) {
        token_ = Token::None;
        enterZone(Zone::MarkupComment);
        consumed = true;
    }
    if (!consumed && token_ != Token::None)
        consumed = stepToken(c);
    if (!consumed) {
        switch (zone_) {
        case Zone::Code:
            stepCode(c, line, column);
            break;
        case Zone::String:
            stepString(c, line, column);
            break;
        case Zone::BlockComment:
            // recent_ holds the bytes before c, not c itself, so its low byte is the one just
            // before.
            if (c == '/' && (recent_ & 0xFF) == '*') {
                enterZone(Zone::Code);
            } else if (c == '#') {
                startToken(Token::Hash, c, line, column);
            }
            break;
        case Zone::LineComment:
            if (c == '\n')
                enterZone(Zone::Code);
            else if (c == '#')
                startToken(Token::Hash, c, line, column);
            break;
        case Zone::MarkupComment:
            if (c == '>' && (recent_ & 0xFFFF) == (uint32_t('-') << 8 | uint32_t('-')))
                enterZone(Zone::Code);
            else if (c == '#')
                startToken(Token::Hash, c, line, column);
            break;
        case Zone::Url:
            stepUrl(c, line, column);
            break;
        }
    }
    if (inCode && !isBlankByte(c))
        lastSignificant_ = c;

    if (c == '\n') {
        ++line_;
        column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        // UTF-8 continuation bytes (10xxxxxx) add no column: the two bytes C3 A9 of "é" count as
        // one character.
        ++column_;
    }
    // A byte order mark is no character of the first line to an editor.
    if (offset_ < 3) {
        constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
        // Of the mark's bytes only EF moved the column, to 2; setting it back to 1 gives the first
        // visible character column 1.
        startsWithMark_ = (offset_ == 0 || startsWithMark_) && c == byteOrderMark[offset_];
        if (++offset_ == 3 && startsWithMark_)
            column_ = 1;
    }
    previous_ = c;
    if (zoneEntered_)
        zoneEntered_ = false;
    else
        recent_ = (recent_ << 8 | static_cast<unsigned char>(c)) & 0xFFFFFF;
}

void ColourScanner::enterZone(Zone zone)
{
    zone_ = zone;
    zoneEntered_ = true;
    recent_ = 0;
}

// Returns true when the token took the byte, false when the zone must still handle it. A function
// takes everything up to its closing parenthesis; a word or hash ends at the first byte that is no
// name byte.
bool ColourScanner::stepToken(char c)
{
    if (token_ == Token::Function) {
        // An unclosed call must not run past its string or declaration. Returning false lets the
        // same byte go on to close the string or settle the block.
        const bool stringEnds = zone_ == Zone::String && c == quote_;
        const bool blockEnds = zone_ == Zone::Code && (c == ';' || c == '{' || c == '}');
        if (stringEnds || blockEnds) {
            token_ = Token::None;
            skip({tokenText_, tokenLine_, tokenColumn_}, "no closing )");
            return false;
        }
        tokenText_ += c;
        // Nested parentheses are counted: in "rgb(calc(1 + 2) 0 0)" the depth goes 1, 2, 1, 0, and
        // only the last ')' ends the colour.
        if (c == '(') {
            ++functionDepth_;
        } else if (c == ')' && --functionDepth_ == 0) {
            token_ = Token::None;
            endFunction();
            return true;
        }
        if (tokenText_.size() >= maxFunctionLength) {
            token_ = Token::None;
            skip({tokenText_, tokenLine_, tokenColumn_}, "no closing ) within 4096 bytes");
        }
        return true;
    }
    if (isNameByte(c)) {
        if (tokenText_.size() < maxWordLength)
            tokenText_ += c;
        else
            tokenTooLong_ = true;
        return true;
    }
    const Token ended = token_;
    // Cleared before the end handlers run, because endWord() may set it again to go on as a
    // function.
    token_ = Token::None;
    if (ended == Token::Hash)
        return endHash(c);
    return endWord(c);
}

void ColourScanner::startToken(Token kind, char c, uint64_t line, uint64_t column)
{
    token_ = kind;
    tokenText_.assign(1, c);
    tokenTooLong_ = false;
    // previous_ is still the byte before the token, as step() updates it last. endWord() and
    // endHash() judge the context by it.
    beforeToken_ = previous_;
    tokenLine_ = line;
    tokenColumn_ = column;
}

bool ColourScanner::startsToken(char c, uint64_t line, uint64_t column)
{
    if (c == '#') {
        startToken(Token::Hash, c, line, column);
        return true;
    }
    if (isNameByte(c)) {
        startToken(Token::Word, c, line, column);
        return true;
    }
    return false;
}

void ColourScanner::stepCode(char c, uint64_t line, uint64_t column)
{
    // Comes before anything else the byte may do, since a ':' here makes the waiting word a key,
    // and a ';' or '}' below releases only candidates already past that check.
    if (!isBlankByte(c))
        settleKeyChecks(c);
    if (c == '*' && previous_ == '/') {
        enterZone(Zone::BlockComment);
        return;
    }
    if (c == '/' && previous_ == '/' && ((recent_ >> 8) & 0xFF) != ':') {
        enterZone(Zone::LineComment);
        return;
    }
    // An apostrophe right after a name byte, as in "don't", opens no string.
    if (c == '"' || c == '`' || (c == '\'' && !isNameByte(previous_))) {
        openString(c);
        return;
    }
    if (startsToken(c, line, column))
        return;
    switch (c) {
    case '{':
        // Braces within an interpolation are counted so that its '}' does not end the declaration.
        // In "color: #{$a} red;" the red is still after the colon.
        if (openInterpolation_ || interpolation_ > 0) {
            openInterpolation_ = false;
            ++interpolation_;
            return;
        }
        dropBlocks("in a selector (before a {)");
        afterColon_ = false;
        break;
    case '}':
        if (interpolation_ > 0) {
            --interpolation_;
            return;
        }
        releaseBlocks();
        afterColon_ = false;
        break;
    case ';':
        releaseBlocks();
        afterColon_ = false;
        break;
    case ':':
        afterColon_ = true;
        break;
    default:
        break;
    }
}

void ColourScanner::openString(char quote)
{
    // lastSignificant_ is still the byte before the quote here, because step() records the quote
    // only afterwards.
    const bool afterEquals = lastSignificant_ == '=';
    quote_ = quote;
    escaped_ = false;
    linkString_ = afterEquals && isLinkAttribute(lastWord_);
    stringColon_ = false;
    stringOther_ = false;
    stringWord_.clear();
    // Decided at the opening quote, where the context is known, and used by closeString() for a
    // string that is nothing but a colour word.
    stringWordAllowed_ = lastSignificant_ == ':' || lastSignificant_ == ',' || lastSignificant_ == '['
        || lastSignificant_ == '(' || (afterEquals && isColourAttribute(lastWord_));
    enterZone(Zone::String);
}

void ColourScanner::stepString(char c, uint64_t line, uint64_t column)
{
    if (escaped_) {
        escaped_ = false;
        stringOther_ = true;
        return;
    }
    if (c == '\\') {
        escaped_ = true;
        return;
    }
    if (c == quote_) {
        closeString();
        return;
    }
    if (linkString_) {
        if (c == '#')
            startToken(Token::Hash, c, line, column);
        return;
    }
    if (startsToken(c, line, column))
        return;
    // Tracks declarations inside a string: in "color: red; blue" the ':' lets red be found, and
    // the ';' ends that, so blue is skipped.
    if (c == ':')
        stringColon_ = true;
    else if (c == ';')
        stringColon_ = false;
    if (!isBlankByte(c))
        stringOther_ = true;
}

void ColourScanner::closeString()
{
    enterZone(Zone::Code);
    if (stringWord_.empty())
        return;
    // The word has its own saved text and position, as the token members may have been reused
    // since. A lone colour word may still be an object key, as in {"red": 1}, so it waits for the
    // next code byte that is not blank.
    const ScannedText word{stringWord_, stringWordLine_, stringWordColumn_};
    if (stringOther_)
        skip(word, "not the whole string nor after a ':' in it");
    else if (!stringWordAllowed_)
        skip(word, "a string not in a value (after ':', ',', '[', '(' or a colour attribute's '=')");
    else
        wait(word, Wait::KeyCheck, Wait::Nothing);
    stringWord_.clear();
}

void ColourScanner::stepUrl(char c, uint64_t line, uint64_t column)
{
    // Inside quotes a ')' is part of the address and does not count towards the end of url().
    if (urlQuote_) {
        if (c == urlQuote_)
            urlQuote_ = 0;
        else if (c == '#')
            startToken(Token::Hash, c, line, column);
        return;
    }
    if (c == '"' || c == '\'') {
        urlQuote_ = c;
    } else if (c == '(') {
        ++urlDepth_;
    } else if (c == ')') {
        if (urlDepth_ == 0) {
            const Zone back = urlReturn_;
            enterZone(back);
        } else {
            --urlDepth_;
        }
    } else if (c == '#') {
        startToken(Token::Hash, c, line, column);
    }
}

// Empty for code and ordinary strings, where a hash may be a colour.
std::string_view ColourScanner::skippedZoneReason() const
{
    switch (zone_) {
    case Zone::BlockComment:
    case Zone::LineComment:
    case Zone::MarkupComment:
        return "in a comment";
    case Zone::Url:
        return "inside url()";
    case Zone::String:
        return linkString_ ? "in a link" : std::string_view();
    case Zone::Code:
        break;
    }
    return {};
}

bool ColourScanner::endWord(char next)
{
    const ScannedText word{tokenText_, tokenLine_, tokenColumn_};
    const bool code = zone_ == Zone::Code;
    // Kept for every word of code, colour or not: openString() needs the attribute name before an
    // '='.
    if (code)
        lastWord_ = tokenText_;
    if (zone_ != Zone::Code && zone_ != Zone::String)
        return false;

    // After a '.' the name is a method or member, as in "x.rgb(", and is no colour function.
    if (next == '(' && !tokenTooLong_ && beforeToken_ != '.') {
        if (isColourFunction(tokenText_)) {
            // The word token goes on as a function and keeps its start position; depth 1 stands
            // for the '(' taken here.
            token_ = Token::Function;
            tokenText_ += '(';
            functionDepth_ = 1;
            return true;
        }
        if (equalsIgnoringAsciiCase(tokenText_, "url")) {
            urlReturn_ = zone_;
            urlQuote_ = 0;
            urlDepth_ = 0;
            enterZone(Zone::Url);
            return true;
        }
    }
    if (tokenTooLong_ || !isColourWord(tokenText_)) {
        if (!code)
            stringOther_ = true;
        return false;
    }
    if (!code) {
        if (stringColon_) {
            stringOther_ = true;
            wait(word, Wait::Nothing);
        } else if (!stringOther_ && stringWord_.empty()) {
            // Held back until the string closes, since more text may follow: "red" can be a
            // colour, but in "red wine" the second word sets stringOther_ and red is skipped.
            stringWord_ = tokenText_;
            stringWordLine_ = tokenLine_;
            stringWordColumn_ = tokenColumn_;
        } else {
            stringOther_ = true;
            skip(word, "not the whole string nor after a ':' in it");
        }
        return false;
    }
    constexpr std::string_view nameMarks = ".$@!#&";
    if (nameMarks.find(beforeToken_) != std::string_view::npos)
        skip(word, "part of a name (after '.', '$', '@', '!', '#' or '&')");
    else if (!afterColon_)
        skip(word, "not in a value (after a ':')");
    else
        wait(word, Wait::KeyCheck, Wait::Block);
    return false;
}

bool ColourScanner::endHash(char next)
{
    const std::string_view digits = std::string_view(tokenText_).substr(1);
    const ScannedText hash{tokenText_, tokenLine_, tokenColumn_};
    const bool hex = !tokenTooLong_ && isHexColourDigits(digits);
    if (zone_ == Zone::String && !linkString_)
        stringOther_ = true;
    // In comments, links and url() only hashes that look like colours are reported; a fragment
    // such as "#top" passes silently.
    if (const std::string_view reason = skippedZoneReason(); !reason.empty()) {
        if (hex)
            skip(hash, reason);
        return false;
    }
    if (digits.empty()) {
        // Only marks the "#{"; stepCode() gets the same '{' next and counts it.
        if (zone_ == Zone::Code && next == '{')
            openInterpolation_ = true;
        return false;
    }
    if (!hex) {
        skip(hash, "not 3, 4, 6 or 8 hexadecimal digits");
        return false;
    }
    if (isNameByte(beforeToken_)) {
        skip(hash, "part of a name or selector");
        return false;
    }
    if (beforeToken_ == '&') {
        skip(hash, "a character reference");
        return false;
    }
    if (beforeToken_ == '/') {
        skip(hash, "in a link (after '/')");
        return false;
    }
    constexpr std::string_view selectorMarks = ".[>+~";
    if (selectorMarks.find(next) != std::string_view::npos || (zone_ == Zone::Code && next == ':')) {
        skip(hash, "in a selector");
        return false;
    }
    // In code a '{' may still show that the hash was a selector, as in "#add {"; within a string
    // no block can decide it.
    wait(hash, zone_ == Zone::Code ? Wait::Block : Wait::Nothing);
    return false;
}

void ColourScanner::endFunction()
{
    if (zone_ == Zone::String)
        stringOther_ = true;
    // Already decided, yet it still joins the queue, so it is not told before an earlier candidate
    // that is undecided.
    wait({tokenText_, tokenLine_, tokenColumn_}, Wait::Nothing);
}

void ColourScanner::wait(const ScannedText& text, Wait how, Wait afterKeyCheck)
{
    waiting_.push_back({std::string(text.text), text.line, text.column, how, afterKeyCheck});
    if (how == Wait::KeyCheck)
        ++keyChecks_;
    // Releasing the front lets emitReady() below remove it, so the queue never stays longer than
    // maxWaiting.
    if (waiting_.size() > maxWaiting) {
        // Undecided for too long: the oldest is taken as found, which it
        // most likely is (a list of colours with no ';' between).
        Waiting& oldest = waiting_.front();
        // The count must follow, or settleKeyChecks() would look for a check that is no longer
        // there and walk the whole queue.
        if (oldest.wait == Wait::KeyCheck)
            --keyChecks_;
        oldest.wait = Wait::Nothing;
    }
    emitReady();
}

void ColourScanner::skip(const ScannedText& text, std::string_view reason)
{
    sink_.skipped(text, reason);
}

void ColourScanner::settleKeyChecks(char next)
{
    if (keyChecks_ == 0)
        return;
    // Every byte that could add a candidate settles the key checks first, so
    // those waiting are the newest: the settling costs what they number.
    std::size_t checked = 0;
    // Walks back from the newest and stops once the counted checks are settled. Stepping back
    // before each look keeps the iterator valid after an erase, which returns the element behind
    // the erased one.
    for (auto it = waiting_.end(); checked < keyChecks_ && it != waiting_.begin();) {
        --it;
        if (it->wait != Wait::KeyCheck)
            continue;
        ++checked;
        if (next == ':') {
            skip({it->text, it->line, it->column}, "a key (before a ':')");
            it = waiting_.erase(it);
        } else {
            it->wait = it->afterKeyCheck;
        }
    }
    keyChecks_ = 0;
    emitReady();
}

void ColourScanner::dropBlocks(std::string_view reason)
{
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->wait == Wait::Block) {
            skip({it->text, it->line, it->column}, reason);
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    emitReady();
}

void ColourScanner::releaseBlocks()
{
    for (Waiting& item : waiting_) {
        if (item.wait == Wait::Block)
            item.wait = Wait::Nothing;
    }
    emitReady();
}

void ColourScanner::emitReady()
{
    // Stops at the first undecided candidate, even if later ones are ready, which is what keeps
    // the source order.
    while (!waiting_.empty() && waiting_.front().wait == Wait::Nothing) {
        const Waiting& item = waiting_.front();
        sink_.found({item.text, item.line, item.column});
        waiting_.pop_front();
    }
}

void ColourScanner::finish()
{
    if (token_ == Token::Function) {
        token_ = Token::None;
        skip({tokenText_, tokenLine_, tokenColumn_}, "no closing )");
    } else if (token_ != Token::None) {
        // A final blank settles a word or hash as the end of a line does.
        stepToken('\n');
        token_ = Token::None;
    }
    if (zone_ == Zone::String)
        closeString();
    // The order matters: a passed key check may turn into a wait for the block, which
    // releaseBlocks() then ends. The other way round, such a candidate would stay in the queue
    // untold.
    settleKeyChecks('\n');
    releaseBlocks();
}

} // namespace tintaro::cli
