#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tintaro::testsupport {
namespace {

// A raw client that connects, sends what it is given and then only listens.
class RawClient {
public:
    RawClient(uint16_t port, const std::string& request)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (connected_ && !request.empty())
            connected_ = ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size());
    }
    ~RawClient() { ::close(socket_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    // Reads until `marker` has arrived; false if the connection ends first
    // or nothing comes for a generous while.
    bool receives(const std::string& marker)
    {
        std::string received;
        char buffer[4096];
        while (received.find(marker) == std::string::npos) {
            pollfd ready{socket_, POLLIN, 0};
            if (::poll(&ready, 1, 10000) != 1)
                return false;
            const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
            if (count <= 0)
                return false;
            received.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    // Reads until the server closes the connection; false if it is still
    // open after a generous wait (a hang would be the fault).
    bool seesTheServerClose()
    {
        char buffer[4096];
        for (;;) {
            pollfd ready{socket_, POLLIN, 0};
            if (::poll(&ready, 1, 10000) != 1)
                return false;
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0)
                return true;
        }
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

// Stopping must not wait for clients: one that sent half a request, one
// waiting on a server that never answers, and one reading a trickle.
TEST(LoopbackServer, StopsPromptlyWhileClientsHangOn)
{
    auto server = std::make_unique<LoopbackServer>();
    server->on("/silent", Reply::neverAnswer());
    server->on("/trickle", Reply::trickle(std::string(1000, 't')));

    std::vector<std::unique_ptr<RawClient>> clients;
    clients.push_back(std::make_unique<RawClient>(server->port(), "GET /half"));
    clients.push_back(std::make_unique<RawClient>(server->port(), "GET /silent HTTP/1.1\r\nHost: x\r\n\r\n"));
    clients.push_back(std::make_unique<RawClient>(server->port(), "GET /trickle HTTP/1.1\r\nHost: x\r\n\r\n"));
    for (const auto& client : clients)
        ASSERT_TRUE(client->connected());
    // Both full requests are being served, not waiting in the backlog.
    ASSERT_TRUE(clients[2]->receives("\r\n\r\n"));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->requestCount() < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_EQ(server->requestCount(), 2u);

    server.reset();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(clients[i]->seesTheServerClose());
    }
}

TEST(LoopbackServer, AnswersUnknownPathsWith404AndRecordsRequests)
{
    LoopbackServer server;
    RawClient client(server.port(), "GET /nothing?x=1 HTTP/1.1\r\nHost: example\r\n\r\n");
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.seesTheServerClose());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/nothing?x=1");
    EXPECT_NE(requests[0].head.find("Host: example"), std::string::npos);
}

TEST(LoopbackServer, BuildsConnectToEntriesForItsPort)
{
    LoopbackServer server;
    EXPECT_EQ(server.connectToEntry("tintaro.example.org:80"),
        "tintaro.example.org:80:127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(server.url("/a"), "http://127.0.0.1:" + std::to_string(server.port()) + "/a");
}

TEST(ClosedPort, RefusesConnections)
{
    const ClosedPort closed;
    RawClient client(closed.port(), "");
    EXPECT_FALSE(client.connected());
}

} // namespace
} // namespace tintaro::testsupport
