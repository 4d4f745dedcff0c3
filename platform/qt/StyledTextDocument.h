#pragma once

#include "platform/StyledText.h"

#include <QColor>

#include <optional>

class QTextDocument;

namespace tintaro::platform::qt {

/// Where links must stay readable: the background they are drawn on, and
/// the colour they take instead of their own when it lacks contrast there.
struct LinkLegibility {
    QColor background;
    QColor readableLink;
};

/// Replaces the whole content of `document` with styled text: each run's
/// bold, italic, underline, point size, font family, colour and link
/// become its character format; '\n' separates paragraphs. With
/// `legibility`, a link whose colour lacks contrast against the background
/// is drawn in the readable colour; reading gives its own colour back.
void writeStyledText(QTextDocument& document, const StyledText& text,
    const std::optional<LinkLegibility>& legibility = std::nullopt);

/// The document's content as styled text: adjacent stretches that look the
/// same form one run, and a paragraph break belongs to the run before it.
StyledText readStyledText(const QTextDocument& document);

} // namespace tintaro::platform::qt
