#include "apps/panel/WindowSystemCheck.h"

#include "base/TextEscape.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tintaro::panel {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;

/// A text from outside (a display's name, a plug-in's words) fit for one
/// line on a terminal: escaped as every message is, and bounded.
std::string oneLine(const QString& text)
{
    constexpr qsizetype limit = 300;
    const QString trimmed = text.trimmed();
    std::string line = base::escapedText(trimmed.left(limit).toStdString());
    if (trimmed.size() > limit)
        line += "...";
    return line;
}

/// Qt could not start any platform plug-in and is about to abort: say why
/// in one line and end as the panel ends without a display.
[[noreturn]] void endWithoutWindowSystem(const QString& fatal)
{
    // Qt's own first words on the platform (its qt.qpa categories) say
    // what failed; the fatal message only that nothing started.
    QString reason = fatal.section(QLatin1Char('\n'), 0, 0);
    {
        const std::lock_guard lock(heldLock);
        for (const HeldMessage& message : held) {
            if (message.category.starts_with("qt.qpa")) {
                reason = message.text;
                break;
            }
        }
    }
    std::fprintf(stderr,
        "tintaro-panel: no window system: %s (with --screenshot, QT_QPA_PLATFORM=offscreen draws without one)\n",
        oneLine(reason).c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    // Nothing of the half-made application may run its destructors.
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        endWithoutWindowSystem(text);
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.category ? context.category : "", text});
}

} // namespace

std::optional<std::string> missingWindowSystem()
{
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (with --screenshot, "
           "QT_QPA_PLATFORM=offscreen draws without one)";
}

WindowSystemStartGuard::WindowSystemStartGuard() : previous_(qInstallMessageHandler(holdMessage)) {}

WindowSystemStartGuard::~WindowSystemStartGuard()
{
    started();
}

void WindowSystemStartGuard::started()
{
    if (!active_)
        return;
    active_ = false;
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        previous_(message.type, context, message.text);
    }
}

} // namespace tintaro::panel
