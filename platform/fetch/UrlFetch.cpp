#include "platform/fetch/UrlFetch.h"
#include "platform/fetch/FetchRouting.h"

#include "platform/fetch/CurlLibrary.h"
#include "base/Ascii.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace tintaro::platform {

namespace {

std::mutex connectToMutex;
std::vector<std::string> connectToEntries;

// Schemes are ASCII; no locale takes part.
bool isHttpURL(const std::string& url)
{
    // A NUL would cut the text short on its way into libcurl.
    if (url.find('\0') != std::string::npos)
        return false;
    return base::startsWithIgnoringAsciiCase(url, "http://") || base::startsWithIgnoringAsciiCase(url, "https://");
}

struct EasyHandleDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct StringListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
using StringList = std::unique_ptr<curl_slist, StringListDeleter>;

StringList currentConnectTo(const CurlLibrary& curl)
{
    std::lock_guard lock(connectToMutex);
    curl_slist* list = nullptr;
    for (const std::string& entry : connectToEntries) {
        curl_slist* longer = curl.slistAppend(list, entry.c_str());
        if (!longer)
            break; // out of memory: fetch with what there is
        list = longer;
    }
    return StringList(list, StringListDeleter {&curl});
}

// The body as it arrives, refused past the cap: a Content-Length is not
// needed for the cap to hold (chunked and close-delimited bodies have none).
struct Body {
    std::string bytes;
    std::size_t maxBytes = 0;
    bool overflowed = false;
};

size_t receiveBody(char* data, size_t size, size_t count, void* userData)
{
    auto& body = *static_cast<Body*>(userData);
    const size_t length = size * count;
    if (length > body.maxBytes - body.bytes.size()) {
        body.overflowed = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    body.bytes.append(data, length);
    return length;
}

/// `status` is that of the last answer that came, 0 when none had one.
FetchError errorFor(CURLcode code, const Body& body, long status)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return FetchError::BadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return FetchError::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return FetchError::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return FetchError::TimedOut;
    case CURLE_HTTP_RETURNED_ERROR:
        return FetchError::HTTPStatus;
    case CURLE_FILESIZE_EXCEEDED:
        return FetchError::TooLarge;
    case CURLE_WRITE_ERROR:
        return body.overflowed ? FetchError::TooLarge : FetchError::Failed;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // After a redirect, one to file:, ftp: and the like; before any
        // answer with a status line, an HTTP/0.9 one, which is never taken.
        return status >= 300 && status <= 399 ? FetchError::Refused : FetchError::NotHTTP;
    case CURLE_TOO_MANY_REDIRECTS:
        return FetchError::TooManyRedirects;
    case CURLE_PEER_FAILED_VERIFICATION: // also CURLE_SSL_CACERT
        return FetchError::Untrusted;
    default:
        return FetchError::Failed;
    }
}

long milliseconds(std::chrono::milliseconds duration)
{
    // libcurl reads 0 as "no limit"; a limit of nothing is the shortest one.
    return std::max<long>(1, static_cast<long>(duration.count()));
}

} // namespace

base::Result<std::string, FetchFailure> fetchURL(const std::string& url, const FetchLimits& limits)
{
    if (!isHttpURL(url))
        return FetchFailure{FetchError::BadURL};

    const CurlLibrary* library = curlLibrary();
    if (!library)
        return FetchFailure{FetchError::Failed};
    const CurlLibrary& lib = *library;
    EasyHandle handle(lib.easyInit(), EasyHandleDeleter {library});
    if (!handle)
        return FetchFailure{FetchError::Failed};
    CURL* curl = handle.get();

    Body body;
    body.maxBytes = limits.maxBytes;
    const StringList connectTo = currentConnectTo(lib);

    // No CURLOPT_ACCEPT_ENCODING: nothing is decompressed, so a small
    // compressed answer cannot grow into a huge body.
    lib.easySetopt(curl, CURLOPT_URL, url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, std::max(0L, limits.maxRedirects));
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectTimeout));
    // The overall limit is the only one on a slow answer: a reply that is
    // whole within it is taken, however slowly it came.
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(limits.totalTimeout));
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    // Refuses a declared Content-Length past the cap before any byte is read.
    const auto declaredCap = static_cast<curl_off_t>(
        std::min<std::size_t>(limits.maxBytes, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())));
    lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, declaredCap);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, receiveBody);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &body);
    if (connectTo)
        lib.easySetopt(curl, CURLOPT_CONNECT_TO, connectTo.get());

    const CURLcode code = lib.easyPerform(curl);
    long status = 0;
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        const FetchError error = errorFor(code, body, status);
        // A large error page trips the size cap before FAILONERROR looks at
        // the status; it is the status that matters.
        if (error == FetchError::HTTPStatus || (error == FetchError::TooLarge && status >= 400))
            return FetchFailure{FetchError::HTTPStatus, status};
        return FetchFailure{error};
    }
    // FAILONERROR covers 4xx and 5xx; a 1xx or 3xx that ends the exchange
    // (a redirect without a Location, 304) is no body either.
    if (status < 200 || status > 299)
        return FetchFailure{FetchError::HTTPStatus, status};
    return std::move(body.bytes);
}

void setConnectTo(std::vector<std::string> entries)
{
    std::lock_guard lock(connectToMutex);
    connectToEntries = std::move(entries);
}

} // namespace tintaro::platform
