#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace tintaro::panel {

class PanelColourReader;

/// The forms "Copy as" writes a colour in. The numeric ones read back
/// (pasted into the panel, or given to `tintaro name`) as the same colour.
enum class CopyForm { Hex, Rgb, Hsl, Oklch, Name, NameAndText, NameAndDescription };

/// Every form, in the order the menu offers them.
const QList<CopyForm>& allCopyForms();

/// The form's key in the settings ("hex", "rgb", ...), and back.
QString copyFormKey(CopyForm form);
std::optional<CopyForm> copyFormOfKey(const QString& key);

/// What the menu calls the form: "#rrggbb", "rgb(r g b)", "Name", ...
QString copyFormTitle(CopyForm form);

/// `colour` written in `form`: "#ff8000", "rgb(255 128 0)",
/// "hsl(30.1 100% 50%)", "oklch(73.5% 0.172 52.3)", "DarkOrange",
/// "DarkOrange #ff8c00", "DarkOrange (vivid orange · orange family)". The
/// name forms name the colour as the Tintaro page does; without a table
/// they write the colour text (and the description after it).
QString copyText(CopyForm form, const QColor& colour, const PanelColourReader& names);

} // namespace tintaro::panel
