#pragma once

#include "apps/panel/ScreenColourPicker.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QDBusMessage;

namespace tintaro::panel {

/// Picks through the freedesktop desktop portal: the Screenshot
/// interface's PickColor, whose answer comes later as the Response signal
/// of a request object. Works on any display the portal serves, Wayland
/// included. The call and the wait for the answer are both asynchronous
/// and bounded in time; an answer that is not a colour fails the pick.
class PortalColourPicker final : public QObject, public ScreenColourPicker {
    Q_OBJECT
public:
    struct TimeLimits {
        int callMs = 10'000;     // for the method's own reply
        int answerMs = 120'000;  // for the user to pick, once the portal has the request
    };

    static constexpr const char* serviceName = "org.freedesktop.portal.Desktop";

    /// `parent` names the window the portal's dialog belongs to (may be null).
    PortalColourPicker(QDBusConnection connection, QWidget* parent, TimeLimits limits);
    explicit PortalColourPicker(QDBusConnection connection, QWidget* parent = nullptr)
        : PortalColourPicker(std::move(connection), parent, TimeLimits{})
    {
    }
    ~PortalColourPicker() override;

    /// Whether the bus has the portal: its name has an owner or can be
    /// started. When not, `whyNot` says so (no bus, or no portal on it).
    static bool isOnBus(const QDBusConnection& connection, QString* whyNot);

    void pick(Done done) override;
    bool isPicking() const override { return static_cast<bool>(done_); }
    QString description() const override { return QStringLiteral("the desktop portal"); }

private slots:
    void takeResponse(const QDBusMessage& message);

private:
    void listenAt(const QString& requestPath);
    void stopListening();
    void finish(const PickOutcome& outcome);
    QString parentWindowIdentifier() const;

    QDBusConnection connection_;
    QPointer<QWidget> parent_;
    TimeLimits limits_;
    QTimer answerTimer_;
    QString requestPath_;
    Done done_;
    quint64 picks_ = 0;  // tells a late reply from the pick it belonged to
};

} // namespace tintaro::panel
