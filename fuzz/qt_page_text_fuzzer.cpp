// Shows fuzzed credits documents and version texts in real Qt widgets, as
// the about sheet and the page's version row show them (offscreen), and
// checks that what is shown stays within the bounds that keep the sheet
// quick to open and the page its own size. The harness's time limit per
// input (scripts/fuzz.sh) is the budget that a slow layout would exceed.

#include "fuzz/FuzzCheck.h"
#include "platform/Application.h"
#include "platform/qt/QtButton.h"
#include "platform/qt/QtTextControl.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/ShownStyledText.h"
#include "platform/qt/ShownText.h"
#include "platform/rtf/RTFReader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace tintaro::platform;
using namespace tintaro::platform::qt;
using tintaro::fuzzing::require;

namespace {

struct NoWorkspace final : Workspace {
    bool openURL(const std::string&) override { return false; }
};

/// The version row and the credits view, made once.
struct Page {
    Page()
    {
        auto* layout = new QVBoxLayout(&window);
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        label = new QLabel(QStringLiteral("v1.0"));
        button = new QPushButton(QStringLiteral("Get"));
        row->addWidget(label);
        row->addWidget(button);
        browser = new QTextBrowser;
        layout->addWidget(browser);
        window.resize(336, 434);
        window.show();
        labelAdapter = std::make_unique<QtTextControl>(label);
        buttonAdapter = std::make_unique<QtButton>(button);
        viewAdapter = std::make_unique<QtTextView>(browser, workspace);
        labelBound = label->sizeHint().width() + label->fontMetrics().averageCharWidth() * maxShownLabelCharacters;
        buttonBound = button->sizeHint().width() + button->fontMetrics().averageCharWidth() * maxShownTitleCharacters;
        label->setText(QStringLiteral("v1.0\nv1.0"));
        twoLineHeight = label->sizeHint().height();
        label->setText(QStringLiteral("v1.0"));
    }

    NoWorkspace workspace;
    QWidget window;
    QLabel* label;
    QPushButton* button;
    QTextBrowser* browser;
    std::unique_ptr<QtTextControl> labelAdapter;
    std::unique_ptr<QtButton> buttonAdapter;
    std::unique_ptr<QtTextView> viewAdapter;
    int labelBound;
    int buttonBound;
    int twoLineHeight;
};

Page& page()
{
    static int argc = 1;
    static char name[] = "tintaro_qt_page_text_fuzzer";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)application;
    static Page* shown = new Page;
    return *shown;
}

void showCredits(Page& shown, std::string_view bytes)
{
    const std::optional<StyledText> credits = readRTF(bytes);
    if (!credits)
        return;
    const ShownTextLimits limits;
    const StyledText bounded = shownStyledText(*credits, limits);
    require(bounded.runs.size() <= limits.maxRuns + 1, "more runs shown than the limit");
    // Every character at most four bytes, a three-byte break after every
    // maxUnbrokenRun of them, and the ellipsis.
    const std::size_t characters = limits.maxCharacters + 1;
    require(bounded.text.size() <= 4 * characters + 3 * (characters / limits.maxUnbrokenRun + 1),
        "more text shown than the limit");
    shown.viewAdapter->textStorage().setAttributedString(&*credits);
    // Drawing lays the document out, as opening the sheet does.
    (void)shown.browser->grab();
}

void showVersion(Page& shown, std::string_view bytes)
{
    const std::string version(bytes);
    shown.labelAdapter->setStringValue("v" + version);
    shown.buttonAdapter->setTitle("Get v" + version);
    require(shown.label->sizeHint().width() <= shown.labelBound, "a label wider than its bound");
    require(shown.button->sizeHint().width() <= shown.buttonBound, "a title wider than its bound");
    // One line, though not always of the label font's height: a character
    // the font lacks comes from a fallback font, whose line may be taller
    // (U+0529 among U+FFFD made 17 pixels of 14). Two lines take more.
    require(shown.label->sizeHint().height() < shown.twoLineHeight, "a label of more than one line");
    // Qt keeps texts as UTF-16: only well-formed UTF-8 comes back unchanged.
    if (tintaro::fuzzing::isWellFormedUtf8(version))
        require(shown.labelAdapter->stringValue() == "v" + version, "the label lost its text");
    (void)shown.window.grab();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Page& shown = page();
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        showVersion(shown, rest);
    else
        showCredits(shown, rest);
    return 0;
}
