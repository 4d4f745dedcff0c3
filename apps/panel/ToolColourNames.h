#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace tintaro::panel {

/// Names of colours as the command-line tool beside the panel gives them
/// with the Tintaro bundle's table (`tintaro name --json --table TABLE`),
/// asked in the background: a name is known once the tool has answered,
/// and `namesChanged` is called then. The panel itself loads no table.
class ToolColourNames final : public QObject {
public:
    ToolColourNames(QString tool, QString table, std::function<void()> namesChanged, QObject* parent);
    ~ToolColourNames() override;

    /// The name, once known; empty until then.
    QString nameOf(const QColor& colour) const;
    /// Asks for the names not known yet.
    void request(const QList<QColor>& colours);

private:
    void startNext();
    void readAnswer();

    QString tool_;
    QString table_;
    std::function<void()> namesChanged_;
    QHash<QRgb, QString> names_;
    QStringList queued_;
    QProcess* running_ = nullptr;
};

} // namespace tintaro::panel
