// Loads arbitrary bytes as the picker's view layout, for a real picker as
// owner, and when the load succeeds uses the page as a host and a user
// would: a provision, a colour from the panel, then a press, an edit or a
// move of every control. A failed load must leave the picker untouched; a
// loaded page must survive whatever its controls are wired to.

#include "FuzzHost.h"
#include "fuzz/FuzzCheck.h"

#include "platform/AssertionHandler.h"
#include "platform/Colour.h"
#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessFieldEditor.h"
#include "platform/headless/HeadlessNib.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessView.h"
#include "platform/layout/LayoutLimits.h"
#include "tests/picker/TintaroTestPeer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace tintaro;
namespace headless = platform::headless;
using fuzzing::require;

// Enough controls to reach every kind; a layout of thousands is read in
// full but not clicked through.
constexpr std::size_t controlsUsed = 256;

void useControl(headless::HeadlessControl& control)
{
    if (auto* button = dynamic_cast<headless::HeadlessButton*>(&control)) {
        button->press();
    } else if (auto* slider = dynamic_cast<headless::HeadlessSlider*>(&control)) {
        slider->userMove(slider->minimum() / 2 + slider->maximum() / 2);
    } else if (auto* field = dynamic_cast<headless::HeadlessTextControl*>(&control)) {
        field->userEdit("#336699");
        if (headless::HeadlessFieldEditor* editor = field->beginEditing()) {
            editor->type("b");
            editor->doCommand("deleteBackward:");
            editor->doCommand("insertNewline:");
        }
    } else if (auto* panel = dynamic_cast<headless::HeadlessPanel*>(&control)) {
        panel->endAsSheet(1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    host::HeadlessPickerHost host(fuzzing::fuzzHostOptions());
    Tintaro& picker = host.picker();

    // Destroyed before the host, as a picker's form goes before the picker.
    auto loaded = host.backend().nibLoader().loadNibFromData(xml, picker);
    if (!loaded) {
        require(!loaded.error().message.empty(), "a failed load gives no reason");
        require(host.backend().nibLoader().nibLoadedFor(picker) == nullptr, "a failed load is remembered");
        // Nothing was bound: a provision without the flag finds no view.
        bool refused = false;
        try {
            picker.provideNewView(false);
        } catch (const platform::AssertionFailure&) {
            refused = true;
        }
        require(refused, "a failed load left the picker a view");
        return 0;
    }
    std::unique_ptr<headless::HeadlessNib> nib = std::move(loaded).value();
    require(nib->entries().size() <= platform::layout::LayoutLimits{}.maxWidgets, "more controls than the limit");

    // A provision without the flag uses the bound page; it fails exactly
    // when the layout has no page named colorPickerView.
    const bool hasPage = nib->find<platform::View>("colorPickerView") != nullptr;
    bool refused = false;
    try {
        host.panel().showView(picker.provideNewView(false));
    } catch (const platform::AssertionFailure&) {
        refused = true;
    }
    require(refused != hasPage, "the provision's view check disagrees with the layout");

    host.panel().setColor(platform::Colour::withCalibratedRed(0.2, 0.4, 0.6, 1.0));

    std::vector<headless::HeadlessControl*> controls;
    for (const headless::HeadlessNib::Entry& entry : nib->entries())
        if (controls.size() < controlsUsed)
            controls.push_back(entry.control.get());
    for (headless::HeadlessControl* control : controls)
        useControl(*control);

    const tintaro::testing::TintaroTestPeer peer(picker);
    require(!peer.isCompletePosting() && !peer.isCommandHandling(), "a completion flag is left set");
    return 0;
}
