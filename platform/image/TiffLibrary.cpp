/*
 * Loads libtiff at run time and hands out a table of its functions. The first call to tiffLibrary
 * runs load under a once flag, and later calls share that result, whether it is a table or a
 * failure.
 */
#include "platform/image/TiffLibrary.h"

#include "platform/DynamicLibrary.h"

#include <mutex>
#include <optional>

namespace tintaro::platform {

namespace {

std::optional<TiffLibrary> load()
{
    void* handle = openLibrary(TINTARO_TIFF_LIBRARY);
    if (!handle)
        return std::nullopt;
    TiffLibrary tiff {};
    // All or nothing: one missing symbol rejects the library, so callers holding a table need not
    // test its pointers one by one.
    if (!resolveSymbol(handle, "TIFFOpenOptionsAlloc", tiff.openOptionsAlloc)
        || !resolveSymbol(handle, "TIFFOpenOptionsFree", tiff.openOptionsFree)
        || !resolveSymbol(handle, "TIFFOpenOptionsSetErrorHandlerExtR", tiff.openOptionsSetErrorHandlerExtR)
        || !resolveSymbol(handle, "TIFFOpenOptionsSetWarningHandlerExtR", tiff.openOptionsSetWarningHandlerExtR)
        || !resolveSymbol(handle, "TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.openOptionsSetMaxSingleMemAlloc)
        || !resolveSymbol(handle, "TIFFOpenExt", tiff.openExt) || !resolveSymbol(handle, "TIFFClose", tiff.close)
        || !resolveSymbol(handle, "TIFFGetField", tiff.getField)
        || !resolveSymbol(handle, "TIFFReadRGBAImageOriented", tiff.readRGBAImageOriented))
        return std::nullopt;
    return tiff;
}

} // namespace

const TiffLibrary* tiffLibrary()
{
    static std::once_flag once;
    static std::optional<TiffLibrary> library;
    std::call_once(once, [] { library = load(); });
    // Points into the static, so callers share one table and must not free it.
    return library ? &*library : nullptr;
}

} // namespace tintaro::platform
