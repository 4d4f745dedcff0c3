#pragma once

#include "platform/Controls.h"

#include <string>
#include <string_view>

namespace tintaro::platform {
class ActionTarget;
}

namespace tintaro::platform::headless {

/// What every headless control has besides its kind: a name (the layout's
/// objectName), an optional target and action, and the page or sheet it
/// sits on, which decides whether the user can reach it.
class HeadlessTextControl;

class HeadlessControl : public virtual Control {
public:
    explicit HeadlessControl(std::string name = {}) : name_(std::move(name)) {}
    HeadlessControl(const HeadlessControl&) = delete;
    HeadlessControl& operator=(const HeadlessControl&) = delete;

    const std::string& name() const { return name_; }

    /// The action that a user's act on the control sends to `target`
    /// (not owned; it must outlive the control). An empty action sends nothing.
    void setTarget(ActionTarget* target, std::string action);
    ActionTarget* target() const { return target_; }
    const std::string& action() const { return action_; }

    /// The page or sheet that holds the control (not owned; it must outlive
    /// the control), or none.
    void setContainer(HeadlessControl* container) { container_ = container; }
    HeadlessControl* container() const { return container_; }

    /// Whether the user can act on the control now: not while a sheet is
    /// modal for the window under it.
    virtual bool acceptsInput() const;

    /// The control whose action is being sent, innermost first; null
    /// outside any action. A beep during an action is about that control.
    static const HeadlessControl* sendingAction() { return sending_; }

protected:
    /// Sends the action to the target with this control as the sender;
    /// false when there is nothing to send. Callers make it their last step,
    /// since the target may change anything.
    bool sendAction();

private:
    friend class HeadlessTextControl;

    std::string name_;
    ActionTarget* target_ = nullptr;
    std::string action_;
    HeadlessControl* container_ = nullptr;
    // Kept by a page or sheet: the one text control being edited on it.
    HeadlessTextControl* fieldBeingEdited_ = nullptr;
    // Set while sendAction runs, and put back after it: a fact of the call stack.
    static thread_local const HeadlessControl* sending_;
};

} // namespace tintaro::platform::headless
