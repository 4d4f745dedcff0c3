// Reads arbitrary bytes as the bundle's button image (a TIFF file, which a
// user can replace like any resource): an image that reads has sensible
// dimensions and one pixel for each place; one that does not has none.

#include "fuzz/FuzzCheck.h"
#include "platform/image/Image.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

using tintaro::platform::Image;

namespace {

using tintaro::fuzzing::require;

// The reader takes a path: one scratch file per process, rewritten for each
// input and removed when the process ends.
class ScratchFile {
public:
    ScratchFile()
        : path_((std::filesystem::temp_directory_path()
                    / ("tintaro-icon-fuzzer-" + std::to_string(::getpid()) + ".tiff"))
                    .string())
    {
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& scratchPath()
{
    static const ScratchFile file;
    return file.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream file(scratchPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        require(static_cast<bool>(file.flush()), "cannot write the scratch file");
    }
    const Image image = Image::withContentsOfFile(scratchPath());
    if (!image.isValid()) {
        require(image.pixels().empty(), "an unreadable image has pixels");
        return 0;
    }
    require(image.pixelWidth() > 0 && image.pixelHeight() > 0, "an image without area has pixels");
    require(image.pixelWidth() <= 4096 && image.pixelHeight() <= 4096, "an image past 4096 pixels a side was read");
    require(image.pixels().size()
            == static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()),
        "pixels do not fill the image");
    return 0;
}
