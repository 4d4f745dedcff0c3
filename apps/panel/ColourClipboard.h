#pragma once

#include "apps/panel/CopyForms.h"

#include <QColor>
#include <QObject>

class QWidget;

namespace tintaro::panel {

class HostColourPanel;
class PanelColourReader;

/// The panel's colour and the clipboard, in one window. Ctrl+Shift+C copies
/// the panel's colour (colour data, and its text in the form last chosen
/// with "Copy as", #rrggbb at first) wherever the focus is; Ctrl+C does the
/// same unless a field has text selected, which it copies as usual; Ctrl+V
/// makes the clipboard's colour, or a text in any form `tintaro name`
/// reads, the panel's colour unless a text field has the focus, which
/// pastes as usual. A text that is no colour rings the bell and changes
/// nothing.
class ColourClipboard final : public QObject {
public:
    ColourClipboard(HostColourPanel& panel, const PanelColourReader& reader, QWidget& window);
    ~ColourClipboard() override;

    /// Puts the panel's colour on the clipboard, in the form chosen last.
    void copyColour();
    /// Puts `colour` on the clipboard with its text in `form`.
    void copyColourAs(CopyForm form, const QColor& colour);
    CopyForm copyForm() const { return form_; }
    void setCopyForm(CopyForm form) { form_ = form; }
    /// Takes the clipboard's colour; false (nothing changed) when it holds none.
    bool pasteColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HostColourPanel& panel_;
    const PanelColourReader& reader_;
    QWidget& window_;
    CopyForm form_ = CopyForm::Hex;
};

} // namespace tintaro::panel
