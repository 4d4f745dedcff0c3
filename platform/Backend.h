#pragma once

#include "platform/Application.h"
#include "platform/Nib.h"

namespace tintaro::platform {

/// The services a host gives its pickers: layout loading, sheets, the
/// workspace and the beep. The host chooses one backend, once, before any
/// picker is made, and keeps it alive while pickers exist.
class Backend {
public:
    virtual ~Backend() = default;
    virtual NibLoader& nibLoader() = 0;
    virtual Application& application() = 0;
    virtual Workspace& workspace() = 0;
    /// The system beep (NSBeep).
    virtual void beep() = 0;
};

/// The backend of the process's host (platform::Host). Without a host, or
/// with one that gave none, a backend that loads no layout, shows no sheet,
/// opens nothing and stays silent.
Backend& backend();

} // namespace tintaro::platform
