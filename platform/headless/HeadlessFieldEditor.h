#pragma once

#include "platform/TextEditing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform::headless {

class HeadlessTextControl;

/// The text view in which the user edits a HeadlessTextControl: a text, a
/// selection counted in UTF-16 code units (never inside a surrogate pair),
/// and the key commands of a one-line text view. Every change of the text
/// is posted to the control's delegate as controlTextDidChange.
///
/// Key commands: deleteBackward:, deleteForward:, moveLeft:, moveRight:,
/// moveToBeginningOfLine:, moveToEndOfLine:, selectAll:, insertNewline:
/// (Return: ends the edit, the control sends its action), cancelOperation:
/// (takes back an offered completion: deletes the selection), complete:.
///
/// Completion (complete:): the partial word runs from just after the last
/// blank (space or tab) before the caret up to the caret, so a name with
/// blanks completes on its last word ("dark bl" completes "bl"). The
/// delegate is asked with no proposals of the editor's own and index 0;
/// the completion at the index it leaves (none when it sets -1) replaces
/// the partial word and any selection, in its own case, and the part of it
/// beyond the partial word's length becomes the selection.
///
/// Once its edit has ended the editor is inactive and ignores everything.
class HeadlessFieldEditor final : public FieldEditor {
public:
    explicit HeadlessFieldEditor(HeadlessTextControl& control) : control_(control) {}

    std::string string() const override;
    bool respondsToSelector(std::string_view command) const override;
    /// Performs a key command itself, without asking the delegate.
    void performSelector(std::string_view command) override;
    void complete() override;

    /// The user types `text`: it replaces the selection and the caret
    /// follows it. False when nothing was typed (editor inactive, control
    /// unreachable).
    bool type(std::string_view text);
    /// The user presses the key of a command: the delegate is asked first
    /// (controlTextViewDoCommandBySelector), and the editor performs it
    /// only when the delegate did not deal with it. True when the delegate
    /// or the editor dealt with it.
    bool doCommand(std::string_view command);

    TextRange selectedRange() const;
    /// Held to the text and moved off the middle of a surrogate pair.
    void setSelectedRange(TextRange range);
    std::string selectedText() const;

    bool isActive() const { return active_; }
    /// Whether the text changed since the edit began.
    bool hasChanged() const { return changed_; }
    HeadlessTextControl& control() const { return control_; }

    /// What the delegate answered at the last complete:.
    const std::vector<std::string>& lastCompletions() const { return lastCompletions_; }
    /// The partial word range of the last complete:.
    std::optional<TextRange> lastPartialWordRange() const { return lastPartialWordRange_; }

private:
    friend class HeadlessTextControl;

    void start(std::string_view text);
    void stop() { active_ = false; }

    /// Replaces [from, to) and selects [selectFrom, selectTo) afterwards;
    /// posts the change when the text differs.
    void replace(std::size_t from, std::size_t to, std::u16string_view with, std::size_t selectFrom,
        std::size_t selectTo);
    void postTextChange();
    std::size_t previousBoundary(std::size_t at) const;
    std::size_t nextBoundary(std::size_t at) const;
    std::size_t snapped(std::size_t at) const;

    HeadlessTextControl& control_;
    std::u16string text_;
    std::size_t selectionStart_ = 0;
    std::size_t selectionEnd_ = 0;
    bool active_ = false;
    bool changed_ = false;
    // Counts changes, so that a completion computed before a change made
    // from outside is not inserted into the changed text.
    uint64_t revision_ = 0;
    std::vector<std::string> lastCompletions_;
    std::optional<TextRange> lastPartialWordRange_;
};

} // namespace tintaro::platform::headless
