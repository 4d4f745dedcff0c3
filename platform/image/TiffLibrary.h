#pragma once

// libtiff, loaded the first time an image is read rather than when the
// program starts: a process that reads no image (the naming commands of the
// command-line tool) does not map libtiff and the codecs it brings.

#include <tiffio.h>

namespace tintaro::platform {

struct TiffLibrary {
    decltype(&TIFFOpenOptionsAlloc) openOptionsAlloc;
    decltype(&TIFFOpenOptionsFree) openOptionsFree;
    decltype(&TIFFOpenOptionsSetErrorHandlerExtR) openOptionsSetErrorHandlerExtR;
    decltype(&TIFFOpenOptionsSetWarningHandlerExtR) openOptionsSetWarningHandlerExtR;
    decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) openOptionsSetMaxSingleMemAlloc;
    decltype(&TIFFOpenExt) openExt;
    decltype(&TIFFClose) close;
    decltype(&TIFFGetField) getField;
    decltype(&TIFFReadRGBAImageOriented) readRGBAImageOriented;
};

/// The library, loaded once (safe from any thread); null when it cannot be
/// loaded, and then every later call says so again without trying anew.
const TiffLibrary* tiffLibrary();

} // namespace tintaro::platform
