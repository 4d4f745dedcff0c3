#include "platform/image/TiffLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

namespace tintaro::platform {

namespace {

template <typename Function>
bool resolve(void* handle, const char* symbol, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    return function != nullptr;
}

std::optional<TiffLibrary> load()
{
    // RTLD_NOW: a symbol missing from an older libtiff shows here, not at
    // its first call.
    void* handle = dlopen(TINTARO_TIFF_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return std::nullopt;
    TiffLibrary tiff {};
    if (!resolve(handle, "TIFFOpenOptionsAlloc", tiff.openOptionsAlloc)
        || !resolve(handle, "TIFFOpenOptionsFree", tiff.openOptionsFree)
        || !resolve(handle, "TIFFOpenOptionsSetErrorHandlerExtR", tiff.openOptionsSetErrorHandlerExtR)
        || !resolve(handle, "TIFFOpenOptionsSetWarningHandlerExtR", tiff.openOptionsSetWarningHandlerExtR)
        || !resolve(handle, "TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.openOptionsSetMaxSingleMemAlloc)
        || !resolve(handle, "TIFFOpenExt", tiff.openExt) || !resolve(handle, "TIFFClose", tiff.close)
        || !resolve(handle, "TIFFGetField", tiff.getField)
        || !resolve(handle, "TIFFReadRGBAImageOriented", tiff.readRGBAImageOriented))
        return std::nullopt;
    return tiff;
}

} // namespace

const TiffLibrary* tiffLibrary()
{
    static std::once_flag once;
    static std::optional<TiffLibrary> library;
    std::call_once(once, [] { library = load(); });
    return library ? &*library : nullptr;
}

} // namespace tintaro::platform
