// The history: the colours the panel took, newest first, kept across
// restarts, shown as swatches that give their colour back.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/panel/HistoryStrip.h"
#include "apps/panel/HistorySwatch.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PickersDirectory.h"
#include "naming/text/ColourText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace tintaro::qttest {
namespace {

using panel::ColourHistory;

// The order of the texts is kept, so expected histories are written newest first, as the history
// itself lists them.
QList<QColor> colours(std::initializer_list<const char*> texts)
{
    QList<QColor> list;
    for (const char* text : texts)
        list.append(QColor(text));
    return list;
}

TEST(ColourHistory, KeepsTheNewestFirstEachOnceAndAtMostThirtyTwo)
{
    ColourHistory history;
    EXPECT_TRUE(history.take(QColor("#ff0000")));
    EXPECT_TRUE(history.take(QColor("#00ff00")));
    EXPECT_FALSE(history.take(QColor("#00ff00"))) << "the newest taken again changes nothing";
    // Taking red again moves it instead of adding it: three successful takes leave two colours.
    EXPECT_TRUE(history.take(QColor("#ff0000"))) << "an older one taken again comes to the front";
    EXPECT_EQ(history.colours(), colours({"#ff0000", "#00ff00"}));
    EXPECT_TRUE(history.take(QColor::fromRgb(1, 2, 3, 17)));
    EXPECT_EQ(history.colours().front(), QColor(1, 2, 3)) << "kept opaque";

    // The history already holds three colours, so these forty make 43 and the oldest eleven drop
    // out. Reds 39 down to 8 remain, which is exactly 32.
    for (int index = 0; index < 40; ++index)
        history.take(QColor(index, 0, 0));
    ASSERT_EQ(history.colours().size(), ColourHistory::capacity);
    EXPECT_EQ(history.colours().front(), QColor(39, 0, 0));
    EXPECT_EQ(history.colours().back(), QColor(8, 0, 0));
}

TEST(ColourHistory, ReadsOnlyColourTextsFromTheSettings)
{
    // Two of the ten texts survive. The upper-case ones repeat colours already read, and the
    // others lack the hash, have five or seven digits, or hold no hexadecimal digits. QColor alone
    // would accept "teal", so its parser is not a sufficient filter here.
    const ColourHistory read = ColourHistory::fromTexts({"#ff8000", "teal", "#FF8000", "#12345", "#1234567", "x112233",
        "#00ff00", "", "#00FF00", "#gggggg"});
    EXPECT_EQ(read.colours(), colours({"#ff8000", "#00ff00"})) << "each once, in the order kept";
    EXPECT_EQ(ColourHistory::fromTexts(read.toTexts()).colours(), read.colours());

    QStringList many;
    // Red and green together count the index, so all 5000 colours differ and only the capacity,
    // not the removal of duplicates, can shorten the list.
    for (int index = 0; index < 5000; ++index)
        many.append(QColor(index % 256, index / 256, 7).name());
    EXPECT_EQ(ColourHistory::fromTexts(many).colours().size(), ColourHistory::capacity);
}

TEST(PanelSettings, KeepsTheHistoryAndReadsItDefensively)
{
    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    stored.clear();
    stored.sync();
    EXPECT_FALSE(panel::PanelSettings::load().history);
    ColourHistory history;
    history.take(QColor("#123456"));
    history.take(QColor("#abcdef"));
    panel::PanelSettings{.history = history}.save();
    ASSERT_TRUE(panel::PanelSettings::load().history);
    EXPECT_EQ(panel::PanelSettings::load().history->colours(), colours({"#abcdef", "#123456"}));

    // A value without a colour text in it loads as no history, not as an empty one.
    stored.setValue("history", 42);
    stored.sync();
    EXPECT_FALSE(panel::PanelSettings::load().history);
    // QSettings can give a list of one entry back as a plain string, so a single colour has to
    // load as a history of one.
    stored.setValue("history", QStringLiteral("#ff0000"));
    stored.sync();
    ASSERT_TRUE(panel::PanelSettings::load().history);
    EXPECT_EQ(panel::PanelSettings::load().history->colours(), colours({"#ff0000"}));
}

class History : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        const naming::Fractions teal = *naming::readColourTextFractions("#008080");
        ASSERT_NO_FATAL_FAILURE(
            openPanel(platform::Colour::withCalibratedRed(teal.red, teal.green, teal.blue, 1.0)));
        window->activateWindow();
        processEvents();
    }

    QList<QColor> shown() const { return window->history()->history().colours(); }

    /// Waits until the history's newest is `colour`.
    bool settlesOn(const char* colour) const
    {
        // Events keep running during the wait, which ends as soon as the colour is in front and
        // gives up after five settling times. If the colour is in front already it returns at
        // once, so it proves something only for a colour that is not yet the newest.
        return QTest::qWaitFor([&] { return !shown().isEmpty() && shown().front() == QColor(colour); },
            panel::PanelWindow::historySettleMs * 5);
    }

    void typeColourText(const char* text)
    {
        QLineEdit* hex = control<QLineEdit>("hexField");
        hex->setFocus();
        // Selecting everything first makes the typed text replace the old one; Return then hands
        // it to the panel.
        hex->selectAll();
        QTest::keyClicks(hex, QString::fromLatin1(text));
        QTest::keyClick(hex, Qt::Key_Return);
    }
};

TEST_F(History, TakesWhatThePanelHeldNotEachStepOfTheWay)
{
    EXPECT_TRUE(shown().isEmpty()) << "the colour the panel started with was not taken";
    typeColourText("#ff8000");
    ASSERT_TRUE(settlesOn("#ff8000"));

    // A run of slider steps is one colour taken, the last.
    QSlider* red = control<QSlider>("redSlider");
    red->setFocus();
    // Each press lowers red by one, so ten take it from 255 to 245, which is f5. The exact list
    // below shows that none of the nine steps between was kept.
    for (int step = 0; step < 10; ++step)
        QTest::keyClick(red, Qt::Key_Left);
    ASSERT_TRUE(settlesOn("#f58000"));
    EXPECT_EQ(shown(), colours({"#f58000", "#ff8000"}));

    // A name typed and used.
    QLineEdit* entry = control<QLineEdit>("nameEntry");
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("Navy"));
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(settlesOn("#000080"));
    EXPECT_EQ(shown(), colours({"#000080", "#f58000", "#ff8000"}));
}

TEST_F(History, ASwatchGivesItsColourBackByClickOrKeyAndIsCopiedAlone)
{
    for (const char* text : {"#ff0000", "#00ff00", "#0000ff"}) {
        typeColourText(text);
        // Each colour must settle before the next is typed, or a quick run would count as one and
        // leave fewer than three swatches.
        ASSERT_TRUE(settlesOn(text));
    }
    std::vector<panel::HistorySwatch*> swatches = window->history()->swatches();
    ASSERT_EQ(swatches.size(), 3u);
    EXPECT_EQ(swatches[2]->colour(), QColor("#ff0000"));

    // The third swatch is the oldest colour, red. Once it is taken again the order is red, blue,
    // green.
    QTest::mouseClick(swatches[2], Qt::LeftButton);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{255, 0, 0}));
    ASSERT_TRUE(settlesOn("#ff0000")) << "taken again, it is the newest";

    // The arrow keys go from swatch to swatch; Return uses the one focused.
    processEvents();
    // The order has changed, so the swatches are asked for again; the earlier pointers are not
    // relied on.
    swatches = window->history()->swatches();
    ASSERT_EQ(swatches.size(), 3u);
    ASSERT_TRUE(swatches[0]->isVisible());
    swatches[0]->setFocus();
    QTest::keyClick(swatches[0], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), swatches[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // The first press reaches the last swatch and this one must stay there instead of going round
    // to the first. That swatch is now green, which is what Return gives the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), swatches[2]) << "the last stays the last";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 255, 0}));
    ASSERT_TRUE(settlesOn("#00ff00"));

    // Ctrl+C on a swatch copies that colour, not the panel's.
    processEvents();
    swatches = window->history()->swatches();
    // The order is now green, red, blue and the panel holds green, so blue on the clipboard can
    // only come from the focused swatch.
    swatches.back()->setFocus();
    ASSERT_EQ(swatches.back()->colour(), QColor("#0000ff"));
    QTest::keySequence(swatches.back(), QKeySequence::Copy);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(qvariant_cast<QColor>(copied->colorData()), QColor("#0000ff"));
}

TEST_F(History, ClearHistoryEmptiesItAndSwatchesTellTheirNames)
{
    window->useTintaroTable(QStringLiteral(TINTARO_CLI_PROGRAM),
        panel::tintaroTablePath(std::filesystem::path(TINTARO_BUNDLE_DIR).parent_path()));
    // This is one step of blue away from teal's #008080, so the tool tip has to pair the swatch's
    // own text with the name found for it.
    typeColourText("#008081");
    ASSERT_TRUE(settlesOn("#008081"));
    panel::HistorySwatch* swatch = window->history()->swatches().front();
    // The name may arrive after the swatch is shown, so the test waits up to ten seconds for the
    // tool tip.
    EXPECT_TRUE(QTest::qWaitFor([swatch] { return swatch->toolTip() == "#008081: Teal"; }, 10000))
        << swatch->toolTip().toStdString();
    EXPECT_EQ(swatch->accessibleName(), "History colour 1, #008081: Teal");

    QTest::mouseClick(window->history()->clearButton(), Qt::LeftButton);
    // Clearing takes effect at once, without the settling time that taking a colour needs, so
    // nothing is waited for here.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(window->history()->swatches().empty());
    EXPECT_FALSE(window->history()->clearButton()->isEnabled());
}

} // namespace
} // namespace tintaro::qttest
