/*
 * Grades the contrast of two colours and shows the result as a row of labels. The row holds the
 * panel's colour and the one against it; a change to either ends in refresh(), which grades the
 * pair anew and rewrites the well, the texts and the accessible names together. A swap changes the
 * second colour here but hands the other to the callback, so the panel's side comes back through
 * showColour().
 */
#include "apps/panel/ContrastRow.h"

#include "platform/qt/ColorWell.h"
#include "platform/qt/ColourContrast.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace tintaro::panel {

namespace {

QString mark(bool passes)
{
    return passes ? QStringLiteral("✓") : QStringLiteral("✗");
}

QString spoken(bool passes)
{
    return passes ? QStringLiteral("passes") : QStringLiteral("fails");
}

} // namespace

// Each mark is judged by the rounded ratio, so the marks cannot contradict the figure beside them.
// A ratio of 4.56 becomes 45.6, is floored to 45 and gives 4.5: AA for normal text and AAA for
// large text pass, AAA for normal text (7.0) fails.
ContrastGrade ContrastGrade::of(const QColor& colour, const QColor& against)
{
    ContrastGrade grade;
    // A ratio of 4.499 is not 4.5: the criteria's thresholds are met or not
    // by the figure shown, rounded down. The small allowance keeps a ratio
    // that is a tenth exactly, computed a hair below it, at that tenth.
    grade.ratio = std::floor(platform::qt::contrastRatio(colour, against) * 10.0 + 1e-9) / 10.0;
    grade.normalAA = grade.ratio >= 4.5;
    grade.normalAAA = grade.ratio >= 7.0;
    grade.largeAA = grade.ratio >= 3.0;
    grade.largeAAA = grade.ratio >= 4.5;
    return grade;
}

QString ContrastGrade::ratioText() const
{
    return QString::number(ratio, 'f', 1) + QStringLiteral(":1");
}

// `takeColour` must hold a function: swap() calls it without a check.
ContrastRow::ContrastRow(std::function<void(const QColor&)> takeColour, QWidget* parent)
    : QWidget(parent), takeColour_(std::move(takeColour))
{
    setObjectName(QStringLiteral("contrastRow"));
    // Two lines, so that the row asks for no more width than the pages.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(2);
    auto* title = new QLabel(QStringLiteral("Contrast against"), this);
    againstWell_ = new platform::qt::ColorWell(this);
    againstWell_->setObjectName(QStringLiteral("contrastAgainst"));
    againstWell_->setFixedSize(28, 20);
    againstWell_->setAccessibleName(QStringLiteral("Colour to contrast against"));
    ratio_ = new QLabel(this);
    ratio_->setObjectName(QStringLiteral("contrastRatio"));
    ratio_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    marks_ = new QLabel(this);
    marks_->setObjectName(QStringLiteral("contrastMarks"));
    swapButton_ = new QToolButton(this);
    swapButton_->setObjectName(QStringLiteral("contrastSwap"));
    swapButton_->setText(QStringLiteral("S&wap"));
    swapButton_->setToolTip(QStringLiteral("Make the colour contrasted against the panel's colour, and the panel's colour the one contrasted against"));
    swapButton_->setAccessibleName(QStringLiteral("Swap the two colours"));
    connect(swapButton_, &QToolButton::clicked, this, [this] { swap(); });
    layout->addWidget(title, 0, 0);
    layout->addWidget(againstWell_, 0, 1);
    layout->addWidget(ratio_, 0, 2);
    layout->addWidget(swapButton_, 0, 4);
    // The empty column 3 takes up the spare width, which keeps the Swap button at the right edge.
    layout->setColumnStretch(3, 1);
    layout->addWidget(marks_, 1, 0, 1, 5);
    refresh();
}

void ContrastRow::showColour(const QColor& colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    refresh();
}

void ContrastRow::setAgainst(const QColor& against)
{
    // Brought to the RGB spec, whatever spec the caller's colour is in.
    against_ = against.toRgb();
    refresh();
}

void ContrastRow::swap()
{
    // Copied first, since setAgainst() overwrites against_. Until the callback brings the new
    // colour back through showColour(), both sides hold the same colour.
    const QColor taken = against_;
    setAgainst(colour_);
    takeColour_(taken);
}

void ContrastRow::refresh()
{
    const ContrastGrade grade = ContrastGrade::of(colour_, against_);
    againstWell_->setColour(against_);
    againstWell_->setToolTip(against_.name());
    ratio_->setText(grade.ratioText());
    marks_->setText(QStringLiteral("Normal text: AA %1  AAA %2    Large text: AA %3  AAA %4")
                        .arg(mark(grade.normalAA), mark(grade.normalAAA), mark(grade.largeAA), mark(grade.largeAAA)));
    // What a screen reader says: the figure in words, and each mark as a word.
    ratio_->setAccessibleName(QStringLiteral("Contrast ratio %1 to 1 against %2")
                                  .arg(QString::number(grade.ratio, 'f', 1), against_.name()));
    marks_->setAccessibleName(QStringLiteral("Normal text: AA %1, AAA %2. Large text: AA %3, AAA %4")
                                  .arg(spoken(grade.normalAA), spoken(grade.normalAAA), spoken(grade.largeAA),
                                      spoken(grade.largeAAA)));
}

} // namespace tintaro::panel
