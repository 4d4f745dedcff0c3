#pragma once

#include "apps/panel/ColourHistory.h"

#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QToolButton;

namespace tintaro::panel {

class HistorySwatch;

/// The history as a strip of swatches under the pages, newest first. A
/// click, Return or Space makes a swatch's colour the panel's; each can be
/// dragged out, and Ctrl+C copies it; the arrow keys go from swatch to
/// swatch; each says its colour text and name in its tool-tip and to
/// assistive technology. "Clear history" empties it.
class HistoryStrip final : public QWidget {
public:
    /// `takeColour` makes a colour the panel's; `nameOf` gives a colour's
    /// name when it is known (empty otherwise).
    HistoryStrip(std::function<void(const QColor&)> takeColour, std::function<QString(const QColor&)> nameOf,
        QWidget* parent);
    ~HistoryStrip() override;

    const ColourHistory& history() const { return history_; }
    /// Replaces what the strip holds (the remembered history at start).
    void setHistory(ColourHistory history);
    /// Takes a colour the panel took; false when it was the newest already.
    bool take(const QColor& colour);
    void clear();
    /// Shows the names that became known since.
    void refreshNames();

    /// The swatches, newest first (for keyboard and tests).
    std::vector<HistorySwatch*> swatches() const { return swatches_; }
    /// What the strip's Tab stops are: its swatches and the clear button.
    QToolButton* clearButton() const { return clearButton_; }

private:
    void rebuild();
    void moveFocus(HistorySwatch* from, int step);

    std::function<void(const QColor&)> takeColour_;
    std::function<QString(const QColor&)> nameOf_;
    ColourHistory history_;
    std::vector<HistorySwatch*> swatches_;
    QGridLayout* grid_;
    QLabel* empty_;
    QToolButton* clearButton_;
};

} // namespace tintaro::panel
