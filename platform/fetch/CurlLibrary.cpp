#include "platform/fetch/CurlLibrary.h"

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

std::optional<CurlLibrary> load()
{
    // RTLD_NOW: a symbol missing from an odd build shows here, not at its
    // first call. Never unloaded: libcurl keeps global state once initialised.
    void* handle = dlopen(TINTARO_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return std::nullopt;
    CurlLibrary curl {};
    decltype(&curl_global_init) globalInit = nullptr;
    if (!resolve(handle, "curl_global_init", globalInit) || !resolve(handle, "curl_easy_init", curl.easyInit)
        || !resolve(handle, "curl_easy_setopt", curl.easySetopt)
        || !resolve(handle, "curl_easy_perform", curl.easyPerform)
        || !resolve(handle, "curl_easy_getinfo", curl.easyGetinfo)
        || !resolve(handle, "curl_easy_cleanup", curl.easyCleanup)
        || !resolve(handle, "curl_slist_append", curl.slistAppend)
        || !resolve(handle, "curl_slist_free_all", curl.slistFreeAll))
        return std::nullopt;
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return std::nullopt;
    return curl;
}

} // namespace

const CurlLibrary* curlLibrary()
{
    static std::once_flag once;
    static std::optional<CurlLibrary> library;
    std::call_once(once, [] { library = load(); });
    return library ? &*library : nullptr;
}

} // namespace tintaro::platform
