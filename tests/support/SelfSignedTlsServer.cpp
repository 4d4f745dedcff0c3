/*
 * Serves TLS handshakes on a loopback port with a key and certificate made in memory. The Impl
 * constructor prepares key, certificate, context, listening socket and stop pipe in that order,
 * then starts one thread that takes connections one after another. The destructor writes to the
 * stop pipe and joins that thread before the descriptors are closed.
 */
#include "tests/support/SelfSignedTlsServer.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace tintaro::testsupport {

namespace {

// These deleters let unique_ptr free the OpenSSL objects, also when require() throws half way
// through the Impl constructor.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SessionDeleter {
    void operator()(SSL* session) const { SSL_free(session); }
};

void require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(std::string("self-signed TLS server: ") + what);
}

} // namespace

class SelfSignedTlsServer::Impl {
public:
    Impl()
    {
        key_.reset(EVP_EC_gen("P-256"));
        require(key_ != nullptr, "no key");
        certificate_.reset(X509_new());
        X509* certificate = certificate_.get();
        // Versions count from zero, so 2 means X.509 version 3.
        require(certificate && X509_set_version(certificate, 2) == 1, "no certificate");
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        // Valid from now for 3600 seconds, one hour.
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        // The name belongs to the certificate and must not be freed here.
        X509_NAME* name = X509_get_subject_name(certificate);
        // The first -1 has the length taken from the text, the second appends the entry at the
        // end.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Its own issuer: that is what makes it self-signed.
        require(X509_set_issuer_name(certificate, name) == 1 && X509_set_pubkey(certificate, key_.get()) == 1
                && X509_sign(certificate, key_.get(), EVP_sha256()) > 0,
            "cannot sign the certificate");

        context_.reset(SSL_CTX_new(TLS_server_method()));
        require(context_ && SSL_CTX_use_certificate(context_.get(), certificate) == 1
                && SSL_CTX_use_PrivateKey(context_.get(), key_.get()) == 1,
            "no TLS context");

        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        require(listener_ >= 0, "no socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is left at zero, so the system picks a free one and getsockname() reads it
        // back. Clients can connect as soon as listen() succeeds, even before the thread runs.
        require(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                && ::listen(listener_, 8) == 0
                && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "cannot listen");
        port_ = ntohs(address.sin_port);
        require(::pipe2(stop_, O_CLOEXEC) == 0, "no pipe");
        // Started last, because serve() uses the context, the listener and the pipe at once.
        thread_ = std::thread([this] { serve(); });
    }

    ~Impl()
    {
        // The byte wakes the thread from a poll that has no timeout.
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(stop_[1], &byte, 1);
        thread_.join();
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }

    uint16_t port() const { return port_; }

private:
    void serve()
    {
        for (;;) {
            pollfd waiting[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(waiting, 2, -1) < 0)
                continue;
            // Looked at before the listener, so that stopping wins over connections still waiting.
            if (waiting[1].revents != 0)
                return;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // A client that stalls cannot hold the server past a few seconds.
            const timeval limit{5, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            // SSL_set_fd() leaves the descriptor with the caller, hence the explicit close below.
            // A client that rejects the certificate makes SSL_accept() fail, and its connection is
            // just closed.
            const std::unique_ptr<SSL, SessionDeleter> session(SSL_new(context_.get()));
            if (session && SSL_set_fd(session.get(), connection) == 1 && SSL_accept(session.get()) == 1)
                SSL_shutdown(session.get());
            ::close(connection);
        }
    }

    std::unique_ptr<EVP_PKEY, KeyDeleter> key_;
    std::unique_ptr<X509, CertificateDeleter> certificate_;
    std::unique_ptr<SSL_CTX, ContextDeleter> context_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
};

SelfSignedTlsServer::SelfSignedTlsServer() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
SelfSignedTlsServer::~SelfSignedTlsServer() = default;

uint16_t SelfSignedTlsServer::port() const
{
    return impl_->port();
}

std::string SelfSignedTlsServer::url(std::string_view path) const
{
    return "https://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

} // namespace tintaro::testsupport
