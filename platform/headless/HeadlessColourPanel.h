#pragma once

#include "platform/ColorPicker.h"
#include "platform/headless/HeadlessWindow.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace tintaro::platform::headless {

/// A host colour panel: it keeps a colour (opaque white at first), hands
/// each new colour to every picker added to it, and shows a picker's page
/// in its window.
class HeadlessColourPanel final : public ColorPanel {
public:
    /// How many received colours are remembered; older ones are dropped.
    static constexpr std::size_t receivedColoursKept = 1024;

    HeadlessColourPanel() = default;
    HeadlessColourPanel(const HeadlessColourPanel&) = delete;
    HeadlessColourPanel& operator=(const HeadlessColourPanel&) = delete;

    /// Takes the colour, remembers it, then calls setColor on every picker
    /// in the order they were added.
    void setColor(const Colour& colour) override;
    Colour color() const override { return colour_; }

    /// Adds a picker (not owned; remove it before destroying it). A picker
    /// is added once however often this is called.
    void addPicker(ColorPicker& picker);
    void removePicker(ColorPicker& picker);

    /// Every colour given to setColor, oldest first.
    const std::deque<Colour>& receivedColours() const { return received_; }
    void clearReceivedColours() { received_.clear(); }

    /// The panel's window, which holds the page on show.
    HeadlessWindow& window() { return window_; }
    /// Puts a headless page into the window, in place of the one it held,
    /// and orders the window front. False for a page of another backend.
    bool showView(View& view);

private:
    Colour colour_ = Colour::withCalibratedRed(1.0, 1.0, 1.0, 1.0);
    std::vector<ColorPicker*> pickers_;
    std::deque<Colour> received_;
    HeadlessWindow window_{"colorPanelWindow"};
};

} // namespace tintaro::platform::headless
