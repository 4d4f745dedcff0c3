#pragma once

#include <QString>
#include <QUiLoader>

#include <vector>

namespace tintaro::platform::qt {

/// QUiLoader that makes our own widget classes (ColorWell) and records
/// every widget the layout itself declares, with the class it names, so
/// that the widgets Qt makes inside others (scroll bars, viewports, a line
/// edit's clear button) are never taken for the layout's controls.
class FormBuilder final : public QUiLoader {
public:
    struct Created {
        QWidget* widget;
        QString className;
    };

    FormBuilder();

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;

    /// The declared widgets in the order they were made; the first is the root.
    const std::vector<Created>& created() const { return created_; }

private:
    std::vector<Created> created_;
};

} // namespace tintaro::platform::qt
