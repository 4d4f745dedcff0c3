/*
 * Keeps a control's stored text and lends it to a field editor while the user edits. A changed
 * draft is what reads return during the edit; endEditing stores it, whereas a write from code
 * discards it. The container records which field is being edited, so beginning an edit in one
 * field first makes the other leave.
 */
#include "platform/headless/HeadlessTextControl.h"

#include "platform/text/Text.h"
#include "platform/headless/HeadlessFieldEditor.h"

namespace tintaro::platform::headless {

HeadlessTextControl::HeadlessTextControl(std::string name, bool editable)
    : HeadlessControl(std::move(name)), editable_(editable)
{
}

HeadlessTextControl::~HeadlessTextControl()
{
    // Clears the container's pointer to this field, which would otherwise dangle; an unfinished
    // draft is dropped and no action is sent.
    stopEditing();
}

void HeadlessTextControl::setStringValue(std::string_view text)
{
    // The edit stops first, so its draft can neither hide the new text from readers nor overwrite
    // it later.
    abortEditing();
    text_.assign(text);
}

std::string HeadlessTextControl::stringValue() const
{
    if (isEditing() && editor_->hasChanged())
        return editor_->string();
    return std::string(text_.view());
}

void HeadlessTextControl::setIntValue(int32_t value)
{
    // Writing the same number again would change nothing; an edit under
    // way is abandoned all the same, as any write abandons it.
    if (text_.holdsInt(value) && !isEditing())
        return;
    abortEditing();
    text_.assignInt(value);
}

int32_t HeadlessTextControl::intValue() const
{
    if (isEditing() && editor_->hasChanged())
        return readIntValue(editor_->string());
    return readIntValue(text_.view());
}

bool HeadlessTextControl::userEdit(std::string_view text)
{
    if (!editable_ || !acceptsInput())
        return false;
    abortEditing();
    text_.assign(text);
    sendAction();
    return true;
}

HeadlessFieldEditor* HeadlessTextControl::beginEditing()
{
    if (isEditing())
        return editor_.get();
    if (!editable_ || !acceptsInput())
        return nullptr;
    if (HeadlessControl* scope = container()) {
        // Leaving the other field clears the container's entry before sending any action. An entry
        // found afterwards belongs to an edit that the action began, and this one gives way to it.
        if (scope->fieldBeingEdited_) {
            scope->fieldBeingEdited_->leaveField();
            // The action sent on leaving may have changed what the user can reach.
            if (!editable_ || !acceptsInput() || scope->fieldBeingEdited_)
                return nullptr;
        }
        scope->fieldBeingEdited_ = this;
    }
    // Created at the first edit and reused, with start resetting it each time.
    if (!editor_)
        editor_ = std::make_unique<HeadlessFieldEditor>(*this);
    editor_->start(text_.view());
    return editor_.get();
}

HeadlessFieldEditor* HeadlessTextControl::fieldEditor() const
{
    return isEditing() ? editor_.get() : nullptr;
}

bool HeadlessTextControl::isEditing() const
{
    return editor_ && editor_->isActive();
}

void HeadlessTextControl::endEditing()
{
    if (!isEditing())
        return;
    // An untouched text is kept byte for byte, even where it is not valid UTF-8.
    if (editor_->hasChanged())
        text_.assign(editor_->string());
    stopEditing();
}

bool HeadlessTextControl::commit()
{
    if (!isEditing())
        return false;
    endEditing();
    // Sent after the edit has ended, so the receiver reads the stored text. Unlike leaveField,
    // this sends the action for an unchanged text too.
    sendAction();
    return true;
}

void HeadlessTextControl::abortEditing()
{
    stopEditing();
}

bool HeadlessTextControl::leaveField()
{
    if (!isEditing())
        return false;
    const bool changed = editor_->hasChanged();
    endEditing();
    return changed && sendAction();
}

void HeadlessTextControl::stopEditing()
{
    if (editor_)
        editor_->stop();
    // Writes from code also come through here when this field is not being edited, so another
    // field's entry must be left in place.
    if (HeadlessControl* scope = container(); scope && scope->fieldBeingEdited_ == this)
        scope->fieldBeingEdited_ = nullptr;
}

} // namespace tintaro::platform::headless
