// tintaro: the Tintaro colour picker's naming, completion, table checks,
// version check and about sheet on the command line.

#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return tintaro::cli::runTintaro(arguments);
    } catch (const std::exception& failure) {
        // Out of memory and the like: a message rather than an abort.
        tintaro::cli::reportError(std::string("internal error: ") + failure.what());
        return tintaro::cli::exitFailure;
    }
}
