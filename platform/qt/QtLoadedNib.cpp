/*
 * Holds the widgets, adapters and field editors of one layout, and takes them down in a fixed
 * order.
 */
#include "platform/qt/QtLoadedNib.h"

#include <QLineEdit>

namespace tintaro::platform::qt {

QtLoadedNib::QtLoadedNib(QWidget* root, std::vector<QPointer<QWidget>> windows,
    std::vector<std::unique_ptr<QtControl>> controls, std::vector<std::unique_ptr<QtFieldEditor>> fieldEditors)
    : root_(root), windows_(std::move(windows)), controls_(std::move(controls)),
      fieldEditors_(std::move(fieldEditors))
{
}

QtLoadedNib::~QtLoadedNib()
{
    // Each field editor refers to its text control, so the editors go before the adapters.
    fieldEditors_.clear();
    controls_.clear();
    // A sheet may have been moved into the host's window: it goes by itself.
    for (const QPointer<QWidget>& window : windows_)
        delete window.data();
    // A widget deleted earlier, by the host or with its parent, reads as null here.
    delete root_.data();
}

QtFieldEditor* QtLoadedNib::fieldEditor(std::string_view name) const
{
    for (const auto& editor : fieldEditors_) {
        const QLineEdit* lineEdit = editor->lineEdit();
        if (lineEdit && lineEdit->objectName().toStdString() == name)
            return editor.get();
    }
    return nullptr;
}

} // namespace tintaro::platform::qt
