#include "platform/image/Image.h"

#include "platform/image/TiffLibrary.h"

#include <cstdarg>
#include <memory>

namespace tintaro::platform {

namespace {

// Button images are small; anything larger is refused before its pixels are
// allocated.
constexpr uint32_t maxDimension = 4096;
constexpr tmsize_t maxSingleAllocation = tmsize_t{64} << 20;

struct TiffCloser {
    const TiffLibrary* lib;
    void operator()(TIFF* tiff) const { lib->close(tiff); }
};
struct TiffOptionsFreer {
    const TiffLibrary* lib;
    void operator()(TIFFOpenOptions* options) const { lib->openOptionsFree(options); }
};

/// Keeps libtiff quiet (it would write to standard error) and remembers
/// whether it reported an error.
int noteError(TIFF*, void* userData, const char*, const char*, va_list)
{
    *static_cast<bool*>(userData) = true;
    return 1;  // handled: the process-wide handler is not called
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

uint32_t unpremultiplied(uint32_t channel, uint32_t alpha)
{
    if (alpha == 0)
        return 0;
    const uint32_t value = (channel * 255 + alpha / 2) / alpha;
    return value > 255 ? 255 : value;
}

/// libtiff's RGBA packing (A<<24 | B<<16 | G<<8 | R, alpha premultiplied)
/// as 0xAARRGGBB with straight alpha.
uint32_t argbFromTiff(uint32_t abgr)
{
    const uint32_t alpha = TIFFGetA(abgr);
    const uint32_t red = unpremultiplied(TIFFGetR(abgr), alpha);
    const uint32_t green = unpremultiplied(TIFFGetG(abgr), alpha);
    const uint32_t blue = unpremultiplied(TIFFGetB(abgr), alpha);
    return alpha << 24 | red << 16 | green << 8 | blue;
}

} // namespace

Image Image::withContentsOfFile(const std::string& path)
{
    Image image;
    bool failed = false;

    const TiffLibrary* lib = tiffLibrary();
    if (!lib)
        return image;
    const std::unique_ptr<TIFFOpenOptions, TiffOptionsFreer> options(lib->openOptionsAlloc(), TiffOptionsFreer {lib});
    if (!options)
        return image;
    lib->openOptionsSetErrorHandlerExtR(options.get(), noteError, &failed);
    lib->openOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    lib->openOptionsSetMaxSingleMemAlloc(options.get(), maxSingleAllocation);

    // "m": read, never map: a file cut short under a mapping would fault.
    const std::unique_ptr<TIFF, TiffCloser> tiff(lib->openExt(path.c_str(), "rm", options.get()), TiffCloser {lib});
    if (!tiff || failed)
        return image;

    uint32_t width = 0;
    uint32_t height = 0;
    if (lib->getField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1
        || lib->getField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1)
        return image;
    if (width == 0 || height == 0 || width > maxDimension || height > maxDimension)
        return image;

    std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
    const int read = lib->readRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1);
    if (read != 1 || failed)
        return image;

    for (uint32_t& pixel : raster)
        pixel = argbFromTiff(pixel);
    image.pixelWidth_ = static_cast<int>(width);
    image.pixelHeight_ = static_cast<int>(height);
    image.pixels_ = std::move(raster);
    image.width_ = width;
    image.height_ = height;
    return image;
}

} // namespace tintaro::platform
