#include "apps/panel/PortalColourPicker.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tintaro::panel {

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");

// Questions to the bus itself are answered at once by a working bus.
constexpr int busQuestionMs = 2000;

/// Asks the bus daemon a question about a name; nothing when it gives no answer.
std::optional<QVariant> askBus(const QDBusConnection& connection, const QString& method, const QVariantList& arguments)
{
    QDBusMessage question = QDBusMessage::createMethodCall(busService, busPath, busService, method);
    question.setArguments(arguments);
    const QDBusMessage answer = connection.call(question, QDBus::Block, busQuestionMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    return answer.arguments().front();
}

/// A component of the portal's colour: finite, and within 0-1 once
/// rounding at the ends is forgiven.
std::optional<int> componentFromPortal(double value)
{
    if (!std::isfinite(value) || value < -0.001 || value > 1.001)
        return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

/// The colour of a successful answer's results (a{sv} with `color` as (ddd)).
PickOutcome colourFromResults(const QVariant& resultsArgument)
{
    const PickOutcome malformed = PickOutcome::failed(QStringLiteral("the desktop portal's answer holds no colour"));
    if (!resultsArgument.canConvert<QDBusArgument>())
        return malformed;
    const QDBusArgument results = resultsArgument.value<QDBusArgument>();
    if (results.currentSignature() != QLatin1String("a{sv}"))
        return malformed;
    QVariantMap map;
    results >> map;
    const QVariant colour = map.value(QStringLiteral("color"));
    if (!colour.canConvert<QDBusArgument>())
        return malformed;
    const QDBusArgument triple = colour.value<QDBusArgument>();
    // Reading a structure of another shape would go wrong inside the D-Bus library.
    if (triple.currentSignature() != QLatin1String("(ddd)"))
        return malformed;
    double red = 0, green = 0, blue = 0;
    triple.beginStructure();
    triple >> red >> green >> blue;
    triple.endStructure();
    const auto r = componentFromPortal(red), g = componentFromPortal(green), b = componentFromPortal(blue);
    if (!r || !g || !b)
        return malformed;
    return PickOutcome::picked(QColor(*r, *g, *b));
}

} // namespace

PortalColourPicker::PortalColourPicker(QDBusConnection connection, QWidget* parent, TimeLimits limits)
    : connection_(std::move(connection)), parent_(parent), limits_(limits)
{
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        // Let the portal take its dialog down too.
        if (!requestPath_.isEmpty())
            connection_.call(QDBusMessage::createMethodCall(
                                 QString::fromLatin1(serviceName), requestPath_, requestInterface, QStringLiteral("Close")),
                QDBus::NoBlock);
        finish(PickOutcome::failed(QStringLiteral("the desktop portal gave no answer in %1 s").arg(limits_.answerMs / 1000.0)));
    });
}

PortalColourPicker::~PortalColourPicker()
{
    stopListening();
}

bool PortalColourPicker::isOnBus(const QDBusConnection& connection, QString* whyNot)
{
    const auto say = [whyNot](const QString& reason) {
        if (whyNot)
            *whyNot = reason;
        return false;
    };
    if (!connection.isConnected())
        return say(QStringLiteral("there is no session bus"));
    const QString name = QString::fromLatin1(serviceName);
    if (const auto owned = askBus(connection, QStringLiteral("NameHasOwner"), {name}); owned && owned->toBool())
        return true;
    if (const auto startable = askBus(connection, QStringLiteral("ListActivatableNames"), {});
        startable && startable->toStringList().contains(name))
        return true;
    return say(QStringLiteral("there is no desktop portal on the session bus"));
}

void PortalColourPicker::pick(Done done)
{
    if (isPicking()) {
        done(PickOutcome::failed(QStringLiteral("a pick is already under way")));
        return;
    }
    if (!connection_.isConnected()) {
        done(PickOutcome::failed(QStringLiteral("there is no session bus")));
        return;
    }
    done_ = std::move(done);
    const quint64 thisPick = ++picks_;

    // The portal answers on a request object whose path follows from our
    // name on the bus and a token of ours: listen there before asking, so
    // that no answer can come before we hear.
    const QString token = QStringLiteral("tintaro_%1_%2").arg(QCoreApplication::applicationPid()).arg(thisPick);
    QString sender = connection_.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    listenAt(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), portalPath, screenshotInterface, QStringLiteral("PickColor"));
    call << parentWindowIdentifier() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, limits_.callMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, thisPick] {
        watcher->deleteLater();
        if (thisPick != picks_ || !isPicking())
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            finish(PickOutcome::failed(QStringLiteral("the desktop portal refused: %1").arg(
                reply.error().message().isEmpty() ? reply.error().name() : reply.error().message())));
            return;
        }
        // An older portal may choose the path itself.
        const QString path = reply.value().path();
        if (path != requestPath_)
            listenAt(path);
        answerTimer_.start(limits_.answerMs);
    });
}

void PortalColourPicker::listenAt(const QString& requestPath)
{
    stopListening();
    requestPath_ = requestPath;
    // Only the portal's own answers count: the sender is matched to its name's owner.
    connection_.connect(QString::fromLatin1(serviceName), requestPath_, requestInterface, QStringLiteral("Response"),
        this, SLOT(takeResponse(QDBusMessage)));
}

void PortalColourPicker::stopListening()
{
    if (requestPath_.isEmpty())
        return;
    connection_.disconnect(QString::fromLatin1(serviceName), requestPath_, requestInterface, QStringLiteral("Response"),
        this, SLOT(takeResponse(QDBusMessage)));
    requestPath_.clear();
}

void PortalColourPicker::takeResponse(const QDBusMessage& message)
{
    if (!isPicking() || message.path() != requestPath_)
        return;
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || !arguments.front().canConvert<uint>()) {
        finish(PickOutcome::failed(QStringLiteral("the desktop portal's answer is malformed")));
        return;
    }
    switch (arguments.front().toUInt()) {
    case 0:
        finish(colourFromResults(arguments.at(1)));
        return;
    case 1:
        finish(PickOutcome::cancelled());
        return;
    default:
        finish(PickOutcome::failed(
            QStringLiteral("the desktop portal ended the pick (response %1)").arg(arguments.front().toUInt())));
        return;
    }
}

void PortalColourPicker::finish(const PickOutcome& outcome)
{
    answerTimer_.stop();
    stopListening();
    Done done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(outcome);
}

QString PortalColourPicker::parentWindowIdentifier() const
{
    // The portal names X11 windows as "x11:" and the hexadecimal id; a
    // Wayland parent needs an exported handle we do not have.
    if (!parent_ || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const QWindow* window = parent_->window()->windowHandle();
    return window ? QStringLiteral("x11:%1").arg(window->winId(), 0, 16) : QString();
}

} // namespace tintaro::panel
