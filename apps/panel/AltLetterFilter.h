#pragma once

#include <QObject>

namespace tintaro::panel {

/// Keeps Alt with a letter that is no mnemonic from typing that letter into
/// a text field (Qt's line edits take Alt+N as "n" on X11 and Wayland). A
/// mnemonic is a shortcut and never reaches the field; AltGr is no Alt and
/// still types what the keyboard layout puts on it. Filters the whole
/// application while it lives.
class AltLetterFilter final : public QObject {
public:
    explicit AltLetterFilter(QObject* parent);
    ~AltLetterFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tintaro::panel
