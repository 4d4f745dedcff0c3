#include "platform/qt/FormBuilder.h"

#include "platform/qt/ColorWell.h"

#include <QCoreApplication>
#include <QStringList>

namespace tintaro::platform::qt {

namespace {

/// Empties the application's library paths while it lives. QUiLoader's
/// constructor loads every designer plug-in under those paths at once
/// (Qt Quick's brings Qt QML, Qt Quick and Qt Network with Kerberos and
/// the proxy library), before clearPluginPaths() could stop it. The paths
/// are process-wide: this is for the GUI thread, where widgets are made,
/// and only for the moment the loader is made.
class LibraryPathsSetAside {
public:
    LibraryPathsSetAside() : paths_(QCoreApplication::libraryPaths()) { QCoreApplication::setLibraryPaths({}); }
    ~LibraryPathsSetAside() { QCoreApplication::setLibraryPaths(paths_); }
    LibraryPathsSetAside(const LibraryPathsSetAside&) = delete;
    LibraryPathsSetAside& operator=(const LibraryPathsSetAside&) = delete;

private:
    const QStringList paths_;
};

} // namespace

std::unique_ptr<FormBuilder> FormBuilder::make()
{
    const LibraryPathsSetAside setAside;
    std::unique_ptr<FormBuilder> builder(new FormBuilder);
    // A layout names only classes we know: none is ever looked for in a plug-in.
    builder->clearPluginPaths();
    return builder;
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
