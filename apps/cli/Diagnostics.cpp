#include "apps/cli/Diagnostics.h"

#include "base/TextEscape.h"

#include <cerrno>
#include <unistd.h>

namespace tintaro::cli {

void reportError(std::string_view message)
{
    std::string line = "tintaro: ";
    // Outside texts are quoted escaped where the message is made; whatever
    // got in unquoted (a path, a reason) is made safe here, while the
    // escapes already there stay as they are.
    if (base::needsNoEscape(message))
        line.append(message);
    else
        line += base::terminalSafeText(message);
    line += '\n';
    // One write per message keeps messages whole when stderr is shared.
    writeToStandardError(line);
}

void writeToStandardError(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        // A write may take only part of the text, so the loop goes on with the rest; EINTR is
        // retried, other failures end it silently.
        if (n > 0)
            text.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return;
    }
}

std::string quotedText(std::string_view text)
{
    return base::quotedEscapedText(text);
}

} // namespace tintaro::cli
