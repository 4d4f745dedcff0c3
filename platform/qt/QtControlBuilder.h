#pragma once

#include "platform/Application.h"
#include "platform/layout/LayoutBinder.h"
#include "platform/qt/QtControl.h"
#include "platform/qt/QtFieldEditor.h"
#include "platform/qt/QtLoadedNib.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace tintaro::platform::qt {

/// Makes Qt widgets from a checked layout, and the adapter of each control:
/// the page -> QtView; QLineEdit, QLabel -> QtTextControl; QSlider ->
/// QtSlider; QProgressBar -> QtLevelControl; ColorWell -> QtColourWell;
/// QPushButton, QToolButton -> QtButton; QTextBrowser, QTextEdit ->
/// QtTextView; QDialog -> QtWindow, hidden. Qt's own loader makes the
/// widgets, from the checked description written back as a layout file,
/// never from the file the bundle holds. A page or sheet that would be
/// laid out past the pixel bound is refused before it is shown. A text
/// field with the owner as delegate gets a field editor.
class QtControlBuilder final : public layout::ControlBuilder {
public:
    explicit QtControlBuilder(Workspace& workspace) : workspace_(workspace) {}

    std::optional<NibLoadError> build(const layout::LayoutDescription& layout) override;
    Control* control(std::size_t index) const override;
    void connectAction(std::size_t index, ActionTarget& target, const std::string& selector) override;
    void connectDelegate(std::size_t index, TextFieldDelegate* delegate) override;

    /// What it made; the builder is empty afterwards.
    std::unique_ptr<QtLoadedNib> take();

private:
    std::optional<NibLoadError> checkLaidOutSize(const layout::LayoutDescription& layout,
        const std::vector<QWidget*>& widgets) const;

    Workspace& workspace_;
    // Destroyed in reverse: field editors, adapters, then the widgets.
    std::unique_ptr<QWidget> root_;
    std::vector<QPointer<QWidget>> windows_;
    std::vector<std::unique_ptr<QtControl>> owned_;
    std::vector<QtControl*> controls_; // by widget index; null for structure
    std::vector<std::unique_ptr<QtFieldEditor>> fieldEditors_;
};

} // namespace tintaro::platform::qt
