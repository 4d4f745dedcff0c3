#pragma once

// Runs the built `tintaro` as a user would: with arguments and standard
// input, capturing what it writes and how it ends.

#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::testing {

struct Finished {
    std::string out;
    std::string err;
    int exitCode = -1;  // -1 when it was killed by a signal
    int signal = 0;
};

/// Runs `executable` (the built tool by default) with `arguments`, feeding
/// it `input` on standard input and then end of file. A run that takes
/// longer than a minute is killed, so that a hang fails instead of
/// stalling the suite.
Finished runTintaro(const std::vector<std::string>& arguments, std::string_view input = {},
    const std::filesystem::path& executable = TINTARO_CLI_PATH);

/// Variables to set (a value) or unset (nothing) for one run.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// runTintaro with the environment changed.
Finished runTintaroWith(const std::vector<std::string>& arguments, const EnvironmentChanges& environment,
    std::string_view input = {}, const std::filesystem::path& executable = TINTARO_CLI_PATH);

/// Runs the built tool with a pseudo-terminal as its standard input,
/// output and error, as in an interactive shell: `out` holds everything it
/// wrote (the terminal turns "\n" into "\r\n"), `err` stays empty.
Finished runTintaroOnTerminal(const std::vector<std::string>& arguments, const EnvironmentChanges& environment = {});

/// The tool with a pipe to its standard input and from its standard
/// output, for checking that answers come while input is still open.
class InteractiveTintaro {
public:
    explicit InteractiveTintaro(const std::vector<std::string>& arguments);
    ~InteractiveTintaro();
    InteractiveTintaro(const InteractiveTintaro&) = delete;
    InteractiveTintaro& operator=(const InteractiveTintaro&) = delete;

    /// Writes `text` to the tool's standard input.
    void send(std::string_view text);
    /// Reads standard output up to and including the next line ending;
    /// empty when the output ends (or a minute passes) first.
    std::string readLine();
    /// Closes standard input and waits: the exit status.
    int finish();

private:
    int pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

/// A fresh directory under the system's temporary one, removed with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// Writes `content` to the file `name` in the directory; its path.
    std::filesystem::path write(const std::string& name, std::string_view content) const;

private:
    std::filesystem::path path_;
};

/// An XML property list whose root dictionary maps each name to its
/// colour text, in the order given.
std::string colourTablePlist(const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace tintaro::testing
