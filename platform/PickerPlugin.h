#pragma once

// The boundary between a host and a picker plug-in module. A module exports
// two symbols: the interface it was built against (tintaro_picker_abi), and
// the entry through which a host finds the class named by the bundle's
// principal class (tintaro_picker_class). C++ objects cross this boundary,
// so both sides must have been built against the same interface: the host
// checks the module's declaration before it calls the entry, and the entry
// checks the services it is handed before it takes them.

#include "platform/AssertionHandler.h"
#include "platform/Backend.h"
#include "platform/ColorPicker.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tintaro::platform {

/// The version of everything a module and its host share: the structures
/// below and every class they pass (ColorPicker, ColorPanel, Backend and
/// what it hands out, AssertionHandler). Raise it whenever any of them
/// changes. Modules from before the interface had a version declare none.
inline constexpr uint32_t pickerPluginABIVersion = 2;

/// A resource that the host answers for a bundle in place of the bundle's
/// own file: Bundle::pathForResource(name, type) on the bundle at `bundle`
/// gives `file` while it is a regular file. The panel answers the Tintaro
/// bundle's colour table this way with the name list its settings choose.
struct ResourceAnswer {
    std::filesystem::path bundle;  // absolute, lexically normal
    std::string name;
    std::string type;
    std::filesystem::path file;
};

/// A picker class as a module offers it.
struct PickerClass {
    const char* name;
    /// initWithPickerMask:colorPanel: for this class; the host owns the result.
    std::unique_ptr<ColorPicker> (*create)(uint64_t pickerMask, ColorPanel& colorPanel);
};

/// The host's services, handed to a module before it makes any picker.
struct HostServices {
    /// The interface the host was built against; the module takes the
    /// services only when both match its own. These two come first in
    /// every version, so that any module can read them.
    uint32_t abiVersion = pickerPluginABIVersion;
    uint32_t size = sizeof(HostServices);
    Backend* backend = nullptr;
    AssertionHandler* assertionHandler = nullptr;  // null: the default, which throws
    /// Connection routing for the module's own fetches (CURLOPT_CONNECT_TO
    /// entries, which a module keeps apart from the host's); null: connect
    /// directly. Lets a host under test answer from a loopback server.
    const std::vector<std::string>* connectTo = nullptr;
    /// Resources the host answers in place of the bundles' own files; null:
    /// none.
    const std::vector<ResourceAnswer>* resourceAnswers = nullptr;
};

/// What a module declares it was built against. Its layout never changes,
/// whatever the version, so that any host can read any module's.
struct PickerPluginABI {
    uint32_t abiVersion;
    uint32_t hostServicesSize;
    uint32_t pickerClassSize;
};

/// This build's declaration.
inline constexpr PickerPluginABI pickerPluginABI{
    pickerPluginABIVersion, sizeof(HostServices), sizeof(PickerClass)};

/// Whether services were filled in by a host built against this interface.
inline bool servicesMatchThisBuild(const HostServices& services)
{
    return services.abiVersion == pickerPluginABIVersion && services.size == sizeof(HostServices);
}

/// The symbols every picker module exports.
inline constexpr const char* pickerPluginABIName = "tintaro_picker_abi";
inline constexpr const char* pickerClassEntryName = "tintaro_picker_class";

/// The entry's type: the class of that name, or null when the module has
/// none or the services are not of its interface (or null).
using PickerClassEntry = const PickerClass* (*)(const char* className, const HostServices* services);

} // namespace tintaro::platform
