#pragma once

#include <QColor>
#include <QString>

namespace tintaro::panel {

class PanelColourReader;

/// What a screen reader says when the panel's colour changes: the nearest
/// name, then the colour in plain words and its hue family ("Teal: strong
/// bluish green, green family"). Heard at every pick, paste and Select, it
/// stays short: the closeness is said only when the name is not the
/// colour's own ("DarkOrange, 99 percent: vivid orange, orange family"),
/// as the page's closeness label gives it anyway. Without a table to name
/// from, the colour text stands for the name ("#ff8000: vivid orange,
/// orange family"). Every announcement of a colour is made here.
QString colourAnnouncement(const QColor& colour, const PanelColourReader& names);

} // namespace tintaro::panel
