#pragma once

#include "platform/Nib.h"
#include "platform/qt/QtControl.h"
#include "platform/qt/QtFieldEditor.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

namespace tintaro::platform::qt {

/// A layout loaded by QtNibLoader: its widgets, their adapters and field
/// editors. Destroying it silences the adapters first (no action can fire
/// while widgets go), then deletes whatever widgets are still alive: a
/// host may delete the page it embedded before the layout goes.
class QtLoadedNib final : public LoadedNib {
public:
    QtLoadedNib(QWidget* root, std::vector<QPointer<QWidget>> windows,
        std::vector<std::unique_ptr<QtControl>> controls, std::vector<std::unique_ptr<QtFieldEditor>> fieldEditors);
    ~QtLoadedNib() override;
    QtLoadedNib(const QtLoadedNib&) = delete;
    QtLoadedNib& operator=(const QtLoadedNib&) = delete;

    QWidget* root() const { return root_; }

    /// The adapter of the control of that name and kind, or null.
    template <class T>
    T* find(std::string_view name) const
    {
        for (const auto& control : controls_)
            if (control->name() == name)
                if (T* found = dynamic_cast<T*>(control.get()))
                    return found;
        return nullptr;
    }

    /// The field editor of the line edit of that name, or null.
    QtFieldEditor* fieldEditor(std::string_view name) const;

private:
    QPointer<QWidget> root_;
    std::vector<QPointer<QWidget>> windows_;
    std::vector<std::unique_ptr<QtControl>> controls_;
    std::vector<std::unique_ptr<QtFieldEditor>> fieldEditors_;
};

} // namespace tintaro::platform::qt
