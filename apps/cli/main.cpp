// tintaro: the Tintaro colour picker's naming, completion, table checks,
// version check and about sheet on the command line.

#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"

#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // A run is short, and fresh pages cost about 3 us each to fault in (as
    // much as reading a whole entry of a table): memory freed along the way
    // (a table file's bytes, the table builder's staging) is kept for the
    // next allocations rather than given back to the system.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    try {
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return tintaro::cli::runTintaro(arguments);
    } catch (const std::exception& failure) {
        // Out of memory and the like: a message rather than an abort.
        tintaro::cli::reportError(std::string("internal error: ") + failure.what());
        return tintaro::cli::exitFailure;
    }
}
