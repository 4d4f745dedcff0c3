#pragma once

#include "platform/Controls.h"
#include "platform/qt/ActionBinding.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>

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

protected:
    void sendAction() { action_.send(*this); }

private:
    QPointer<QWidget> widget_;
    ActionBinding action_;
};

} // namespace tintaro::platform::qt
