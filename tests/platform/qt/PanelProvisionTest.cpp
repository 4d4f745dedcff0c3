// What the panel's window shows while a page is provided: the provision may
// hold the main thread (the version check's fetch is synchronous), so
// whatever is on the screen then must already be painted and true.

#include "QtTestEnvironment.h"

#include "apps/panel/PanelWindow.h"
#include "platform/qt/QtView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <vector>

namespace tintaro::qttest {
namespace {

/// What a provision saw of the window it was made for.
struct Seen {
    // Read at the moment the picker is asked for its view, not when the test makes its checks.
    bool windowVisible = false;
    bool busyCursor = false;
    // Compared only while the window is visible; otherwise it stays false.
    bool toolbarOnScreenIsCurrent = false;
    int checkedPageButtons = 0;
};

/// The window whose provisions a probe picker looks at, and what they saw.
struct Probe {
    // Not owned; valid only while the fixture that set it lives.
    panel::PanelWindow* window = nullptr;
    // One entry for each request for a view, so its size counts the provisions.
    std::vector<Seen> seen;
};
// Global because the picker is made by a factory that receives just a mask and a panel and has no
// way to be handed the test's window.
Probe probe;

/// The window's flushed pixels under a widget.
QImage onScreen(QWidget& widget)
{
    QWidget* window = widget.window();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    // Widget coordinates are scaled to the picture's pixels: at a ratio of 2, a toolbar at (0, 10)
    // of size 300 by 40 is cut out at (0, 20) with 600 by 80.
    return screen.copy(QRect(widget.mapTo(window, QPoint(0, 0)) * screen.devicePixelRatio(),
        widget.size() * screen.devicePixelRatio()));
}

/// A picker whose provision looks at the panel's window as a user would.
class ProbePicker final : public platform::ColorPicker {
public:
    ProbePicker(uint64_t mask, platform::ColorPanel& panel)
        : platform::ColorPicker(mask, panel), page_(new QWidget), view_(page_)
    {
        page_->setMinimumSize(200, 150);
    }
    // The host deletes an embedded page before its picker.
    ~ProbePicker() override { delete page_.data(); }

    // Fixed answers that satisfy the interface; the tests depend only on when `provideNewView` is
    // called.
    platform::Image provideNewButtonImage() override { return {}; }
    std::string _buttonToolTip() const override { return "Probe"; }
    std::string description() const override { return "Probe"; }
    bool supportsMode(int32_t) const override { return true; }
    int32_t currentMode() const override { return 0; }
    void setColor(const platform::Colour&) override {}

    platform::View& provideNewView(bool) override
    {
        Seen seen;
        panel::PanelWindow& window = *probe.window;
        seen.windowVisible = window.isVisible();
        // overrideCursor returns null when none is set, hence the test before its shape is read.
        seen.busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        for (const QString& name : window.pageNames())
            seen.checkedPageButtons += window.pageAction(name)->isChecked() ? 1 : 0;
        if (seen.windowVisible) {
            auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("pageToolbar"));
            const QImage shown = onScreen(*toolbar);
            // grab paints the toolbar anew in its present state, while `shown` holds what had
            // reached the screen. They differ if a repaint is still pending. The formats are
            // matched first, since QImage counts pictures of different formats as unequal.
            seen.toolbarOnScreenIsCurrent = shown == toolbar->grab().toImage().convertToFormat(shown.format());
        }
        probe.seen.push_back(seen);
        return view_;
    }

private:
    // Becomes null when the host deletes the page, so the destructor then deletes nothing.
    // Declared before `view_`, which is built from it.
    QPointer<QWidget> page_;
    platform::qt::QtView view_;
};

const platform::PickerClass probeClass{"Probe",
    [](uint64_t mask, platform::ColorPanel& panel) -> std::unique_ptr<platform::ColorPicker> {
        return std::make_unique<ProbePicker>(mask, panel);
    }};

class PageProvision : public ::testing::Test {
protected:
    PageProvision()
        : window(std::vector<panel::PickerModule>{{"Probe.colorPicker", "Probe", &probeClass}},
            platform::Colour::withCalibratedRed(1.0, 0.5, 0.0, 1.0))
    {
        // Set only after the window is built, so no page may be provided during its construction.
        // This also empties the record.
        probe = Probe{&window, {}};
    }
    // Runs before the window member is destroyed and leaves no pointer to it for the next test.
    ~PageProvision() override { probe = Probe{}; }

    panel::PanelWindow window;
};

TEST_F(PageProvision, TheFirstPageIsProvidedBeforeTheWindowAppears)
{
    ASSERT_TRUE(window.showOnPage(QStringLiteral("Probe")));
    // Guards the access to the first entry, and shows that the provision was finished when
    // showOnPage returned.
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_FALSE(probe.seen[0].windowVisible) << "an unpainted window was on the screen";
    EXPECT_TRUE(probe.seen[0].busyCursor);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentPageName(), "Probe");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ends with the provision";
}

TEST_F(PageProvision, TheFirstSwitchShowsOnePressedButtonAndTheBusyCursorWhileItRuns)
{
    // Starting on the other page puts the window on the screen with the probe's page still
    // unprovided.
    ASSERT_TRUE(window.showOnPage(QStringLiteral("standard")));
    // Lets the first paint happen, so that the screen holds an older toolbar to compare with.
    processEvents();
    auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("pageToolbar"));
    QWidget* button = toolbar->widgetForAction(window.pageAction(QStringLiteral("Probe")));
    ASSERT_NE(button, nullptr);
    // The click is delivered directly, so the provision has run by the time this returns.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(probe.seen.size(), 1u);
    const Seen& seen = probe.seen[0];
    EXPECT_TRUE(seen.windowVisible);
    EXPECT_TRUE(seen.busyCursor);
    EXPECT_EQ(seen.checkedPageButtons, 1);
    EXPECT_TRUE(seen.toolbarOnScreenIsCurrent) << "the screen shows the toolbar as it was before the click";
    EXPECT_EQ(window.currentPageName(), "Probe");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PageProvision, APageIsProvidedOncePerStartHoweverOftenItIsShown)
{
    ASSERT_TRUE(window.showOnPage(QStringLiteral("Probe")));
    ASSERT_EQ(probe.seen.size(), 1u);
    auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("pageToolbar"));
    QWidget* probeButton = toolbar->widgetForAction(window.pageAction(QStringLiteral("Probe")));
    QWidget* standardButton = toolbar->widgetForAction(window.pageAction(QStringLiteral("standard")));
    // Three rounds make six switches, each checked, and end on the probe's page, whose view must
    // then be visible.
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(standardButton, Qt::LeftButton);
        EXPECT_EQ(window.currentPageName(), "standard");
        QTest::mouseClick(probeButton, Qt::LeftButton);
        EXPECT_EQ(window.currentPageName(), "Probe");
    }
    EXPECT_EQ(probe.seen.size(), 1u) << "a switch back asked the picker for its view again";
    EXPECT_TRUE(window.pickerPage(QStringLiteral("Probe"))->view()->isVisible());
}

} // namespace
} // namespace tintaro::qttest
