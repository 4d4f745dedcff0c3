#pragma once

#include <QObject>

class QWidget;

namespace tintaro::panel {

class HostColorPanel;

/// The panel's colour and the clipboard, in one window. Ctrl+Shift+C copies
/// the panel's colour (colour data and colour text) wherever the focus is;
/// Ctrl+C does the same unless a field has text selected, which it copies
/// as usual; Ctrl+V with a colour or a colour text on the clipboard makes it
/// the panel's colour unless a text field has the focus, which pastes as usual.
class ColourClipboard final : public QObject {
public:
    ColourClipboard(HostColorPanel& panel, QWidget& window);
    ~ColourClipboard() override;

    /// Puts the panel's colour on the clipboard.
    void copyColour();
    /// Takes the clipboard's colour; false (nothing changed) when it holds none.
    bool pasteColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HostColorPanel& panel_;
    QWidget& window_;
};

} // namespace tintaro::panel
