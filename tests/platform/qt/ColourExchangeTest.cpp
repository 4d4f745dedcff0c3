// Colours in and out of the panel by the clipboard and by drag and drop,
// and the page's selectable fields.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "platform/qt/ColorWell.h"
#include "platform/qt/ColourMimeData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace tintaro::qttest {
namespace {

// Drives an open panel by key presses on the clipboard and by drag and drop events sent to its
// widgets, then reads back the panel's components, its fields or the clipboard. The fixture opens
// the panel on a colour one step from a named one, so a result shows whether the panel's own
// colour or its nearest named colour was used. The clipboard and the panel's colour outlast a
// single row of a table, so the loops set them anew where a row depends on them.
platform::Colour colourOf(int red, int green, int blue)
{
    // Dividing by 255.0 keeps the fraction: 0x19 is 25 and becomes about 0.098, where whole-number
    // division would give 0.
    return platform::Colour::withCalibratedRed(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

void putOnClipboard(std::unique_ptr<QMimeData> data)
{
    // The clipboard takes ownership of the data, so the pointer is released and not merely lent;
    // otherwise it would be deleted twice.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::unique_ptr<QMimeData> textData(const QString& text)
{
    // Carries text and no colour data, so the receiver has to read the colour from the text.
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

class ColourExchange : public ::testing::Test, public PanelFixture {
protected:
    // Midnight blue, one step off the table's MidnightBlue (#191970).
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openPanel(colourOf(0x19, 0x19, 0x71))); }

    // The window is activated first because a widget in an inactive window does not have the
    // focus, and the events must run for that to take effect. A failed assertion returns from this
    // helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void focus(QWidget* widget)
    {
        window->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        processEvents();
        ASSERT_TRUE(widget->hasFocus());
    }

    QLineEdit* hexField() const { return control<QLineEdit>("hexField"); }
};

TEST_F(ColourExchange, CopyGivesThePanelsColourUnlessAFieldHasTextSelected)
{
    // Ctrl+Shift+C copies the colour even over a selection; Ctrl+C only without one.
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool selectInField;
        const char* expected;
    } rows[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, true, "#191971"},
        {Qt::ControlModifier | Qt::ShiftModifier, false, "#191971"},
        {Qt::ControlModifier, false, "#191971"},
        {Qt::ControlModifier, true, "1971"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.expected) + (row.selectInField ? " with a selection" : ""));
        // A known text goes in first, so that a key press that copies nothing is noticed.
        putOnClipboard(textData("before"));
        ASSERT_NO_FATAL_FAILURE(focus(hexField()));
        if (row.selectInField)
            hexField()->setSelection(3, 4);
        else
            hexField()->deselect();
        QTest::keyClick(hexField(), Qt::Key_C, row.modifiers);
        EXPECT_EQ(clipboardText(), row.expected);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // Colour data is expected in all rows but plain Ctrl+C over a selection, where the field
        // copies its text.
        EXPECT_EQ(data->hasColor(), !row.selectInField || row.modifiers & Qt::ShiftModifier);
        if (data->hasColor()) {
            EXPECT_EQ(qvariant_cast<QColor>(data->colorData()), QColor(0x19, 0x19, 0x71));
        }
    }
}

TEST_F(ColourExchange, PasteTakesAColourWhereNoTextFieldHasTheFocus)
{
    auto colourOnly = std::make_unique<QMimeData>();
    colourOnly->setColorData(QColor(0, 255, 0));
    // Not const, because each row's data is moved out to the clipboard. A row that expects 0x19,
    // 0x19, 0x71 expects a refusal, since that is the colour the panel is set to beforehand. Only
    // three components are compared, so the last pair of "#11223344" does not show in its expected
    // value.
    struct {
        std::unique_ptr<QMimeData> data;
        std::array<int32_t, 3> expected;
    } rows[] = {
        {textData("#ff8000"), {255, 128, 0}},
        {textData("  #FF8000\n"), {255, 128, 0}},
        {std::move(colourOnly), {0, 255, 0}},
        {platform::qt::colourMimeData(QColor(1, 2, 3)), {1, 2, 3}},
        // Every form tintaro name reads: short and long hexadecimal, with or
        // without #, component lists, CSS functions, the table's names in
        // any case.
        {textData("#abc"), {0xaa, 0xbb, 0xcc}},
        {textData("ff8000"), {255, 128, 0}},
        {textData("#11223344"), {0x11, 0x22, 0x33}},
        {textData("rgb(1,2,3)"), {1, 2, 3}},
        {textData("rgb(0 128 128)"), {0, 128, 128}},
        {textData("0,128,128"), {0, 128, 128}},
        {textData("hsl(120deg 100% 25%)"), {0, 128, 0}},
        {textData("oklch(40.101% 0.12332 21.555)"), {125, 35, 41}},
        {textData("Teal"), {0, 128, 128}},
        {textData("orange"), {255, 165, 0}},
        {textData("  DarkOrange\n"), {255, 140, 0}},
        // Texts that are no colour change nothing.
        {textData("#ff8000 and more"), {0x19, 0x19, 0x71}},
        {textData("xff8000"), {0x19, 0x19, 0x71}},
        {textData("#ff80zz"), {0x19, 0x19, 0x71}},
        {textData("Nonesuch"), {0x19, 0x19, 0x71}},
    };
    QSlider* slider = control<QSlider>("redSlider");
    ASSERT_NE(slider, nullptr);
    for (auto& row : rows) {
        // The text is read here because the row's pointer is empty once its data has moved to the
        // clipboard.
        SCOPED_TRACE(row.data->text().toStdString());
        // Sets the panel back, or a refused text would leave the colour of the row before.
        window->colorPanel().setColor(colourOf(0x19, 0x19, 0x71));
        putOnClipboard(std::move(row.data));
        // A slider takes no text, so the paste goes to the panel and not to a field.
        ASSERT_NO_FATAL_FAILURE(focus(slider));
        const int beepsBefore = beeps;
        QTest::keyClick(slider, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(panelComponents(), row.expected);
        // Refusal is worked out from the expected colour, so no row may paste the starting colour
        // itself and expect it to be taken.
        const bool refused = row.expected == std::array<int32_t, 3>{0x19, 0x19, 0x71};
        EXPECT_EQ(beeps, beepsBefore + (refused ? 1 : 0)) << "a text that is no colour rings the bell, once";
    }
    // The page shows and names the pasted colour.
    putOnClipboard(textData("#ff8000"));
    // The slider still has the focus from the last row.
    QTest::keyClick(slider, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hexField()->text(), "#ff8000");
    EXPECT_EQ(control<QLabel>("colorName")->text(), "DarkOrange");
}

TEST_F(ColourExchange, PasteIntoATextFieldIsTheFieldsOwn)
{
    putOnClipboard(textData("#ff8000"));
    ASSERT_NO_FATAL_FAILURE(focus(hexField()));
    // With all of it selected, the paste replaces the old text instead of adding to it.
    hexField()->selectAll();
    QTest::keyClick(hexField(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hexField()->text(), "#ff8000");
    // Pasted text alone does not change the panel's colour.
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0x19, 0x19, 0x71}));
}

TEST_F(ColourExchange, ADoubleClickSelectsAWholeFieldForCopying)
{
    const struct {
        const char* label;
        const char* whole;
    } rows[] = {{"colorHexNamed", "#191970"}, {"colorName", "MidnightBlue"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        QLabel* label = control<QLabel>(row.label);
        ASSERT_NE(label, nullptr);
        // The labels show the nearest named colour, #191970, and not the panel's #191971.
        ASSERT_EQ(label->text(), row.whole);
        QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
        EXPECT_EQ(label->selectedText(), row.whole);
        EXPECT_TRUE(label->hasFocus());
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        // The last digit tells the copies apart: the panel's own colour would have been "#191971".
        EXPECT_EQ(clipboardText(), row.whole);
    }
}

/// Drags `data` over `target` and drops it there, as the window system delivers a drop.
bool dropOn(QWidget* target, const QMimeData& data)
{
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drop goes only to a widget that accepted the drag on entry, so a refusal ends here without
    // a drop event.
    if (!enter.isAccepted())
        return false;
    // The event only borrows the data, which stays with the caller; sendEvent returns after
    // delivery, so both events can live on the stack.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST_F(ColourExchange, AColourDroppedAnywhereOnThePanelBecomesItsColour)
{
    const std::unique_ptr<QMimeData> orange = platform::qt::colourMimeData(QColor(255, 128, 0));
    EXPECT_TRUE(dropOn(hexField(), *orange));
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{255, 128, 0}));
    // The colour went to the panel, not into the field as text.
    EXPECT_EQ(hexField()->text(), "#ff8000");

    // The drop before carried colour data; this one has only text, which the panel must read as a
    // colour.
    const std::unique_ptr<QMimeData> green = textData("#00ff00");
    EXPECT_TRUE(dropOn(window->swatch(), *green));
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 255, 0}));
    EXPECT_EQ(control<QLabel>("colorName")->text(), "Lime");

    // Other text is the field's own business.
    const std::unique_ptr<QMimeData> words = textData("not a colour");
    // Whether the drop is accepted is left open; only the panel's colour is checked.
    dropOn(window->swatch(), *words);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 255, 0}));
}

TEST_F(ColourExchange, TheNamedColourWellAndTheSwatchDragTheirColours)
{
    const struct {
        platform::qt::ColorWell* well;
        QColor colour;
    } rows[] = {
        {control<platform::qt::ColorWell>("colorWellNamed"), QColor(0x19, 0x19, 0x70)},
        {window->swatch(), QColor(0x19, 0x19, 0x71)},
    };
    for (const auto& row : rows) {
        ASSERT_NE(row.well, nullptr);
        SCOPED_TRACE(row.well->objectName().toStdString());
        const std::unique_ptr<QMimeData> dragged = row.well->dragData();
        ASSERT_NE(dragged, nullptr);
        EXPECT_EQ(qvariant_cast<QColor>(dragged->colorData()), row.colour);
        // The text goes along for receivers that do not read colour data.
        EXPECT_EQ(dragged->text(), platform::qt::colourTextOf(row.colour));
        // What it carries is what the panel takes when dropped.
        window->colorPanel().setColor(colourOf(0, 0, 0));
        // A field for a single component is chosen as the target, yet the whole colour must reach
        // the panel. Starting from black, a drop that did nothing would show.
        EXPECT_TRUE(dropOn(control<QLineEdit>("redField"), *dragged));
        EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{row.colour.red(), row.colour.green(), row.colour.blue()}));
        // The swatch in the next row shows the panel's colour, which would otherwise still be the
        // #191970 just dropped.
        window->colorPanel().setColor(colourOf(0x19, 0x19, 0x71));
    }
    // No colour, nothing to drag.
    platform::qt::ColorWell empty;
    // A default QColor is invalid, which is how a well has no colour.
    empty.setColour(QColor());
    EXPECT_EQ(empty.dragData(), nullptr);
}

} // namespace
} // namespace tintaro::qttest
