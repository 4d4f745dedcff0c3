/*
 * Starts the tintaro executable as a child process and collects what it writes, its exit code and
 * its signal. A run goes over pipes, with one poll loop that feeds input and gathers both outputs;
 * over a pseudo-terminal, where both outputs arrive mixed; or as a dialogue in which the test
 * alternates between sending and reading lines and then finishes. Each way strips proxy settings
 * from the environment and limits how long it waits for output. With pipes, this side must close
 * its copies of the child's ends, or the end of the output is never seen. Temporary directories
 * and generated colour tables supply the files.
 */
#include "RunTintaro.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>

extern char** environ;

namespace tintaro::testing {

namespace {

// Covers a whole run up to the end of its output; in a dialogue it starts afresh with each
// readLine().
constexpr auto runLimit = std::chrono::seconds(60);

using testsupport::FileDescriptor;

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

// O_CLOEXEC keeps a child from inheriting the test's own ends. A child that held the write end of
// its own input would never see that input end.
Pipe makePipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    return Pipe{FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

/// A peer that goes away must not kill the test with SIGPIPE.
void ignoreBrokenPipes()
{
    // With the signal ignored, writing to a closed pipe fails with EPIPE instead, which the write
    // loops take as a reason to stop.
    static const bool done = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

/// The test's environment without proxy settings, which would send the
/// tool's requests for the loopback server elsewhere.
/// With `changes` applied: each variable set to its value, or unset.
/// The strings live in `storage`.
std::vector<char*> environmentWithoutProxies(const EnvironmentChanges& changes = {},
    std::vector<std::string>* storage = nullptr)
{
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('='));
        // A changed variable is skipped here and added at the end if it has a value, so no name
        // occurs twice and one without a value is simply absent.
        const bool changed = std::any_of(changes.begin(), changes.end(),
            [&](const auto& change) { return change.first == name; });
        if (changed)
            continue;
        // Proxy variables are in use in both cases, such as http_proxy and HTTP_PROXY, so names
        // are compared in lower case. One set through `changes` is not filtered.
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower != "http_proxy" && lower != "https_proxy" && lower != "all_proxy" && lower != "no_proxy")
            variables.push_back(*variable);
    }
    if (storage) {
        // The pointers lead into the strings, so the vector must not grow: moving a short string
        // moves its characters too and would leave earlier pointers dangling.
        storage->reserve(changes.size());
        for (const auto& [name, value] : changes) {
            if (value) {
                storage->push_back(name + "=" + *value);
                variables.push_back(storage->back().data());
            }
        }
    }
    variables.push_back(nullptr);
    return variables;
}

pid_t spawn(const std::filesystem::path& executable, const std::vector<std::string>& arguments, int in, int out,
    int err, const EnvironmentChanges& changes = {})
{
    std::vector<std::string> storage;
    std::vector<char*> environment = environmentWithoutProxies(changes, &storage);
    return testsupport::startChild(executable, arguments, {in, out, err}, environment.data());
}

// Never negative, because poll() takes a negative timeout as "wait for ever"; past the deadline it
// gets 0 and returns at once.
int millisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

Finished runTintaro(const std::vector<std::string>& arguments, std::string_view input,
    const std::filesystem::path& executable)
{
    return runTintaroWith(arguments, {}, input, executable);
}

Finished runTintaroWith(const std::vector<std::string>& arguments, const EnvironmentChanges& environment,
    std::string_view input, const std::filesystem::path& executable)
{
    ignoreBrokenPipes();
    Pipe in = makePipe();
    Pipe out = makePipe();
    Pipe err = makePipe();
    const pid_t pid = spawn(executable, arguments, in.read.get(), out.write.get(), err.write.get(), environment);
    // The child has its own copies. While this side kept a write end open, reading the output
    // would never come to an end.
    in.read.reset();
    out.write.reset();
    err.write.reset();
    ::fcntl(in.write.get(), F_SETFL, O_NONBLOCK);

    Finished finished;
    std::size_t sent = 0;
    // Nothing to send, so the input is closed at once and a tool that reads it sees the end
    // instead of waiting.
    if (input.empty())
        in.write.reset();
    const auto deadline = std::chrono::steady_clock::now() + runLimit;
    bool killed = false;
    while (out.read.get() >= 0 || err.read.get() >= 0) {
        // poll() skips negative descriptors and reports nothing for them, so streams already
        // closed can keep their places in the array.
        pollfd fds[3] = {{out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}, {in.write.get(), POLLOUT, 0}};
        const int ready = ::poll(fds, 3, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the deadline has passed, a negative value that poll() itself failed; the
        // child is killed in both cases, so the wait below can end.
        if (ready <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (fds[2].revents != 0) {
            // The write end is non-blocking, so this takes what fits and returns to reading. A
            // blocking write of a large input could wait for the child while the child waits for
            // its full output pipe to be emptied.
            const ssize_t n = ::write(in.write.get(), input.data() + sent, input.size() - sent);
            if (n > 0)
                sent += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size())
                in.write.reset();
        }
        FileDescriptor* sources[2] = {&out.read, &err.read};
        std::string* sinks[2] = {&finished.out, &finished.err};
        for (int i = 0; i < 2; ++i) {
            // Not a test for POLLIN alone: a hang-up is reported as POLLHUP, and the read that
            // returns 0 is what closes the stream.
            if (fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(sources[i]->get(), buffer, sizeof buffer);
            if (n > 0)
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                sources[i]->reset();
        }
    }
    const testsupport::ChildExit ended = testsupport::waitForChild(pid);
    finished.exitCode = ended.exitCode;
    finished.signal = ended.signal;
    if (killed)
        finished.err += "\n[killed after running for too long]\n";
    return finished;
}

Finished runTintaroOnTerminal(const std::vector<std::string>& arguments, const EnvironmentChanges& environment)
{
    // Everything that allocates happens before the fork, so the child has nothing to do but call
    // execve. The pointers are taken once the strings are complete, as a later insertion could
    // move them.
    std::vector<std::string> storage;
    std::vector<char*> variables = environmentWithoutProxies(environment, &storage);
    std::vector<std::string> argumentStrings{TINTARO_CLI_PATH};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("forkpty failed");
    // _exit() leaves without running the test's exit handlers or flushing its buffers a second
    // time; 127 is the shell's code for a command that could not be run.
    if (pid == 0) {
        ::execve(TINTARO_CLI_PATH, argv.data(), variables.data());
        ::_exit(127);
    }
    FileDescriptor master(terminal);
    // The terminal carries both output streams, so `out` holds error messages as well and `err`
    // stays empty unless the run is killed.
    Finished finished;
    const auto deadline = std::chrono::steady_clock::now() + runLimit;
    bool killed = false;
    for (;;) {
        pollfd fd{master.get(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(master.get(), buffer, sizeof buffer);
        if (n > 0)
            finished.out.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;  // EIO once the child has closed its side
    }
    const testsupport::ChildExit ended = testsupport::waitForChild(pid);
    finished.exitCode = ended.exitCode;
    finished.signal = ended.signal;
    if (killed)
        finished.err += "\n[killed after running for too long]\n";
    return finished;
}

InteractiveTintaro::InteractiveTintaro(const std::vector<std::string>& arguments)
{
    ignoreBrokenPipes();
    Pipe in = makePipe();
    Pipe out = makePipe();
    // The error stream is the test's own, so messages of the tool show up in the test log and not
    // in readLine().
    pid_ = spawn(TINTARO_CLI_PATH, arguments, in.read.get(), out.write.get(), STDERR_FILENO);
    input_ = in.write.release();
    output_ = out.read.release();
}

// After finish() there is no process left to end. Otherwise the kill comes first, so that the
// draining and waiting in finish() cannot hang on a tool that does not stop by itself.
InteractiveTintaro::~InteractiveTintaro()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish();
    }
    if (output_ >= 0)
        ::close(output_);
}

// Goes on after partial writes. A failed write ends it silently, and after finish() it does
// nothing.
void InteractiveTintaro::send(std::string_view text)
{
    while (!text.empty() && input_ >= 0) {
        const ssize_t n = ::write(input_, text.data(), text.size());
        if (n > 0)
            text.remove_prefix(static_cast<std::size_t>(n));
        else if (errno != EINTR)
            return;
    }
}

std::string InteractiveTintaro::readLine()
{
    const auto deadline = std::chrono::steady_clock::now() + runLimit;
    for (;;) {
        // Looked at before polling, because one read can bring several lines: after "a\nb\n" the
        // first call returns "a\n" and the next finds "b\n" here. A returned line keeps its
        // newline, so an empty string means that the output ended, failed or took too long.
        if (const auto newline = pending_.find('\n'); newline != std::string::npos) {
            std::string line = pending_.substr(0, newline + 1);
            pending_.erase(0, newline + 1);
            return line;
        }
        pollfd fd{output_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0)
            return {};
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

int InteractiveTintaro::finish()
{
    // Closing the input comes first: it tells the tool to end, and only then does the draining
    // below reach the end of the output.
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    // Drain whatever is left so that the tool never blocks on a full pipe.
    char buffer[4096];
    while (output_ >= 0 && ::read(output_, buffer, sizeof buffer) > 0) {
    }
    const int exitCode = testsupport::waitForChild(pid_).exitCode;
    // Marks the process as gone, so a second call returns -1 and the destructor does not kill a
    // process that has since been given the same number.
    pid_ = -1;
    return exitCode;
}

TemporaryDirectory::TemporaryDirectory()
{
    // mkdtemp() replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tintaro-cli-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    // The overload with an error code does not throw for file system errors, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::write(const std::string& name, std::string_view content) const
{
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + file.string());
    // Closes the file on the way out, also when a failed write throws.
    FileDescriptor closer(fd);
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n <= 0)
            throw std::runtime_error("cannot write " + file.string());
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return file;
}

std::string colourTablePlist(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<plist version=\"1.0\">\n<dict>\n";
    // Names and texts go in unescaped and in the given order. Callers can thus write &#10; to get
    // a line break, but must escape & and < themselves; the order is what settles ties between
    // equal colours.
    for (const auto& [name, text] : entries)
        plist += "\t<key>" + name + "</key>\n\t<string>" + text + "</string>\n";
    plist += "</dict>\n</plist>\n";
    return plist;
}

} // namespace tintaro::testing
