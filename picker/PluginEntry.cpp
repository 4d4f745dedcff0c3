// The module's two exports: the plug-in interface it was built against, and
// its one entry, through which the host asks for the class named by the
// bundle's principal class, handing over its services first.

#include "picker/Tintaro.h"
#include "platform/Host.h"
#include "platform/PickerPlugin.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace {

std::unique_ptr<tintaro::platform::ColorPicker> createTintaro(uint64_t pickerMask,
    tintaro::platform::ColorPanel& colorPanel)
{
    return std::make_unique<tintaro::Tintaro>(pickerMask, colorPanel);
}

constexpr tintaro::platform::PickerClass tintaroClass{"Tintaro", &createTintaro};

/// The module's own copy of the process-wide state, made from the services
/// of the host's latest call; the host keeps what they point to alive while
/// it has pickers of this module. The module is never unloaded, so this
/// lasts until the process ends.
std::optional<tintaro::platform::Host>& moduleHost()
{
    static std::optional<tintaro::platform::Host> host;
    return host;
}

void takeServices(const tintaro::platform::HostServices& services)
{
    tintaro::platform::HostSetup setup;
    setup.backend = services.backend;
    setup.assertionHandler = services.assertionHandler;
    if (services.connectTo)
        setup.connectTo = *services.connectTo;
    if (services.resourceAnswers)
        setup.resourceAnswers = *services.resourceAnswers;
    // The services of an earlier call give way to these: teardown first,
    // as only one host may be alive.
    moduleHost().reset();
    moduleHost().emplace(std::move(setup));
}

} // namespace

extern "C" __attribute__((visibility("default"))) const tintaro::platform::PickerPluginABI tintaro_picker_abi
    = tintaro::platform::pickerPluginABI;

extern "C" __attribute__((visibility("default"))) const tintaro::platform::PickerClass* tintaro_picker_class(
    const char* className, const tintaro::platform::HostServices* services)
{
    static_assert(std::is_same_v<decltype(&tintaro_picker_class), tintaro::platform::PickerClassEntry>);
    if (!className || std::string_view(className) != tintaroClass.name)
        return nullptr;
    // Services from a host of another interface cannot be read as ours.
    if (!services || !tintaro::platform::servicesMatchThisBuild(*services))
        return nullptr;
    takeServices(*services);
    return &tintaroClass;
}
