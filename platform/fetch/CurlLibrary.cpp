/*
 * Opens the curl library at run time, fills a table of its functions and gives every caller the
 * same table. curlLibrary() runs load() once and keeps the outcome, success or failure, for the
 * life of the process. Callers need to test only the returned pointer, since a table that lacks a
 * function is not handed out.
 */
#include "platform/fetch/CurlLibrary.h"

#include "platform/DynamicLibrary.h"

#include <mutex>
#include <optional>

namespace tintaro::platform {

namespace {

std::optional<CurlLibrary> load()
{
    void* handle = openLibrary(TINTARO_CURL_LIBRARY);
    if (!handle)
        return std::nullopt;
    CurlLibrary curl {};
    decltype(&curl_global_init) globalInit = nullptr;
    if (!resolveSymbol(handle, "curl_global_init", globalInit) || !resolveSymbol(handle, "curl_easy_init", curl.easyInit)
        || !resolveSymbol(handle, "curl_easy_setopt", curl.easySetopt)
        || !resolveSymbol(handle, "curl_easy_perform", curl.easyPerform)
        || !resolveSymbol(handle, "curl_easy_getinfo", curl.easyGetinfo)
        || !resolveSymbol(handle, "curl_easy_cleanup", curl.easyCleanup)
        || !resolveSymbol(handle, "curl_slist_append", curl.slistAppend)
        || !resolveSymbol(handle, "curl_slist_free_all", curl.slistFreeAll))
        return std::nullopt;
    // Runs only after every symbol has resolved; it is needed just here, so it has no place in the
    // table.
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
