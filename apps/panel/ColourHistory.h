#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

namespace tintaro::panel {

/// The colours the panel last took, newest first: at most `capacity`, each
/// once (taking one again brings it to the front), 8-bit and opaque.
class ColourHistory {
public:
    static constexpr qsizetype capacity = 32;

    const QList<QColor>& colours() const { return colours_; }
    /// Brings `colour` to the front; false when it was there already.
    bool take(const QColor& colour);
    void clear() { colours_.clear(); }

    /// As kept in the settings: colour texts, newest first.
    QStringList toTexts() const;
    /// Reads what the settings hold: only #rrggbb texts count, the first
    /// `capacity` distinct ones, the rest is dropped; anything else gives
    /// an empty history.
    static ColourHistory fromTexts(const QStringList& texts);

private:
    QList<QColor> colours_;
};

} // namespace tintaro::panel
