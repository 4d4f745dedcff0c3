/*
 * Hands out the host's backend, or a silent one whose services do nothing, so callers of backend()
 * need no null check.
 */
#include "platform/Backend.h"

#include "platform/Host.h"

namespace tintaro::platform {

namespace {

// One object plays all four roles; the three service bases are private, so outside code reaches
// them through the accessors.
class SilentBackend final : public Backend, NibLoader, Application, Workspace {
public:
    NibLoader& nibLoader() override { return *this; }
    Application& application() override { return *this; }
    Workspace& workspace() override { return *this; }
    void beep() override {}

    NibLoadResult loadNibNamed(std::string_view name, const Bundle&, NibOwner&) override
    {
        return NibLoadError{NibLoadFailure::MissingFile, {}, "no backend loads " + std::string(name) + ".ui"};
    }
    // The delegate is never told, since no sheet begins or ends.
    void beginSheet(Window&, Window*, SheetDelegate&, void*) override {}
    void endSheet(Window&) override {}
    bool openURL(const std::string&) override { return false; }
};

SilentBackend& silentBackend()
{
    static SilentBackend silent;
    return silent;
}

} // namespace

Backend& backend()
{
    Backend* installed = Host::installedBackend();
    return installed ? *installed : silentBackend();
}

} // namespace tintaro::platform
