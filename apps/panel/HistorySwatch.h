#pragma once

#include "platform/qt/ColorWell.h"

#include <functional>

namespace tintaro::panel {

/// One colour of the history: a well that takes the focus, is used by a
/// click, Return or Space, copied by Ctrl+C and dragged out like any well.
/// The arrow keys ask the strip to move the focus.
class HistorySwatch final : public platform::qt::ColorWell {
public:
    HistorySwatch(const QColor& colour, std::function<void()> use, std::function<void(int)> step, QWidget* parent);

    QSize sizeHint() const override { return {18, 18}; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> use_;
    std::function<void(int)> step_;
    bool pressed_ = false;
};

} // namespace tintaro::panel
