/*
 * Starts a program with posix_spawn and collects how it ended with waitpid; the id from startChild
 * goes to waitForChild once, since a successful wait reaps the child.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tintaro::testsupport {

pid_t startChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
    ChildStreams streams, char* const* environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {streams.in, streams.out, streams.err};
    for (int i = 0; i < 3; ++i) {
        if (sources[i] >= 0)
            posix_spawn_file_actions_adddup2(&actions, sources[i], targets[i]);
    }

    std::vector<std::string> argvStrings{executable.string()};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken once argvStrings is complete, as a later reallocation would leave
    // them dangling.
    for (std::string& argument : argvStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int status = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(),
        environment ? environment : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0)
        throw std::runtime_error("cannot start " + executable.string());
    return pid;
}

ChildExit waitForChild(pid_t pid)
{
    int status = 0;
    pid_t waited = -1;
    // A handled signal can interrupt waitpid while the child is still running, so the call is
    // repeated.
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid)
        return {};
    // An exit with code 3 gives {3, 0}; a kill by SIGKILL gives {-1, 9}.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

} // namespace tintaro::testsupport
