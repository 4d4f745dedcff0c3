// The control adapters: what they keep, what they show, what they send.

#include "QtTestEnvironment.h"
#include "StyledTextPrinting.h"

#include "platform/Application.h"
#include "platform/qt/ColorWell.h"
#include "platform/qt/ColourContrast.h"
#include "platform/qt/QtButton.h"
#include "platform/qt/QtColourWell.h"
#include "platform/qt/QtLevelControl.h"
#include "platform/qt/QtSlider.h"
#include "platform/qt/QtTextControl.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtView.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/QtWorkspace.h"
#include "platform/qt/ShownStyledText.h"
#include "platform/qt/ShownText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QPalette>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QHBoxLayout>

#include <cmath>
#include <limits>
#include <string>

namespace tintaro::qttest {
namespace {

using namespace tintaro::platform;
using namespace tintaro::platform::qt;

/// A workspace that only records.
struct RecordingWorkspace final : Workspace {
    // Answers true whatever the address is, so a caller sees each link as opened while no real
    // browser starts. The addresses are kept in call order, so a test can compare the list as a
    // whole.
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The adapter has to store the number itself, because QSlider clamps what it is given to its
// range: 300 leaves the slider at 255 while intValue() must still say 300. Reading the value back
// from the widget would pass the first three rows and fail the last three.
TEST(QtSlider, KeepsAnyValueAndDrawsItWithinRange)
{
    QSlider slider;
    slider.setRange(0, 255);
    QtSlider adapter(&slider);
    const struct {
        int32_t value;
        int drawn;
    } rows[] = {{0, 0}, {128, 128}, {255, 255}, {300, 255}, {-5, 0}, {std::numeric_limits<int32_t>::min(), 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        // One adapter goes through the whole table, so a row also starts from the one before.
        // Going from 255 to 300 leaves the slider's position where it was, and the kept value must
        // change all the same.
        adapter.setIntValue(row.value);
        EXPECT_EQ(adapter.intValue(), row.value);
        EXPECT_EQ(slider.value(), row.drawn);
    }
}

/// The window's flushed pixels under a widget: what the screen shows, not a
/// fresh rendering, so a repaint that never happened shows.
QImage onScreen(QWidget& widget)
{
    // A changed value only queues an update request. Sending the posted events and then processing
    // what they bring about gets the window painted and flushed; without this the grab could show
    // the picture from before the change.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* window = widget.window();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    // The grab is in device pixels and widget geometry in logical ones, so position and size are
    // both multiplied by the ratio. At a ratio of 2 a bar of 120 by 14 is cut out as 240 by 28
    // pixels.
    return screen.copy(QRect(widget.mapTo(window, QPoint(0, 0)) * screen.devicePixelRatio(),
        widget.size() * screen.devicePixelRatio()));
}

// QProgressBar skips the repaint of a change it deems too small to see; the
// level control must show every value it is given.
TEST(QtLevelControl, ShowsASmallChangeAsItShowsTheSameValueReachedFromFar)
{
    // The bar sits in a window that is really shown, because onScreen() reads the screen and a
    // hidden widget has no pixels there.
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->setRange(0, 100);
    // The percentage text would itself call for a repaint when the value changes, and so would
    // hide one that was skipped.
    bar->setTextVisible(false);
    bar->setGeometry(0, 0, 120, 14);
    window.resize(120, 14);
    window.show();
    QtLevelControl adapter(bar);
    // The first two paths end at the same value, once from far and once from near. On a bar of 120
    // px a step of one is about 1.2 px, so 78 to 81 moves the edge by less than 4 px and 100 to 99
    // by about one.
    const struct {
        int32_t from;
        int32_t to;
    } paths[] = {{0, 78}, {83, 78}, {78, 81}, {100, 99}};
    for (const auto& path : paths) {
        SCOPED_TRACE(std::to_string(path.from) + " to " + std::to_string(path.to));
        adapter.setIntValue(path.from);
        // The picture is thrown away; the call is here to get the first value painted. Without it
        // both values would fall into one repaint, and the second would no longer be a small
        // change against what is on the screen.
        onScreen(*bar);
        adapter.setIntValue(path.to);
        const QImage shown = onScreen(*bar);
        ASSERT_FALSE(shown.isNull());
        // grab() renders the bar afresh from its present value, which makes it the reference for
        // what the screen ought to show. QImage compares unequal when the formats differ, so the
        // reference is converted to the format of the screen's picture first.
        EXPECT_EQ(shown, bar->grab().toImage().convertToFormat(shown.format()));
    }
}

// QProgressBar ignores a value outside its range instead of clamping it, so the adapter must clamp
// before it passes a value on. Handed on as it is, -7 after 42 would leave the bar standing at 42
// and not at 0.
TEST(QtLevelControl, KeepsNegativeAndOversizedValuesAndDrawsThemClamped)
{
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(0);
    QtLevelControl adapter(&bar);
    const struct {
        int32_t value;
        int drawn;
    } rows[] = {{42, 42}, {-7, 0}, {100, 100}, {250, 100}, {-2147483647, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        adapter.setIntValue(row.value);
        EXPECT_EQ(adapter.intValue(), row.value);
        EXPECT_EQ(bar.value(), row.drawn);
    }
}

TEST(QtTextControl, ReadsAndWritesTextAndIntegersOnLabelsAndLineEdits)
{
    QLabel label;
    QLineEdit lineEdit;
    QtTextControl onLabel(&label);
    QtTextControl onLineEdit(&lineEdit);
    // The loop goes through the common base, so label and line edit must behave alike behind one
    // interface. The casts are needed because a braced list of two different pointer types has no
    // common type to deduce.
    for (TextControl* control : {static_cast<TextControl*>(&onLabel), static_cast<TextControl*>(&onLineEdit)}) {
        control->setIntValue(-42);
        EXPECT_EQ(control->stringValue(), "-42");
        EXPECT_EQ(control->intValue(), -42);
        // Reading a number skips leading blanks and stops at the first character that is no digit,
        // so trailing words do no harm: "  17 apples" gives 17.
        control->setStringValue("  17 apples");
        EXPECT_EQ(control->intValue(), 17);
        // The last letter is two bytes in the std::string and one QChar in the widget, so the
        // round trip also covers the conversion from UTF-8 and back.
        control->setStringValue("Bleu de France ü");
        EXPECT_EQ(control->stringValue(), "Bleu de France ü");
    }
    // A name is shown as text, never read as markup.
    onLabel.setStringValue("<b>Red</b>");
    // QLabel's default format guesses from the content and would draw this name in bold without
    // its tags.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), "<b>Red</b>");
}

TEST(QtButton, EnablesHidesAndTitlesWithoutSendingAndClicksOnlyWhileEnabled)
{
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    auto* button = new QPushButton(QStringLiteral("&Get && go"), &holder);
    layout->addWidget(button);
    QtButton adapter(button);
    // In a Qt button's text a single ampersand marks the mnemonic and a doubled one stands for
    // itself. The adapter undoes this when it takes its first title from the widget: "&Get && go"
    // becomes "Get & go".
    EXPECT_EQ(adapter.title(), "Get & go");
    struct Target final : ActionTarget {
        bool respondsToAction(std::string_view) const override { return true; }
        void performAction(std::string_view, Control&) override { ++presses; }
        int presses = 0;
    } target;
    adapter.setAction(ActionBinding(target, "getUpdate:"));
    holder.show();
    processEvents();

    adapter.setTitle("Fish & Chips");
    processEvents();
    EXPECT_EQ(adapter.title(), "Fish & Chips");
    EXPECT_EQ(button->text(), "Fish && Chips") << "an ampersand is no mnemonic";

    // The size is taken after the new title has been laid out, so a later difference can come only
    // from hiding and showing the button. A layout normally gives the room of a hidden widget to
    // others.
    const QSize size = button->size();
    adapter.setTransparent(true);
    processEvents();
    EXPECT_TRUE(adapter.isTransparent());
    EXPECT_FALSE(button->isVisible());
    adapter.setTransparent(false);
    processEvents();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->size(), size) << "a transparent button keeps its place";

    adapter.setEnabled(false);
    // QAbstractButton::click() does nothing on a disabled button, so the adapter's setEnabled()
    // must reach the widget and not just a flag of its own.
    button->click();
    EXPECT_FALSE(adapter.isEnabled());
    // Zero at this point speaks for the whole test so far: setting the action, the title, the
    // transparency and the enabled state must not count as a press either.
    EXPECT_EQ(target.presses, 0);
    adapter.setEnabled(true);
    button->click();
    EXPECT_EQ(target.presses, 1);
}

// Version texts and colour names come from files and the network; shown as
// they are, 60,000 characters made a window 425,872 px wide and 60,000
// newlines one 840,434 px tall.
TEST(ShownTexts, ALabelAndAButtonShowAnyTextOnOneLineWithinABoundedWidth)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new QLabel(QStringLiteral("v1.0"));
    auto* button = new QPushButton(QStringLiteral("Get"));
    layout->addWidget(label);
    layout->addWidget(button);
    QtTextControl labelAdapter(label);
    QtButton buttonAdapter(button);
    // Both hints are measured while the texts are short. They give the height of one line and the
    // margins around the text, against which the long texts are compared.
    const QSize oneLineLabel = label->sizeHint();
    const QSize oneLineButton = button->sizeHint();
    // The bound allows each shown character the average width of the font. The rows of W and M are
    // the hard ones, since these letters are wider than average in a proportional font.
    const int labelBound = oneLineLabel.width() + label->fontMetrics().averageCharWidth() * maxShownLabelCharacters;
    const int buttonBound = oneLineButton.width() + button->fontMetrics().averageCharWidth() * maxShownTitleCharacters;

    // Some literals are split in two because a hex escape takes in as many hex digits as follow:
    // without the split, the 3 of "3.0" would become part of the escape before it. The three bytes
    // before that split are U+2028, the line separator.
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"2 KB", std::string(2048, '9')},
        {"60,000 characters", std::string(60000, 'W')},
        {"60,000 newlines", "1" + std::string(60000, '\n') + "2"},
        {"100,000 characters, some wide", std::string(100000, 'M') + "\xe4\xb8\x80"},
        {"a carriage return and a line separator", "1.0\r2.0\xe2\x80\xa8" "3.0"},
        {"a tab and escape sequences", "1.0\t\x1b]0;title\x07\xc2\x9b" "2J"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        labelAdapter.setStringValue(row.text);
        buttonAdapter.setTitle(row.text);
        EXPECT_LE(label->sizeHint().width(), labelBound);
        // The height must be equal, not merely bounded: a single line break let through would add
        // a second line.
        EXPECT_EQ(label->sizeHint().height(), oneLineLabel.height());
        EXPECT_LE(button->sizeHint().width(), buttonBound);
        EXPECT_EQ(button->sizeHint().height(), oneLineButton.height());
        for (const QString& shown : {label->text(), button->text()}) {
            // Newline, carriage return, tab and escape all lie below 0x20. U+2028 needs a test of
            // its own, because it breaks a line as well but lies far above them.
            EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x2028; }))
                << shown.left(40).toStdString();
        }
        // The controls keep what they were given.
        EXPECT_EQ(labelAdapter.stringValue(), row.text);
        EXPECT_EQ(buttonAdapter.title(), row.text);
    }

    // Short texts are shown as they are.
    labelAdapter.setStringValue("v1.0");
    buttonAdapter.setTitle("Get v9.1");
    EXPECT_EQ(label->text(), QStringLiteral("v1.0"));
    EXPECT_EQ(button->text(), QStringLiteral("Get v9.1"));
}

TEST(ShownTexts, ALabelShownCutShortCopiesItsWholeValue)
{
    QLabel label;
    QtTextControl adapter(&label);
    const std::string name = "A colour name far longer than any label of the page shows, from a table of its own";
    adapter.setStringValue(name);
    // Makes sure that the label really cuts this name. If it were shown whole, copying the shown
    // text would pass as well and the test would prove nothing.
    ASSERT_NE(label.text().toStdString(), name);
    // A double click on selectable text selects one word. The copy that follows must still put the
    // kept value on the clipboard, neither that word nor the text as it was cut.
    QTest::mouseDClick(&label, Qt::LeftButton);
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), name);
}

/// The longest stretch of `text` without a place where a line may break.
std::size_t longestUnbrokenRun(const std::string& text)
{
    std::size_t longest = 0;
    std::size_t current = 0;
    const QString wide = QString::fromStdString(text);
    for (QChar c : wide) {
        // U+200B, the zero-width space, is a place to break but no space to QChar::isSpace(), so
        // it is named separately. A character that allows a break ends the run and is not counted:
        // "ab-cde" gives 3.
        if (c.isSpace() || c == QLatin1Char('-') || c.unicode() == 0x200b) {
            current = 0;
        } else if (!c.isLowSurrogate()) {
            // A character outside the basic plane is two QChars, and skipping the low one counts
            // it once. The maximum is updated at each character, so a run that reaches the end of
            // the text counts without a break after it.
            longest = std::max(longest, ++current);
        }
    }
    return longest;
}

// Qt lays out a long word, or a long row of links, in time that grows with
// the square of its length: 100,000 characters took 3.3 s, 1 MB over two
// minutes, 100,000 links in a row 76 s.
TEST(ShownStyledTexts, TheWorstCreditsAreBoundedInCharactersWordsRunsAndLinks)
{
    const ShownTextLimits limits;
    TextAttributes link;
    link.link = "http://tintaro.example.org/";
    TextAttributes bold;
    bold.bold = true;

    // Builds a text in which each character is a run of its own. The size alternates between 10
    // and 11 points, so neighbours never have equal attributes and cannot be joined; with a link
    // in the look, this gives as many separate links as characters.
    const auto runsOfEveryOther = [&](std::size_t count, const TextAttributes& look) {
        StyledText text;
        for (std::size_t index = 0; index < count; ++index) {
            TextAttributes attributes = look;
            attributes.pointSize = 10.0 + static_cast<double>(index % 2);
            // The run is added before its character, so text.size() is still the offset at which
            // that character will stand.
            text.runs.push_back({text.text.size(), 1, attributes});
            text.text += 'x';
        }
        return text;
    };
    const struct {
        const char* what;
        StyledText text;
    } rows[] = {
        {"a word of 100,000 characters", {std::string(100000, 'x'), {}}},
        {"a word of 1 MB", {std::string(1u << 20, 'x'), {{0, 1u << 20, bold}}}},
        {"100,000 links in a row", runsOfEveryOther(100000, link)},
        {"100,000 runs in a row", runsOfEveryOther(100000, bold)},
        {"8 MB of short words", {[] {
            // Three bytes a word reach 8,388,608 bytes after 2,796,203 words. The blanks keep the
            // words short and there are no runs, so this row can only be stopped by the limit on
            // characters.
            std::string words;
            while (words.size() < (8u << 20))
                words += "ab ";
            return words;
        }(), {}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const StyledText shown = shownStyledText(row.text, limits);
        // QString::size() counts UTF-16 units, of which one character may take two. For the plain
        // letters used here the factor leaves room for the breaks put into long words, and the
        // added one is for the ellipsis.
        EXPECT_LE(QString::fromStdString(shown.text).size(), 2 * (limits.maxCharacters + 1));
        EXPECT_LE(longestUnbrokenRun(shown.text), limits.maxUnbrokenRun);
        EXPECT_LE(shown.runs.size(), limits.maxRuns + 1);
        EXPECT_LE(std::count_if(shown.runs.begin(), shown.runs.end(), [](const TextRun& run) { return run.attributes.link.has_value(); }),
            static_cast<std::ptrdiff_t>(limits.maxLinks));
        EXPECT_TRUE(shown.text.ends_with("\xe2\x80\xa6") || shown.text.size() < row.text.text.size() + limits.maxCharacters)
            << "a text cut short ends with an ellipsis";
    }
}

TEST(ShownStyledTexts, ATextWithinTheLimitsIsShownAsItIs)
{
    TextAttributes link;
    link.link = "http://tintaro.example.org/";
    link.underline = true;
    const std::string text = "Tintaro\nby the Tintaro developers, \xc3\xbc, http://tintaro.example.org/";
    const StyledText credits{text, {{0, 8, {}}, {8, 30, {}}, {38, text.size() - 38, link}}};
    const StyledText shown = shownStyledText(credits);
    EXPECT_EQ(shown.text, credits.text);
    // The first two runs have the same plain look and come back as one, 8 + 30 = 38 bytes long.
    // The attributes of each character are unchanged, which is what counts as shown as it is.
    EXPECT_EQ(shown.runs, (std::vector<TextRun>{{0, 38, {}}, {38, text.size() - 38, link}}));
}

TEST(ShownStyledTexts, ALongWordBreaksEveryFewCharactersAndTheRestKeepsItsLook)
{
    // The limits are small enough to meet all four in one text of 17 characters and three runs.
    ShownTextLimits limits;
    limits.maxUnbrokenRun = 4;
    limits.maxRuns = 2;
    limits.maxLinks = 1;
    limits.maxCharacters = 12;
    TextAttributes link;
    link.link = "http://a/";
    TextAttributes other;
    other.link = "http://b/";
    const StyledText text{"abcdefghij klmnop", {{0, 6, link}, {6, 4, other}, {10, 7, {}}}};
    // Twelve characters are kept: the ten letters up to j, the blank and k. The inserted breaks
    // and the ellipsis do not count towards them. A break comes after d and after h, so the count
    // of four goes on across the border between the runs at offset 6.
    const StyledText shown = shownStyledText(text, limits);
    // One link kept; the second link's text stays, as plain text.
    EXPECT_EQ(shown.text, "abcd\xe2\x80\x8b" "ef" "gh\xe2\x80\x8b" "ij" " k\xe2\x80\xa6");
    // Without its link the second run has no attributes left, so it equals the plain third run and
    // both become one. That leaves two runs, which is just within maxRuns.
    ASSERT_EQ(shown.runs.size(), 2u);
    EXPECT_EQ(shown.runs[0].attributes, link);
    EXPECT_EQ(shown.runs[1].attributes, TextAttributes{});
}

TEST(QtColourWell, KeepsTheColourExactlyAndDrawsItClamped)
{
    ColorWell well;
    QtColourWell adapter(&well);
    // Red is above 1 and green below 0, so both ends of the clamping are covered. The adapter must
    // hand back these numbers and not the 255 and 0 that were drawn.
    const Colour beyond = Colour::withCalibratedRed(300 / 255.0, -0.25, 0.1, 1.0);
    adapter.setColor(beyond);
    EXPECT_EQ(adapter.color(), beyond);
    EXPECT_EQ(well.colour().red(), 255);
    EXPECT_EQ(well.colour().green(), 0);
    // 0.1 * 255 is 25.5, which std::lround takes to 26, where a plain conversion to int would give
    // 25. The drawn component is therefore rounded, not cut off.
    EXPECT_EQ(well.colour().blue(), static_cast<int>(std::lround(0.1 * 255)));

    // Comparisons with NaN are false, so an ordinary clamp would let it through. It has to be
    // drawn as 0, which leaves pure blue here.
    adapter.setColor(Colour::withCalibratedRed(std::nan(""), 0.0, 1.0, 1.0));
    EXPECT_EQ(well.colour(), QColor(0, 0, 255));
    // A colour without a calibrated form has no components to draw. The well gets an invalid
    // QColor for it rather than a black that could be taken for a real colour.
    adapter.setColor(Colour::withoutCalibratedForm());
    EXPECT_FALSE(well.colour().isValid());
}

TEST(QtColourWell, PaintsItsColourInside)
{
    ColorWell well;
    well.resize(56, 40);
    QtColourWell adapter(&well);
    adapter.setColor(Colour::withCalibratedRed(138 / 255.0, 43 / 255.0, 226 / 255.0, 1.0));
    const QImage picture = well.grab().toImage();
    // The middle is taken from the picture's own size, in device pixels, so the test holds at any
    // screen scale. It is also well away from whatever is drawn at the edge.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(138, 43, 226));
}

class QtTextViewTest : public ::testing::Test {
protected:
    QTextBrowser browser;
    RecordingWorkspace workspace;
    // Declared last because it is built from the two members above. Members are destroyed in
    // reverse order, so the view goes before the browser and the workspace it works with.
    QtTextView view{&browser, workspace};
};

TEST_F(QtTextViewTest, KeepsEveryAttributeOfStyledTextAndGivesItBack)
{
    TextAttributes bold;
    bold.bold = true;
    bold.pointSize = 18.0;
    TextAttributes link;
    link.underline = true;
    link.colour = 0x0000ee;
    link.link = "http://tintaro.example.org/";
    TextAttributes italic;
    italic.italic = true;
    italic.fontName = "DejaVu Serif";
    const std::string text = "Tintaro\nby the Tintaro developers, ü";
    // The runs join up without a gap: 0 to 8, 8 to 14, and 14 to the end. Lengths count bytes, and
    // the final letter takes two of them but one position in a QTextDocument, so the view has to
    // convert offsets in both directions.
    const StyledText credits{text, {{0, 8, bold}, {8, 6, italic}, {14, text.size() - 14, link}}};

    view.textStorage().setAttributedString(&credits);
    EXPECT_EQ(view.textStorage().attributedString(), credits);
    EXPECT_EQ(view.string(), credits.text);
}

TEST(ColourContrast, FollowsTheWcagContrastRatio)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the luminances: white on black gives 1.05
    // / 0.05 = 21, and equal colours give 1. The first two rows swap their colours, since the
    // order of the arguments must not matter.
    const struct {
        QColor a;
        QColor b;
        double ratio;
    } rows[] = {
        {Qt::white, Qt::black, 21.0},
        {Qt::black, Qt::white, 21.0},
        {QColor("#777777"), Qt::white, 4.48},
        {QColor("#000080"), Qt::white, 16.0},
        {QColor("#000080"), QColor("#2b2b2b"), 1.13},
        {QColor("#123456"), QColor("#123456"), 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.a.name().toStdString() + " on " + row.b.name().toStdString());
        EXPECT_NEAR(contrastRatio(row.a, row.b), row.ratio, 0.01);
    }
}

/// The colour a browser draws the text at `find` in.
QColor drawnColourOf(QTextBrowser& browser, const QString& find)
{
    // The cursor returns with the match selected and stands at its end, and charFormat() describes
    // the character before it. The result is thus the colour of the match's last character, so the
    // text searched for should lie within one run.
    QTextCursor cursor = browser.document()->find(find);
    return cursor.charFormat().foreground().color();
}

// The shipped credits draw their link in navy: unreadable on a dark theme.
TEST(QtTextViewLinks, ALinkThatLacksContrastTakesThePalettesLinkColourAndReadsBackAsWritten)
{
    TextAttributes navyLink;
    navyLink.colour = 0x000080;
    navyLink.underline = true;
    navyLink.link = "http://tintaro.example.org/";
    TextAttributes navyText;
    navyText.colour = 0x000080;
    const std::string text = "Home: http://tintaro.example.org/ navy";
    // "Home: " is 6 bytes and the address 27, so the link ends at 33 and the last 5 bytes are "
    // navy". Link and plain text have the same colour, which lets one text show that they are
    // treated differently.
    const StyledText credits{text, {{0, 6, {}}, {6, 27, navyLink}, {33, 5, navyText}}};

    // Navy on #2b2b2b has a contrast of about 1.13, so the dark row falls back on the palette. On
    // white it is about 16, and the link keeps its own navy although the palette offers another
    // blue.
    const struct {
        const char* theme;
        QColor base;
        QColor link;
        QColor drawn;
    } rows[] = {
        {"dark", QColor("#2b2b2b"), QColor("#8ab4f8"), QColor("#8ab4f8")},
        {"light", Qt::white, QColor("#0000ee"), QColor("#000080")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.theme);
        QTextBrowser browser;
        QPalette palette = browser.palette();
        palette.setColor(QPalette::Base, row.base);
        palette.setColor(QPalette::Link, row.link);
        // The palette is set before the view receives its text, so the background and the link
        // colour are in place when the colours are chosen.
        browser.setPalette(palette);
        RecordingWorkspace workspace;
        QtTextView view(&browser, workspace);
        view.textStorage().setAttributedString(&credits);
        EXPECT_EQ(drawnColourOf(browser, "tintaro.example.org"), row.drawn);
        EXPECT_EQ(drawnColourOf(browser, "navy"), QColor("#000080")) << "only links change";
        // The replaced colour belongs to the drawing alone. If the attributes were read back from
        // what is drawn, the dark row would return the palette's blue instead of 0x000080.
        EXPECT_EQ(view.textStorage().attributedString(), credits);
    }
}

TEST_F(QtTextViewTest, UncoveredTextTakesTheDefaultLookAndBrokenRunsAreCut)
{
    TextAttributes bold;
    bold.bold = true;
    // The second run starts at 1, before the end of the first at 4, and is dropped. The third is
    // cut from 99 to the single character left after offset 5, and the last starts past the end
    // and goes. The uncovered stretches, 0 to 2 and 4 to 5, become plain runs.
    const StyledText text{"abcdef", {{2, 2, bold}, {1, 1, bold}, {5, 99, bold}, {999, 3, bold}}};
    view.textStorage().setAttributedString(&text);
    const StyledText shown = view.textStorage().attributedString();
    EXPECT_EQ(shown.text, "abcdef");
    EXPECT_EQ(shown.runs, (std::vector<TextRun>{{0, 2, {}}, {2, 2, bold}, {4, 1, {}}, {5, 1, bold}}));
}

TEST_F(QtTextViewTest, AnAbsentTextEmptiesTheViewAndNewTextReplacesAllOfIt)
{
    const StyledText first{"first", {{0, 5, {}}}};
    const StyledText second{"second", {{0, 6, {}}}};
    view.textStorage().setAttributedString(&first);
    view.textStorage().setAttributedString(&second);
    EXPECT_EQ(view.string(), "second");
    view.textStorage().setAttributedString(nullptr);
    EXPECT_EQ(view.string(), "");
    // An empty text has no runs at all, not one run of length zero.
    EXPECT_TRUE(view.textStorage().attributedString().runs.empty());
}

TEST_F(QtTextViewTest, ALinkOpensThroughTheWorkspaceAndNotInsideTheView)
{
    // With openLinks on, QTextBrowser would follow the link itself and replace the text it shows.
    EXPECT_FALSE(browser.openLinks());
    // Emitting the signal stands in for a click, so the test does not depend on where the link is
    // laid out.
    emit browser.anchorClicked(QUrl(QStringLiteral("http://tintaro.example.org/credits")));
    EXPECT_EQ(workspace.opened, (std::vector<std::string>{"http://tintaro.example.org/credits"}));
}

TEST(QtViewAndWindow, TheViewsWindowIsTheTopLevelThatHoldsIt)
{
    auto page = std::make_unique<QWidget>();
    // QPointer turns null when the widget is deleted, which lets the end of the test tell whether
    // the page survived its moves between windows.
    QPointer<QWidget> pagePointer = page.get();
    QtView view(page.get());
    EXPECT_EQ(view.window(), nullptr) << "a page in no window";
    EXPECT_EQ(view.nativeHandle(), page.get());

    QMainWindow first;
    QMainWindow second;
    // setCentralWidget() takes ownership, so the unique_ptr has to let go of the page; otherwise
    // both would delete it.
    first.setCentralWidget(page.release());
    Window* window = view.window();
    // The same view answered null a moment ago, so the window is looked up at each call from where
    // the widget now is, not fixed when the view is made.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dynamic_cast<QtWindow*>(window)->widget(), &first);

    first.show();
    EXPECT_TRUE(window->isVisible());
    window->orderOut();
    EXPECT_FALSE(first.isVisible());

    // takeCentralWidget() hands the page over without deleting it. Setting another central widget
    // on the first window instead would destroy the page.
    second.setCentralWidget(first.takeCentralWidget());
    EXPECT_EQ(dynamic_cast<QtWindow*>(view.window())->widget(), &second);
    ASSERT_FALSE(pagePointer.isNull());
}

} // namespace
} // namespace tintaro::qttest
