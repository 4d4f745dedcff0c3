/*
 * Reads a file in chunks, up to the reader's input limit, and passes the bytes to readRTF; an
 * unopened file or a failed read gives nullopt.
 */
#include "platform/StyledText.h"

#include "platform/rtf/RTFReader.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace tintaro::platform {

std::optional<StyledText> StyledText::fromRTFFile(const std::string& path)
{
    const RTFLimits limits;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Read no more than the reader would look at, whatever the file's size.
    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    while (bytes.size() < limits.maxInputBytes && file) {
        const std::size_t wanted = std::min(chunk.size(), limits.maxInputBytes - bytes.size());
        file.read(chunk.data(), static_cast<std::streamsize>(wanted));
        bytes.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    // Running into the end of the file sets failbit along with eofbit, so testing fail() here
    // would reject every file shorter than the limit.
    if (file.bad())
        return std::nullopt;
    return readRTF(bytes, limits);
}

} // namespace tintaro::platform
