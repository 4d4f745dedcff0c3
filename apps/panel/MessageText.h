#pragma once

#include "base/TextEscape.h"

#include <QString>

#include <string>
#include <string_view>

namespace tintaro::panel {

/// An outside text (a path, an argument, a name, a reason) ready to go into
/// a message on standard error: escaped by the rule both programs follow
/// (base/TextEscape.h), so that it can neither steer the terminal nor
/// reorder the line.
inline std::string messageText(std::string_view text)
{
    return base::escapedText(text);
}

inline std::string messageText(const QString& text)
{
    return base::escapedText(text.toStdString());
}

} // namespace tintaro::panel
