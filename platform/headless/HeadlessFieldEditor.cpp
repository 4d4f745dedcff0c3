/*
 * Edits one line of text held as UTF-16 units, with a selection whose two ends coincide when it is
 * a plain caret. User input enters through type and doCommand, which do nothing unless the edit is
 * active and the control accepts input. Typing, deleting and completing all go through replace,
 * which updates text and selection before the delegate hears of the change. The delegate can also
 * be consulted midway, in doCommand and complete, and may call back into the editor, so complete
 * checks afterwards that its positions still hold.
 */
#include "platform/headless/HeadlessFieldEditor.h"

#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/Utf16.h"
#include "base/Ascii.h"

#include <algorithm>
#include <array>

namespace tintaro::platform::headless {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A position in `text`, moved back off the middle of a surrogate pair.
std::size_t snapInto(std::u16string_view text, std::size_t at)
{
    // Both ends of the text are valid positions, and excluding them keeps the two lookups in
    // bounds. For the units D83D DE00, position 1 becomes 0, while 0 and 2 stay.
    if (at > 0 && at < text.size() && isHighSurrogate(text[at - 1]) && isLowSurrogate(text[at]))
        return at - 1;
    return at;
}

// Must match the branches of performSelector: a name listed here without a branch would do
// nothing, yet doCommand would report it as dealt with.
constexpr std::array<std::string_view, 10> commands = {
    "deleteBackward:", "deleteForward:", "moveLeft:", "moveRight:", "moveToBeginningOfLine:",
    "moveToEndOfLine:", "selectAll:", "insertNewline:", "cancelOperation:", "complete:",
};

} // namespace

void HeadlessFieldEditor::start(std::string_view text)
{
    text_ = toUtf16(text);
    selectionStart_ = selectionEnd_ = text_.size();
    active_ = true;
    changed_ = false;
    lastCompletions_.clear();
    lastPartialWordRange_.reset();
}

std::string HeadlessFieldEditor::string() const
{
    return toUtf8(text_);
}

TextRange HeadlessFieldEditor::selectedRange() const
{
    return {selectionStart_, selectionEnd_ - selectionStart_};
}

void HeadlessFieldEditor::setSelectedRange(TextRange range)
{
    // The start is clamped first, so the subtraction below cannot wrap and start + length cannot
    // overflow. With 5 units of text, location 3 and length 10 become 3 and 2.
    const std::size_t start = std::min<uint64_t>(range.location, text_.size());
    const std::size_t length = std::min<uint64_t>(range.length, text_.size() - start);
    selectionStart_ = snapped(start);
    // Both ends move backwards, so a range over just the first half of a pair shrinks to a caret
    // before it, and one over just the second half grows to the whole pair.
    selectionEnd_ = std::max(selectionStart_, snapped(start + length));
}

std::string HeadlessFieldEditor::selectedText() const
{
    return toUtf8(std::u16string_view(text_).substr(selectionStart_, selectionEnd_ - selectionStart_));
}

bool HeadlessFieldEditor::type(std::string_view text)
{
    if (!active_ || !control_.acceptsInput())
        return false;
    const std::u16string typed = toUtf16(text);
    // Counted in UTF-16 units of the converted text, not in bytes of the argument.
    const std::size_t caret = selectionStart_ + typed.size();
    replace(selectionStart_, selectionEnd_, typed, caret, caret);
    return true;
}

bool HeadlessFieldEditor::doCommand(std::string_view command)
{
    if (!active_ || !control_.acceptsInput())
        return false;
    if (TextFieldDelegate* delegate = control_.delegate()) {
        if (delegate->controlTextViewDoCommandBySelector(control_, *this, command))
            return true;
    }
    // Checked after the delegate, which therefore also sees commands the editor does not know.
    if (!respondsToSelector(command))
        return false;
    performSelector(command);
    return true;
}

bool HeadlessFieldEditor::respondsToSelector(std::string_view command) const
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

void HeadlessFieldEditor::performSelector(std::string_view command)
{
    if (!active_)
        return;
    const bool hasSelection = selectionStart_ != selectionEnd_;
    if (command == "deleteBackward:") {
        // At the start of the text this is an empty range, so nothing is removed and no change is
        // posted.
        const std::size_t from = hasSelection ? selectionStart_ : previousBoundary(selectionStart_);
        replace(from, selectionEnd_, {}, from, from);
    } else if (command == "deleteForward:") {
        const std::size_t to = hasSelection ? selectionEnd_ : nextBoundary(selectionEnd_);
        replace(selectionStart_, to, {}, selectionStart_, selectionStart_);
    } else if (command == "moveLeft:") {
        // A selection collapses to its near edge without a further step: with 2 to 5 selected,
        // moving left gives 2 and moving right gives 5.
        selectionStart_ = selectionEnd_ = hasSelection ? selectionStart_ : previousBoundary(selectionStart_);
    } else if (command == "moveRight:") {
        selectionStart_ = selectionEnd_ = hasSelection ? selectionEnd_ : nextBoundary(selectionEnd_);
    } else if (command == "moveToBeginningOfLine:") {
        selectionStart_ = selectionEnd_ = 0;
    } else if (command == "moveToEndOfLine:") {
        selectionStart_ = selectionEnd_ = text_.size();
    } else if (command == "selectAll:") {
        selectionStart_ = 0;
        selectionEnd_ = text_.size();
    } else if (command == "insertNewline:") {
        control_.commit();
    } else if (command == "cancelOperation:") {
        if (hasSelection)
            replace(selectionStart_, selectionEnd_, {}, selectionStart_, selectionStart_);
    } else if (command == "complete:") {
        complete();
    }
}

void HeadlessFieldEditor::complete()
{
    if (!active_)
        return;
    const std::size_t caret = selectionStart_;
    // For "dark bl" with the caret at 7 the word starts at 5 and has length 2. Right after a blank
    // the length is 0, and the delegate is still asked.
    std::size_t wordStart = caret;
    while (wordStart > 0 && !base::isBlank(text_[wordStart - 1]))
        --wordStart;
    const std::size_t partialLength = caret - wordStart;
    lastPartialWordRange_ = TextRange{wordStart, partialLength};

    TextFieldDelegate* delegate = control_.delegate();
    if (!delegate) {
        lastCompletions_.clear();
        return;
    }
    const uint64_t revision = revision_;
    int32_t index = 0;
    std::vector<std::string> completions = delegate->controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        control_, *this, {}, *lastPartialWordRange_, &index);
    // Kept before the checks below, so lastCompletions shows the answer even when nothing is
    // inserted.
    lastCompletions_ = std::move(completions);
    // The delegate may have ended the edit or moved the caret meanwhile.
    if (!active_ || revision != revision_ || selectionStart_ != caret)
        return;
    // The sign is tested before the cast, which would turn -1 into a huge index. An empty list
    // fails the second test.
    if (index < 0 || static_cast<std::size_t>(index) >= lastCompletions_.size())
        return;

    const std::u16string completion = toUtf16(lastCompletions_[static_cast<std::size_t>(index)]);
    // What lies beyond the typed length is offered, selected, so typing on replaces it.
    const std::size_t offered = snapInto(completion, std::min(partialLength, completion.size()));
    // Completing "dark bl" with "Blue" gives "dark Blue" with 7 to 9 selected. A completion no
    // longer than the typed part leaves just a caret at its end.
    replace(wordStart, selectionEnd_, completion, wordStart + offered, wordStart + completion.size());
}

void HeadlessFieldEditor::replace(std::size_t from, std::size_t to, std::u16string_view with, std::size_t selectFrom,
    std::size_t selectTo)
{
    // Compared before the old text is overwritten. An identical replacement still moves the
    // selection but posts nothing.
    const bool differs = std::u16string_view(text_).substr(from, to - from) != with;
    text_.replace(from, to - from, with);
    selectionStart_ = selectFrom;
    selectionEnd_ = selectTo;
    if (!differs)
        return;
    // Flag and counter are updated before posting, so a delegate that calls back sees them
    // current. The flag stays set even if later edits restore the starting text.
    changed_ = true;
    ++revision_;
    postTextChange();
}

void HeadlessFieldEditor::postTextChange()
{
    if (TextFieldDelegate* delegate = control_.delegate())
        delegate->controlTextDidChange(TextChangeNotification{&control_, this});
}

std::size_t HeadlessFieldEditor::previousBoundary(std::size_t at) const
{
    if (at == 0)
        return 0;
    // Steps over a whole pair; an unpaired surrogate counts as one unit.
    if (at >= 2 && isLowSurrogate(text_[at - 1]) && isHighSurrogate(text_[at - 2]))
        return at - 2;
    return at - 1;
}

std::size_t HeadlessFieldEditor::nextBoundary(std::size_t at) const
{
    if (at >= text_.size())
        return text_.size();
    if (at + 1 < text_.size() && isHighSurrogate(text_[at]) && isLowSurrogate(text_[at + 1]))
        return at + 2;
    return at + 1;
}

std::size_t HeadlessFieldEditor::snapped(std::size_t at) const
{
    return snapInto(text_, at);
}

} // namespace tintaro::platform::headless
