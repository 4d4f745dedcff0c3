#pragma once

// A headless host for the harnesses that drive a picker: the build's bundle
// for the Tintaro class, the headless backend, and the update host routed
// to a loopback port that refuses, so that every provision's version check
// fails at once and nothing leaves the machine.

#include "fuzz/FuzzCheck.h"
#include "picker/Tintaro.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessColorPanel.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tintaro::fuzzing {

/// One picker in a headless colour panel, made afresh for each input so
/// that an input replays alone.
class PickerHost {
public:
    PickerHost();
    ~PickerHost();
    PickerHost(const PickerHost&) = delete;
    PickerHost& operator=(const PickerHost&) = delete;

    platform::headless::HeadlessBackend backend;
    platform::headless::HeadlessColorPanel panel;
    std::unique_ptr<Tintaro> picker;
};

} // namespace tintaro::fuzzing
