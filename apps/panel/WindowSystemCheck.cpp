#include "apps/panel/WindowSystemCheck.h"

#include "base/TextEscape.h"

#include <QMessageLogContext>
#include <QString>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

bool xServerAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

/// Whether a compositor listens on WAYLAND_DISPLAY's socket: an absolute
/// path, or a name in XDG_RUNTIME_DIR.
bool waylandAnswers(const char* display)
{
    std::filesystem::path socketPath(display);
    if (socketPath.is_relative()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return false;
        socketPath = std::filesystem::path(runtime) / socketPath;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

} // namespace

std::optional<std::string> unansweredDisplay()
{
    if (isSet("QT_QPA_PLATFORM"))
        return std::nullopt;
    if (isSet("WAYLAND_DISPLAY") && waylandAnswers(std::getenv("WAYLAND_DISPLAY")))
        return std::nullopt;
    if (isSet("DISPLAY") && xServerAnswers())
        return std::nullopt;
    return whyNoDisplay();
}

std::string whyNoDisplay()
{
    // Outside text: whoever prints it escapes it.
    std::vector<std::string> named;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (isSet(name))
            named.emplace_back(std::getenv(name));
    if (named.empty())
        return "there is no display";
    if (named.size() == 1)
        return "the display " + named[0] + " does not answer";
    return "neither the display " + named[0] + " nor " + named[1] + " answers";
}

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
