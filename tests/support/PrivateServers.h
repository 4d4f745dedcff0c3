#pragma once

// Servers a test starts for itself and stops at its end: a D-Bus session
// bus of its own and an X server (Xvfb) on a display nobody else uses.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tintaro::testsupport {

/// The program's path when it is on PATH; nothing otherwise.
std::optional<std::string> findProgram(const std::string& name);

/// A program started with its standard output on a pipe, whose first line
/// it writes once it is ready; ended (SIGTERM, then waited for) with the object.
class ReadyServer {
public:
    /// `program` is a path or a name on PATH; `environment` holds NAME=VALUE
    /// settings added to this process's own.
    ReadyServer(const std::string& program, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment = {});
    ReadyServer(const ReadyServer&) = delete;
    ReadyServer& operator=(const ReadyServer&) = delete;
    ~ReadyServer();

    /// The first line it wrote, or empty when it did not start.
    const std::string& readyLine() const { return readyLine_; }
    bool isRunning() const { return pid_ > 0 && !readyLine_.empty(); }
    /// Why it is not running, for a skip message.
    const std::string& problem() const { return problem_; }
    /// The next line it writes, waiting a while; empty when none comes.
    std::string nextLine();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string readyLine_;
    std::string problem_;
};

/// dbus-daemon --session on a socket of its own.
class PrivateSessionBus final : public ReadyServer {
public:
    PrivateSessionBus();
    /// The bus's address, for DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return readyLine(); }
};

/// Xvfb on the first free display, with one X screen of each size
/// ("WIDTHxHEIGHTxDEPTH"); by default one of 1024x768 at 24 bits.
class XvfbServer final : public ReadyServer {
public:
    explicit XvfbServer(const std::vector<std::string>& screens = {"1024x768x24"});
    /// ":N", for DISPLAY.
    std::string display() const { return ":" + readyLine(); }
};

} // namespace tintaro::testsupport
