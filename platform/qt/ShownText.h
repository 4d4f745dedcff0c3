#pragma once

#include <QFontMetrics>
#include <QString>

namespace tintaro::platform::qt {

/// The widest a label's text is shown, in average characters of its font.
inline constexpr int maxShownLabelCharacters = 64;
/// The widest a button's title is shown, in average characters of its font.
inline constexpr int maxShownTitleCharacters = 24;

/// A text as a label or a button shows it: on one line (line breaks and
/// other control characters become spaces) and elided at its end to at most
/// `maxWidth` pixels of `metrics`. Texts from a table or from the network
/// can be any length; a widget sized to one would widen the whole window.
QString oneLineElided(const QString& text, const QFontMetrics& metrics, int maxWidth);

} // namespace tintaro::platform::qt
