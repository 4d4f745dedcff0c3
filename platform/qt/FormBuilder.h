#pragma once

#include <QString>
#include <QUiLoader>

#include <memory>
#include <vector>

namespace tintaro::platform::qt {

/// QUiLoader that makes our own widget classes (ColorWell) and records
/// every widget the layout itself declares, with the class it names, so
/// that the widgets Qt makes inside others (scroll bars, viewports, a line
/// edit's clear button) are never taken for the layout's controls. It
/// loads no designer plug-in: every class a layout may name is built in.
class FormBuilder final : public QUiLoader {
public:
    struct Created {
        QWidget* widget;
        QString className;
    };

    /// A builder made without scanning for designer plug-ins.
    static std::unique_ptr<FormBuilder> make();

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;

    /// The declared widgets in the order they were made; the first is the root.
    const std::vector<Created>& created() const { return created_; }

private:
    FormBuilder() = default;

    std::vector<Created> created_;
};

} // namespace tintaro::platform::qt
