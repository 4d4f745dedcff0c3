#pragma once

#include "base/Result.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace tintaro::platform {

/// Bounds on one synchronous fetch.
struct FetchLimits {
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds totalTimeout{3000};
    std::size_t maxBytes = 64u << 10;
    long maxRedirects = 3;
};

enum class FetchError {
    BadURL,           // not an http or https URL
    HostNotFound,     // the host's name could not be resolved
    Unreachable,      // no connection
    TimedOut,         // a time limit ran out
    HTTPStatus,       // an answer other than 2xx
    TooLarge,         // a body beyond maxBytes
    Refused,          // a redirect to a protocol other than http and https
    TooManyRedirects, // more redirects than maxRedirects
    NotHTTP,          // an answer without an HTTP/1.0 or later status line (HTTP/0.9)
    Untrusted,        // an https server whose certificate is not trusted
    Failed,           // anything else
};

/// Why a fetch gave no body: the kind, and for HTTPStatus the status that
/// came (0 when there was none to read).
struct FetchFailure {
    FetchError error = FetchError::Failed;
    long httpStatus = 0;

    friend bool operator==(const FetchFailure& failure, FetchError error) { return failure.error == error; }
};

/// Fetches the body of an http or https URL. Redirects are followed only to
/// http and https, at most limits.maxRedirects times.
base::Result<std::string, FetchFailure> fetchURL(const std::string& url, const FetchLimits& limits = {});

} // namespace tintaro::platform
