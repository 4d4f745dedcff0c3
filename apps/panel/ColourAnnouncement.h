#pragma once

#include <QColor>
#include <QString>

namespace tintaro::panel {

class PanelColourReader;

/// What a screen reader says when the panel's colour changes: the nearest
/// name and how close it is ("DarkOrange, 97 percent"), or the colour text
/// when there is no table to name it from ("#ff8000"). Every announcement
/// of a colour is made here.
QString colourAnnouncement(const QColor& colour, const PanelColourReader& names);

} // namespace tintaro::panel
