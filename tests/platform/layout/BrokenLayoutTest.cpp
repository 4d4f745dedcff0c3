// One table of broken layouts, run against every backend: each must refuse
// each layout for the same reason, naming the same control, leave the
// owner as it was and keep nothing it made.

#include "../headless/HeadlessTestSupport.h"

#include "platform/Bundle.h"
#include "platform/headless/HeadlessNibLoader.h"
#ifdef TINTARO_TEST_QT_BACKEND
#include "../qt/QtTestEnvironment.h"
#include "platform/qt/QtNibLoader.h"
#include "platform/qt/QtWorkspace.h"

#include <QApplication>
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <type_traits>
#include <string>
#include <vector>

namespace tintaro::platform {

// Failures by name in the messages of failed checks.
void PrintTo(NibLoadFailure failure, std::ostream* out)
{
    // The array is indexed by the enumerator's numeric value, so its order must follow the order
    // in which NibLoadFailure declares its failures. A failure inserted in the middle of the enum
    // needs its name at the same place here, or later ones print under the wrong name.
    static const char* const names[] = {"MissingFile", "TooLarge", "Malformed", "NoRootWidget", "TooDeep",
        "TooManyControls", "TooManyAttributes", "NotAllowed", "OutOfBounds", "BadDelegate", "CannotSendAction",
        "UnknownAction", "WrongKind", "DuplicateOutlet", "NotBuilt"};
    // The cast to an unsigned type lets one comparison cover both ends: a negative value turns
    // into a huge index and prints "?" just like one past the end.
    const auto index = static_cast<std::size_t>(failure);
    *out << (index < std::size(names) ? names[index] : "?");
}

namespace layout {
namespace {

using headless::testing::LayoutBundle;
using headless::testing::RecordingOwner;
using headless::testing::shippedLayout;

// The typed tests below use a backend through its default constructor, `load` and `keepsNothing`,
// so another backend needs those three and a place in `Backends`.
struct HeadlessBackendUnderTest {
    headless::HeadlessNibLoader loader;

    NibLoadResult load(const Bundle& bundle, NibOwner& owner) { return loader.loadNibNamed("colorView", bundle, owner); }
    // Meaningful because the test makes a new loader for each row: a nib found here can only come
    // from the load just refused.
    bool keepsNothing() const { return loader.lastLoadedNib() == nullptr; }
};

#ifdef TINTARO_TEST_QT_BACKEND
struct QtBackendUnderTest {
    // Must stay above `loader`, which is initialised from it: members are constructed in the order
    // of declaration and destroyed in reverse.
    qt::QtWorkspace workspace;
    qt::QtNibLoader loader{workspace};

    NibLoadResult load(const Bundle& bundle, NibOwner& owner) { return loader.loadNibNamed("colorView", bundle, owner); }
    bool keepsNothing() const
    {
        // Pending events run before the widgets are counted, so the answer describes the state
        // once queued work has been handled.
        qttest::processEvents();
        // The list covers the whole application, not just this loader, so a top-level widget left
        // alive by anything else in the process also makes this false.
        return QApplication::topLevelWidgets().isEmpty();
    }
};
using Backends = ::testing::Types<HeadlessBackendUnderTest, QtBackendUnderTest>;
#else
using Backends = ::testing::Types<HeadlessBackendUnderTest>;
#endif

// One row of the table. Rows are filled in by position, so the order of the members matters, and
// `ownerLacks` stays last so that most rows can leave it out.
struct BrokenLayout {
    const char* what;
    // No value means that the bundle gets no layout file, which is a different case from a file
    // with unusable contents.
    std::optional<std::string> layout;
    NibLoadFailure kind;
    const char* control; // the control the failure concerns ("": none)
    const char* because; // part of the message
    // An action taken from the owner's known ones before loading; null leaves the owner with all
    // of them.
    const char* ownerLacks = nullptr;
};

// Builds a document around one root widget named colorPickerView. `pageProperties` and `inner`
// land inside that widget, `extra` after it but still inside the ui element, where resources and
// connections belong. Nothing is escaped, so callers can pass broken markup on purpose and must
// write entities themselves.
std::string page(const std::string& inner, const std::string& pageProperties = {}, const std::string& extra = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><widget class="QWidget" name="colorPickerView">)"
        + pageProperties + inner + "</widget>" + extra + "</ui>";
}

// Puts `depth` frames one inside the other within the page: nested(2) gives w0 holding w1, and
// nested(200) makes 201 widget elements deep with the page counted. The names differ, so a
// repeated name cannot be the reason for the refusal.
std::string nested(int depth)
{
    std::string open, close;
    for (int level = 0; level < depth; ++level) {
        open += R"(<widget class="QFrame" name="w)" + std::to_string(level) + R"(">)";
        close += "</widget>";
    }
    return page(open + close);
}

// `property` is pasted in as the widget's whole content, so a row can also pass two properties in
// a row or a child widget.
std::string withProperty(const char* className, const char* name, const std::string& property)
{
    return page(std::string(R"(<widget class=")") + className + R"(" name=")" + name + R"(">)" + property + "</widget>");
}

// `value` goes in as raw XML text: "&lt;img" reaches the reader as markup characters within a
// string, "&#1;" as a control character, and "\xff" as a bare byte. `dynamic` adds stdset="0", the
// mark of a property the widget class does not declare itself; the rows use it for action and
// delegate.
std::string stringProperty(const char* name, const std::string& value, bool dynamic = false)
{
    return std::string(R"(<property name=")") + name + (dynamic ? R"(" stdset="0">)" : R"(">)") + "<string>" + value
        + "</string></property>";
}

// The numbers are signed and written unchecked, so -5 comes out as "-5" and can test the lower
// bound.
std::string sizeProperty(const char* name, int width, int height)
{
    return std::string(R"(<property name=")") + name + R"("><size><width>)" + std::to_string(width)
        + "</width><height>" + std::to_string(height) + "</height></size></property>";
}

// manyAttributes(3) adds a0, a1 and a2. The names must differ, since a repeated attribute is
// malformed XML and would be refused for that reason instead of for the number of attributes. The
// name stands before the filler, and the row expects the failure to give it.
std::string manyAttributes(int count)
{
    std::string attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + std::to_string(i) + "=\"x\"";
    return page(R"(<widget class="QLabel" name="colorName")" + attributes + "/>");
}

// Built on the first call and then shared by the tests of each backend, so the rows hold the same
// text for all of them and must not be changed by a test.
const std::vector<BrokenLayout>& brokenLayouts()
{
    using F = NibLoadFailure;
    // Used by the one row whose layout has nothing wrong with it: there the refusal comes from the
    // owner, which lacks showAboutPanel:. It has to be declared before `rows`, which copies it.
    static const std::string shipped = shippedLayout();
    // Each row should carry a single fault, or the backends could differ over which they report
    // first. The oversized file, for instance, hides 2 << 20 = 2,097,152 letters in a comment, so
    // it stays well-formed and only its size is wrong. Faults of the document as a whole expect ""
    // as the control, and those of a layout or spacer expect the widget around it: the spacer
    // "gap" is reported as colorPickerView. The maximum of 16777214 is one below the value that
    // means "no maximum", so it counts as an ordinary size and is past the bound.
    static const std::vector<BrokenLayout> rows = {
        {"no layout file", std::nullopt, F::MissingFile, "", "no layout colorView.ui"},
        {"not XML", std::string(R"(<ui version="4.0"><widget class="QWidget")"), F::Malformed, "", "malformed XML"},
        {"no ui element", std::string("<layout/>"), F::NoRootWidget, "", "makes no widget"},
        {"ui without a widget", std::string(R"(<?xml version="1.0"?><ui version="4.0"></ui>)"), F::NoRootWidget, "",
            "makes no widget"},
        {"a widget without a class", page(R"(<widget name="redField"/>)"), F::Malformed, "redField",
            "a widget without a class"},
        {"an action the owner lacks", shipped, F::UnknownAction, "aboutButton", "no action 'showAboutPanel:'",
            "showAboutPanel:"},
        {"a slider where a text field is wanted",
            page(R"(<widget class="QSlider" name="redField"/>)"), F::WrongKind, "redField", "redField is of the wrong kind"},
        {"a text field where a slider is wanted", page(R"(<widget class="QLineEdit" name="redSlider"/>)"),
            F::WrongKind, "redSlider", "redSlider is of the wrong kind"},
        {"a text field as the sheet", page(R"(<widget class="QLineEdit" name="aboutPanel"/>)"), F::WrongKind,
            "aboutPanel", "aboutPanel is of the wrong kind"},
        {"two controls named after one outlet",
            page(R"(<widget class="QLineEdit" name="redField"/><widget class="QLineEdit" name="redField"/>)"),
            F::DuplicateOutlet, "redField", "more than one control is named redField"},
        {"an action on a label", withProperty("QLabel", "colorName", stringProperty("action", "setColorFromName:", true)),
            F::CannotSendAction, "colorName", "'colorName' (QLabel) cannot send an action"},
        {"an action on a group box", withProperty("QGroupBox", "box", stringProperty("action", "getUpdate:", true)),
            F::CannotSendAction, "box", "'box' (QGroupBox) cannot send an action"},
        {"an empty action", withProperty("QPushButton", "aboutButton", stringProperty("action", "", true)),
            F::UnknownAction, "aboutButton", "no action ''"},
        {"a delegate other than the owner",
            withProperty("QLineEdit", "nameEntry", stringProperty("delegate", "someone", true)), F::BadDelegate,
            "nameEntry", "unknown delegate 'someone'"},
        {"a delegate on a slider", withProperty("QSlider", "redSlider", stringProperty("delegate", "owner", true)),
            F::BadDelegate, "redSlider", "'redSlider' (QSlider) cannot have a delegate"},
        {"a delegate on a label", withProperty("QLabel", "colorName", stringProperty("delegate", "owner", true)),
            F::BadDelegate, "colorName", "'colorName' (QLabel) cannot have a delegate"},
        {"widgets nested past the limit", nested(200), F::TooDeep, "", "nested deeper"},
        {"a file past the size limit", page("", "", "<!--" + std::string(2 << 20, 'x') + "-->"), F::TooLarge, "",
            "larger than a layout may be"},
        {"60,000 attributes on one element", manyAttributes(60000), F::TooManyAttributes, "colorName",
            "more than 8 attributes"},
        {"a repeated attribute", page(R"(<widget class="QLabel" name="colorName" name="other"/>)"), F::Malformed, "",
            "malformed XML"},
        {"an attribute the format does not have", page(R"(<widget class="QLabel" name="colorName" look="x"/>)"),
            F::NotAllowed, "colorName", "attribute look"},
        {"a page of 100000 by 100000 pixels", page("", sizeProperty("minimumSize", 100000, 100000)), F::OutOfBounds,
            "colorPickerView", "minimumSize 100000x100000 is past the bound of 4096 px"},
        {"a control of 20000 pixels", withProperty("QLabel", "colorName", sizeProperty("minimumSize", 20000, 10)),
            F::OutOfBounds, "colorName", "minimumSize 20000x10"},
        {"a negative size", withProperty("QLabel", "colorName", sizeProperty("minimumSize", -5, 10)), F::OutOfBounds,
            "colorName", "minimumSize -5x10"},
        {"a geometry far off the page",
            withProperty("QDialog", "aboutPanel",
                "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>60000</width><height>400</height></rect>"
                "</property>"),
            F::OutOfBounds, "aboutPanel", "geometry 0,0 60000x400"},
        {"a maximum size past the bound that is not \"no maximum\"",
            withProperty("QLabel", "colorName", sizeProperty("maximumSize", 16777214, 20)), F::OutOfBounds, "colorName",
            "maximumSize"},
        {"a spacer of 100000 pixels",
            page(R"(<layout class="QVBoxLayout" name="l"><item><spacer name="gap"><property name="sizeHint" stdset="0">)"
                 R"(<size><width>100000</width><height>8</height></size></property></spacer></item></layout>)"),
            F::OutOfBounds, "colorPickerView", "sizeHint 100000x8"},
        {"a layout spacing of 100000 pixels",
            page(R"(<layout class="QVBoxLayout" name="l"><property name="spacing"><number>100000</number></property>)"
                 R"(</layout>)"),
            F::OutOfBounds, "colorPickerView", "spacing 100000"},
        {"a grid row a million down",
            page(R"(<layout class="QGridLayout" name="g"><item row="1000000" column="0">)"
                 R"(<widget class="QLabel" name="colorName"/></item></layout>)"),
            F::OutOfBounds, "colorPickerView", "item row 1000000"},
        {"a font of 100000 points",
            withProperty("QLabel", "colorName",
                "<property name=\"font\"><font><pointsize>100000</pointsize></font></property>"),
            F::OutOfBounds, "colorName", "font size 100000"},
        // A control's own size rule knows nothing of children: forty labels
        // of 4000 px in a slider's row went past every bound of the page.
        {"a row of labels inside a slider",
            "<?xml version=\"1.0\"?><ui version=\"4.0\"><widget class=\"QSlider\" name=\"colorPickerView\">"
            "<layout class=\"QHBoxLayout\" name=\"row\"><item><widget class=\"QLabel\" name=\"l0\">"
                + sizeProperty("minimumSize", 4000, 10) + "</widget></item></layout></widget></ui>",
            F::NotAllowed, "colorPickerView", "a <layout> inside a QSlider, which holds none"},
        {"a widget inside a label", withProperty("QLabel", "colorName", R"(<widget class="QLabel" name="inner"/>)"),
            F::NotAllowed, "colorName", "a <widget> inside a QLabel, which holds none"},
        {"a text browser that shows a local file",
            withProperty("QTextBrowser", "creditsField",
                "<property name=\"source\"><url><string>file:///etc/passwd</string></url></property>"),
            F::NotAllowed, "creditsField", "property source is not allowed on QTextBrowser"},
        {"a style sheet that reads a file",
            withProperty("QLabel", "colorName", stringProperty("styleSheet", "background: url(/etc/passwd)")),
            F::NotAllowed, "colorName", "property styleSheet is not allowed on QLabel: a style sheet could read local files through url()"},
        {"a label whose rich text loads an image",
            withProperty("QLabel", "colorName", stringProperty("text", "&lt;img src=\"/etc/passwd\"&gt;")),
            F::NotAllowed, "colorName", "text holds markup"},
        {"a class the page does not use", page(R"(<widget class="QQuickWidget" name="view"/>)"), F::NotAllowed, "view",
            "class QQuickWidget is not allowed"},
        {"a property the class does not need", withProperty("QSlider", "redSlider", stringProperty("text", "x")),
            F::NotAllowed, "redSlider", "property text is not allowed on QSlider"},
        {"a value of the wrong type", withProperty("QLabel", "colorName", "<property name=\"text\"><number>3</number></property>"),
            F::Malformed, "colorName", "property text must be a <string>"},
        {"a property given twice",
            withProperty("QLabel", "colorName", stringProperty("text", "a") + stringProperty("text", "b")), F::Malformed,
            "colorName", "property text twice"},
        {"a resource file", page("", "", R"(<resources><include location="../../etc/x.qrc"/></resources>)"),
            F::NotAllowed, "", "resources must be empty"},
        {"signal connections", page("", "", "<connections><connection><sender>a</sender></connection></connections>"),
            F::NotAllowed, "", "connections must be empty"},
        {"a control character", withProperty("QLabel", "colorName", stringProperty("text", "a&#1;b")), F::Malformed,
            "colorName", "a character XML does not allow"},
        {"bytes that are not UTF-8", withProperty("QLabel", "colorName", stringProperty("text", "a\xff")),
            F::Malformed, "", "not UTF-8"},
    };
    return rows;
}

template <class Backend>
class BrokenLayoutTest : public ::testing::Test {};

// GoogleTest puts what GetName returns into the name of each typed suite; without it the suites
// would be told apart by index only.
struct BackendName {
    template <class Backend>
    static std::string GetName(int)
    {
        // Whatever is not the headless backend is called "Qt", so a third backend needs a branch
        // of its own here.
        return std::is_same_v<Backend, HeadlessBackendUnderTest> ? "Headless" : "Qt";
    }
};

TYPED_TEST_SUITE(BrokenLayoutTest, Backends, BackendName);

TYPED_TEST(BrokenLayoutTest, FailsForItsReasonAndLeavesTheOwnerAsItWas)
{
    for (const BrokenLayout& row : brokenLayouts()) {
        SCOPED_TRACE(row.what);
        // A null pointer stands for the missing file. Otherwise the pointer leads into the static
        // table, which outlives the bundle.
        const LayoutBundle bundle(row.layout ? &*row.layout : nullptr);
        RecordingOwner owner;
        // For the shipped layout this removes showAboutPanel:, the action that aboutButton sends,
        // and so makes a good layout fail.
        if (row.ownerLacks)
            std::erase(owner.knownActions, row.ownerLacks);
        owner.bindToStandIns();
        const auto before = owner.bindings();

        // A new backend for each row, so that nothing kept from an earlier row can affect
        // `keepsNothing`.
        TypeParam backend;
        NibLoadResult loaded = backend.load(*Bundle::atPath(bundle.root()), owner);
        // There is no error to read after a success, so this check ends the test, remaining rows
        // included. The checks after it let the loop go on, and one run can report several
        // differing rows.
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().kind, row.kind);
        EXPECT_EQ(loaded.error().control, row.control);
        EXPECT_THAT(loaded.error().message, ::testing::HasSubstr(row.because));
        EXPECT_EQ(owner.bindings(), before);
        EXPECT_TRUE(backend.keepsNothing());
    }
}

// The counterpart to the OutOfBounds rows: it would catch a bound that is off by one and refuses
// the limit itself.
TYPED_TEST(BrokenLayoutTest, TheBoundsThemselvesAreAllowed)
{
    // 4096 is the largest size allowed and 0 the smallest. 16777215 is Qt's value for "no maximum"
    // and passes although it is far above 4096, while the table has 16777214 refused.
    const std::string layout = page(R"(<widget class="QLabel" name="colorName">)" + sizeProperty("minimumSize", 4096, 0)
        + sizeProperty("maximumSize", 16777215, 4096) + "</widget>");
    const LayoutBundle bundle(&layout);
    RecordingOwner owner;
    TypeParam backend;
    NibLoadResult loaded = backend.load(*Bundle::atPath(bundle.root()), owner);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_NE(owner.colorName.get(), nullptr);
}

} // namespace
} // namespace layout
} // namespace tintaro::platform
