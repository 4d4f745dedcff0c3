#pragma once

// Loading a shared library by name on first use, for services whose library
// only some commands need: a process that never uses them never maps them.

#include <dlfcn.h>

namespace tintaro::platform {

/// The library at `path`, opened once and never unloaded (RTLD_NODELETE: the
/// libraries keep global state once initialised); null when it cannot be
/// opened. RTLD_NOW: a symbol missing from an odd build shows here, not at
/// its first call.
inline void* openLibrary(const char* path)
{
    return dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

/// Sets `function` to `symbol` of `library`; false when it has none.
template <typename Function>
bool resolveSymbol(void* library, const char* symbol, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, symbol));
    return function != nullptr;
}

} // namespace tintaro::platform
