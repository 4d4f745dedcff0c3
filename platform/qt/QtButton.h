#pragma once

#include "platform/qt/QtControl.h"

#include <QAbstractButton>

namespace tintaro::platform::qt {

/// Button over a QPushButton or QToolButton. A click sends the action only
/// while the button is enabled; a transparent button is hidden but keeps
/// its place in the layout.
class QtButton final : public QtControl, public Button {
public:
    explicit QtButton(QAbstractButton* button);

    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return enabled_; }
    void setTransparent(bool transparent) override;
    bool isTransparent() const override { return transparent_; }
    void setTitle(std::string_view title) override;
    std::string title() const override { return title_; }
    bool sendsActions() const override { return true; }

private:
    QPointer<QAbstractButton> button_;
    bool enabled_;
    bool transparent_ = false;
    std::string title_;
};

} // namespace tintaro::platform::qt
