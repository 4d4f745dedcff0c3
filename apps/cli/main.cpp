// tintaro: the Tintaro colour picker's naming, completion, table checks,
// version check and about sheet on the command line.

#include "apps/cli/Commands.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tintaro::cli::runTintaro(arguments);
}
