// Sheets, the workspace and the beep of the Qt backend.

#include "QtTestEnvironment.h"

#include "platform/qt/QtBackend.h"
#include "platform/qt/QtWindow.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace tintaro::qttest {
namespace {

using namespace tintaro::platform;
using namespace tintaro::platform::qt;

// Drives the Qt backend inside the test process and checks sheets, opening web pages and the beep.
// The sheet tests share a fixture with a visible host window and a dialog; they begin the sheet on
// a QtApplication, end it in several ways and read the outcome from this delegate, which records
// its calls. The workspace tests watch a list of opened addresses or pass in their own opener in
// place of a browser. The beep test swaps in a counting handler.
struct RecordingSheetDelegate final : SheetDelegate {
    struct Ended {
        // Kept as a bare address for comparison, so a test can tell that it got the very sheet it
        // passed in.
        Window* sheet;
        int32_t returnCode;
        void* contextInfo;
    };
    void sheetDidEnd(Window& sheet, int32_t returnCode, void* contextInfo) override
    {
        ended.push_back({&sheet, returnCode, contextInfo});
        // Ending a sheet does not hide it; that is the delegate's part. A test that wants the
        // sheet to stay visible clears orderOut.
        if (orderOut)
            sheet.orderOut();
    }
    std::vector<Ended> ended;
    bool orderOut = true;
};

/// A host window holding a page, with a dialog of the page as the sheet.
class SheetTest : public ::testing::Test {
protected:
    /// Builds the host window and gives the sheet it holds.
    QDialog* makeHostWithSheet()
    {
        host.resize(320, 240);
        auto* page = new QWidget(&host);
        auto* layout = new QVBoxLayout(page);
        hostButton = new QPushButton(QStringLiteral("Host"), page);
        layout->addWidget(hostButton);
        host.setCentralWidget(page);
        QObject::connect(hostButton, &QPushButton::clicked, [this] { ++hostClicks; });
        host.show();
        host.activateWindow();
        // Lets the window system show the window before clicks are sent to its handle.
        processEvents();
        auto* sheetDialog = new QDialog(page);
        new QPushButton(QStringLiteral("Close"), sheetDialog);
        return sheetDialog;
    }

    /// A click as the window system delivers it: blocked by a modal sheet.
    void clickHostButton()
    {
        // Sent to the native window, since a click sent straight to the button would bypass the
        // blocking. The button's centre is mapped to the host's coordinates, which the window
        // expects.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, hostButton->mapTo(&host, hostButton->rect().center()));
        processEvents();
    }

    QtApplication application;
    QMainWindow host;
    QPushButton* hostButton = nullptr;
    int hostClicks = 0;
    // Runs makeHostWithSheet() during construction, which uses host, hostButton and hostClicks, so
    // they must come first. Declared after this line, hostButton would be reset to null.
    QDialog* dialog = makeHostWithSheet();
    QtWindow sheet{dialog};
    QtWindow window{&host};
    RecordingSheetDelegate delegate;
    int context = 0;
};

TEST_F(SheetTest, BeginShowsTheSheetModalForTheWindowAndReturnsAtOnce)
{
    application.beginSheet(sheet, &window, delegate, &context);
    processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(application.isSheetUp(sheet));
    EXPECT_TRUE(delegate.ended.empty());

    clickHostButton();
    EXPECT_EQ(hostClicks, 0) << "the window under a sheet takes no input";
}

TEST_F(SheetTest, EndCallsTheDelegateWithReturnCodeZeroAndTheContextAndLeavesHidingToIt)
{
    delegate.orderOut = false;
    application.beginSheet(sheet, &window, delegate, &context);
    application.endSheet(sheet);
    ASSERT_EQ(delegate.ended.size(), 1u);
    EXPECT_EQ(delegate.ended[0].sheet, &sheet);
    EXPECT_EQ(delegate.ended[0].returnCode, 0);
    EXPECT_EQ(delegate.ended[0].contextInfo, &context);
    EXPECT_TRUE(dialog->isVisible()) << "an ended sheet stays until it is ordered out";
    // Up means begun and not yet ended, whatever is visible.
    EXPECT_FALSE(application.isSheetUp(sheet));

    sheet.orderOut();
    processEvents();
    EXPECT_FALSE(dialog->isVisible());
    clickHostButton();
    EXPECT_EQ(hostClicks, 1);

    application.endSheet(sheet); // no longer up: nothing
    EXPECT_EQ(delegate.ended.size(), 1u);
}

// Escape closes the dialog without a call to endSheet(), yet the delegate must hear of it once and
// with the same code.
TEST_F(SheetTest, ClosingTheSheetWithEscapeEndsItTheSameWay)
{
    application.beginSheet(sheet, &window, delegate, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_EQ(delegate.ended.size(), 1u);
    EXPECT_EQ(delegate.ended[0].returnCode, 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(application.isSheetUp(sheet));
}

TEST_F(SheetTest, BeginningASheetThatIsUpDoesNotBeginItTwice)
{
    application.beginSheet(sheet, &window, delegate, nullptr);
    application.beginSheet(sheet, &window, delegate, nullptr);
    application.endSheet(sheet);
    // Two begins, one end, one call: the second begin must leave no record of its own.
    EXPECT_EQ(delegate.ended.size(), 1u);
}

// With no window to block, the dialog is not modal and the host still gets its click.
TEST_F(SheetTest, WithoutAWindowTheSheetShowsOnItsOwn)
{
    application.beginSheet(sheet, nullptr, delegate, nullptr);
    processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    clickHostButton();
    EXPECT_EQ(hostClicks, 1);
    application.endSheet(sheet);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SheetTest, ASheetThatIsDestroyedIsForgotten)
{
    application.beginSheet(sheet, &window, delegate, nullptr);
    // A deleted QObject leaves its parent's list of children, so the host does not delete it
    // again. The sheet wrapper still exists and is passed on below.
    delete dialog;
    EXPECT_FALSE(application.isSheetUp(sheet));
    application.endSheet(sheet);
    EXPECT_TRUE(delegate.ended.empty());
}

TEST(QtWorkspace, OpensWebPagesOnly)
{
    QtWorkspace workspace;
    openedUrls().clear();
    const struct {
        const char* url;
        bool opens;
    } rows[] = {
        {"http://tintaro.example.org/", true},
        {"https://tintaro.example.org/Downloads/", true},
        {"HTTP://tintaro.example.org/", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},
        {"ftp://tintaro.example.org/", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        // Counted as a difference, so each row stands alone: a refused address must also leave the
        // list unchanged.
        const qsizetype before = openedUrls().size();
        EXPECT_EQ(workspace.openURL(row.url), row.opens);
        EXPECT_EQ(openedUrls().size(), before + (row.opens ? 1 : 0));
    }
}

// Without a browser (no xdg-open, nothing that takes the page), the user is
// told, over the window they clicked in, with the address to open by hand.
TEST(QtWorkspace, SaysSoWhenNoBrowserTakesThePage)
{
    // The message is looked for among this window's children, so this has to be the active window
    // when openURL() is called.
    QWidget window;
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    processEvents();

    QtWorkspace taken([](const QUrl&) { return true; });
    EXPECT_TRUE(taken.openURL("http://tintaro.example.org/"));
    EXPECT_EQ(window.findChild<QMessageBox*>(QStringLiteral("pageNotOpenedMessage")), nullptr);

    QtWorkspace refused([](const QUrl&) { return false; });
    EXPECT_FALSE(refused.openURL("http://tintaro.example.org/Downloads/"));
    // openURL() has returned with the message still open, so it does not wait for the user.
    processEvents();
    auto* message = window.findChild<QMessageBox*>(QStringLiteral("pageNotOpenedMessage"));
    ASSERT_NE(message, nullptr) << "the user was told nothing";
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->informativeText().contains(QStringLiteral("http://tintaro.example.org/Downloads/")));
    message->close();
    // Lets a deletion posted by the close take place before the box is looked for again.
    processEvents();

    EXPECT_EQ(window.findChild<QMessageBox*>(QStringLiteral("pageNotOpenedMessage")), nullptr) << "closing deletes it";

    // A page that is no web page is refused as before, and says nothing.
    EXPECT_FALSE(refused.openURL("file:///etc/passwd"));
    EXPECT_EQ(window.findChild<QMessageBox*>(QStringLiteral("pageNotOpenedMessage")), nullptr);
}

TEST(QtBackend, TheBeepCanBeCountedAndGivenBack)
{
    QtBackend backend;
    int beeps = 0;
    backend.setBeepHandler([&beeps] { ++beeps; });
    backend.beep();
    backend.beep();
    EXPECT_EQ(beeps, 2);
    backend.setBeepHandler({});
    backend.beep(); // the system's again
    EXPECT_EQ(beeps, 2);
}

} // namespace
} // namespace tintaro::qttest
