// Drives a headless picker through a sequence of steps decoded from the
// input (tests/soak/PickerDriver.h): host colours in and out of range, NaN,
// infinities and none with a calibrated form; edits of the fields, sliders,
// colour text and name; typing and key commands in the name entry; presses
// of every button; the about sheet; provisions with and without the
// initial-request flag. After every step it checks what the page must show.

#include "FuzzHost.h"

#include "tests/soak/PickerDriver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class InputChoices final : public tintaro::testing::Choices {
public:
    explicit InputChoices(FuzzedDataProvider& input) : input_(input) {}

    std::size_t below(std::size_t count) override { return input_.ConsumeIntegralInRange<std::size_t>(0, count - 1); }
    uint64_t bits() override { return input_.ConsumeIntegral<uint64_t>(); }
    std::string bytes(std::size_t maxBytes) override { return input_.ConsumeRandomLengthString(maxBytes); }

private:
    FuzzedDataProvider& input_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    InputChoices choices(input);
    tintaro::host::HeadlessPickerHost host(tintaro::fuzzing::fuzzHostOptions());
    tintaro::testing::PickerDriver driver(host.backend(), host.panel(), host.picker(), choices, true);

    driver.provide(true);
    for (std::size_t steps = 0;; ++steps) {
        if (const auto broken = driver.brokenInvariant()) {
            std::fprintf(stderr, "after %zu steps: %s\n", steps, broken->c_str());
            std::abort();
        }
        if (input.remaining_bytes() == 0)
            break;
        driver.step();
    }
    return 0;
}
