#pragma once

// libcurl, loaded the first time a fetch needs it rather than when the
// program starts: a process that never fetches (the naming commands of the
// command-line tool, a panel that never checks for updates) does not map
// libcurl and the thirty libraries it brings.

#include <curl/curl.h>

namespace tintaro::platform {

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

/// The library, loaded and globally initialised once (safe from any
/// thread); null when it cannot be loaded, and then every later call says so
/// again without trying anew.
const CurlLibrary* curlLibrary();

} // namespace tintaro::platform
