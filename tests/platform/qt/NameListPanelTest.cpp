// The panel's choice of the name list the Tintaro page names from: which
// list is in effect, the chooser and its note, and the bundle service
// answering the page's colour table with the list chosen.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/common/NameLists.h"
#include "apps/panel/ColourAnnouncement.h"
#include "apps/panel/ContrastRow.h"
#include "apps/panel/NameListChoice.h"
#include "apps/panel/NameListChooser.h"
#include "apps/panel/PickerBundleLoader.h"
#include "platform/qt/ColorWell.h"
#include "platform/qt/QtBackend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tintaro::qttest {
namespace {

namespace fs = std::filesystem;

/// The lists as built, and a copy of their index in a folder of the test's
/// own, where a list's file can go missing.
class NameLists : public ::testing::Test {
protected:
    NameLists()
    {
        fs::create_directories(folder);
        fs::copy_file(fs::path(TINTARO_BUILD_NAMES_DIR) / "LISTS", folder / "LISTS");
        fs::copy_file(fs::path(TINTARO_BUILD_NAMES_DIR) / "xkcd.plist", folder / "xkcd.plist");
        auto read = apps::readNameListIndex(folder);
        EXPECT_TRUE(read) << read.error();
        if (read)
            index = std::move(read).value();
    }
    ~NameLists() override { fs::remove_all(folder); }

    const fs::path folder = fs::path(::testing::TempDir()) / ("panel-name-lists-" + std::to_string(::getpid()));
    apps::NameListIndex index;
};

TEST_F(NameLists, TheListChosenIsInEffectWhileItIsInstalledAndTheShippedTableOtherwise)
{
    struct Case {
        const char* chosen;
        bool withIndex;
        const char* key;
        bool answered;
        bool noted;
    };
    const Case cases[] = {
        {"", true, "css", false, false},
        {"css", true, "css", false, false},
        {"xkcd", true, "xkcd", true, false},
        {"xkcd", false, "css", false, true},      // no lists installed
        {"german", true, "css", false, true},     // in the index, its file gone
        {"klingon", true, "css", false, true},    // not in the index
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.chosen) + (row.withIndex ? "" : " without an index"));
        const panel::NameListInEffect inEffect
            = panel::nameListInEffect(QString::fromLatin1(row.chosen), row.withIndex ? &index : nullptr);
        EXPECT_EQ(inEffect.key, QString::fromLatin1(row.key));
        EXPECT_EQ(inEffect.file.has_value(), row.answered);
        if (row.answered) {
            EXPECT_EQ(*inEffect.file, folder / "xkcd.plist");
        }
        EXPECT_EQ(!inEffect.note.isEmpty(), row.noted) << inEffect.note.toStdString();
        if (row.noted) {
            EXPECT_TRUE(inEffect.note.contains(QString::fromLatin1(row.chosen)));
        }

        const auto answers = panel::colourTableAnswers(TINTARO_BUNDLE_DIR "/", inEffect);
        ASSERT_EQ(answers.size(), row.answered ? 1u : 0u);
        if (row.answered) {
            EXPECT_EQ(answers[0].bundle, fs::path(TINTARO_BUNDLE_DIR));
            EXPECT_EQ(answers[0].name, "colors");
            EXPECT_EQ(answers[0].type, "plist");
            EXPECT_EQ(answers[0].file, folder / "xkcd.plist");
        }
    }
}

TEST_F(NameLists, TheChooserOffersEveryListAndSaysAChoiceTakesEffectAtTheNextStart)
{
    std::vector<QString> chosen;
    QWidget window;
    auto* chooser = new panel::NameListChooser(&index, panel::nameListInEffect(QStringLiteral("xkcd"), &index),
        [&chosen](const QString& key) { chosen.push_back(key); }, &window);
    window.show();
    processEvents();
    QComboBox* choice = chooser->choice();
    ASSERT_EQ(choice->count(), 1 + static_cast<int>(index.lists.size()));
    EXPECT_EQ(choice->itemData(0).toString(), QStringLiteral("css"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("xkcd colour survey (949 names)"));
    EXPECT_TRUE(chooser->note()->isHidden()) << "the list in effect needs no note";

    // By keyboard: the label's mnemonic gives the choice the focus.
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(choice->hasFocus());
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(chooser->chosenKey(), QStringLiteral("iscc-nbs"));
    ASSERT_EQ(chosen, std::vector<QString>{QStringLiteral("iscc-nbs")});
    EXPECT_FALSE(chooser->note()->isHidden());
    EXPECT_EQ(chooser->note()->text(), panel::NameListChooser::restartNote);
    EXPECT_EQ(choice->accessibleDescription(), panel::NameListChooser::restartNote);
    EXPECT_EQ(choice->accessibleName(), QStringLiteral("Name list"));

    // Back to the list in effect: nothing to wait for.
    QTest::keyClick(choice, Qt::Key_Up);
    EXPECT_EQ(chosen.back(), QStringLiteral("xkcd"));
    EXPECT_TRUE(chooser->note()->isHidden());
}

TEST_F(NameLists, AChosenListThatIsGoneShowsTheShippedTableWithANote)
{
    QWidget window;
    const panel::NameListInEffect inEffect = panel::nameListInEffect(QStringLiteral("german"), &index);
    auto* chooser = new panel::NameListChooser(&index, inEffect, {}, &window);
    window.show();
    processEvents();
    EXPECT_EQ(chooser->chosenKey(), QStringLiteral("css"));
    EXPECT_FALSE(chooser->note()->isHidden());
    EXPECT_EQ(chooser->note()->text(), inEffect.note);
    EXPECT_TRUE(chooser->note()->text().contains(QStringLiteral("german")));

    // Without any lists, only the shipped table is offered.
    auto* alone = new panel::NameListChooser(nullptr, panel::nameListInEffect(QString(), nullptr), {}, &window);
    EXPECT_EQ(alone->choice()->count(), 1);
    EXPECT_TRUE(alone->note()->text().isEmpty());
}

TEST_F(NameLists, WhileTheShippedTableIsInEffectTheListsAreReadOnlyWhenTheChoiceIsFirstNeeded)
{
    struct Case {
        const char* how;
        std::function<void(QWidget& window, QComboBox& choice)> need;
    };
    const std::vector<Case> cases {
        {"opened", [](QWidget&, QComboBox& choice) { choice.showPopup(); }},
        {"focused by its label's mnemonic", [](QWidget& window, QComboBox&) {
             QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
         }},
        {"stepped without the focus", [](QWidget&, QComboBox& choice) {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
             QApplication::sendEvent(&choice, &down);
         }},
        {"scrolled", [](QWidget&, QComboBox& choice) {
             QWheelEvent turn(QPointF(4, 4), choice.mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, -120),
                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(&choice, &turn);
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.how);
        int reads = 0;
        QWidget window;
        // As in the panel, where the focus starts elsewhere.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(&window));
        auto* chooser = new panel::NameListChooser(
            [&] {
                ++reads;
                return std::optional(index);
            },
            panel::nameListInEffect(QString(), &index), {}, &window);
        layout->addWidget(chooser);
        window.show();
        processEvents();
        QComboBox* choice = chooser->choice();
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(choice->count(), 1);
        EXPECT_EQ(chooser->chosenKey(), QStringLiteral("css"));

        row.need(window, *choice);
        processEvents();
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(choice->count(), 1 + static_cast<int>(index.lists.size()));
        EXPECT_EQ(choice->itemData(1).toString(), QString::fromStdString(index.lists.front().key));
        choice->hidePopup();
        choice->showPopup();
        choice->hidePopup();
        EXPECT_EQ(reads, 1) << "read once";
    }

    // A list chosen is looked for at once, and shown.
    int reads = 0;
    QWidget window;
    auto* chooser = new panel::NameListChooser(
        [&] {
            ++reads;
            return std::optional(index);
        },
        panel::nameListInEffect(QStringLiteral("xkcd"), &index), {}, &window);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(chooser->chosenKey(), QStringLiteral("xkcd"));
}

TEST_F(NameLists, ThePageAndEverythingThePanelSaysNameFromTheListChosen)
{
    // The page's table is loaded once a process, at the first picker: this
    // case is the only one here that makes one.
    const panel::NameListInEffect inEffect = panel::nameListInEffect(QStringLiteral("xkcd"), &index);
    PanelFixture fixture(panel::colourTableAnswers(TINTARO_BUNDLE_DIR, inEffect));
    fixture.openPanel(platform::Colour::withCalibratedRed(1.0, 128 / 255.0, 0.0, 1.0));
    ASSERT_NE(fixture.page, nullptr);
    EXPECT_EQ(fixture.control<QLabel>("colorName")->text(), QStringLiteral("pumpkin orange"));
    EXPECT_EQ(fixture.control<QLabel>("colorHexNamed")->text(), QStringLiteral("#fb7d07"));

    // The panel is given the table in effect as the panel's start gives it.
    fixture.window->useTintaroTable(
        QString(), panel::tintaroTableInEffect(fs::path(TINTARO_BUNDLE_DIR).parent_path(), inEffect));
    EXPECT_EQ(fixture.window->swatch()->spokenColour(), QStringLiteral("#ff8000, pumpkin orange"));
    auto* against = fixture.window->contrast()->findChild<platform::qt::ColorWell*>(QStringLiteral("contrastAgainst"));
    ASSERT_NE(against, nullptr);
    EXPECT_EQ(against->spokenColour(), QStringLiteral("#ffffff, white"));
    EXPECT_EQ(panel::colourAnnouncement(QColor(255, 128, 0), fixture.window->colourReader()),
        QStringLiteral("pumpkin orange, 97 percent: vivid orange, orange family"));

    // The choice of list, with its long titles, widens the window no more
    // than the pages do.
    const int pagesWidth = fixture.window->sizeHint().width();
    fixture.window->offerNameLists(new panel::NameListChooser(&index, inEffect, {}));
    QApplication::processEvents();
    EXPECT_EQ(fixture.window->sizeHint().width(), pagesWidth);
}

} // namespace
} // namespace tintaro::qttest
