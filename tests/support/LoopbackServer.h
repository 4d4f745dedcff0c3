#pragma once

// A real HTTP server on 127.0.0.1 for tests that fetch: well-behaved
// answers and the misbehaviours a fetch must survive (silence, trickles,
// endless and compressed bodies, redirect traps, resets).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::testsupport {

/// What the server does with a request for a path.
class Reply {
public:
    /// A complete answer with a Content-Length.
    static Reply body(std::string body, std::string contentType = "text/plain", int status = 200);
    /// A complete 200 answer in chunks, with no Content-Length.
    static Reply chunked(std::string body, std::string contentType = "text/plain");
    /// An empty answer with this status, such as 404 or 500.
    static Reply status(int status);
    /// A redirect to `location`, which may be any URL (file:///etc/passwd too).
    static Reply redirect(std::string location, int status = 302);
    /// A redirect to the path that was asked for, forever.
    static Reply redirectLoop();
    /// The whole answer of `body()`, but only `milliseconds` after the request.
    static Reply afterDelay(int milliseconds, std::string body, std::string contentType = "text/plain");
    /// Takes the request and never answers, until the client leaves.
    static Reply neverAnswer();
    /// The head at once, then the body one byte a second.
    static Reply trickle(std::string body);
    /// 200 with a chunked body that never ends.
    static Reply endlessChunked();
    /// 200, Content-Encoding gzip, a body that inflates to gigabytes of zeros.
    static Reply gzipBomb();
    /// Declares the whole body, sends its first half, then resets the connection.
    static Reply resetMidBody(std::string body);
    /// These bytes and nothing else, then the end of the connection: no
    /// status line of the server's own, so `bytes` alone is the answer (an
    /// HTTP/0.9 one, when it holds no status line either).
    static Reply raw(std::string bytes);

    enum class Kind { Body, Delayed, Chunked, Redirect, RedirectLoop, NeverAnswer, Trickle, EndlessChunked, GzipBomb, ResetMidBody, Raw };

private:
    friend class LoopbackServer;
    Reply(Kind kind) : kind_(kind) {}

    Kind kind_;
    int status_ = 200;
    int delayMilliseconds_ = 0;
    std::string contentType_;
    std::string body_;
    std::string location_;
};

/// One request as the server received it.
struct ReceivedRequest {
    std::string method;
    std::string target; // as on the request line, e.g. "/Downloads/x.plist"
    std::string head;   // the request line and headers, raw
};

/// Listens on 127.0.0.1 at a port of its own from construction to
/// destruction; every connection is served on a thread of its own, and the
/// destructor returns promptly even while a client hangs on.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t port() const;
    /// "http://127.0.0.1:PORT" followed by `path` (which starts with '/').
    std::string url(std::string_view path) const;
    /// A libcurl connect-to entry, "HOST:PORT:127.0.0.1:OURPORT", that sends
    /// connections for `hostAndPort` ("tintaro.example.org:80") here.
    std::string connectToEntry(const std::string& hostAndPort) const;

    /// How to answer requests for `path` (matched without its query).
    void on(std::string path, Reply reply);
    /// How to answer paths that have no reply of their own; 404 at first.
    void otherwise(Reply reply);

    /// Every request received so far, oldest first.
    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

/// A loopback port on which nothing listens, held for the object's life so
/// that no one else takes it: connecting to it is refused.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    uint16_t port() const { return port_; }
    std::string url(std::string_view path, std::string_view scheme = "http") const;

private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

} // namespace tintaro::testsupport
