#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tintaro::platform::qt {
class ColorWell;
}

namespace tintaro::panel {

/// How a contrast ratio grades by WCAG 2.2's success criteria: the ratio
/// rounded down to one decimal, then held against 4.5:1 and 7:1 for
/// normal text and 3:1 and 4.5:1 for large text (AA and AAA).
struct ContrastGrade {
    double ratio = 1.0; ///< rounded down to one decimal
    bool normalAA = false;
    bool normalAAA = false;
    bool largeAA = false;
    bool largeAAA = false;

    static ContrastGrade of(const QColor& colour, const QColor& against);
    /// "4.6:1"
    QString ratioText() const;
};

/// The contrast of the panel's colour against a second colour ("against",
/// white at first): the ratio with its AA and AAA marks for normal and
/// large text, updated with every colour, and a Swap button that makes the
/// second colour the panel's and the panel's the second.
class ContrastRow final : public QWidget {
public:
    /// `takeColour` makes a colour the panel's (a swap hands it the other).
    ContrastRow(std::function<void(const QColor&)> takeColour, QWidget* parent);

    void showColour(const QColor& colour);
    void setAgainst(const QColor& against);
    QColor against() const { return against_; }
    /// The panel's colour becomes the one against, and that one the panel's.
    void swap();

private:
    void refresh();

    std::function<void(const QColor&)> takeColour_;
    QColor colour_ = Qt::black;
    QColor against_ = Qt::white;
    platform::qt::ColorWell* againstWell_;
    QLabel* ratio_;
    QLabel* marks_;
    QToolButton* swapButton_;
};

} // namespace tintaro::panel
