#include "tests/support/LoopbackServer.h"

#include "tests/support/FileDescriptor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace tintaro::testsupport {

namespace {

// Reads errno, so it has to be called right after the failing call, before anything else can
// overwrite it.
[[noreturn]] void failWith(const char* what)
{
    throw std::runtime_error(std::string("LoopbackServer: ") + what + ": " + std::strerror(errno));
}

sockaddr_in loopbackAddress(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

uint16_t boundPort(int socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        failWith("getsockname");
    return ntohs(address.sin_port);
}

FileDescriptor boundLoopbackSocket()
{
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        failWith("socket");
    // Port 0 lets the kernel pick a free port, so servers running side by side don't collide;
    // boundPort reads the choice back.
    const sockaddr_in address = loopbackAddress(0);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        failWith("bind");
    return socket;
}

const char* reasonPhrase(int status)
{
    // A code without an entry still gets a well-formed line: 503 goes out as "HTTP/1.1 503
    // Status".
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

std::string statusLine(int status)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
}

// Frames data for chunked encoding, with the size in hex: 1000 bytes start with "3e8\r\n". Empty
// data gives "0\r\n\r\n", which ends the whole body, so pass it only as the last chunk.
std::string chunk(std::string_view data)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return std::string(size) + std::string(data) + "\r\n";
}

// Waits on a socket and on the server's stop signal together, so that no
// connection outlives the server however the client behaves.
class Connection {
public:
    Connection(FileDescriptor socket, int stopSignal) : socket_(std::move(socket)), stopSignal_(stopSignal) {}

    // Waits until the socket is ready for `events` or has failed; false
    // when the server stops first.
    bool wait(short events) const
    {
        // The pipe is only polled and never read, so one byte written to it stays visible to every
        // thread.
        pollfd fds[2] = {{socket_.get(), events, 0}, {stopSignal_, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, -1);
            if (ready < 0 && errno == EINTR)
                continue;
            // The stop signal wins even if the socket is ready too; otherwise a client that keeps
            // reading could hold an endless reply open. An error or hang-up on the socket counts
            // as ready, and the following send or recv then reports it.
            return ready > 0 && !(fds[1].revents & POLLIN);
        }
    }

    // A pause that ends at once when the server stops; false then.
    bool pause(int milliseconds) const
    {
        pollfd stop{stopSignal_, POLLIN, 0};
        // Zero means the full time passed. The socket isn't watched here, so a client that leaves
        // during the pause is noticed at a later send.
        return ::poll(&stop, 1, milliseconds) == 0;
    }

    // Sends everything or returns false, when the server stops or the connection fails. The socket
    // is non-blocking, so a full send buffer leads back to wait() instead of a block that the stop
    // signal couldn't break.
    bool send(std::string_view data) const
    {
        while (!data.empty()) {
            if (!wait(POLLOUT))
                return false;
            // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE, which
            // by default kills the test process.
            const ssize_t sent = ::send(socket_.get(), data.data(), data.size(), MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    continue;
                return false;
            }
            // A send may take only part of the data; the rest goes round again.
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Reads up to the blank line that ends a request's head.
    bool receiveHead(std::string& head) const
    {
        // The limit is checked before each read, so a head can grow to at most 64 KiB plus one
        // 4096-byte buffer before it is given up.
        constexpr std::size_t maxHead = 64 << 10;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (head.size() > maxHead || !wait(POLLIN))
                return false;
            const ssize_t received = ::recv(socket_.get(), buffer, sizeof buffer, 0);
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            // Zero means the client closed before its head was complete.
            if (received <= 0)
                return false;
            head.append(buffer, static_cast<std::size_t>(received));
        }
        // Keeps the line break of the last header and drops the blank line with anything read
        // after it, such as the start of a request body. The head therefore contains at least one
        // "\r\n", which parse() looks for.
        head.resize(head.find("\r\n\r\n") + 2);
        return true;
    }

    // Holds the connection open, reading and dropping, until the client
    // leaves or the server stops.
    void drainUntilClosed() const
    {
        char buffer[4096];
        while (wait(POLLIN)) {
            const ssize_t received = ::recv(socket_.get(), buffer, sizeof buffer, 0);
            if (received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return;
        }
    }

    // Closing with a zero linger sends RST instead of FIN.
    void reset()
    {
        const linger abortive{1, 0};
        ::setsockopt(socket_.get(), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        // This leaves socket_ empty, so the destructor doesn't close the same number a second
        // time.
        socket_.reset();
    }

private:
    FileDescriptor socket_;
    int stopSignal_;
};

// One gzip stream fed in pieces. Successive compress() calls continue the same stream, so their
// outputs must be sent in order, and nothing may follow the call that finishes it.
class GzipStream {
public:
    GzipStream()
    {
        // 15 window bits plus 16: a gzip wrapper rather than zlib's.
        if (deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("LoopbackServer: deflateInit2 failed");
    }
    ~GzipStream() { deflateEnd(&stream_); }
    // zlib's internal state is tied to this z_stream, and two copies would both free it.
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // Compresses `input`; `finish` ends the stream.
    std::string compress(std::string_view input, bool finish)
    {
        std::string output;
        // The cast is needed because next_in isn't a pointer to const by default; deflate only
        // reads from it.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        unsigned char buffer[16 << 10];
        int result = Z_OK;
        // A completely filled buffer may mean more output is waiting, so the loop goes on until
        // deflate leaves room. When finishing, it goes on until the end of the stream is reported.
        // Without finish, the result can be empty, as deflate may keep the input to itself for
        // now.
        do {
            stream_.next_out = buffer;
            stream_.avail_out = sizeof buffer;
            result = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
            output.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream_.avail_out);
        } while (stream_.avail_out == 0 || (finish && result != Z_STREAM_END));
        return output;
    }

private:
    z_stream stream_{};
};

} // namespace

Reply Reply::body(std::string body, std::string contentType, int status)
{
    Reply reply(Kind::Body);
    reply.body_ = std::move(body);
    reply.contentType_ = std::move(contentType);
    reply.status_ = status;
    return reply;
}

Reply Reply::afterDelay(int milliseconds, std::string body, std::string contentType)
{
    Reply reply(Kind::Delayed);
    reply.body_ = std::move(body);
    reply.contentType_ = std::move(contentType);
    reply.delayMilliseconds_ = milliseconds;
    return reply;
}

Reply Reply::chunked(std::string body, std::string contentType)
{
    Reply reply(Kind::Chunked);
    reply.body_ = std::move(body);
    reply.contentType_ = std::move(contentType);
    return reply;
}

Reply Reply::status(int status)
{
    // With an empty body, the answer carries "Content-Length: 0", so the client doesn't wait for
    // more.
    return body("", "text/plain", status);
}

Reply Reply::redirect(std::string location, int status)
{
    Reply reply(Kind::Redirect);
    reply.location_ = std::move(location);
    reply.status_ = status;
    return reply;
}

Reply Reply::redirectLoop()
{
    // No location is stored, since answer() takes it from the target of the request at hand.
    Reply reply(Kind::RedirectLoop);
    reply.status_ = 302;
    return reply;
}

Reply Reply::neverAnswer()
{
    return Reply(Kind::NeverAnswer);
}

Reply Reply::trickle(std::string body)
{
    Reply reply(Kind::Trickle);
    reply.body_ = std::move(body);
    reply.contentType_ = "text/plain";
    return reply;
}

Reply Reply::endlessChunked()
{
    return Reply(Kind::EndlessChunked);
}

Reply Reply::gzipBomb()
{
    return Reply(Kind::GzipBomb);
}

Reply Reply::resetMidBody(std::string body)
{
    Reply reply(Kind::ResetMidBody);
    reply.body_ = std::move(body);
    reply.contentType_ = "text/plain";
    return reply;
}

Reply Reply::raw(std::string bytes)
{
    Reply reply(Kind::Raw);
    reply.body_ = std::move(bytes);
    return reply;
}

class LoopbackServer::Impl {
public:
    Impl()
    {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            failWith("pipe2");
        // Each descriptor gets an owner at once, so a throw from a later step of the constructor
        // still closes it.
        stopRead_ = FileDescriptor(pipeEnds[0]);
        stopWrite_ = FileDescriptor(pipeEnds[1]);

        listener_ = boundLoopbackSocket();
        if (::listen(listener_.get(), 64) != 0)
            failWith("listen");
        port_ = boundPort(listener_.get());
        // Started last, because the thread uses the listener and the stop pipe straight away.
        // Nothing after it can throw and leave a running thread behind.
        acceptor_ = std::thread([this] { acceptConnections(); });
    }

    ~Impl()
    {
        // The stop pipe stays readable once written, waking every wait at once.
        const char stop = 's';
        [[maybe_unused]] const ssize_t written = ::write(stopWrite_.get(), &stop, 1);
        // The acceptor goes first: once it has ended, connections_ can't grow while the loop below
        // walks it. The descriptors are closed only after these joins, when no thread polls them
        // any more.
        acceptor_.join();
        for (std::thread& connection : connections_)
            connection.join();
    }

    uint16_t port() const { return port_; }

    void on(std::string path, Reply reply)
    {
        std::lock_guard lock(mutex_);
        // A second call for the same path replaces the earlier reply. Requests already being
        // answered keep their own copy.
        replies_.insert_or_assign(std::move(path), std::move(reply));
    }

    void otherwise(Reply reply)
    {
        std::lock_guard lock(mutex_);
        fallback_ = std::move(reply);
    }

    std::vector<ReceivedRequest> requests() const
    {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, as connection threads may append at any time.
        return requests_;
    }

private:
    void acceptConnections()
    {
        for (;;) {
            pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
            const int ready = ::poll(fds, 2, -1);
            if (ready < 0 && errno == EINTR)
                continue;
            // Returning here ends the acceptor; connection threads see the same signal by
            // themselves.
            if (ready < 0 || (fds[1].revents & POLLIN))
                return;
            // Non-blocking matters for Connection: its sends and reads must return so that it can
            // wait on the stop signal as well.
            FileDescriptor client(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (client.get() < 0)
                continue;
            // Only this thread adds to connections_; the destructor joins
            // them after joining this thread.
            connections_.emplace_back([this, socket = std::move(client)]() mutable {
                // The lambda is mutable because moving the captured socket out changes it. The
                // socket then belongs to the Connection and closes when serve() returns.
                serve(Connection(std::move(socket), stopRead_.get()));
            });
        }
    }

    // Handles one request per connection, which is why the replies say "Connection: close". If no
    // complete head arrives, nothing is recorded or answered.
    void serve(Connection connection)
    {
        std::string head;
        if (!connection.receiveHead(head))
            return;
        ReceivedRequest request = parse(head);
        const Reply reply = replyFor(request.target);
        {
            // Recorded before answering, so a test that has received its answer finds the request
            // in requests(). The lock is released before answer(), which may run for a long time
            // and would otherwise block every other request.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        answer(connection, reply, request.target);
    }

    static ReceivedRequest parse(const std::string& head)
    {
        ReceivedRequest request;
        request.head = head;
        const std::string line = head.substr(0, head.find("\r\n"));
        const std::size_t methodEnd = line.find(' ');
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the method is "GET" and the
        // target is the 6 characters from 4, "/a?b=1". Without two spaces both stay empty, though
        // the raw head is kept.
        const std::size_t targetEnd = line.find(' ', methodEnd == std::string::npos ? 0 : methodEnd + 1);
        if (methodEnd != std::string::npos && targetEnd != std::string::npos) {
            request.method = line.substr(0, methodEnd);
            request.target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
        }
        return request;
    }

    Reply replyFor(const std::string& target) const
    {
        // "/a?b=1" is looked up as "/a". With no '?', find gives npos and substr keeps the whole
        // target.
        const std::string path = target.substr(0, target.find('?'));
        std::lock_guard lock(mutex_);
        const auto found = replies_.find(path);
        // Copied while the lock is held, so a later on() or otherwise() can't change the reply
        // while it is being sent.
        return found != replies_.end() ? found->second : fallback_;
    }

    static void answer(Connection& connection, const Reply& reply, const std::string& target)
    {
        using Kind = Reply::Kind;
        switch (reply.kind_) {
        case Kind::Delayed:
            if (!connection.pause(reply.delayMilliseconds_))
                return;
            [[fallthrough]];
        case Kind::Body:
            connection.send(statusLine(reply.status_) + "Content-Type: " + reply.contentType_
                + "\r\nContent-Length: " + std::to_string(reply.body_.size()) + "\r\nConnection: close\r\n\r\n"
                + reply.body_);
            break;
        case Kind::Chunked: {
            std::string message = statusLine(200) + "Content-Type: " + reply.contentType_
                + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            constexpr std::size_t pieceSize = 1000;
            for (std::size_t at = 0; at < reply.body_.size(); at += pieceSize)
                message += chunk(std::string_view(reply.body_).substr(at, pieceSize));
            connection.send(message + chunk({}));
            break;
        }
        case Kind::Redirect:
        case Kind::RedirectLoop:
            connection.send(statusLine(reply.status_) + "Location: "
                + (reply.kind_ == Kind::RedirectLoop ? target : reply.location_)
                + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case Kind::NeverAnswer:
            connection.drainUntilClosed();
            break;
        case Kind::Trickle:
            if (!connection.send(statusLine(200) + "Content-Type: " + reply.contentType_ + "\r\nContent-Length: "
                    + std::to_string(reply.body_.size()) + "\r\nConnection: close\r\n\r\n"))
                return;
            for (const char byte : reply.body_) {
                if (!connection.pause(1000) || !connection.send(std::string_view(&byte, 1)))
                    return;
            }
            break;
        case Kind::EndlessChunked: {
            if (!connection.send(statusLine(200)
                    + "Content-Type: text/plain\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
                return;
            const std::string piece = chunk(std::string(16 << 10, 'x'));
            while (connection.send(piece)) {
            }
            break;
        }
        case Kind::GzipBomb:
            sendGzipBomb(connection);
            break;
        case Kind::Raw:
            connection.send(reply.body_);
            break;
        case Kind::ResetMidBody:
            if (connection.send(statusLine(200) + "Content-Type: " + reply.contentType_ + "\r\nContent-Length: "
                    + std::to_string(reply.body_.size()) + "\r\nConnection: close\r\n\r\n"
                    + reply.body_.substr(0, reply.body_.size() / 2)))
                connection.reset();
            break;
        }
    }

    // Compressed on the fly, so the server spends only as much work as the
    // client reads before it gives up.
    static void sendGzipBomb(Connection& connection)
    {
        if (!connection.send(statusLine(200)
                + "Content-Type: application/xml\r\nContent-Encoding: gzip\r\n"
                  "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
            return;
        GzipStream gzip;
        // One block of 1 MiB is compressed again for each round, so memory use stays small: 8192
        // rounds of 1 MiB make 8 GiB.
        const std::string zeros(1 << 20, '\0');
        constexpr int megabytes = 8 << 10; // 8 GiB inflated
        for (int i = 0; i < megabytes; ++i) {
            const std::string compressed = gzip.compress(zeros, false);
            // An empty result has to be skipped, since an empty chunk would tell the client that
            // the body is over.
            if (!compressed.empty() && !connection.send(chunk(compressed)))
                return;
        }
        // Finishing flushes what deflate still holds and writes the gzip trailer; the empty chunk
        // then ends the HTTP body.
        connection.send(chunk(gzip.compress({}, true)) + chunk({}));
    }

    FileDescriptor stopRead_;
    FileDescriptor stopWrite_;
    FileDescriptor listener_;
    uint16_t port_ = 0;

    // Guards replies_, fallback_ and requests_. It is mutable so that const readers can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    Reply fallback_ = Reply::status(404);
    std::vector<ReceivedRequest> requests_;

    // Finished threads stay here until the destructor joins them.
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
LoopbackServer::~LoopbackServer() = default;

uint16_t LoopbackServer::port() const
{
    return impl_->port();
}

std::string LoopbackServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

std::string LoopbackServer::connectToEntry(const std::string& hostAndPort) const
{
    return hostAndPort + ":127.0.0.1:" + std::to_string(port());
}

void LoopbackServer::on(std::string path, Reply reply)
{
    impl_->on(std::move(path), std::move(reply));
}

void LoopbackServer::otherwise(Reply reply)
{
    impl_->otherwise(std::move(reply));
}

std::vector<ReceivedRequest> LoopbackServer::requests() const
{
    return impl_->requests();
}

std::size_t LoopbackServer::requestCount() const
{
    return impl_->requests().size();
}

ClosedPort::ClosedPort()
{
    // Bound but never listening: the kernel refuses every connection.
    FileDescriptor socket = boundLoopbackSocket();
    port_ = boundPort(socket.get());
    // Ownership passes to the plain member only after boundPort() has succeeded; if that throws,
    // the local FileDescriptor still closes the socket, as ~ClosedPort wouldn't run.
    socket_ = socket.release();
}

ClosedPort::~ClosedPort()
{
    if (socket_ >= 0)
        ::close(socket_);
}

std::string ClosedPort::url(std::string_view path, std::string_view scheme) const
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

} // namespace tintaro::testsupport
