#pragma once

// Starting a program as a child process and waiting for it, for the tests
// and benchmarks that run the built executables.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tintaro::testsupport {

/// Descriptors of ours that become the child's standard input, output and
/// error; -1 leaves the child ours.
struct ChildStreams {
    int in = -1;
    int out = -1;
    int err = -1;
};

/// Starts `executable` with `arguments` after its own name and the
/// environment `environment` (null-terminated; null for this process's
/// own). The child's process id; throws std::runtime_error when it cannot
/// be started.
pid_t startChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
    ChildStreams streams, char* const* environment = nullptr);

/// How a child ended.
struct ChildExit {
    int exitCode = -1;  // -1 when it was killed by a signal or could not be waited for
    int signal = 0;
};

/// Waits for the child `pid` to end.
ChildExit waitForChild(pid_t pid);

} // namespace tintaro::testsupport
