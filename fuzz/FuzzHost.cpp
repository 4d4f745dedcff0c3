#include "FuzzHost.h"

#include "fuzz/FuzzCheck.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace tintaro::fuzzing {

namespace {

/// A loopback port that is bound but never listens, kept for the process's
/// life: connecting to it is refused at once.
uint16_t refusingPort()
{
    static const uint16_t port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        require(fd >= 0, "no socket for the refusing port");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        require(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
            "cannot bind the refusing port");
        socklen_t length = sizeof address;
        require(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "cannot name the refusing port");
        return ntohs(address.sin_port);
    }();
    return port;
}

} // namespace

host::HeadlessHostOptions fuzzHostOptions()
{
    host::HeadlessHostOptions options;
    options.bundle = TINTARO_BUNDLE_DIR;
    // A build without the version check has no update host, and fetches nothing.
    const std::string updateHost = host::updateHostAndPort(options.updateSettings);
    if (!updateHost.empty())
        options.connectTo = {updateHost + ":127.0.0.1:" + std::to_string(refusingPort())};
    return options;
}

} // namespace tintaro::fuzzing
