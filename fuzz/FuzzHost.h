#pragma once

// What the harnesses that drive a picker put in force on the headless host:
// the build's bundle for the Tintaro class, and the update host routed to a
// loopback port that refuses, so that every provision's version check
// fails at once and nothing leaves the machine. A host is made afresh for
// each input, so that an input replays alone.

#include "host/HeadlessPickerHost.h"

namespace tintaro::fuzzing {

host::HeadlessHostOptions fuzzHostOptions();

} // namespace tintaro::fuzzing
