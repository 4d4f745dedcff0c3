#pragma once

#include "platform/AssertionHandler.h"
#include "platform/Backend.h"
#include "platform/PickerPlugin.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::platform {

/// A class whose bundle is not found from its code's location (a host that
/// links a picker in directly) and the bundle folder it is given instead.
struct BundleClass {
    std::string className;
    std::filesystem::path bundle;
};

/// What a host puts in force for the whole process.
struct HostSetup {
    /// Not owned: it must outlive the host and every picker. Null: the
    /// silent backend.
    Backend* backend = nullptr;
    /// Not owned. Null: the default handler, which throws AssertionFailure.
    AssertionHandler* assertionHandler = nullptr;
    /// CURLOPT_CONNECT_TO entries for every fetch. Empty: connect directly.
    std::vector<std::string> connectTo = {};
    /// Found by Bundle::forClass before the code's own location.
    std::vector<BundleClass> bundleClasses = {};
    /// Found by Bundle::pathForResource before the bundle's own files.
    std::vector<ResourceAnswer> resourceAnswers = {};
};

/// The process-wide state that pickers reach without being handed it,
/// owned by one object for its life. It owns, set up in this order and torn
/// down in the reverse:
///   1. the bundle registrations that Bundle::forClass finds first, and the
///      resources that Bundle::pathForResource answers first;
///   2. the fetch routing of fetchURL;
///   3. the assertion handler that AssertionHandler::currentHandler gives;
///   4. the backend that backend() gives.
/// Before a host is made and after it goes: no registrations, direct
/// connections, the throwing handler and the silent backend.
///
/// One host at a time: making a second while one is alive is a programming
/// error, reported on standard error before the process aborts. Each copy
/// of the platform code has its own: a picker module's is the one its entry
/// installs from the services the host hands it.
class Host {
public:
    explicit Host(HostSetup setup);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Whether a host is alive in this copy of the platform code.
    static bool isAlive();
    /// The host alive; calling it without one is a programming error.
    static Host& current();

    /// The bundle registered for `className` by the host alive, if any.
    static std::optional<std::filesystem::path> registeredBundle(std::string_view className);
    /// The file the host alive answers for resource NAME.TYPE of the bundle
    /// at `bundle` (absolute, lexically normal), if any.
    static std::optional<std::filesystem::path> answeredResource(
        const std::filesystem::path& bundle, std::string_view name, std::string_view type);
    /// The backend and handler of the host alive; null without one.
    static Backend* installedBackend();
    static AssertionHandler* installedAssertionHandler();

    /// Changes what this host keeps in force; its teardown undoes them as
    /// it undoes its set-up. An empty path removes the registration.
    void registerBundle(std::string_view className, const std::filesystem::path& bundle);
    void routeConnections(std::vector<std::string> connectTo);
    void useAssertionHandler(AssertionHandler* handler);

    /// What this host hands a picker module: the interface version and
    /// size, its backend, its handler, its routing and its resource answers
    /// as they stand now (a later routeConnections does not reach a module
    /// already loaded). The routing and the answers point into this host,
    /// which must outlive the module's use.
    HostServices services() const;

private:
    std::vector<std::string> connectTo_;
    std::vector<ResourceAnswer> resourceAnswers_;
};

} // namespace tintaro::platform
