#pragma once

// Drives a headless picker as a host and a user would, one random step at a
// time, and checks after each step what the page must always show. Shared by
// the soak test (random choices from a seeded generator) and the picker
// fuzzer (choices decoded from the fuzzer's input); it needs no test
// framework.

#include "picker/Tintaro.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessColourPanel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro::platform::headless {
class HeadlessFieldEditor;
class HeadlessNib;
class HeadlessTextControl;
}

namespace tintaro::testing {

/// Where the driver's choices come from.
class Choices {
public:
    virtual ~Choices() = default;
    /// A number in [0, count); count is at least 1.
    virtual std::size_t below(std::size_t count) = 0;
    /// 64 bits, uniformly.
    virtual uint64_t bits() = 0;
    /// Up to `maxBytes` arbitrary bytes.
    virtual std::string bytes(std::size_t maxBytes) = 0;
};

/// What the steps do. Each step clears the panel's record of received
/// colours first, to learn whether a colour came round.
class PickerDriver {
public:
    enum class Step {
        HostColour,
        HostColourWithoutCalibratedForm,
        FieldEdit,
        SliderMove,
        HexEdit,
        NameEdit,
        TypeInName,
        KeyCommand,
        SelectInName,
        EndNameEdit,
        Press,
        EndSheet,
        Provide,
    };
    static constexpr std::size_t stepKinds = static_cast<std::size_t>(Step::Provide) + 1;

    /// `withProvisions`: whether random steps include provisions (Provide);
    /// a host that provides by itself calls provide() instead.
    PickerDriver(platform::headless::HeadlessBackend& backend, platform::headless::HeadlessColourPanel& panel,
        Tintaro& picker, Choices& choices, bool withProvisions);

    /// One random step; the step it took.
    Step step();
    /// One step of the given kind.
    void perform(Step step);
    /// provideNewView: as the host does it: the page goes into the panel's
    /// window and, when the layout was loaded anew, gets the panel's colour.
    void provide(bool initialRequest);

    /// The first thing that does not hold, or nothing:
    ///  - both completion flags are clear;
    ///  - sliders and fields show the panel's colour as setColor turns it
    ///    into integers (so sliders = fields);
    ///  - hexField holds the colour text of those integers, or the text the
    ///    user typed there and the picker refused, until a colour comes round;
    ///  - the name, its colour text and colour, the closeness and the select
    ///    button are those of the table's nearest entry;
    ///  - the about sheet is hidden or running, never ended and still up;
    ///  - every completion offered was a table name, in order, once.
    std::optional<std::string> brokenInvariant();

private:
    platform::headless::HeadlessNib* nib() const;
    template <class T>
    T* control(std::string_view name) const;
    platform::headless::HeadlessTextControl* text(std::string_view name) const;

    double anyComponent();
    std::string anyText();
    void checkCompletions(const platform::headless::HeadlessFieldEditor& editor);

    platform::headless::HeadlessBackend& backend_;
    platform::headless::HeadlessColourPanel& panel_;
    Tintaro& picker_;
    Choices& choices_;
    bool withProvisions_;
    std::optional<std::string> hexUserText_;
    std::optional<std::string> brokenCompletions_;
};

} // namespace tintaro::testing
