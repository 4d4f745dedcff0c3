// A picker module built against another plug-in interface than its host's:
// another version, another layout of the same version, or none at all (a
// module from before the interface had a version), as the build chooses.
// Its entry offers the class whatever it is handed, so a host that called
// it without checking would load it.

#include "platform/PickerPlugin.h"

namespace {

using namespace tintaro::platform;

std::unique_ptr<ColorPicker> createNothing(uint64_t, ColorPanel&)
{
    return nullptr;
}

constexpr PickerClass foreignClass{"Tintaro", &createNothing};

} // namespace

#if defined(TINTARO_FOREIGN_VERSION)
extern "C" __attribute__((visibility("default"))) const PickerPluginABI tintaro_picker_abi{
    pickerPluginABIVersion + 1, sizeof(HostServices), sizeof(PickerClass)};
#elif defined(TINTARO_FOREIGN_SERVICES_SIZE)
extern "C" __attribute__((visibility("default"))) const PickerPluginABI tintaro_picker_abi{
    pickerPluginABIVersion, sizeof(HostServices) + sizeof(void*), sizeof(PickerClass)};
#elif defined(TINTARO_FOREIGN_CLASS_SIZE)
extern "C" __attribute__((visibility("default"))) const PickerPluginABI tintaro_picker_abi{
    pickerPluginABIVersion, sizeof(HostServices), sizeof(PickerClass) + sizeof(void*)};
#endif

extern "C" __attribute__((visibility("default"))) const PickerClass* tintaro_picker_class(
    const char*, const HostServices*)
{
    return &foreignClass;
}
