#pragma once

#include "platform/Controls.h"
#include "platform/qt/ActionBinding.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>

namespace tintaro::platform::qt {

/// The base of every Qt control adapter: the widget it stands for (which
/// the adapter does not own, and which may go first) and the action it
/// sends. Each adapter is the context of its widget's connections, so
/// destroying the adapter silences the widget.
class QtControl : public QObject, public virtual Control {
public:
    explicit QtControl(QWidget* widget) : widget_(widget) {}

    /// The widget; null once it has been destroyed.
    QWidget* widget() const { return widget_; }
    std::string name() const { return widget_ ? widget_->objectName().toStdString() : std::string(); }

    /// Whether a user's act on this kind of control can send an action.
    virtual bool sendsActions() const { return false; }
    void setAction(ActionBinding action) { action_ = std::move(action); }
    const ActionBinding& action() const { return action_; }

    /// Whether the user changes this control in small steps that each send
    /// the action (a slider's drag or arrow keys), not once (a field's Return).
    virtual bool changesInSteps() const { return false; }
    /// Whether the action being sent now comes from such a control: how a
    /// colour handed to the panel was made. False outside an action.
    static bool sendingStepAction() { return sendingStep_; }

protected:
    void sendAction();

private:
    static inline bool sendingStep_ = false;

    QPointer<QWidget> widget_;
    ActionBinding action_;
};

inline void QtControl::sendAction()
{
    // Actions run on the one GUI thread; one may send another. The flag, not
    // the control, is kept: an action may delete its sender.
    const bool outer = std::exchange(sendingStep_, changesInSteps());
    action_.send(*this);
    sendingStep_ = outer;
}

} // namespace tintaro::platform::qt
