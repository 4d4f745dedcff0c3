#pragma once

// The one entry point of a picker plug-in module, through which a host
// finds the class named by the bundle's principal class.

#include "platform/AssertionHandler.h"
#include "platform/Backend.h"
#include "platform/ColorPicker.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tintaro::platform {

/// A picker class as a module offers it.
struct PickerClass {
    const char* name;
    /// initWithPickerMask:colorPanel: for this class; the host owns the result.
    std::unique_ptr<ColorPicker> (*create)(uint64_t pickerMask, ColorPanel& colorPanel);
};

/// The host's services, handed to a module before it makes any picker.
struct HostServices {
    Backend* backend;
    AssertionHandler* assertionHandler;  // null: the default, which throws
    /// Connection routing for the module's own fetches (setConnectTo
    /// entries, which a module keeps apart from the host's); null leaves
    /// it as it is. Lets a host under test answer from a loopback server.
    const std::vector<std::string>* connectTo = nullptr;
};

/// The symbol every picker module exports.
inline constexpr const char* pickerClassEntryName = "tintaro_picker_class";

/// Its type: the class of that name, or null when the module has none.
using PickerClassEntry = const PickerClass* (*)(const char* className, const HostServices* services);

} // namespace tintaro::platform
