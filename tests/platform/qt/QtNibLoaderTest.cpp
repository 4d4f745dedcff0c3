// The Qt layout loader on the shipped page layout and on broken ones.

#include "LayoutBundle.h"
#include "QtTestEnvironment.h"
#include "RecordingOwner.h"

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtFieldEditor.h"
#include "platform/qt/QtLoadedNib.h"
#include "platform/qt/QtNibLoader.h"
#include "platform/qt/QtWorkspace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace tintaro::qttest {
namespace {

using namespace tintaro::platform;
using platform::qt::QtLoadedNib;
using platform::qt::QtNibLoader;

class ShippedLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.bindEveryOutletToNil();
        auto result = loader.loadNibNamed("colorView", bundle.bundle(), owner);
        ASSERT_TRUE(result) << result.error().message;
        loaded = std::move(result).value();
        nib = dynamic_cast<QtLoadedNib*>(loaded.get());
        ASSERT_NE(nib, nullptr);
        page = nib->root();
    }

    // Finds a descendant of the page by object name and type. EXPECT is used because ASSERT cannot
    // leave a function that returns a value, so null can come back and callers must check before
    // they use it.
    template <class Widget>
    Widget* widget(const char* name) const
    {
        auto* found = page->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::vector<std::string> selectorsSent() const
    {
        std::vector<std::string> selectors;
        for (const auto& sent : owner.sent)
            selectors.push_back(sent.selector);
        return selectors;
    }

    // The bundle below is given this string's address. Members are initialised in the order they
    // are declared, so the string has to stay above it.
    const std::string layout = LayoutBundle::shippedLayout();
    LayoutBundle bundle{&layout};
    platform::qt::QtWorkspace workspace;
    QtNibLoader loader{workspace};
    RecordingOwner owner;
    std::unique_ptr<LoadedNib> loaded;
    QtLoadedNib* nib = nullptr;
    // Belongs to the loaded layout and dangles once loaded is reset. Tests that destroy the layout
    // watch the page through a QPointer instead.
    QWidget* page = nullptr;
};

TEST_F(ShippedLayout, BindsEveryOutletToAControlOfItsKindAndEmptiesTheRest)
{
    EXPECT_EQ(owner.colorPickerView->nativeHandle(), page);
    EXPECT_EQ(page->objectName(), "colorPickerView");
    const std::pair<const char*, Control*> bound[] = {
        {"aboutPanel", owner.aboutPanel.get()}, {"colorName", owner.colorName.get()},
        {"hexField", owner.hexField.get()}, {"redField", owner.redField.get()},
        {"nameEntry", owner.nameEntry.get()}, {"copyrightField", owner.copyrightField.get()},
        {"closenessField", owner.closenessField.get()}, {"redSlider", owner.redSlider.get()},
        {"closenessIndicator", owner.closenessIndicator.get()}, {"colorWellNamed", owner.colorWellNamed.get()},
        {"selectButton", owner.selectButton.get()}, {"aboutButton", owner.aboutButton.get()},
        {"creditsField", owner.creditsField.get()},
    };
    for (const auto& [name, control] : bound) {
        SCOPED_TRACE(name);
        // It is not enough that the outlet is set: the adapter behind it must hold the widget of
        // that very name. Two fields bound the wrong way round would pass a test for null but fail
        // this one.
        auto* adapter = dynamic_cast<platform::qt::QtControl*>(control);
        ASSERT_NE(adapter, nullptr);
        ASSERT_NE(adapter->widget(), nullptr);
        EXPECT_EQ(adapter->widget()->objectName().toStdString(), name);
    }
    EXPECT_FALSE(owner.notInLayout);
}

TEST_F(ShippedLayout, TheAboutSheetStartsHiddenAndIsADialogOfThePage)
{
    auto* sheet = widget<QDialog>("aboutPanel");
    ASSERT_NE(sheet, nullptr);
    page->show();
    processEvents();
    // A QDialog is a window of its own even with a parent, so showing the page does not have to
    // bring it up.
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(owner.aboutPanel->isVisible());
    // Having the page as parent also means that the sheet is deleted together with it.
    EXPECT_EQ(sheet->parentWidget(), page);
    page->hide();
}

TEST_F(ShippedLayout, UserActsSendTheLayoutsActionsAndProgrammaticWritesSendNothing)
{
    auto* slider = widget<QSlider>("redSlider");
    auto* field = widget<QLineEdit>("redField");
    auto* select = widget<QPushButton>("selectButton");
    ASSERT_TRUE(slider && field && select);

    // Both start at 40, which the expected values further down rest on: one slider step makes 41,
    // and a 7 typed at the end of "40" makes "407".
    owner.redSlider->setIntValue(40);
    owner.redField->setIntValue(40);
    owner.selectButton->setEnabled(false);
    select->click(); // disabled: nothing
    EXPECT_TRUE(owner.sent.empty());

    // triggerAction() moves the slider the way a key press does, and so counts as an act of the
    // user, unlike setIntValue() above.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent.back().selector, "colorChangedFromSlider:");
    EXPECT_EQ(owner.sent.back().sender, owner.redSlider.get());
    EXPECT_EQ(owner.redSlider->intValue(), 41) << "the action sees the slider's new position";

    field->setFocus();
    // The cursor is put at the end explicitly, so that the 7 is appended wherever it stood and
    // whatever was selected.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(owner.sent.size(), 2u);
    EXPECT_EQ(owner.sent.back().selector, "colorChangedFromTextField:");
    // The text is sent as it was typed. 407 is beyond the slider's 255, and bringing it into range
    // is not the field's business.
    EXPECT_EQ(owner.sent.back().senderText, "407");

    owner.selectButton->setEnabled(true);
    select->click();
    EXPECT_EQ(selectorsSent(), (std::vector<std::string>{"colorChangedFromSlider:", "colorChangedFromTextField:", "selectNamedColor:"}));
}

TEST_F(ShippedLayout, LeavingAFieldSendsItsActionOnlyAfterTheUserEditedIt)
{
    auto* red = widget<QLineEdit>("redField");
    auto* hex = widget<QLineEdit>("hexField");
    ASSERT_TRUE(red && hex);
    page->show();
    // Focus events reach the fields only while their window is active, and the actions tested here
    // hang on those events.
    page->activateWindow();
    processEvents();

    red->setFocus();
    owner.redField->setStringValue("12"); // into the focused field: still no edit of the user's
    hex->setFocus();
    processEvents();
    EXPECT_TRUE(owner.sent.empty());

    // The hex field still has the focus from the step above. One typed character makes it edited,
    // so leaving it now sends its action.
    QTest::keyClicks(hex, "x");
    red->setFocus();
    processEvents();
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent.back().selector, "setColorFromHexField:");

    // A write after an unfinished edit takes the edit back: leaving sends nothing.
    QTest::keyClicks(red, "3");
    owner.redField->setIntValue(5);
    hex->setFocus();
    processEvents();
    // Still the one action of the hex field; nothing was added for the red one.
    EXPECT_EQ(owner.sent.size(), 1u);
    page->hide();
}

TEST_F(ShippedLayout, TheNameEntryGetsAFieldEditorThatTalksToTheDelegate)
{
    auto* entry = widget<QLineEdit>("nameEntry");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(nib->fieldEditor("nameEntry"), nullptr);
    EXPECT_EQ(nib->fieldEditor("redField"), nullptr);

    // QTest delivers the key to the widget directly, so the page need not be shown for this.
    QTest::keyClicks(entry, "B");
    // At least one, not exactly one: a completion put in after the typed letter is a change too.
    EXPECT_GE(owner.textChanges, 1);
    EXPECT_EQ(owner.lastChangedControl, owner.nameEntry.get());
    EXPECT_EQ(owner.lastFieldEditor, nib->fieldEditor("nameEntry"));
}

TEST_F(ShippedLayout, DestroyingTheLayoutDeletesItsWidgetsWithoutSendingAnything)
{
    // QPointers, because the plain pointers would dangle after the reset and could not tell that
    // the widgets are gone.
    QPointer<QWidget> root = page;
    QPointer<QWidget> sheet = widget<QDialog>("aboutPanel");
    auto* red = widget<QLineEdit>("redField");
    page->show();
    red->setFocus();
    QTest::keyClicks(red, "9"); // an unfinished edit, which focus loss would send
    loaded.reset();
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(sheet.isNull());
    // Deleting a field that has the focus takes the focus from it, which for an edited field
    // normally sends the action. By then the receiver may be on its way out too, so nothing may be
    // sent.
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(ShippedLayout, AHostMayDeleteThePageBeforeTheLayoutGoes)
{
    QPointer<QWidget> sheet = widget<QDialog>("aboutPanel");
    // The page goes first and takes its children with it, the sheet included. The loaded layout
    // still exists and must notice this.
    delete page;
    EXPECT_TRUE(sheet.isNull());
    // The adapters outlive their widgets quietly.
    owner.redSlider->setIntValue(3);
    owner.redField->setStringValue("3");
    // The text comes from the widget, so with the widget gone there is nothing to read, and the
    // "3" just written is not kept.
    EXPECT_EQ(owner.redField->stringValue(), "");
    EXPECT_EQ(owner.colorPickerView->window(), nullptr);
    // The page no longer exists, so taking the layout down must not delete it a second time.
    loaded.reset();
}

// Broken layouts ---------------------------------------------------------

std::string layoutWith(const std::string& widgets, const std::string& extra = {})
{
    // Wraps the given widgets in the page that the loader expects. The extra part goes after the
    // root widget, beside it and not inside, because that is where a .ui file has sections such as
    // customwidgets.
    return R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>colorPickerView</class>)"
           R"(<widget class="QWidget" name="colorPickerView">)"
        + widgets + "</widget>" + extra + "</ui>";
}

TEST_F(ShippedLayout, TheWidgetsHaveTheLayoutsLookAndCarryNoMarkOfTheirMaking)
{
    // Qt's loader reads the checked layout written back: nothing of the
    // look may be lost on the way.
    EXPECT_EQ(page->minimumWidth(), 320);
    EXPECT_EQ(widget<QLineEdit>("redField")->maximumWidth(), 52);
    EXPECT_EQ(widget<QSlider>("redSlider")->maximum(), 255);
    EXPECT_EQ(widget<QSlider>("redSlider")->orientation(), Qt::Horizontal);
    // The layout names a buddy by its object name, so this link can be made only once both widgets
    // exist.
    EXPECT_EQ(widget<QLabel>("redLabel")->buddy(), widget<QLineEdit>("redField"));
    EXPECT_TRUE(widget<QLineEdit>("nameEntry")->isClearButtonEnabled());
    EXPECT_EQ(widget<QDialog>("aboutPanel")->windowTitle(), "About Tintaro");
    EXPECT_TRUE(widget<QLabel>("colorName")->font().bold());
    // findChildren() goes down through all levels and also finds the widgets that Qt makes inside
    // others. Their names are in the trace, so a failure points to the widget.
    for (QWidget* made : page->findChildren<QWidget*>()) {
        SCOPED_TRACE(made->objectName().toStdString());
        for (const QByteArray& name : made->dynamicPropertyNames())
            EXPECT_TRUE(name == "action" || name == "delegate") << "left on the widget: " << name.toStdString();
    }
}

// Broken layouts: tests/platform/layout/BrokenLayoutTest.cpp, for every backend.

TEST(QtNibLoader, AnOwnerWithoutADelegateGetsNoFieldEditor)
{
    const std::string layout = LayoutBundle::shippedLayout();
    const LayoutBundle bundle(&layout);
    platform::qt::QtWorkspace workspace;
    QtNibLoader loader(workspace);
    RecordingOwner owner;
    // Must be set before loading, since the field editor is made, or left out, while the layout
    // loads.
    owner.hasDelegate = false;
    auto loaded = loader.loadNibNamed("colorView", bundle.bundle(), owner);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(dynamic_cast<QtLoadedNib&>(*loaded.value()).fieldEditor("nameEntry"), nullptr);
    // The entry is bound like any other control: a missing delegate costs it the field editor, not
    // its outlet.
    EXPECT_TRUE(owner.nameEntry);
}

TEST(QtNibLoader, MakesTheCustomColourWellAndNoPlainWidgetInItsPlace)
{
    // The extends entry names QFrame as the base, and a builder that does not know ColorWell can
    // fall back on that. The outlet would then have a plain frame behind it.
    const std::string layout = layoutWith(R"(<widget class="ColorWell" name="colorWellNamed"/>)",
        "<customwidgets><customwidget><class>ColorWell</class><extends>QFrame</extends></customwidget></customwidgets>");
    const LayoutBundle bundle(&layout);
    platform::qt::QtWorkspace workspace;
    QtNibLoader loader(workspace);
    RecordingOwner owner;
    auto loaded = loader.loadNibNamed("colorView", bundle.bundle(), owner);
    ASSERT_TRUE(loaded) << loaded.error().message;
    ASSERT_TRUE(owner.colorWellNamed);
    owner.colorWellNamed->setColor(Colour::withCalibratedRed(0.0, 0.5, 1.0, 1.0));
    // 0.5 has no exact equal among 256 steps, as 0.5 * 255 is 127.5. Equality therefore shows that
    // the colour is kept as given and not read back from what is drawn.
    EXPECT_EQ(owner.colorWellNamed->color(), Colour::withCalibratedRed(0.0, 0.5, 1.0, 1.0));
}

TEST(QtNibLoader, APageThatWouldBeLaidOutPastTheBoundIsRefusedBeforeItIsShown)
{
    // Each label is within the bound; twenty side by side are not. Only Qt
    // lays out, so only the Qt backend can refuse this.
    std::string labels;
    // Side by side the minimum widths add up to 20 * 4000 = 80,000 px, before any spacing.
    for (int i = 0; i < 20; ++i)
        labels += R"(<item><widget class="QLabel" name="l)" + std::to_string(i)
            + R"("><property name="minimumSize"><size><width>4000</width><height>10</height></size></property></widget></item>)";
    const std::string layout = layoutWith(R"(<layout class="QHBoxLayout" name="row">)" + labels + "</layout>");
    const LayoutBundle bundle(&layout);
    platform::qt::QtWorkspace workspace;
    QtNibLoader loader(workspace);
    RecordingOwner owner;
    owner.bindEveryOutletToNil();
    auto loaded = loader.loadNibNamed("colorView", bundle.bundle(), owner);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind, NibLoadFailure::OutOfBounds);
    // The error names the page and not a label, since no single label is at fault.
    EXPECT_EQ(loaded.error().control, "colorPickerView");
    EXPECT_THAT(loaded.error().message, ::testing::HasSubstr("laid out would be"));
    // A refused layout must not leave the owner with adapters for widgets that are gone.
    EXPECT_TRUE(owner.everyOutletIsNil());
    processEvents();
    // A widget without a parent is listed as top level, so a page left over from the refused load
    // would show up here.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

} // namespace
} // namespace tintaro::qttest
