#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>

#include <memory>
#include <optional>

class QMimeData;

namespace tintaro::platform::qt {

/// A framed patch of one colour: the named colour well of the picker page
/// and the panel's swatch. An invalid colour shows as "no colour" (a cross).
/// A colour can be dragged out of it, as colour data and colour text.
class ColorWell : public QFrame {
public:
    explicit ColorWell(QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

    QSize sizeHint() const override { return {56, 40}; }

    /// What a drag out of the well carries; null for "no colour".
    std::unique_ptr<QMimeData> dragData() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor colour_ = Qt::white;
    std::optional<QPoint> pressedAt_;
};

} // namespace tintaro::platform::qt
