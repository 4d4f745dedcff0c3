#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tintaro::platform {

/// What a failed check reports.
struct AssertionFailureReport {
    std::string method;       // the operation, "provideNewView:"
    const void* object;       // the object that made the check
    std::string file;         // path of the source file
    int64_t line;
    std::string description;  // the fixed description
};

/// The exception the default handler throws: hosts catch it at their call
/// into a picker.
class AssertionFailure : public std::runtime_error {
public:
    explicit AssertionFailure(AssertionFailureReport report);
    const AssertionFailureReport& report() const { return report_; }

private:
    AssertionFailureReport report_;
};

/// NSAssertionHandler: receives failed checks and ends the operation under
/// way. The default throws AssertionFailure; a host (platform::Host) may
/// put another in force.
class AssertionHandler {
public:
    virtual ~AssertionHandler() = default;
    /// Ends the operation under way, normally by throwing. Should a handler
    /// return, the caller throws AssertionFailure itself.
    virtual void handleFailureInMethod(const AssertionFailureReport& report) = 0;

    /// The host's handler, or the default.
    static AssertionHandler& currentHandler();
};

} // namespace tintaro::platform
