// A stand-in for the desktop portal's Screenshot interface, on the bus of
// DBUS_SESSION_BUS_ADDRESS. It answers PickColor as its argument says:
//   colour R G B   the request's Response: 0 and that colour
//   cancel         Response 1 (the user cancelled)
//   other          Response 2 (the portal ended it)
//   error          an error reply instead of a request
//   silent         a request, then nothing
//   malformed      Response 0 with a colour of the wrong shape
// It writes "ready" on standard output once it owns the portal's name, and
// one line "PickColor PARENT TOKEN" for every call.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <cstdio>

namespace {

class Screenshot final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit Screenshot(QStringList answer) : answer_(std::move(answer)) {}

public slots:
    QDBusObjectPath PickColor(const QString& parentWindow, const QVariantMap& options)
    {
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        std::printf("PickColor %s %s\n", qPrintable(parentWindow.isEmpty() ? QStringLiteral("-") : parentWindow),
            qPrintable(token));
        std::fflush(stdout);
        const QString mode = answer_.value(0);
        if (mode == QLatin1String("error")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"), QStringLiteral("no screen to pick from"));
            return {};
        }
        QString sender = message().service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        // The answer goes out before the reply: a caller that listens only
        // once the reply is in never hears it.
        if (mode != QLatin1String("silent"))
            respond(path, mode);
        return QDBusObjectPath(path);
    }

private:
    void respond(const QString& path, const QString& mode)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"));
        QVariantMap results;
        uint response = 0;
        if (mode == QLatin1String("colour")) {
            QDBusArgument colour;
            colour.beginStructure();
            colour << answer_.value(1).toDouble() << answer_.value(2).toDouble() << answer_.value(3).toDouble();
            colour.endStructure();
            results.insert(QStringLiteral("color"), QVariant::fromValue(colour));
        } else if (mode == QLatin1String("malformed")) {
            results.insert(QStringLiteral("color"), QStringLiteral("#ff0000"));
        } else {
            response = mode == QLatin1String("cancel") ? 1 : 2;
        }
        signal << response << results;
        QDBusConnection::sessionBus().send(signal);
    }

    QStringList answer_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList answer = application.arguments().mid(1);
    if (answer.isEmpty()) {
        std::fprintf(stderr, "usage: tintaro_fake_portal colour R G B | cancel | other | error | silent | malformed\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Screenshot screenshot(answer);
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &screenshot,
            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "tintaro_fake_portal: cannot own the portal's name: %s\n",
            qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "FakePortal.moc"
