#pragma once

#include <QLabel>

namespace tintaro::panel {

/// Says a short text to whoever follows the panel with a screen reader,
/// wherever the focus is. Qt 6.4 has no announcement event, so this is
/// what readers follow instead: a notification, drawn nowhere, whose name
/// becomes the text (property-change:accessible-name) and which is shown
/// anew (state-changed:showing), as readers speak a notification that
/// appears. Nothing is sent while no assistive technology client listens.
class ColourAnnouncer final : public QLabel {
    Q_OBJECT

public:
    explicit ColourAnnouncer(QWidget* parent);

    void announce(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tintaro::panel
