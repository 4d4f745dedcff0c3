#include "apps/cli/Diagnostics.h"

#include "apps/cli/JsonWriter.h"

#include <cerrno>
#include <unistd.h>

namespace tintaro::cli {

void reportError(std::string_view message)
{
    std::string line = "tintaro: ";
    line.append(message);
    line += '\n';
    // One write per message keeps messages whole when stderr is shared.
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return;
    }
}

std::string quotedText(std::string_view text)
{
    std::string out;
    appendJsonString(out, text);
    return out;
}

} // namespace tintaro::cli
