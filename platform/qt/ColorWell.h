#pragma once

#include <QColor>
#include <QFrame>

namespace tintaro::platform::qt {

/// A framed patch of one colour: the named colour well of the picker page
/// and the panel's swatch. An invalid colour shows as "no colour" (a cross).
class ColorWell : public QFrame {
public:
    explicit ColorWell(QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

    QSize sizeHint() const override { return {56, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::white;
};

} // namespace tintaro::platform::qt
