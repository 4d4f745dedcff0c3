#pragma once

#include "platform/headless/ControlText.h"
#include "platform/headless/HeadlessControl.h"

#include <memory>

namespace tintaro::platform {
class TextFieldDelegate;
}

namespace tintaro::platform::headless {

class HeadlessFieldEditor;

/// A text field (editable) or label (not editable). A user's finished edit
/// sends the action; writes never do. While the user edits, the text lives
/// in the control's field editor.
class HeadlessTextControl final : public TextControl, public HeadlessControl {
public:
    explicit HeadlessTextControl(std::string name = {}, bool editable = true);
    ~HeadlessTextControl() override;

    /// Also abandons an edit under way, as writing into an edited field does.
    void setStringValue(std::string_view text) override;
    /// The edited text while the user has changed it, else the control's own.
    std::string stringValue() const override;
    /// The same as setStringValue with the decimal text; a control that
    /// still shows that very number and is not being edited is left as it is.
    void setIntValue(int32_t value) override;
    int32_t intValue() const override;

    bool isEditable() const { return editable_; }

    /// The delegate told of edits (not owned; may be null).
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* delegate() const { return delegate_; }

    /// The user replaces the whole text and presses Return, without the
    /// field editor (so the delegate hears of no change): the control takes
    /// the text and sends its action. False when the user cannot edit it.
    bool userEdit(std::string_view text);

    /// The user starts editing: the field editor, holding the control's
    /// text with the caret at its end. The same editor while an edit is
    /// under way; null when the control is not editable or not reachable.
    /// One field is edited at a time on a page or sheet: starting here
    /// makes the user leave the field edited there (leaveField).
    HeadlessFieldEditor* beginEditing();
    /// The editor of the edit under way, or null.
    HeadlessFieldEditor* fieldEditor() const;
    bool isEditing() const;

    /// Ends the edit: the control takes the edited text; no action is sent.
    void endEditing();
    /// Return: ends the edit and sends the action. False (nothing sent)
    /// when no edit is under way.
    bool commit();
    /// Ends the edit and drops the edited text.
    void abortEditing();
    /// The user leaves the field (Tab, a click elsewhere): ends the edit
    /// and sends the action when the text was changed. True when it sent.
    bool leaveField();

private:
    void stopEditing();

    ControlText text_;
    bool editable_;
    TextFieldDelegate* delegate_ = nullptr;
    // Made at the first edit and kept afterwards, so that a pointer to it
    // stays valid for the control's life; it is inactive between edits.
    std::unique_ptr<HeadlessFieldEditor> editor_;
};

} // namespace tintaro::platform::headless
