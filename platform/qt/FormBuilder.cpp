#include "platform/qt/FormBuilder.h"

#include "platform/qt/ColorWell.h"

namespace tintaro::platform::qt {

FormBuilder::FormBuilder()
{
    // A layout names only classes we know: no designer plug-in is ever loaded.
    clearPluginPaths();
}

QWidget* FormBuilder::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    QWidget* widget = nullptr;
    if (className == QLatin1String("ColorWell")) {
        widget = new ColorWell(parent);
        widget->setObjectName(name);
    } else {
        widget = QUiLoader::createWidget(className, parent, name);
    }
    if (widget)
        created_.push_back({widget, className});
    return widget;
}

} // namespace tintaro::platform::qt
