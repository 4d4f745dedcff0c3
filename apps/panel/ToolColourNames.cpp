/*
 * Learns colour names by running the command-line tool in the background and keeps them by RGB
 * value. `request` queues the colours without a name and starts a run only when none is under way;
 * `startNext` sends the whole queue as one batch. `readAnswer` stores what came back, tells the
 * owner and goes on with whatever was queued meanwhile.
 */
#include "apps/panel/ToolColourNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <utility>

namespace tintaro::panel {

namespace {

// The answer for a history's colours is a few kilobytes; more is no answer of
// the tool's.
constexpr qint64 mostAnswerBytes = 1 << 20;
constexpr int answerTimeLimitMs = 20'000;

// Alpha is left out, as it is from the "#rrggbb" text sent to the tool: half-transparent and
// opaque #ff8000 both give 0xffff8000 and share one name.
QRgb keyOf(const QColor& colour)
{
    return qRgb(colour.red(), colour.green(), colour.blue());
}

} // namespace

ToolColourNames::ToolColourNames(QString tool, QString table, std::function<void()> namesChanged, QObject* parent)
    : QObject(parent), tool_(std::move(tool)), table_(std::move(table)), namesChanged_(std::move(namesChanged))
{
}

ToolColourNames::~ToolColourNames()
{
    if (running_) {
        // Disconnected first, because the wait below can emit `finished`, which would run
        // `readAnswer` on an object being destroyed.
        running_->disconnect(this);
        running_->kill();
        running_->waitForFinished(1000);
    }
}

QString ToolColourNames::nameOf(const QColor& colour) const
{
    return names_.value(keyOf(colour));
}

void ToolColourNames::request(const QList<QColor>& colours)
{
    for (const QColor& colour : colours) {
        const QString text = colour.name(QColor::HexRgb);
        if (!names_.contains(keyOf(colour)) && !queued_.contains(text))
            queued_.append(text);
    }
    if (!running_)
        startNext();
}

void ToolColourNames::startNext()
{
    if (queued_.isEmpty() || tool_.isEmpty())
        return;
    QStringList arguments{QStringLiteral("name"), QStringLiteral("--json"), QStringLiteral("--table"), table_};
    arguments.append(queued_);
    queued_.clear();
    running_ = new QProcess(this);
    running_->setProcessChannelMode(QProcess::SeparateChannels);
    running_->setStandardErrorFile(QProcess::nullDevice());
    connect(running_, &QProcess::finished, this, [this] { readAnswer(); });
    // A process that fails to start never emits `finished`, so this stands in for it. Other errors
    // are left alone: after a crash `finished` still comes, and a second `readAnswer` would find
    // `running_` null.
    connect(running_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            readAnswer();
    });
    running_->start(tool_, arguments);
    // The tool answers in milliseconds; one that hangs is stopped.
    QProcess* started = running_;
    QTimer::singleShot(answerTimeLimitMs, started, [started] { started->kill(); });
}

void ToolColourNames::readAnswer()
{
    // Cleared before `namesChanged_` is called, so that a request made from there can start a run
    // at once.
    QProcess* finished = std::exchange(running_, nullptr);
    const QByteArray answer = finished->read(mostAnswerBytes);
    finished->deleteLater();
    bool learned = false;
    for (const QByteArray& line : answer.split('\n')) {
        // A line that is not a JSON object, such as the empty piece after the last newline, gives
        // an empty object, hence an invalid colour, and is passed over.
        const QJsonObject named = QJsonDocument::fromJson(line).object();
        const QColor colour(named.value(QStringLiteral("input")).toString());
        const QString name = named.value(QStringLiteral("name")).toString();
        if (colour.isValid() && !name.isEmpty()) {
            names_.insert(keyOf(colour), name);
            learned = true;
        }
    }
    if (learned && namesChanged_)
        namesChanged_();
    startNext();
}

} // namespace tintaro::panel
