#pragma once

// Where fetchURL connects: state of the whole process, which the process's
// host (platform::Host) sets for its life. Nothing else sets it but the
// fetch's own tests.

#include <string>
#include <vector>

namespace tintaro::platform {

/// Routes connections by libcurl's CURLOPT_CONNECT_TO entries
/// ("HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"), so that a test can answer
/// for a configured host from a loopback server. Empty: connect directly.
void setConnectTo(std::vector<std::string> entries);

} // namespace tintaro::platform
