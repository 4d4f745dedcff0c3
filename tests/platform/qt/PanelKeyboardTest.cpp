// The whole panel by keyboard: page switching, the Tab chain in screen
// order, mnemonics that clash with none, Alt that types nothing, number
// fields that take only what an integer is written with, closing and
// quitting.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/panel/NameListChoice.h"
#include "apps/panel/NameListChooser.h"
#include "apps/panel/PickerBundleLoader.h"
#include "apps/panel/ScreenPickButton.h"
#include "naming/text/ColourText.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <map>

namespace tintaro::qttest {
namespace {

platform::Colour colourOf(const char* text)
{
    const naming::Fractions fractions = *naming::readColourTextFractions(text);
    return platform::Colour::withCalibratedRed(fractions.red, fractions.green, fractions.blue, 1.0);
}

class PanelKeyboard : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPanel(colourOf("#008080")));
        // As the panel's start offers it, with no lists installed.
        window->offerNameLists(new panel::NameListChooser(nullptr, panel::nameListInEffect(QString(), nullptr), {}));
        window->activateWindow();
        processEvents();
    }

    QWidget* pageButton(const char* name) const
    {
        auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("pageToolbar"));
        return toolbar->widgetForAction(window->pageAction(QString::fromLatin1(name)));
    }

    /// The focused widget's name; a page button by its page's.
    QString focusName() const
    {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return QStringLiteral("(nothing)");
        for (const QString& name : window->pageNames())
            if (focused == pageButton(name.toLatin1().constData()))
                return QStringLiteral("page:") + name;
        return focused->objectName();
    }
};

TEST_F(PanelKeyboard, ControlKeysGoToTheNextThePreviousOrANumberedPage)
{
    const struct {
        QKeyCombination keys;
        const char* page;
    } steps[] = {
        {Qt::CTRL | Qt::Key_PageDown, "standard"},
        {Qt::CTRL | Qt::Key_PageDown, "Tintaro"}, // round the end
        {Qt::CTRL | Qt::Key_PageUp, "standard"},
        {Qt::CTRL | Qt::Key_PageUp, "Tintaro"},
        {Qt::CTRL | Qt::Key_Tab, "standard"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, "Tintaro"},
        {Qt::CTRL | Qt::Key_2, "standard"},
        {Qt::CTRL | Qt::Key_1, "Tintaro"},
        {Qt::CTRL | Qt::Key_3, "Tintaro"}, // there is no third page
    };
    control<QLineEdit>("redField")->setFocus();
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.keys).toString().toStdString());
        QTest::keySequence(window.get(), QKeySequence(step.keys));
        processEvents();
        EXPECT_EQ(window->currentPageName(), step.page);
        EXPECT_TRUE(window->pageAction(QString::fromLatin1(step.page))->isChecked());
    }
}

// Tab goes from the page buttons at the top to Pick beside the swatch and
// then into the page, and from the page's last control back to the top.
TEST_F(PanelKeyboard, TabFollowsTheScreenFromThePageButtonsToPickToThePage)
{
    window->pickButton()->setEnabled(true);
    QWidget* first = pageButton("Tintaro");
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first);
    QStringList order;
    for (int step = 0; step < 20 && (step == 0 || QApplication::focusWidget() != first); ++step) {
        order.append(focusName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), first) << "no cycle back to the top: " << order.join(", ").toStdString();
    ASSERT_GE(order.size(), 6);
    EXPECT_EQ(order.mid(0, 5), (QStringList{"page:Tintaro", "page:standard", "nameListChoice", "pickFromScreen", "redField"}))
        << order.join(", ").toStdString();
    // The page's own order ends with About; the contrast row stands below it.
    const qsizetype about = order.indexOf("aboutButton");
    ASSERT_GE(about, 0) << order.join(", ").toStdString();
    EXPECT_EQ(order.mid(about), (QStringList{"aboutButton", "contrastSwap"})) << order.join(", ").toStdString();
}

// Every mnemonic of the window, with the Tintaro page shown, is a letter of
// its own, and each does what its control does.
TEST_F(PanelKeyboard, MnemonicsAreDistinctAndEachReachesItsControl)
{
    std::map<QChar, QStringList> owners;
    const auto note = [&owners](const QString& text, const QString& owner) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size() && text[at + 1] != QLatin1Char('&'))
            owners[text[at + 1].toLower()].append(owner);
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            note(button->text(), button->objectName());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible())
            note(label->text(), label->objectName());
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (group->isVisible())
            note(group->title(), group->objectName());
    for (const auto& [letter, named] : owners)
        EXPECT_EQ(named.size(), 1) << "Alt+" << QString(letter).toStdString() << ": " << named.join(", ").toStdString();
    for (const char letter : {'r', 'g', 'b', 'x', 'n', 's', 'a', 'p', 'w', 'l'})
        EXPECT_EQ(owners.count(QLatin1Char(letter)), 1u) << letter;

    control<QLineEdit>("redField")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(focusName(), "nameEntry");

    // Alt+L opens the name lists' menu, which runs a loop of its own.
    QMenu* lists = window->nameLists()->menu();
    bool opened = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (lists->isVisible()) {
            opened = true;
            lists->close();
        }
    });
    watch.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened && !lists->isVisible(); }, 2000));

    // Alt+S: Select makes the named colour (Teal) the panel's. A button's
    // mnemonic clicks it after showing it pressed for a moment.
    window->colorPanel().setColor(colourOf("#008081"));
    processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return panelComponents() == std::array<int32_t, 3>{0, 128, 128}; }, 2000));

    // Alt+A opens the about sheet.
    auto* sheet = control<QDialog>("aboutPanel");
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible(); }, 2000));
    QTest::mouseClick(control<QPushButton>("closeAboutButton"), Qt::LeftButton);
    processEvents();
}

TEST_F(PanelKeyboard, AltWithALetterThatIsNoMnemonicTypesNothing)
{
    QLineEdit* red = control<QLineEdit>("redField");
    red->setFocus();
    ASSERT_EQ(red->text(), "0");
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_W, Qt::Key_Z, Qt::Key_1})
        QTest::keyClick(red, key, Qt::AltModifier);
    EXPECT_EQ(red->text(), "0");
    QLineEdit* entry = control<QLineEdit>("nameEntry");
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("Te"));
    QTest::keyClick(entry, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(entry->text().startsWith(QStringLiteral("Te"))) << entry->text().toStdString();
    EXPECT_FALSE(entry->text().contains(QLatin1Char('q'))) << entry->text().toStdString();
    // Without Alt, letters are typed as ever.
    QTest::keyClick(entry, Qt::Key_A);
    EXPECT_TRUE(entry->text().startsWith(QStringLiteral("Tea"))) << entry->text().toStdString();
}

TEST_F(PanelKeyboard, NumberFieldsTakeDigitsAndAMinusSignOnly)
{
    QLineEdit* green = control<QLineEdit>("greenField");
    green->setFocus();
    green->selectAll();
    QTest::keyClicks(green, QStringLiteral("a1b2c"));
    EXPECT_EQ(green->text(), "12");
    green->selectAll();
    QTest::keyClicks(green, QStringLiteral("-7"));
    EXPECT_EQ(green->text(), "-7") << "a minus sign is taken; the picker reads values out of range as it always has";
    green->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keySequence(green, QKeySequence::Paste);
    EXPECT_EQ(green->text(), "-7") << "pasted letters are refused too";
    QTest::keyClick(green, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(panelComponents()[1], -7);
    // The hexadecimal field and the name entry still take letters.
    QLineEdit* hex = control<QLineEdit>("hexField");
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("#abcdef"));
    EXPECT_EQ(hex->text(), "#abcdef");
}

TEST_F(PanelKeyboard, ControlWClosesTheWindowAndControlQClosesEveryWindow)
{
    control<QLineEdit>("redField")->setFocus();
    QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_W));
    processEvents();
    EXPECT_FALSE(window->isVisible());

    ASSERT_TRUE(window->showOnPage(QStringLiteral("Tintaro")));
    window->activateWindow();
    processEvents();
    QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    processEvents();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PanelKeyboard, ControlShiftAOpensTheSwatchsCopyAsMenuWhereverTheFocusIs)
{
    control<QLineEdit>("nameEntry")->setFocus();
    processEvents();
    QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    processEvents();
    // The menu opens on its forms, where the arrow keys and Return choose.
    auto* forms = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(forms, nullptr) << "no menu opened";
    EXPECT_EQ(forms->objectName(), "copyAsForms");
    ASSERT_FALSE(forms->actions().isEmpty());
    EXPECT_TRUE(forms->actions().first()->text().endsWith("#008080")) << forms->actions().first()->text().toStdString();
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    processEvents();
}

TEST_F(PanelKeyboard, ARememberedGeometryIsKeptAcrossPages)
{
    // Larger than any page asks for, so that no page makes the window grow.
    window->resize(QSize(900, 900));
    processEvents();
    const QByteArray geometry = window->saveGeometry();
    const QSize remembered = window->size();

    window.reset();

    auto module = panel::loadPickerBundle(TINTARO_BUNDLE_DIR, host.services());
    ASSERT_TRUE(module) << module.error();
    panel::PanelWindow again(std::vector<panel::PickerModule>{module.value()}, colourOf("#ff8000"));
    again.restoreRememberedGeometry(geometry);
    ASSERT_TRUE(again.showOnPage(QStringLiteral("Tintaro")));
    processEvents();
    EXPECT_EQ(again.size(), remembered);
    ASSERT_TRUE(again.showPage(QStringLiteral("standard")));
    processEvents();
    EXPECT_EQ(again.size(), remembered);

    // Bytes that are no geometry leave the window to fit its page.
    panel::PanelWindow fitted(std::vector<panel::PickerModule>{module.value()}, colourOf("#ff8000"));
    fitted.restoreRememberedGeometry(QByteArray("no geometry"));
    ASSERT_TRUE(fitted.showOnPage(QStringLiteral("Tintaro")));
    processEvents();
    EXPECT_NE(fitted.size(), remembered);
}

} // namespace
} // namespace tintaro::qttest
