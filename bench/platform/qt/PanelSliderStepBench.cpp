// One step of the Tintaro page's red slider in the colour panel, as a user's
// arrow key makes it: the slider's action, the round trip through the panel
// to every picker and the panel's own rows (swatch, contrast, history's
// settle timer), then what changed painted. Run with QT_QPA_PLATFORM=offscreen.

#include "apps/panel/PanelWindow.h"
#include "apps/panel/PickerBundleLoader.h"
#include "platform/Host.h"
#include "platform/qt/QtBackend.h"

#include <benchmark/benchmark.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QSlider>

#include <cstdio>
#include <memory>

namespace {

using namespace tintaro;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "tintaro_panel_slider_step_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_SliderStepAndPaint(benchmark::State& state)
{
    application();
    platform::qt::QtBackend backend;
    const platform::Host host({.backend = &backend});
    auto module = panel::loadPickerBundle(TINTARO_BUNDLE_DIR, host.services());
    if (!module) {
        state.SkipWithError(module.error().c_str());
        return;
    }
    auto window = std::make_unique<panel::PanelWindow>(
        std::vector<panel::PickerModule>{module.value()}, platform::Colour::withCalibratedRed(0.5, 0.25, 0.75, 1.0));
    window->showOnPage(QStringLiteral("Tintaro"));
    QApplication::processEvents();
    auto* slider = window->pickerPage(QStringLiteral("Tintaro"))->view()->findChild<QSlider*>(QStringLiteral("redSlider"));
    if (!slider) {
        state.SkipWithError("no red slider");
        return;
    }
    bool up = true;
    for (auto _ : state) {
        slider->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        up = !up;
        // Qt paints what changed when the events are processed, as after a
        // key press.
        QApplication::processEvents();
    }
    window.reset();
}
BENCHMARK(BM_SliderStepAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

