#pragma once

#include "platform/Controls.h"

#include <cstdint>

namespace tintaro::platform {

/// The modal delegate of a sheet: told when the sheet has ended.
class SheetDelegate {
public:
    virtual ~SheetDelegate() = default;
    /// sheetDidEnd:returnCode:contextInfo:
    virtual void sheetDidEnd(Window& sheet, int32_t returnCode, void* contextInfo) = 0;
};

/// The host application's sheets (NSApp).
class Application {
public:
    virtual ~Application() = default;
    /// beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:.
    /// Shows `sheet` attached to `window`, modal for that window only, and
    /// returns at once. A null window shows the sheet on its own.
    virtual void beginSheet(Window& sheet, Window* window, SheetDelegate& delegate, void* contextInfo) = 0;
    /// endSheet:. Ends the sheet (it stays on the screen) and calls its
    /// delegate's sheetDidEnd with return code 0.
    virtual void endSheet(Window& sheet) = 0;
};

/// The shared workspace (NSWorkspace).
class Workspace {
public:
    virtual ~Workspace() = default;
    /// Asks the system to open a URL; true when the request was handed on.
    virtual bool openURL(const std::string& url) = 0;
};

} // namespace tintaro::platform
