// The colour panel hosting the built Tintaro bundle: user acts on the page
// go round through the panel and come back to every control.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"
#include "platform/Bundle.h"
#include "platform/StyledText.h"
#include "platform/qt/ColorWell.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QColorDialog>
#include <QCompleter>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tintaro::qttest {
namespace {

using platform::Colour;

// Built with an empty TINTARO_UPDATE_URL, the page never checks for updates.
constexpr bool buildChecksForUpdates = sizeof(TINTARO_UPDATE_URL) > 1;

// Gives an opaque colour. The text must be readable as a colour, since the result is dereferenced
// unchecked: "#008080" becomes the fractions 0, 128/255 and 128/255, which panelComponents() later
// reports as 0, 128, 128.
Colour colourOf(const char* text)
{
    const naming::Fractions fractions = *naming::readColourTextFractions(text);
    return Colour::withCalibratedRed(fractions.red, fractions.green, fractions.blue, 1.0);
}

// The components must lie in 0-255 for QColor to be valid. Alpha is left at its default of 255,
// which the equality checks against the wells and the swatch rely on.
QColor qColourOf(const naming::Components& components)
{
    return QColor(components.red, components.green, components.blue);
}

class TintaroPage : public ::testing::Test, public PanelFixture {
protected:
    // A fatal failure inside openPanel only returns from openPanel. The wrapper passes it on, so
    // that gtest skips the test body instead of running it against a missing page. Each test
    // therefore starts from 0, 128, 128.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openPanel(colourOf("#008080"))); }

    /// Checks every control of the page against the colour and its naming.
    void expectPageShows(const naming::Components& colour)
    {
        // The expected name, closeness and button state are worked out from the fixture's own copy
        // of the bundle's table. The expectations thus follow the table, and callers give only the
        // colour.
        const naming::NamingResult named = naming::nameColour(table, colour);
        ASSERT_NE(named.entry, nullptr);
        EXPECT_EQ(control<QLineEdit>("redField")->text().toInt(), colour.red);
        EXPECT_EQ(control<QLineEdit>("greenField")->text().toInt(), colour.green);
        EXPECT_EQ(control<QLineEdit>("blueField")->text().toInt(), colour.blue);
        EXPECT_EQ(control<QSlider>("redSlider")->value(), colour.red);
        EXPECT_EQ(control<QSlider>("greenSlider")->value(), colour.green);
        EXPECT_EQ(control<QSlider>("blueSlider")->value(), colour.blue);
        EXPECT_EQ(control<QLineEdit>("hexField")->text().toStdString(),
            naming::writeColourText(colour.red, colour.green, colour.blue));
        EXPECT_EQ(control<QLabel>("colorName")->text().toStdString(), named.entry->name());
        EXPECT_EQ(control<QLabel>("colorHexNamed")->text().toStdString(), named.entry->colourText());
        // The bar is held to 0-100 while the label shows the number as it is: a closeness of -20
        // would be 0 on the bar and -20 in the label.
        EXPECT_EQ(control<QProgressBar>("closenessIndicator")->value(), std::clamp(named.closeness, 0, 100));
        EXPECT_EQ(control<QLabel>("closenessField")->text().toInt(), named.closeness);
        EXPECT_EQ(control<platform::qt::ColorWell>("colorWellNamed")->colour(), qColourOf(named.entry->components()));
        EXPECT_EQ(control<QPushButton>("selectButton")->isEnabled(), named.selectEnabled);
        // The panel's own views show it too.
        const QColor shown = qColourOf(colour);
        EXPECT_EQ(window->swatch()->colour(), shown);
        EXPECT_EQ(window->standardPage()->currentColor(), shown);
    }

    // Adds to whatever the entry already holds, so a test that types more than once must clear the
    // entry first. The focus is set because completion and leaving the field are both tested from
    // a focused entry.
    void typeName(const char* name)
    {
        QLineEdit* entry = control<QLineEdit>("nameEntry");
        entry->setFocus();
        QTest::keyClicks(entry, QString::fromLatin1(name));
    }
};

TEST_F(TintaroPage, ShowsThePanelsColourWhenFirstProvided)
{
    expectPageShows({0, 128, 128});
    EXPECT_EQ(control<QLabel>("currentVersionField")->text(), "v" TINTARO_VERSION);
}

TEST_F(TintaroPage, DraggingTheRedSliderRefreshesEveryControlThroughThePanel)
{
    QSlider* red = control<QSlider>("redSlider");
    // Marking the slider as down makes the position changes count as a drag. Two positions are
    // sent so that the second arrives after the first has gone round through the panel; the slider
    // must end at 201, not be pulled back to 200.
    red->setSliderDown(true);
    red->setSliderPosition(200);
    red->setSliderPosition(201);
    red->setSliderDown(false);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{201, 128, 128}));
    expectPageShows({201, 128, 128});

    red->triggerAction(QAbstractSlider::SliderPageStepSub);
    // The step is read from the slider, so the check holds for whatever step the layout sets: with
    // a step of 10 the red component would go from 201 to 191.
    EXPECT_EQ(panelComponents()[0], 201 - red->pageStep());
    expectPageShows({201 - red->pageStep(), 128, 128});
}

TEST_F(TintaroPage, TypingAFieldAndTheColourTextSetThePanelsColour)
{
    QLineEdit* green = control<QLineEdit>("greenField");
    green->setFocus();
    // Without the selection the digits would be added to the 128 already in the field instead of
    // replacing it.
    green->selectAll();
    QTest::keyClicks(green, "17");
    QTest::keyClick(green, Qt::Key_Return);
    expectPageShows({0, 17, 128});

    QLineEdit* hex = control<QLineEdit>("hexField");
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, "#FFE4C4");
    QTest::keyClick(hex, Qt::Key_Return);
    // FF, E4 and C4 are 255, 228 and 196. The field must then show the text as writeColourText
    // writes it, whatever case was typed.
    expectPageShows({255, 228, 196});
}

TEST_F(TintaroPage, TypingBluOffersTheNamesThatBeginWithIt)
{
    typeName("Blu");
    auto* completer = control<QLineEdit>("nameEntry")->findChild<QCompleter*>();
    ASSERT_NE(completer, nullptr);
    ASSERT_TRUE(completer->popup()->isVisible()) << "the user sees the completions";
    QStringList offered;
    // The completion model holds only the rows that match the typed prefix, unlike the completer's
    // source model, which holds them all.
    for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
        offered.append(completer->completionModel()->index(row, 0).data().toString());
    EXPECT_TRUE(offered.contains("Blue"));
    EXPECT_TRUE(offered.contains("BlueViolet"));
    // AliceBlue contains the typed letters but does not begin with them, which tells prefix
    // matching from a search anywhere in the name.
    EXPECT_FALSE(offered.contains("AliceBlue"));
    for (const QString& name : offered)
        EXPECT_TRUE(name.startsWith("blu", Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_EQ(control<QLineEdit>("nameEntry")->text(), offered.front()) << "the first is put in, to be typed over";
}

TEST_F(TintaroPage, ReturnOnANameMakesItsColourThePanelsColour)
{
    typeName("BlueViolet");
    QTest::keyClick(control<QLineEdit>("nameEntry"), Qt::Key_Return);
    const std::optional<std::string_view> text = table.objectForKey("BlueViolet");
    ASSERT_NE(text, std::nullopt);
    const naming::Components violet = *naming::readColourText(*text);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{violet.red, violet.green, violet.blue}));
    expectPageShows(violet);
    // The debug label shows the table's own text for the name, so it is compared with the
    // looked-up string and not with a colour text written anew.
    EXPECT_EQ(control<QLabel>("outputDebug")->text().toStdString(), *text);
    EXPECT_EQ(control<QLabel>("colorName")->text(), "BlueViolet");
    EXPECT_EQ(beeps, 0);
}

// The name entry acts on Return and Enter only: leaving it, with a
// completion on offer or with a text that is no name, does nothing.
TEST_F(TintaroPage, LeavingTheNameEntryUsesNothingAndRingsNoBell)
{
    // Two kinds of text are each left in two ways: "Dar" begins names in the table and so has a
    // completion on offer, while "Nonesuch" matches nothing.
    const struct {
        const char* typed;
        const char* leaveBy;
    } rows[] = {{"Dar", "Tab"}, {"Dar", "click"}, {"Nonesuch", "Tab"}, {"Nonesuch", "click"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + ", left by " + row.leaveBy);
        QLineEdit* entry = control<QLineEdit>("nameEntry");
        entry->clear();
        typeName(row.typed);
        ASSERT_TRUE(entry->hasFocus());
        if (std::string_view(row.leaveBy) == "Tab")
            QTest::keyClick(entry, Qt::Key_Tab);
        else
            QTest::mouseClick(control<QLineEdit>("hexField"), Qt::LeftButton);
        // Lets anything queued by the focus change run before the checks, so that a late change of
        // colour or a late beep would still be caught.
        processEvents();
        EXPECT_FALSE(entry->hasFocus());
        EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 128, 128}));
        // The count is not reset between rows, so zero here means that no row so far has rung the
        // bell.
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(TintaroPage, ReturnAndEnterUseTheNameShown)
{
    // A keypad Enter carries the keypad modifier, while Return carries none. Both passes go
    // through the same steps with the matching key.
    for (const Qt::KeyboardModifiers keypad : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        SCOPED_TRACE(keypad ? "Enter" : "Return");
        // The previous pass left the panel on the named colour, so without this reset the second
        // pass could succeed without its key doing anything.
        window->colorPanel().setColor(colourOf("#008080"));
        QLineEdit* entry = control<QLineEdit>("nameEntry");
        entry->clear();
        typeName("Dar");
        // Read before the key is pressed: typing "Dar" has already put a full name in the entry,
        // and the test accepts whichever name that is. Looking it up in the table below gives the
        // colour that the key must set.
        const QString shown = entry->text();
        ASSERT_TRUE(shown.startsWith("Dar")) << shown.toStdString();
        QTest::keyClick(entry, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad);
        const naming::Components named = *naming::readColourText(*table.objectForKey(shown.toStdString()));
        EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{named.red, named.green, named.blue}));
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(TintaroPage, TheNumberAndColourTextFieldsStillActWhenLeft)
{
    // Unlike the name entry, these fields apply their text when the focus goes, without Return: by
    // Tab for the number and by a click elsewhere for the colour text.
    QLineEdit* green = control<QLineEdit>("greenField");
    green->setFocus();
    green->selectAll();
    QTest::keyClicks(green, "17");
    QTest::keyClick(green, Qt::Key_Tab);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 17, 128}));

    QLineEdit* hex = control<QLineEdit>("hexField");
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, "#ffe4c4");
    QTest::mouseClick(control<QLineEdit>("redField"), Qt::LeftButton);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{255, 228, 196}));
}

// What a user sees of the case rule: a typed or pasted name in another case
// is offered in the table's case, and Return takes what the entry shows.
TEST_F(TintaroPage, APastedOrTypedNameIsCompletedToTheTablesCase)
{
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> enter;
    } rows[] = {
        {"typed", [](QLineEdit* entry) { QTest::keyClicks(entry, "blue"); }},
        {"pasted", [](QLineEdit* entry) {
             QGuiApplication::clipboard()->setText("blue");
             QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        // Puts the panel back to a colour that is not blue, so that the second row cannot pass on
        // the colour set by the first.
        window->colorPanel().setColor(colourOf("#008080"));
        QLineEdit* entry = control<QLineEdit>("nameEntry");
        entry->clear();
        entry->setFocus();
        row.enter(entry);
        EXPECT_EQ(entry->text(), "Blue");
        auto* completer = entry->findChild<QCompleter*>();
        ASSERT_NE(completer, nullptr);
        EXPECT_TRUE(completer->popup()->isVisible()) << "the offer appears";
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 0, 255}));
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(TintaroPage, AnUnknownNameBeepsAndChangesNothing)
{
    typeName("Nonesuch");
    QTest::keyClick(control<QLineEdit>("nameEntry"), Qt::Key_Return);
    // Exactly one beep is expected, so handling the same Return twice would fail here.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 128, 128}));
    EXPECT_EQ(control<QLabel>("outputDebug")->text(), "");
}

TEST_F(TintaroPage, TheSelectButtonMakesTheNamedColourThePanelsColour)
{
    // This colour is 255, 128, 1. The test needs one that is not itself the named colour, as
    // otherwise there would be nothing to select; the assertion on selectEnabled guards that.
    window->colorPanel().setColor(colourOf("#ff8001"));
    const naming::NamingResult named = naming::nameColour(table, {255, 128, 1});
    ASSERT_TRUE(named.selectEnabled);
    QPushButton* select = control<QPushButton>("selectButton");
    ASSERT_TRUE(select->isEnabled());
    QTest::mouseClick(select, Qt::LeftButton);
    // The reference points into the fixture's table, not into the panel, so it keeps its value
    // when the click changes the panel's colour.
    const naming::Components& components = named.entry->components();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{components.red, components.green, components.blue}));
    // The panel now has the named colour itself, so the closeness is 100 and the button has
    // nothing further to do.
    EXPECT_FALSE(select->isEnabled());
    EXPECT_EQ(control<QLabel>("closenessField")->text(), "100");
}

TEST_F(TintaroPage, TheStandardPageSetsThePanelsColourAndTheTintaroPageFollows)
{
    ASSERT_TRUE(window->showPage("standard"));
    window->standardPage()->setCurrentColor(QColor(255, 228, 196));
    // Checked while the standard page is still showing, so the panel's colour must change at once
    // and not only on the switch back to the Tintaro page.
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{255, 228, 196}));
    ASSERT_TRUE(window->showPage("Tintaro"));
    expectPageShows({255, 228, 196});
}

// The version check runs in each provision and may hold the window for
// seconds: the page is provided once per start, not at each switch.
TEST_F(TintaroPage, ShowingThePageAgainKeepsItsViewAndChecksForUpdatesOncePerStart)
{
    // SetUp has already opened the panel, so any check for updates made on the first showing is
    // included in this count. The later comparison then shows that switching pages adds no
    // request.
    const std::size_t checks = server.requestCount();
    EXPECT_EQ(checks, buildChecksForUpdates ? 1u : 0u);
    ASSERT_TRUE(window->showPage("standard"));
    EXPECT_EQ(window->currentPageName(), "standard");
    ASSERT_TRUE(window->showPage("tintaro")); // by class name, in any case
    EXPECT_EQ(window->currentPageName(), "Tintaro");
    EXPECT_EQ(window->pickerPage("Tintaro")->view(), page);
    EXPECT_EQ(server.requestCount(), checks);
    EXPECT_EQ(window->pageNames(), (QStringList{"Tintaro", "standard"}));
    EXPECT_FALSE(window->showPage("Nonesuch"));
}

TEST_F(TintaroPage, TheAboutSheetShowsCreditsCopyrightAndVersionOverThePanelAndCloses)
{
    QDialog* sheet = control<QDialog>("aboutPanel");
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(control<QPushButton>("aboutButton"), Qt::LeftButton);
    processEvents();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget()->window(), window.get());

    const auto bundle = platform::Bundle::atPath(TINTARO_BUNDLE_DIR);
    const auto credits = platform::StyledText::fromRTFFile(*bundle->pathForResource("Credits", "rtf"));
    ASSERT_TRUE(credits);
    // Without this, an empty credits file and an empty browser would match and the comparison
    // below would prove nothing.
    EXPECT_FALSE(credits->text.empty());
    QString shown = control<QTextBrowser>("creditsField")->toPlainText();
    EXPECT_EQ(shown.toStdString(), credits->text);
    EXPECT_EQ(control<QLabel>("copyrightField")->text().toStdString(),
        *bundle->objectForInfoDictionaryKey("NSHumanReadableCopyright"));
    EXPECT_EQ(control<QLabel>("versionField")->text(), "Version " TINTARO_VERSION);

    QTest::mouseClick(control<QPushButton>("closeAboutButton"), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(TintaroPage, AScreenshotShowsTheNamedColourInItsWell)
{
    window->colorPanel().setColor(colourOf("#ff8000"));
    processEvents();
    const QImage picture = page->grab().toImage();
    const std::filesystem::path artefact = TINTARO_TEST_ARTEFACTS "/tintaro-page.png";
    // QImage does not create missing folders when it saves, so the folder has to exist first.
    std::filesystem::create_directories(artefact.parent_path());
    EXPECT_TRUE(picture.save(QString::fromStdString(artefact.string()), "PNG"));

    const auto* well = control<platform::qt::ColorWell>("colorWellNamed");
    // Widget positions are in logical units and the image is in device pixels: at a ratio of 2,
    // the point 40, 30 is the pixel 80, 60.
    const QPoint centre = well->mapTo(page, well->rect().center()) * picture.devicePixelRatio();
    const naming::NamingResult named = naming::nameColour(table, {255, 128, 0});
    EXPECT_EQ(picture.pixelColor(centre), qColourOf(named.entry->components()));
}

// A keyboard user types three numbers, a colour text and a name in a row.
TEST_F(TintaroPage, TabGoesFromFieldToFieldThenToTheSliders)
{
    const char* order[] = {"redField", "greenField", "blueField", "hexField", "nameEntry"};
    control<QLineEdit>("redField")->setFocus();
    for (const char* name : order) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(name))
            << "focus is on " << QApplication::focusWidget()->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The sliders come later in the chain, each once.
    QStringList later;
    // Twelve steps are enough to pass the controls that stand between the name entry and the
    // sliders without fixing the exact order in between.
    for (int step = 0; step < 12; ++step) {
        later.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* slider : {"redSlider", "greenSlider", "blueSlider"})
        EXPECT_TRUE(later.contains(slider)) << slider << " in " << later.join(", ").toStdString();
}

TEST_F(TintaroPage, MnemonicsFocusTheFields)
{
    const struct {
        Qt::Key key;
        const char* field;
    } rows[] = {{Qt::Key_R, "redField"}, {Qt::Key_G, "greenField"}, {Qt::Key_B, "blueField"}, {Qt::Key_X, "hexField"}};
    // Starts in a field that no row aims at, so the first mnemonic has to move the focus. Each
    // later row starts from the field the row before it reached, and the key goes to that field,
    // not to the target.
    control<QLineEdit>("nameEntry")->setFocus();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        QTest::keyClick(QApplication::focusWidget(), row.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(row.field))
            << "focus is on " << QApplication::focusWidget()->objectName().toStdString();
    }
}

// Once shown, the window keeps its size across page switches (growing only
// when a page needs more room), and a size the user gave it wins.
TEST_F(TintaroPage, PageSwitchesKeepTheWindowsSizeOnceShown)
{
    const QSize first = window->size();
    ASSERT_TRUE(window->showPage("standard"));
    processEvents();
    const QSize onStandard = window->size();
    EXPECT_GE(onStandard.width(), first.width());
    EXPECT_GE(onStandard.height(), first.height());
    EXPECT_GE(onStandard.width(), window->minimumSizeHint().width()) << "the page fits";
    EXPECT_GE(onStandard.height(), window->minimumSizeHint().height()) << "the page fits";
    ASSERT_TRUE(window->showPage("Tintaro"));
    processEvents();
    EXPECT_EQ(window->size(), onStandard);

    // Enlarges the window beyond the size that already held both pages, so neither page has a
    // reason to make it grow again.
    window->resize(onStandard + QSize(150, 100));
    processEvents();
    // Read back after the events have run, because the window system may grant a size other than
    // the one asked for.
    const QSize chosen = window->size();
    for (const char* name : {"standard", "Tintaro", "standard", "Tintaro"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(window->showPage(name));
        processEvents();
        EXPECT_EQ(window->size(), chosen);
    }
}

/// What the screen shows of a widget: the window's flushed pixels, not a
/// fresh rendering, so a repaint that never happened shows.
QImage onScreen(QWidget* widget)
{
    processEvents();
    QWidget* window = widget->window();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    // The grab covers the whole window in device pixels, so the widget's place and size within the
    // window are both scaled by the screen's ratio before cutting it out.
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * screen.devicePixelRatio(),
        widget->size() * screen.devicePixelRatio());
    return screen.copy(area);
}

// A small change of closeness (83 to 78, the same name) must show on the bar
// just as the same value reached from far away does.
TEST_F(TintaroPage, TheClosenessBarShowsTheValueJustWrittenWhateverCameBefore)
{
    auto* bar = control<QProgressBar>("closenessIndicator");
    window->colorPanel().setColor(colourOf("#ffffff"));
    // Grabbing here, although the picture is dropped, makes sure the bar has been painted for
    // white. Otherwise the two colour changes could merge into one repaint and the starting point
    // would be lost.
    onScreen(bar);
    window->colorPanel().setColor(colourOf("#9c2380"));
    const QImage fromFar = onScreen(bar);
    const int value = bar->value();

    window->colorPanel().setColor(colourOf("#9c1070"));
    onScreen(bar);
    ASSERT_EQ(control<QLabel>("colorName")->text(), "DarkMagenta");
    // These conditions keep the test meaningful if the table or the closeness formula changes: the
    // bar must be a little above the value to be reached, so that the next change is a small step
    // down.
    ASSERT_GT(bar->value(), value);
    ASSERT_LT(bar->value(), value + 10) << "a small step";
    window->colorPanel().setColor(colourOf("#9c2380"));
    const QImage fromNear = onScreen(bar);
    // Two null images compare equal, so a failed grab would otherwise look like a match.
    ASSERT_FALSE(fromFar.isNull());
    EXPECT_EQ(fromNear, fromFar);
}

struct UpdateRow {
    const char* what;
    int status;          // of the update information answer
    const char* version; // newest version it names
    bool enabled;
    bool drawn;
    const char* title;   // empty: whatever the layout gave it
};

// gtest finds this by its name and argument types and uses it to print a row; without it a failing
// row would be shown as raw bytes.
void PrintTo(const UpdateRow& row, std::ostream* out) { *out << row.what; }

// Does not open the panel in SetUp, unlike TintaroPage, because each row must first tell the
// server what to answer.
class UpdateButton : public ::testing::TestWithParam<UpdateRow>, public PanelFixture {};

TEST_P(UpdateButton, FollowsTheUpdateInformation)
{
    // A build without the check hides the button whatever the site says.
    const UpdateRow& row = buildChecksForUpdates ? GetParam() : UpdateRow{GetParam().what, GetParam().status,
        GetParam().version, false, false, ""};
    // Replaces the answer that the fixture's constructor registered. It has to come before
    // openPanel, since the check for updates runs while the page is being provided.
    server.on(updatePath(), row.status == 200
            ? testsupport::Reply::body(updateInformation(row.version), "application/xml")
            : testsupport::Reply::status(row.status));
    ASSERT_NO_FATAL_FAILURE(openPanel(colourOf("#000000")));
    QPushButton* button = control<QPushButton>("updateButton");
    EXPECT_EQ(button->isEnabled(), row.enabled);
    EXPECT_EQ(button->isVisible(), row.drawn);
    if (*row.title) {
        EXPECT_EQ(button->text(), row.title);
    }
    EXPECT_EQ(control<QLabel>("currentVersionField")->text(), "v" TINTARO_VERSION);

    openedUrls().clear();
    // The click is sent in every row, also to a disabled or hidden button, to show that only an
    // enabled and visible one opens the home page.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(openedUrls(), row.enabled && row.drawn ? QList<QUrl>{QUrl(TINTARO_HOME_PAGE_URL)} : QList<QUrl>{});
    if (!buildChecksForUpdates) {
        EXPECT_EQ(server.requestCount(), 0u) << "a build without the check fetches nothing";
    }
}

// The rows hold while TINTARO_VERSION lies above 0.9 and below 9.1. The last argument turns `what`
// into the test's name, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, UpdateButton,
    ::testing::Values(UpdateRow{"newer", 200, "9.1", true, true, "Get v9.1"},
        UpdateRow{"same", 200, TINTARO_VERSION, false, true, "(up to date)"},
        UpdateRow{"older", 200, "0.9", false, true, "(up to date)"},
        UpdateRow{"missing", 404, "", false, false, ""}),
    [](const ::testing::TestParamInfo<UpdateRow>& info) { return std::string(info.param.what); });

} // namespace
} // namespace tintaro::qttest
