// The module's one entry: the host asks it for the class named by the
// bundle's principal class, handing over its services first.

#include "picker/Tintaro.h"
#include "platform/PickerPlugin.h"
#include "platform/fetch/UrlFetch.h"

#include <string_view>
#include <type_traits>

namespace {

std::unique_ptr<tintaro::platform::ColorPicker> createTintaro(uint64_t pickerMask,
    tintaro::platform::ColorPanel& colorPanel)
{
    return std::make_unique<tintaro::Tintaro>(pickerMask, colorPanel);
}

constexpr tintaro::platform::PickerClass tintaroClass{"Tintaro", &createTintaro};

} // namespace

extern "C" __attribute__((visibility("default"))) const tintaro::platform::PickerClass* tintaro_picker_class(
    const char* className, const tintaro::platform::HostServices* services)
{
    static_assert(std::is_same_v<decltype(&tintaro_picker_class), tintaro::platform::PickerClassEntry>);
    if (!className || std::string_view(className) != tintaroClass.name)
        return nullptr;
    if (services) {
        tintaro::platform::setBackend(services->backend);
        tintaro::platform::AssertionHandler::setCurrentHandler(services->assertionHandler);
        if (services->connectTo)
            tintaro::platform::setConnectTo(*services->connectTo);
    }
    return &tintaroClass;
}
