/*
 * Loads layout files through HeadlessNibLoader and checks which controls they make, which owner
 * outlets those controls fill and what the owner is sent when a user acts on them. Tests on the
 * fixture each get a fresh load of the shipped layout by bundle and name; the last two tests write
 * small layouts of their own and load them by path, which gives a HeadlessNib without a cast. The
 * loaded nib must outlive any control pointer taken from it, since dropping it takes the layout
 * away from the loader as well.
 */
#include "HeadlessTestSupport.h"

#include "platform/Bundle.h"
#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColourWell.h"
#include "platform/headless/HeadlessLevelControl.h"
#include "platform/headless/HeadlessNibLoader.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessTextView.h"
#include "platform/headless/HeadlessView.h"

#include <gtest/gtest.h>

#include <functional>

namespace tintaro::platform::headless {
namespace {

using testing::LayoutBundle;
using testing::RecordingDelegate;
using testing::RecordingOwner;
using testing::shippedLayout;

// The shipped layout, loaded through a bundle with a recording owner.
class ShippedLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The delegate has to be in place before the load, because the loader takes it from the
        // owner's textFieldDelegate().
        owner.delegate = &delegate;
        owner.bindToStandIns();
        // The name is given without its extension; LayoutBundle stores the resource as
        // "colorView.ui".
        auto result = loader.loadNibNamed("colorView", *Bundle::atPath(bundle.root()), owner);
        ASSERT_TRUE(result) << result.error().message;
        loaded = std::move(result).value();
        // Loading by name returns the general LoadedNib, while the tests need find() and entries()
        // of the headless type. A failed assertion here keeps the test body from running, so the
        // tests use nib without a null check.
        nib = dynamic_cast<HeadlessNib*>(loaded.get());
        ASSERT_NE(nib, nullptr);
    }

    // Throws instead of returning null, because the fatal gtest assertions cannot be used in a
    // function that returns a value. A missing control then fails its test with the name in the
    // message instead of a null dereference.
    template <class T>
    T& control(std::string_view name)
    {
        T* found = nib->find<T>(name);
        if (!found)
            throw std::logic_error("no such control: " + std::string(name));
        return *found;
    }

    // Declared before bundle, whose initializer takes its address; members are initialized in the
    // order of declaration.
    std::string layout = shippedLayout();
    LayoutBundle bundle{&layout};
    RecordingDelegate delegate;
    RecordingOwner owner;
    HeadlessNibLoader loader;
    std::unique_ptr<LoadedNib> loaded;
    // Borrowed from loaded, and dangling once loaded is reset.
    HeadlessNib* nib = nullptr;
};

TEST_F(ShippedLayoutTest, BindsEveryOutletToTheControlOfItsName)
{
    for (const auto& [name, bound] : owner.bindings()) {
        SCOPED_TRACE(name);
        if (name == "notInLayout") {
            EXPECT_EQ(bound, nullptr) << "an outlet the layout lacks is emptied";
            continue;
        }
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound, static_cast<Control*>(nib->find<HeadlessControl>(name)));
    }
    EXPECT_EQ(owner.colorPickerView.get(), nib->rootView());
}

TEST_F(ShippedLayoutTest, MakesEachClassTheControlKindOfTheConventions)
{
    // Asking for a name by its concrete headless type checks the name and the kind of the control
    // in one call.
    EXPECT_NE(nib->find<HeadlessSlider>("redSlider"), nullptr);
    EXPECT_NE(nib->find<HeadlessLevelControl>("closenessIndicator"), nullptr);
    EXPECT_NE(nib->find<HeadlessColourWell>("colorWellNamed"), nullptr);
    EXPECT_NE(nib->find<HeadlessTextView>("creditsField"), nullptr);
    EXPECT_NE(nib->find<HeadlessPanel>("aboutPanel"), nullptr);
    EXPECT_NE(nib->find<HeadlessButton>("aboutButton"), nullptr);
    EXPECT_TRUE(control<HeadlessTextControl>("redField").isEditable());
    EXPECT_FALSE(control<HeadlessTextControl>("colorName").isEditable()) << "a label is not editable";
    // Asked for by the base type, so that a control of any kind under this name would fail the
    // check.
    EXPECT_EQ(nib->find<HeadlessControl>("nameGroup"), nullptr) << "a group box is structure";
    EXPECT_EQ(nib->find<HeadlessControl>("componentGrid"), nullptr) << "a layout is structure";

    for (const char* name : {"redSlider", "greenSlider", "blueSlider"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control<HeadlessSlider>(name).minimum(), 0);
        EXPECT_EQ(control<HeadlessSlider>(name).maximum(), 255);
    }
    EXPECT_EQ(control<HeadlessLevelControl>("closenessIndicator").maximum(), 100);
}

TEST_F(ShippedLayoutTest, TheAboutSheetStartsHiddenAndHoldsItsControls)
{
    auto& panel = control<HeadlessPanel>("aboutPanel");
    EXPECT_FALSE(panel.isVisible());
    for (const char* name : {"creditsField", "copyrightField", "versionField", "closeAboutButton"}) {
        SCOPED_TRACE(name);
        // The container pointer shows the nesting: these four sit directly in the panel, whereas
        // the button that opens it sits in the page's root view.
        EXPECT_EQ(control<HeadlessControl>(name).container(), &panel);
    }
    EXPECT_EQ(control<HeadlessControl>("aboutButton").container(), nib->rootView());
}

TEST_F(ShippedLayoutTest, UserActsSendTheirActionsWithTheControlAsSender)
{
    // The control name serves twice, as the trace label and as the key for the expected sender.
    // The act returns whether the control accepted the input.
    struct Case {
        const char* control;
        std::function<bool(HeadlessNib&)> act;
        const char* selector;
    };
    // The inner lambda copies the two pointers, since it runs after edit has returned; they point
    // at string literals, which stay valid.
    auto edit = [](const char* name, const char* text) {
        return [=](HeadlessNib& n) { return n.find<HeadlessTextControl>(name)->userEdit(text); };
    };
    // 128 lies inside the sliders' range of 0 to 255, so the case tests the sending and not the
    // treatment of values out of range.
    auto move = [](const char* name) {
        return [=](HeadlessNib& n) { return n.find<HeadlessSlider>(name)->userMove(128); };
    };
    auto press = [](const char* name) {
        return [=](HeadlessNib& n) {
            auto* button = n.find<HeadlessButton>(name);
            // Enabled first, so that the case does not depend on the state the layout gives the
            // button.
            button->setEnabled(true);
            return button->press();
        };
    };
    const Case cases[] = {
        {"redField", edit("redField", "12"), "colorChangedFromTextField:"},
        {"greenField", edit("greenField", "12"), "colorChangedFromTextField:"},
        {"blueField", edit("blueField", "12"), "colorChangedFromTextField:"},
        {"redSlider", move("redSlider"), "colorChangedFromSlider:"},
        {"greenSlider", move("greenSlider"), "colorChangedFromSlider:"},
        {"blueSlider", move("blueSlider"), "colorChangedFromSlider:"},
        {"hexField", edit("hexField", "#102030"), "setColorFromHexField:"},
        {"nameEntry", edit("nameEntry", "Blue"), "setColorFromName:"},
        {"selectButton", press("selectButton"), "selectNamedColor:"},
        {"updateButton", press("updateButton"), "getUpdate:"},
        {"aboutButton", press("aboutButton"), "showAboutPanel:"},
        {"closeAboutButton", press("closeAboutButton"), "closeAboutPanel:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared for each case, so that a size of 1 afterwards proves that this act sent exactly
        // one action.
        owner.sent.clear();
        ASSERT_TRUE(c.act(*nib));
        ASSERT_EQ(owner.sent.size(), 1u);
        EXPECT_EQ(owner.sent[0].selector, c.selector);
        EXPECT_EQ(owner.sent[0].sender, static_cast<Control*>(nib->find<HeadlessControl>(c.control)));
    }
}

TEST_F(ShippedLayoutTest, WritesIntoControlsSendNothing)
{
    // Goes through the nib's entries instead of a list of names, so a control added to the layout
    // is covered without a change here. The casts are separate ifs, each trying one writable
    // interface.
    for (const HeadlessNib::Entry& entry : nib->entries()) {
        Control* c = entry.control.get();
        if (auto* text = dynamic_cast<TextControl*>(c)) {
            text->setStringValue("7");
            text->setIntValue(300);
        }
        // 300 is above the slider maximum of 255, and -5 below is negative; reading both back at
        // the end shows whether a write clamps.
        if (auto* slider = dynamic_cast<Slider*>(c))
            slider->setIntValue(300);
        if (auto* level = dynamic_cast<LevelControl*>(c))
            level->setIntValue(-5);
        if (auto* well = dynamic_cast<ColourWell*>(c))
            well->setColor(Colour::withCalibratedRed(0.5, 0.5, 0.5, 1.0));
        if (auto* button = dynamic_cast<Button*>(c)) {
            button->setEnabled(true);
            button->setTitle("x");
        }
    }
    EXPECT_TRUE(owner.sent.empty());
    EXPECT_EQ(owner.redSlider->intValue(), 300) << "a write keeps a value outside the range";
    EXPECT_EQ(owner.closenessIndicator->intValue(), -5);
}

TEST_F(ShippedLayoutTest, OnlyTheNameEntryHasTheOwnersDelegate)
{
    for (const HeadlessNib::Entry& entry : nib->entries()) {
        // Entries that are not headless text controls give null here and are skipped.
        auto* text = dynamic_cast<HeadlessTextControl*>(entry.control.get());
        if (!text)
            continue;
        SCOPED_TRACE(text->name());
        // Expecting null for the other fields matters as much as the match: their edits must not
        // reach the name entry's delegate.
        EXPECT_EQ(text->delegate(), text->name() == "nameEntry" ? &delegate : nullptr);
    }
}

TEST_F(ShippedLayoutTest, TheLoaderFindsItsLayoutsOnlyWhileTheyExist)
{
    EXPECT_EQ(loader.lastLoadedNib(), nib);
    EXPECT_EQ(loader.nibLoadedFor(owner), nib);
    // An owner that was never passed to the loader, so the lookup has to go by owner and not just
    // return the latest nib.
    RecordingOwner other;
    EXPECT_EQ(loader.nibLoadedFor(other), nullptr);

    // Destroys the layout, after which nib dangles. From here on the test asks only the loader,
    // which must have forgotten the layout by itself.
    loaded.reset();
    EXPECT_EQ(loader.lastLoadedNib(), nullptr);
    EXPECT_EQ(loader.nibLoadedFor(owner), nullptr);
}

// A layout made of a page with the given inner widgets.
std::string page(const std::string& inner)
{
    // The root carries the name of the owner's page outlet, so loading a page fills
    // colorPickerView. The inner text is inserted as it is and must be well-formed XML.
    return "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"colorPickerView\">" + inner + "</widget></ui>";
}

// Broken layouts: tests/platform/layout/BrokenLayoutTest.cpp, for every backend.

TEST(NibLoaderTest, ALayoutWithoutSomeControlsEmptiesTheirOutlets)
{
    // The field sits in a grid, in a group box, in a vertical layout, so the loader has to descend
    // through three levels that make no control. The spacer is an item without a widget, and its
    // item has no row or column.
    const std::string layout = page("<layout class=\"QVBoxLayout\"><item><widget class=\"QGroupBox\">"
                                    "<layout class=\"QGridLayout\"><item row=\"0\" column=\"0\">"
                                    "<widget class=\"QLineEdit\" name=\"redField\"><property name=\"action\" "
                                    "stdset=\"0\"><string>colorChangedFromTextField:</string></property></widget>"
                                    "</item><item><spacer name=\"gap\"/></item></layout></widget></item></layout>");
    LayoutBundle bundle(&layout);
    RecordingOwner owner;
    owner.bindToStandIns();
    HeadlessNibLoader loader;
    auto loaded = loader.loadNibAtPath(bundle.layoutPath(), owner);
    ASSERT_TRUE(loaded) << loaded.error().message;
    std::unique_ptr<HeadlessNib> nib = std::move(loaded).value();
    // The outlet holds the TextControl interface, so the found control is converted to it before
    // the pointers are compared.
    EXPECT_EQ(owner.redField.get(), static_cast<TextControl*>(nib->find<HeadlessTextControl>("redField")))
        << "a control inside a group box inside layouts is found";
    EXPECT_NE(owner.colorPickerView.get(), nullptr);
    for (const auto& [name, bound] : owner.bindings()) {
        SCOPED_TRACE(name);
        if (name != "redField" && name != "colorPickerView") {
            EXPECT_EQ(bound, nullptr);
        }
    }
    // The action comes from the widget's "action" property, so this shows that the property is
    // read for a nested control too.
    ASSERT_TRUE(nib->find<HeadlessTextControl>("redField")->userEdit("9"));
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].selector, "colorChangedFromTextField:");
}

TEST(NibLoaderTest, ThePageIsTheTopWidgetWhateverItsName)
{
    const std::string layout = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"somePage\"/></ui>";
    LayoutBundle bundle(&layout);
    RecordingOwner owner;
    HeadlessNibLoader loader;
    auto loaded = loader.loadNibAtPath(bundle.layoutPath(), owner);
    ASSERT_TRUE(loaded) << loaded.error().message;
    std::unique_ptr<HeadlessNib> nib = std::move(loaded).value();
    EXPECT_NE(nib->find<HeadlessView>("somePage"), nullptr);
    EXPECT_EQ(owner.colorPickerView.get(), nullptr) << "the owner's page outlet is filled by name only";
}

} // namespace
} // namespace tintaro::platform::headless
