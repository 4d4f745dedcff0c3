/*
 * Shows a colour history as a grid of swatches and keeps the two in step. Whatever changes the
 * history ends in rebuild(), which throws the old swatches away, makes new ones in history order
 * and then has refreshNames() label them. Place n in the swatch list thus stands for colour n of
 * the history. Swatches report back through two callbacks: one hands their colour to the owner,
 * the other moves the focus along the list.
 */
#include "apps/panel/HistoryStrip.h"

#include "apps/panel/HistorySwatch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace tintaro::panel {

namespace {

// Two rows of sixteen fit the narrowest page.
constexpr int swatchesPerRow = 16;

} // namespace

HistoryStrip::HistoryStrip(
    std::function<void(const QColor&)> takeColour, std::function<QString(const QColor&)> nameOf, QWidget* parent)
    : QWidget(parent), takeColour_(std::move(takeColour)), nameOf_(std::move(nameOf))
{
    setObjectName(QStringLiteral("historyStrip"));
    setAccessibleName(QStringLiteral("History"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("History"), this);
    layout->addWidget(title, 0, Qt::AlignTop);
    auto* swatchArea = new QWidget(this);
    grid_ = new QGridLayout(swatchArea);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(2);
    empty_ = new QLabel(QStringLiteral("Colours you take appear here"), swatchArea);
    empty_->setEnabled(false);
    grid_->addWidget(empty_, 0, 0, 1, swatchesPerRow);
    layout->addWidget(swatchArea, 1);
    clearButton_ = new QToolButton(this);
    clearButton_->setObjectName(QStringLiteral("clearHistory"));
    clearButton_->setText(QStringLiteral("Clear"));
    clearButton_->setToolTip(QStringLiteral("Clear history"));
    clearButton_->setAccessibleName(QStringLiteral("Clear history"));
    connect(clearButton_, &QToolButton::clicked, this, [this] { clear(); });
    layout->addWidget(clearButton_, 0, Qt::AlignTop);
    // Needs the grid, the empty label and the clear button, so it comes after all of them are
    // made.
    rebuild();
}

HistoryStrip::~HistoryStrip() = default;

void HistoryStrip::setHistory(ColourHistory history)
{
    history_ = std::move(history);
    rebuild();
}

bool HistoryStrip::take(const QColor& colour)
{
    // A colour the history refuses leaves it as it was, so the swatches and the focus are left
    // alone.
    if (!history_.take(colour))
        return false;
    rebuild();
    return true;
}

void HistoryStrip::clear()
{
    history_.clear();
    rebuild();
}

void HistoryStrip::rebuild()
{
    // The focus stays on the same place of the strip, as a list's does.
    qsizetype focusedPlace = -1;
    // The place is read before the old swatches are hidden, because a hidden widget loses the
    // focus. It stays -1 when the focus is elsewhere, and then no focus is set at the end.
    for (std::size_t place = 0; place < swatches_.size(); ++place)
        if (swatches_[place]->hasFocus())
            focusedPlace = static_cast<qsizetype>(place);
    // A swatch may be the one whose key or click led here: it goes later.
    for (HistorySwatch* swatch : swatches_) {
        grid_->removeWidget(swatch);
        swatch->hide();
        swatch->deleteLater();
    }
    swatches_.clear();

    const QList<QColor>& colours = history_.colours();
    for (qsizetype place = 0; place < colours.size(); ++place) {
        // A copy, which the callback below captures too: using the colour may change the history
        // that the list belongs to.
        const QColor colour = colours[place];
        auto* swatch = new HistorySwatch(
            colour, [this, colour] { takeColour_(colour); },
            [this, place](int step) { moveFocus(swatches_[static_cast<std::size_t>(place)], step); },
            grid_->parentWidget());
        swatch->setObjectName(QStringLiteral("historySwatch%1").arg(place));
        // Places fill a row before the next one starts: place 17 goes to row 1, column 1.
        grid_->addWidget(swatch, static_cast<int>(place / swatchesPerRow), static_cast<int>(place % swatchesPerRow));
        if (place > 0)
            setTabOrder(swatches_.back(), swatch);
        swatches_.push_back(swatch);
    }
    if (!swatches_.empty())
        setTabOrder(swatches_.back(), clearButton_);
    // The label shares the grid's first row with the swatches, so it shows just while there are
    // none.
    empty_->setVisible(colours.isEmpty());
    clearButton_->setEnabled(!colours.isEmpty());
    refreshNames();
    // With fewer swatches than before, the focus goes to the last one: place 5 of a strip that now
    // has three becomes place 2.
    if (focusedPlace >= 0 && !swatches_.empty())
        swatches_[static_cast<std::size_t>(std::min<qsizetype>(focusedPlace, swatches_.size() - 1))]->setFocus();
}

void HistoryStrip::refreshNames()
{
    // Runs on the existing swatches without rebuilding them, so it can be called again when names
    // arrive later. The spoken place counts from 1, unlike the object name, which counts from 0.
    for (std::size_t place = 0; place < swatches_.size(); ++place) {
        HistorySwatch* swatch = swatches_[place];
        const QString text = swatch->colour().name(QColor::HexRgb);
        const QString name = nameOf_ ? nameOf_(swatch->colour()) : QString();
        const QString told = name.isEmpty() ? text : text + QStringLiteral(": ") + name;
        swatch->setToolTip(told);
        swatch->setAccessibleName(QStringLiteral("History colour %1, %2").arg(place + 1).arg(told));
    }
}

void HistoryStrip::moveFocus(HistorySwatch* from, int step)
{
    const auto at = std::find(swatches_.begin(), swatches_.end(), from);
    if (at == swatches_.end())
        return;
    // Steps past an end stop there instead of wrapping: from place 2 of three swatches, a step of
    // 1 gives 3 and is clamped to 2. The list cannot be empty here, since the swatch was found in
    // it.
    const auto place = std::clamp<std::ptrdiff_t>(
        (at - swatches_.begin()) + step, 0, static_cast<std::ptrdiff_t>(swatches_.size()) - 1);
    swatches_[static_cast<std::size_t>(place)]->setFocus(Qt::OtherFocusReason);
}

} // namespace tintaro::panel
