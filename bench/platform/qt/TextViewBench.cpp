// Showing credits in the about sheet's text view and laying them out, for
// the documents that once held the sheet for seconds or minutes. Run with
// QT_QPA_PLATFORM=offscreen.

#include "platform/Application.h"
#include "platform/StyledText.h"
#include "platform/qt/QtTextView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTextBrowser>

#include <string>
#include <vector>

namespace {

using namespace tintaro::platform;

struct NoWorkspace final : Workspace {
    bool openURL(const std::string&) override { return false; }
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "tintaro_qt_text_view_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

StyledText longWord(std::size_t length)
{
    return {std::string(length, 'x'), {}};
}

StyledText linksInARow(std::size_t count)
{
    StyledText text;
    for (std::size_t index = 0; index < count; ++index) {
        TextAttributes link;
        link.link = "http://tintaro.example.org/" + std::to_string(index % 2);
        text.runs.push_back({text.text.size(), 1, link});
        text.text += 'x';
    }
    return text;
}

void showAndLayOut(benchmark::State& state, const StyledText& text)
{
    application();
    NoWorkspace workspace;
    QTextBrowser browser;
    browser.resize(400, 300);
    browser.show();
    tintaro::platform::qt::QtTextView view(&browser, workspace);
    for (auto _ : state) {
        view.textStorage().setAttributedString(&text);
        // Drawing the view lays the document out, as showing the sheet does.
        benchmark::DoNotOptimize(browser.grab());
    }
}

void BM_WordOf100kCharacters(benchmark::State& state) { showAndLayOut(state, longWord(100000)); }
void BM_WordOf1MB(benchmark::State& state) { showAndLayOut(state, longWord(1u << 20)); }
void BM_100kLinksInARow(benchmark::State& state) { showAndLayOut(state, linksInARow(100000)); }

} // namespace

BENCHMARK(BM_WordOf100kCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordOf1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_100kLinksInARow)->Unit(benchmark::kMillisecond);
