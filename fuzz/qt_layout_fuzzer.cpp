// Loads arbitrary bytes as a view layout with the Qt backend (offscreen) and
// with the headless one, for owners with the picker's outlets. Both read
// the one checked description, so they must agree: both load, or both
// refuse for the same reason (only Qt lays out, so only Qt may refuse a
// page too large once laid out). A checked layout that Qt cannot build is a
// fault. A loaded page and its sheets are laid out and painted within the
// fuzzer's time and memory limits.

#include "fuzz/FuzzCheck.h"
#include "platform/Application.h"
#include "platform/Nib.h"
#include "platform/Outlet.h"
#include "platform/headless/HeadlessNibLoader.h"
#include "platform/layout/LayoutLimits.h"
#include "platform/qt/QtLoadedNib.h"
#include "platform/qt/QtNibLoader.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tintaro::platform;
using tintaro::fuzzing::require;

namespace {

struct NoWorkspace final : Workspace {
    bool openURL(const std::string&) override { return false; }
};

/// An owner with outlets of every kind, named as the picker's, that
/// answers to every selector the picker has.
class Owner final : public NibOwner {
public:
    bool respondsToAction(std::string_view selector) const override
    {
        for (std::string_view known : {"colorChangedFromTextField:", "colorChangedFromSlider:", "selectNamedColor:",
                 "setColorFromHexField:", "setColorFromName:", "getUpdate:", "showAboutPanel:", "closeAboutPanel:"})
            if (selector == known)
                return true;
        return false;
    }
    void performAction(std::string_view, Control&) override {}
    std::span<const OutletSlot> outletSlots() const override;
    TextFieldDelegate* textFieldDelegate() override { return nullptr; }

    /// Which outlets are bound, in slot order.
    std::vector<bool> bound() const
    {
        return {bool(colorPickerView), bool(aboutPanel), bool(redField), bool(colorName), bool(nameEntry),
            bool(redSlider), bool(closenessIndicator), bool(colorWellNamed), bool(selectButton), bool(creditsField)};
    }

    Outlet<View> colorPickerView;
    Outlet<Window> aboutPanel;
    Outlet<TextControl> redField, colorName, nameEntry;
    Outlet<Slider> redSlider;
    Outlet<LevelControl> closenessIndicator;
    Outlet<ColourWell> colorWellNamed;
    Outlet<Button> selectButton;
    Outlet<TextView> creditsField;
};

constexpr OutletSlot ownerSlots[] = {
    outletSlot<&Owner::colorPickerView>("colorPickerView"),
    outletSlot<&Owner::aboutPanel>("aboutPanel"),
    outletSlot<&Owner::redField>("redField"),
    outletSlot<&Owner::colorName>("colorName"),
    outletSlot<&Owner::nameEntry>("nameEntry"),
    outletSlot<&Owner::redSlider>("redSlider"),
    outletSlot<&Owner::closenessIndicator>("closenessIndicator"),
    outletSlot<&Owner::colorWellNamed>("colorWellNamed"),
    outletSlot<&Owner::selectButton>("selectButton"),
    outletSlot<&Owner::creditsField>("creditsField"),
};

std::span<const OutletSlot> Owner::outletSlots() const
{
    return ownerSlots;
}

void startQt()
{
    static int argc = 1;
    static char name[] = "tintaro_qt_layout_fuzzer";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)application;
}

bool isLaidOutTooLarge(const NibLoadError& error)
{
    return error.kind == NibLoadFailure::OutOfBounds && error.message.find("laid out") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    startQt();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);

    Owner headlessOwner;
    headless::HeadlessNibLoader headlessLoader;
    auto headlessLoaded = headlessLoader.loadNibFromData(xml, headlessOwner);

    NoWorkspace workspace;
    qt::QtNibLoader qtLoader(workspace);
    Owner qtOwner;
    auto qtLoaded = qtLoader.loadNibFromData(xml, qtOwner);

    if (!qtLoaded) {
        const NibLoadError& error = qtLoaded.error();
        require(error.kind != NibLoadFailure::NotBuilt, "a checked layout that Qt could not build");
        require(!error.message.empty(), "a failed load gives no reason");
        require(qtOwner.bound() == std::vector<bool>(qtOwner.bound().size(), false), "a failed load bound an outlet");
        if (headlessLoaded)
            require(isLaidOutTooLarge(error), "the Qt backend refused a layout the headless one loaded");
        else
            require(error.kind == headlessLoaded.error().kind && error.control == headlessLoaded.error().control,
                "the backends refused a layout for different reasons");
        return 0;
    }
    require(bool(headlessLoaded), "the Qt backend loaded a layout the headless one refused");
    require(qtOwner.bound() == headlessOwner.bound(), "the backends bound different outlets");

    // Laid out and painted as a host would show it, sheets too.
    const int most = layout::LayoutLimits{}.maxPixels;
    QWidget* page = qtLoaded.value()->root();
    require(page != nullptr, "a loaded layout without a page");
    page->adjustSize();
    require(page->width() <= most && page->height() <= most, "a page laid out past the bound");
    (void)page->grab();
    for (QDialog* sheet : page->findChildren<QDialog*>()) {
        sheet->adjustSize();
        require(sheet->width() <= most && sheet->height() <= most, "a sheet laid out past the bound");
        (void)sheet->grab();
    }
    return 0;
}
