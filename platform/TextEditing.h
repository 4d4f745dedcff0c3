#pragma once

// Editing of a text control through its field editor, and the delegate
// that takes part in it (completion and key commands).

#include "platform/Controls.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform {

/// A stretch of a text in UTF-16 code units, as the host's text system counts.
struct TextRange {
    uint64_t location = 0;
    uint64_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// The text view in which a host edits a text control.
class FieldEditor {
public:
    virtual ~FieldEditor() = default;
    /// The whole text being edited (UTF-8).
    virtual std::string string() const = 0;
    /// Whether the editor implements a key command such as "deleteBackward:".
    virtual bool respondsToSelector(std::string_view command) const = 0;
    /// Performs a key command with no argument object.
    virtual void performSelector(std::string_view command) = 0;
    /// complete: asks the control's delegate for completions and offers them.
    virtual void complete() = 0;
};

/// The notification of a change of a control's text.
struct TextChangeNotification {
    Control* object = nullptr;
    FieldEditor* fieldEditor = nullptr;

    /// userInfo lookup; only "NSFieldEditor" is known.
    FieldEditor* userInfoObjectForKey(std::string_view key) const
    {
        return key == "NSFieldEditor" ? fieldEditor : nullptr;
    }
};

/// The delegate of a text control being edited.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    /// control:textView:completions:forPartialWordRange:indexOfSelectedItem:
    virtual std::vector<std::string> controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        Control& control, FieldEditor& textView, const std::vector<std::string>& completions,
        TextRange forPartialWordRange, int32_t* indexOfSelectedItem) = 0;

    /// controlTextDidChange:
    virtual void controlTextDidChange(const TextChangeNotification& notification) = 0;

    /// control:textView:doCommandBySelector:; true when the delegate dealt with it.
    virtual bool controlTextViewDoCommandBySelector(Control& control, FieldEditor& textView,
        std::string_view doCommandBySelector) = 0;
};

} // namespace tintaro::platform
