/*
 * Runs helper programs as child processes, with standard output on a pipe whose first line is the
 * sign that the program is ready. The ReadyServer constructor finds the program, makes the pipe,
 * builds the environment, starts the child and waits for that line; what goes wrong on the way is
 * left in problem_. The two servers at the end only choose arguments that make their program print
 * something useful as that line.
 */
#include "tests/support/PrivateServers.h"

#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tintaro::testsupport {

namespace {

// A server that is not ready in this long never will be; a generous margin.
constexpr int readyTimeoutMs = 20'000;

/// The first line from `fd`, waiting at most readyTimeoutMs; empty on end or timeout.
std::string readFirstLine(int fd)
{
    // Reads byte by byte, so that what follows the line end stays in the pipe for the next call.
    // Only polls that bring nothing count towards the limit: 20,000 ms is 200 of them.
    std::string line;
    int waited = 0;
    while (waited < readyTimeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 100);
        if (polled < 0 && errno != EINTR)
            return {};
        if (polled <= 0) {
            waited += 100;
            continue;
        }
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // The stream has ended; a line cut off before its end is dropped, not returned.
        if (got <= 0)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
    return {};
}

} // namespace

std::optional<std::string> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty element of PATH means the current folder.
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::nullopt;
}

ReadyServer::ReadyServer(const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment)
{
    const std::optional<std::string> found
        = program.find('/') != std::string::npos ? std::optional<std::string>(program) : findProgram(program);
    if (!found) {
        problem_ = program + " is not installed";
        return;
    }
    int pipeEnds[2];
    // Close-on-exec keeps stray copies of the ends out of programs started meanwhile; a stray
    // write end would hide the end of the stream.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        problem_ = "no pipe for " + program;
        return;
    }
    std::vector<std::string> settings = environment;
    for (char** each = environ; *each; ++each)
        settings.emplace_back(*each);  // after ours: the first of a name wins
    // Points into the strings of `settings`, which must not grow or change from here until the
    // child has started.
    std::vector<char*> envp;
    for (std::string& setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);
    try {
        pid_ = startChild(*found, arguments, {-1, pipeEnds[1], -1}, envp.data());
    } catch (const std::runtime_error& error) {
        problem_ = error.what();
    }
    ::close(pipeEnds[1]);
    // Kept open: a server that writes more must not meet a closed pipe.
    output_ = pipeEnds[0];
    if (pid_ > 0)
        readyLine_ = readFirstLine(output_);
    // When startChild threw, pid_ is still -1 and problem_ already holds its message.
    if (pid_ > 0 && readyLine_.empty())
        problem_ = program + " did not start";
}

ReadyServer::~ReadyServer()
{
    // Without this check a failed start would call kill(-1), which signals every process this user
    // may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitForChild(pid_);
    }
    if (output_ >= 0)
        ::close(output_);
}

std::string ReadyServer::nextLine()
{
    return output_ >= 0 ? readFirstLine(output_) : std::string();
}

// Without forking, pid_ stays the bus itself, so the destructor ends the right process.
PrivateSessionBus::PrivateSessionBus() : ReadyServer("dbus-daemon", {"--session", "--nofork", "--print-address=1"}) {}

namespace {

// With -displayfd 1 the server picks a free display and writes its number to standard output,
// which becomes the ready line. Two screens A and B give "-screen 0 A -screen 1 B".
std::vector<std::string> xvfbArguments(const std::vector<std::string>& screens)
{
    // -noreset: a server that reset when its last client left would lose the root's colour.
    std::vector<std::string> arguments{"-displayfd", "1", "-nolisten", "tcp", "-noreset"};
    for (std::size_t number = 0; number < screens.size(); ++number)
        arguments.insert(arguments.end(), {"-screen", std::to_string(number), screens[number]});
    return arguments;
}

} // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& screens) : ReadyServer("Xvfb", xvfbArguments(screens)) {}

} // namespace tintaro::testsupport
