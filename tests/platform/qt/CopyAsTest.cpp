// "Copy as": the panel's colour, or a well's, on the clipboard in the form
// chosen, each numeric form reading back as the same colour when pasted;
// Ctrl+Shift+C keeps to the form chosen last.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/panel/ColourClipboard.h"
#include "apps/panel/CopyForms.h"
#include "apps/panel/PanelColourReader.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PickersDirectory.h"
#include "naming/text/ColourText.h"
#include "platform/qt/ColorWell.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QTest>

namespace tintaro::qttest {
namespace {

using panel::CopyForm;

// The reading is dereferenced unchecked, so the text must be one the colour reader accepts.
// Opacity is fixed at 1.0 because the text supplies only red, green and blue.
platform::Colour colourOf(const char* text)
{
    const naming::Fractions fractions = *naming::readColourTextFractions(text);
    return platform::Colour::withCalibratedRed(fractions.red, fractions.green, fractions.blue, 1.0);
}

// The table is looked up from the folder that holds the bundle, not from the bundle itself, hence
// the parent path.
std::filesystem::path shippedTable()
{
    return panel::tintaroTablePath(std::filesystem::path(TINTARO_BUNDLE_DIR).parent_path());
}

TEST(CopyForms, EachFormWritesTheColourAsItIsRead)
{
    const panel::PanelColourReader named(shippedTable());
    const panel::PanelColourReader unnamed;
    const QColor orange("#ff8000");
    // The name forms may write another colour than the one copied: #ff8000 gets the name
    // DarkOrange, and the text beside it is that name's own #ff8c00.
    const struct {
        CopyForm form;
        const char* written;
    } rows[] = {
        {CopyForm::Hex, "#ff8000"},
        {CopyForm::Rgb, "rgb(255 128 0)"},
        {CopyForm::Name, "DarkOrange"},
        {CopyForm::NameAndText, "DarkOrange #ff8c00"},
        {CopyForm::NameAndDescription, "DarkOrange (vivid orange · orange family)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(panel::copyFormKey(row.form).toStdString());
        EXPECT_EQ(panel::copyText(row.form, orange, named), row.written);
        // A form's key has to lead back to the same form, or a choice kept by its key would be
        // lost.
        EXPECT_EQ(panel::copyFormOfKey(panel::copyFormKey(row.form)), row.form);
    }
    EXPECT_EQ(panel::copyText(CopyForm::Name, orange, unnamed), "#ff8000") << "without a table, the colour text";
    EXPECT_EQ(panel::copyText(CopyForm::NameAndDescription, orange, unnamed), "#ff8000 (vivid orange · orange family)");
    EXPECT_FALSE(panel::copyFormOfKey("teal"));

    // Every numeric form of a spread of colours reads back as the colour
    // (all 16,777,216 are checked where the writer is tested).
    for (int step = 0; step < 4096; ++step) {
        // Red repeats after 256 steps, and the step / 16 term then moves blue on by 16, so all
        // 4096 colours differ. Step 0 gives (0, 0, 0) and step 256 gives (0, 0, 16).
        const QColor colour((step * 37) % 256, (step * 101) % 256, (step * 53 + step / 16) % 256);
        // The name forms are left out because a name stands for its own colour, not for the one
        // copied.
        for (const CopyForm form : {CopyForm::Hex, CopyForm::Rgb, CopyForm::Hsl, CopyForm::Oklch}) {
            const QString text = panel::copyText(form, colour, named);
            ASSERT_EQ(named.read(text), colour) << text.toStdString();
        }
    }
}

class CopyAs : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside openPanel only returns from openPanel; the wrapper is what stops
        // the set-up before it uses a window that may not be there.
        ASSERT_NO_FATAL_FAILURE(openPanel(colourOf("#ff8000")));
        window->useTintaroTable(QString(), shippedTable());
        // Key presses and shortcuts need an active window with a focused control, so the window is
        // activated and its events run before a test starts.
        window->activateWindow();
        processEvents();
    }

    /// Chooses `form` in the swatch's "Copy as" menu.
    void copyAsFromTheSwatch(CopyForm form)
    {
        // The menu is made for the colour the swatch shows at this moment, so a test that changes
        // the panel's colour must do so before calling this.
        QMenu* menu = window->copyAsMenu(window->swatch()->colour(), window.get());
        ASSERT_NE(menu, nullptr);
        auto* forms = menu->findChild<QMenu*>(QStringLiteral("copyAsForms"));
        ASSERT_NE(forms, nullptr);
        QAction* choice = nullptr;
        // The action is found by its object name, which is the form's key, so the wording of the
        // menu can change freely.
        for (QAction* action : forms->actions())
            if (action->objectName() == panel::copyFormKey(form))
                choice = action;
        ASSERT_NE(choice, nullptr);
        choice->trigger();
        menu->close();
        processEvents();
    }

    QString clipboardText() const { return QApplication::clipboard()->mimeData()->text(); }
};

TEST_F(CopyAs, TheChosenFormIsCopiedAndKeptForControlShiftC)
{
    copyAsFromTheSwatch(CopyForm::Oklch);
    const QString oklch = clipboardText();
    EXPECT_TRUE(oklch.startsWith("oklch(")) << oklch.toStdString();
    EXPECT_EQ(qvariant_cast<QColor>(QApplication::clipboard()->mimeData()->colorData()), QColor("#ff8000"))
        << "colour tools still get the colour";

    // Ctrl+Shift+C copies the panel's colour in that form from now on.
    window->colorPanel().setColor(colourOf("#008080"));
    processEvents();
    QSlider* slider = control<QSlider>("redSlider");
    slider->setFocus();
    // The keys go to a slider, not to the window, so this also shows that the shortcut works while
    // a control inside the panel has the focus.
    QTest::keyClick(slider, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(clipboardText().startsWith("oklch(")) << clipboardText().toStdString();

    // Pasted back, the text is the colour it was copied from.
    window->colorPanel().setColor(colourOf("#000000"));
    processEvents();
    // The panel was set to black first, so 0, 128, 128 can only come from the pasted text, not
    // from the colour left there.
    QTest::keyClick(slider, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 128, 128}));

    copyAsFromTheSwatch(CopyForm::NameAndText);
    EXPECT_EQ(clipboardText(), "Teal #008080");
    EXPECT_EQ(window->clipboard().copyForm(), CopyForm::NameAndText);
}

TEST(PanelSettings, RemembersTheCopyForm)
{
    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    // Whatever an earlier test kept is removed, so that the first load really finds no form.
    stored.clear();
    stored.sync();
    EXPECT_FALSE(panel::PanelSettings::load().copyForm);
    panel::PanelSettings{.copyForm = CopyForm::Hsl}.save();
    EXPECT_EQ(panel::PanelSettings::load().copyForm, CopyForm::Hsl);
    // A key that names no form loads as no choice at all; it does not fall back to the Hsl saved
    // just before.
    stored.setValue("copyForm", "nonsense");
    stored.sync();
    EXPECT_FALSE(panel::PanelSettings::load().copyForm);
}

} // namespace
} // namespace tintaro::qttest
