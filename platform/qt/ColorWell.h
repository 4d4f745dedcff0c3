#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace tintaro::platform::qt {

/// A framed patch of one colour: the named colour well of the picker page
/// and the panel's swatch. An invalid colour shows as "no colour" (a cross).
/// A colour can be dragged out of it, as colour data and colour text.
///
/// To assistive technology it is an image whose name is its colour, as
/// text and name ("#ff8c00, DarkOrange"), and whose description is what it
/// is (its accessible description, or else its accessible name); the name
/// is made only when a client asks for it.
class ColorWell : public QFrame {
public:
    explicit ColorWell(QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

    /// Names a colour for the spoken form; an empty name says only the text.
    using Namer = std::function<QString(const QColor&)>;
    void setNamer(Namer namer);
    /// The colour as assistive technology reads it: "#ff8c00, DarkOrange",
    /// "#ff8c00" unnamed, "no colour".
    QString spokenColour() const;
    /// Whether assistive technology reads the colour as the well's name; a
    /// well that names itself in full (a history swatch) turns it off.
    bool speaksColour() const { return speaksColour_; }
    void setSpeaksColour(bool speaks) { speaksColour_ = speaks; }

    QSize sizeHint() const override { return {56, 40}; }

    /// What a drag out of the well carries; null for "no colour".
    std::unique_ptr<QMimeData> dragData() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void tellNameChanged();

    QColor colour_ = Qt::white;
    Namer namer_;
    bool speaksColour_ = true;
    std::optional<QPoint> pressedAt_;
};

} // namespace tintaro::platform::qt
