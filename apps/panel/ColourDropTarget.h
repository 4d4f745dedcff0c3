#pragma once

#include <QObject>

class QWidget;

namespace tintaro::panel {

class HostColourPanel;
class PanelColourReader;

/// Makes a window take dropped colours: Qt's colour data, or a text in any
/// form `tintaro name` reads, dropped anywhere on it (text fields included)
/// becomes the panel's colour. Other drops go where they would have gone.
class ColourDropTarget final : public QObject {
public:
    ColourDropTarget(HostColourPanel& panel, const PanelColourReader& reader, QWidget& window);
    ~ColourDropTarget() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HostColourPanel& panel_;
    const PanelColourReader& reader_;
    QWidget& window_;
};

} // namespace tintaro::panel
