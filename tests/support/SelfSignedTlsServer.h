#pragma once

// A TLS server on 127.0.0.1 whose certificate is self-signed, made afresh
// for each server: no client that checks certificates trusts it. It shakes
// hands with whoever goes on regardless, then closes the connection.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tintaro::testsupport {

class SelfSignedTlsServer {
public:
    SelfSignedTlsServer();
    ~SelfSignedTlsServer();
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

    uint16_t port() const;
    /// "https://127.0.0.1:PORT" followed by `path` (which starts with '/').
    std::string url(std::string_view path) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tintaro::testsupport
