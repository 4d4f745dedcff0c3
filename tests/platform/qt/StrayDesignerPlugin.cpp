// A Qt Designer plug-in that no layout of ours needs, put on the plug-in
// path of a panel run: loading it would map it, and the test sees that.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

class StrayDesignerPlugin final : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return {}; }
};

#include "StrayDesignerPlugin.moc"
