/*
 * Picks the handler for failed checks, the host's or a throwing fallback, and builds the text that
 * AssertionFailure carries.
 */
#include "platform/AssertionHandler.h"

#include "platform/Host.h"

#include <utility>

namespace tintaro::platform {

namespace {

std::string describe(const AssertionFailureReport& report)
{
    return "*** Assertion failure in " + report.method + ", " + report.file + ":" + std::to_string(report.line)
        + ": " + report.description;
}

class ThrowingHandler final : public AssertionHandler {
public:
    void handleFailureInMethod(const AssertionFailureReport& report) override
    {
        throw AssertionFailure(report);
    }
};

} // namespace

// The base is initialised before report_, so describe reads the report before it is moved from.
AssertionFailure::AssertionFailure(AssertionFailureReport report)
    : std::runtime_error(describe(report)), report_(std::move(report))
{
}

AssertionHandler& AssertionHandler::currentHandler()
{
    static ThrowingHandler fallback;
    // Asked anew on each call; nothing is remembered here.
    AssertionHandler* installed = Host::installedAssertionHandler();
    return installed ? *installed : fallback;
}

} // namespace tintaro::platform
