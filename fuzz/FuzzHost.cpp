#include "FuzzHost.h"

#include "picker/about/UpdateSettings.h"
#include "platform/Bundle.h"
#include "platform/fetch/UrlFetch.h"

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

/// "HOST:PORT" of the update information URL.
std::string updateHostAndPort()
{
    const std::string& url = about::updateSettings().updateInformationURL;
    const bool https = url.starts_with("https://");
    const std::size_t scheme = url.find("://");
    require(scheme != std::string::npos, "the update URL has no scheme");
    const std::size_t start = scheme + 3;
    std::string host = url.substr(start, url.find('/', start) - start);
    if (host.find(':') == std::string::npos)
        host += https ? ":443" : ":80";
    return host;
}

void prepareProcess()
{
    static const bool prepared = [] {
        platform::Bundle::registerClass("Tintaro", TINTARO_BUNDLE_DIR);
        platform::setConnectTo({updateHostAndPort() + ":127.0.0.1:" + std::to_string(refusingPort())});
        return true;
    }();
    (void)prepared;
}

} // namespace

PickerHost::PickerHost()
{
    prepareProcess();
    platform::setBackend(&backend);
    picker = std::make_unique<Tintaro>(0, panel);
    panel.addPicker(*picker);
}

PickerHost::~PickerHost()
{
    panel.removePicker(*picker);
    picker.reset();
    platform::setBackend(nullptr);
}

} // namespace tintaro::fuzzing
