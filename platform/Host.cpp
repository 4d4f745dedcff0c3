#include "platform/Host.h"

#include "platform/fetch/FetchRouting.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace tintaro::platform {

namespace {

namespace fs = std::filesystem;

// What the host alive keeps in force, slot by slot, so that each is set and
// cleared in its turn. Pickers read them from whatever thread they run on.
std::atomic<Host*> hostAlive{nullptr};
std::atomic<Backend*> backendInForce{nullptr};
std::atomic<AssertionHandler*> handlerInForce{nullptr};

struct Registrations {
    std::mutex mutex;
    std::map<std::string, fs::path, std::less<>> bundlesByClass;
    std::vector<ResourceAnswer> resourceAnswers;
};

// Never destroyed: a host kept in a static (a picker module's) may go
// after this file's statics at exit.
Registrations& registrations()
{
    static auto* const instance = new Registrations;
    return *instance;
}

// Two hosts would each undo the other's state when they go: the second is
// refused at once, in every build, rather than leave the process to fail
// later in a way that points nowhere.
[[noreturn]] void refuse(const char* why)
{
    std::fprintf(stderr, "tintaro: %s\n", why);
    std::fflush(stderr);
    std::abort();
}

} // namespace

Host::Host(HostSetup setup)
    : connectTo_(std::move(setup.connectTo)), resourceAnswers_(std::move(setup.resourceAnswers))
{
    Host* none = nullptr;
    if (!hostAlive.compare_exchange_strong(none, this))
        refuse("a second platform::Host was made while one is alive; a process has one host at a time");

    {
        Registrations& shared = registrations();
        const std::lock_guard lock(shared.mutex);
        for (BundleClass& entry : setup.bundleClasses)
            shared.bundlesByClass.insert_or_assign(std::move(entry.className), std::move(entry.bundle));
        shared.resourceAnswers = resourceAnswers_;
    }
    setConnectTo(connectTo_);
    handlerInForce.store(setup.assertionHandler);
    backendInForce.store(setup.backend);
}

Host::~Host()
{
    backendInForce.store(nullptr);
    handlerInForce.store(nullptr);
    setConnectTo({});
    {
        Registrations& shared = registrations();
        const std::lock_guard lock(shared.mutex);
        shared.bundlesByClass.clear();
        shared.resourceAnswers.clear();
    }
    hostAlive.store(nullptr);
}

bool Host::isAlive()
{
    return hostAlive.load() != nullptr;
}

Host& Host::current()
{
    Host* host = hostAlive.load();
    if (!host)
        refuse("platform::Host::current() was called with no host alive");
    return *host;
}

std::optional<fs::path> Host::registeredBundle(std::string_view className)
{
    Registrations& shared = registrations();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.bundlesByClass.find(className);
    if (found == shared.bundlesByClass.end())
        return std::nullopt;
    return found->second;
}

std::optional<fs::path> Host::answeredResource(const fs::path& bundle, std::string_view name, std::string_view type)
{
    Registrations& shared = registrations();
    const std::lock_guard lock(shared.mutex);
    for (const ResourceAnswer& answer : shared.resourceAnswers) {
        if (answer.bundle == bundle && answer.name == name && answer.type == type)
            return answer.file;
    }
    return std::nullopt;
}

Backend* Host::installedBackend()
{
    return backendInForce.load();
}

AssertionHandler* Host::installedAssertionHandler()
{
    return handlerInForce.load();
}

void Host::registerBundle(std::string_view className, const fs::path& bundle)
{
    Registrations& shared = registrations();
    const std::lock_guard lock(shared.mutex);
    if (bundle.empty())
        shared.bundlesByClass.erase(std::string(className));
    else
        shared.bundlesByClass.insert_or_assign(std::string(className), bundle);
}

void Host::routeConnections(std::vector<std::string> connectTo)
{
    connectTo_ = std::move(connectTo);
    setConnectTo(connectTo_);
}

void Host::useAssertionHandler(AssertionHandler* handler)
{
    handlerInForce.store(handler);
}

HostServices Host::services() const
{
    HostServices services;
    services.backend = backendInForce.load();
    services.assertionHandler = handlerInForce.load();
    services.connectTo = &connectTo_;
    services.resourceAnswers = &resourceAnswers_;
    return services;
}

} // namespace tintaro::platform
