#pragma once

#include "platform/StyledText.h"

class QTextDocument;

namespace tintaro::platform::qt {

/// Replaces the whole content of `document` with styled text: each run's
/// bold, italic, underline, point size, font family, colour and link
/// become its character format; '\n' separates paragraphs.
void writeStyledText(QTextDocument& document, const StyledText& text);

/// The document's content as styled text: adjacent stretches that look the
/// same form one run, and a paragraph break belongs to the run before it.
StyledText readStyledText(const QTextDocument& document);

} // namespace tintaro::platform::qt
