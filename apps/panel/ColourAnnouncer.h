#pragma once

#include <QLabel>

namespace tintaro::panel {

/// Says a short text to whoever follows the panel with a screen reader,
/// wherever the focus is. Qt 6.4 has no announcement event, so it sends
/// what a reader presents a notification that appears by: a notification,
/// drawn nowhere, whose name becomes the text
/// (object:property-change:accessible-name) and which is shown anew
/// (object:state-changed:showing). Nothing is sent while no assistive
/// technology client listens.
class ColourAnnouncer final : public QLabel {
    Q_OBJECT

public:
    explicit ColourAnnouncer(QWidget* parent);

    void announce(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tintaro::panel
