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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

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

/// Opens the chooser's menu by `open` and, once it is up, does `inside`
/// with it (which should close it); says whether it was opened.
bool whileTheMenuIsOpen(panel::NameListChooser& chooser, const std::function<void()>& open,
    const std::function<void(QMenu&)>& inside)
{
    QMenu* menu = chooser.menu();
    bool opened = false;
    // The menu runs a loop of its own: the check runs within it.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!menu->isVisible() || QApplication::activePopupWidget() != menu)
            return;
        watch.stop();
        opened = true;
        inside(*menu);
        if (menu->isVisible())
            menu->close();
    });
    watch.start();
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened && !menu->isVisible(); }, 3000));
    return opened;
}

QAction* choiceOf(const panel::NameListChooser& chooser, const QString& key)
{
    for (QAction* choice : chooser.choices())
        if (choice->data().toString() == key)
            return choice;
    return nullptr;
}

/// Picks the list `key` in the open menu as a keyboard user does.
std::function<void(QMenu&)> pick(const panel::NameListChooser& chooser, const QString& key)
{
    return [&chooser, key](QMenu& menu) {
        QAction* choice = choiceOf(chooser, key);
        ASSERT_NE(choice, nullptr) << key.toStdString();
        menu.setActiveAction(choice);
        QTest::keyClick(&menu, Qt::Key_Return);
    };
}

TEST_F(NameLists, TheChooserOffersEveryListAndSaysAChoiceTakesEffectAtTheNextStart)
{
    std::vector<QString> chosen;
    QWidget window;
    auto* chooser = new panel::NameListChooser(&index, panel::nameListInEffect(QStringLiteral("xkcd"), &index),
        [&chosen](const QString& key) { chosen.push_back(key); }, &window);
    window.show();
    processEvents();
    const QList<QAction*> choices = chooser->choices();
    ASSERT_EQ(choices.size(), 1 + static_cast<qsizetype>(index.lists.size()));
    EXPECT_EQ(choices[0]->data().toString(), QStringLiteral("css"));
    EXPECT_EQ(chooser->chosenKey(), QStringLiteral("xkcd"));
    EXPECT_TRUE(choiceOf(*chooser, QStringLiteral("xkcd"))->isChecked());
    EXPECT_EQ(choiceOf(*chooser, QStringLiteral("xkcd"))->text(), QStringLiteral("xkcd colour survey (949 names)"));
    EXPECT_FALSE(chooser->noteItem()->isVisible()) << "the list in effect needs no note";
    EXPECT_TRUE(chooser->accessibleDescription().isEmpty());
    EXPECT_EQ(chooser->accessibleName(), QStringLiteral("Name list"));

    // By keyboard: Alt+L opens the menu, where a list is picked.
    EXPECT_TRUE(whileTheMenuIsOpen(
        *chooser, [&] { QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier); },
        pick(*chooser, QStringLiteral("iscc-nbs"))));
    EXPECT_EQ(chooser->chosenKey(), QStringLiteral("iscc-nbs"));
    ASSERT_EQ(chosen, std::vector<QString>{QStringLiteral("iscc-nbs")});
    EXPECT_EQ(chooser->note(), panel::NameListChooser::restartNote);
    EXPECT_TRUE(chooser->noteItem()->isVisible());
    EXPECT_FALSE(chooser->noteItem()->isEnabled()) << "a note, not a choice";
    EXPECT_EQ(chooser->noteItem()->text(), panel::NameListChooser::restartNote);
    EXPECT_EQ(chooser->accessibleDescription(), panel::NameListChooser::restartNote);
    EXPECT_TRUE(chooser->toolTip().contains(panel::NameListChooser::restartNote));
    // Shown where the eye is as the menu closes.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), panel::NameListChooser::restartNote);

    // Back to the list in effect: nothing to wait for.
    EXPECT_TRUE(whileTheMenuIsOpen(*chooser, [&] { chooser->showMenu(); }, pick(*chooser, QStringLiteral("xkcd"))));
    EXPECT_EQ(chosen.back(), QStringLiteral("xkcd"));
    EXPECT_TRUE(chooser->note().isEmpty());
    EXPECT_FALSE(chooser->noteItem()->isVisible());
    EXPECT_TRUE(chooser->accessibleDescription().isEmpty());
}

TEST_F(NameLists, AChosenListThatIsGoneShowsTheShippedTableWithANote)
{
    QWidget window;
    const panel::NameListInEffect inEffect = panel::nameListInEffect(QStringLiteral("german"), &index);
    auto* chooser = new panel::NameListChooser(&index, inEffect, {}, &window);
    window.show();
    processEvents();
    EXPECT_EQ(chooser->chosenKey(), QStringLiteral("css"));
    EXPECT_EQ(chooser->note(), inEffect.note);
    EXPECT_TRUE(chooser->note().contains(QStringLiteral("german")));
    EXPECT_TRUE(chooser->noteItem()->isVisible());
    EXPECT_EQ(chooser->noteItem()->text(), inEffect.note);
    EXPECT_EQ(chooser->accessibleDescription(), inEffect.note);
    EXPECT_TRUE(chooser->toolTip().contains(inEffect.note));

    // Without any lists, only the shipped table is offered.
    auto* alone = new panel::NameListChooser(nullptr, panel::nameListInEffect(QString(), nullptr), {}, &window);
    EXPECT_EQ(alone->choices().size(), 1);
    EXPECT_EQ(alone->chosenKey(), QStringLiteral("css"));
    EXPECT_TRUE(alone->note().isEmpty());
    EXPECT_FALSE(alone->noteItem()->isVisible());
}

TEST_F(NameLists, WhileTheShippedTableIsInEffectTheListsAreReadOnlyWhenTheMenuIsFirstOpened)
{
    struct Case {
        const char* how;
        std::function<void(QWidget& window, panel::NameListChooser& chooser)> open;
    };
    const std::vector<Case> cases {
        {"by its mnemonic", [](QWidget& window, panel::NameListChooser&) {
             QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
         }},
        {"clicked", [](QWidget&, panel::NameListChooser& chooser) {
             QTest::mouseClick(&chooser, Qt::LeftButton);
         }},
        {"with Space, once focused", [](QWidget&, panel::NameListChooser& chooser) {
             QTest::keyClick(&chooser, Qt::Key_Space);
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.how);
        int reads = 0;
        QWidget window;
        // As in the panel, where the focus starts elsewhere.
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(field);
        auto* chooser = new panel::NameListChooser(
            [&] {
                ++reads;
                return std::optional(index);
            },
            panel::nameListInEffect(QString(), &index), {}, &window);
        layout->addWidget(chooser);
        window.show();
        processEvents();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_TRUE(chooser->hasFocus()) << "reached with Tab";
        EXPECT_EQ(reads, 0) << "not when focused";
        EXPECT_EQ(chooser->choices().size(), 1);
        EXPECT_EQ(chooser->chosenKey(), QStringLiteral("css"));

        EXPECT_TRUE(whileTheMenuIsOpen(*chooser, [&] { row.open(window, *chooser); }, [&](QMenu& menu) {
            EXPECT_EQ(reads, 1);
            EXPECT_EQ(chooser->choices().size(), 1 + static_cast<qsizetype>(index.lists.size()));
            EXPECT_EQ(chooser->choices()[1]->data().toString(), QString::fromStdString(index.lists.front().key));
            EXPECT_TRUE(menu.actions().contains(chooser->choices().back()));
            QTest::keyClick(&menu, Qt::Key_Escape);
        }));
        EXPECT_EQ(chooser->chosenKey(), QStringLiteral("css")) << "closed without a choice";
        EXPECT_TRUE(whileTheMenuIsOpen(*chooser, [&] { chooser->showMenu(); }, [](QMenu&) {}));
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

    // The choice of list, with its long titles, stands at the end of the
    // page toolbar and makes the window neither wider nor taller than the
    // pages do.
    const QSize pagesSize = fixture.window->sizeHint();
    auto* chooser = new panel::NameListChooser(&index, inEffect, {});
    fixture.window->offerNameLists(chooser);
    QApplication::processEvents();
    EXPECT_EQ(fixture.window->sizeHint(), pagesSize);
    auto* toolbar = fixture.window->findChild<QToolBar*>(QStringLiteral("pageToolbar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isAncestorOf(chooser));
    EXPECT_TRUE(chooser->isVisible());
    for (QToolButton* page : toolbar->findChildren<QToolButton*>()) {
        if (page != chooser && page->isVisible()) {
            EXPECT_LT(page->geometry().right(), chooser->geometry().left()) << page->objectName().toStdString();
        }
    }
    // Offered again, it replaces the one there.
    auto* again = new panel::NameListChooser(&index, inEffect, {});
    fixture.window->offerNameLists(again);
    QApplication::processEvents();
    EXPECT_EQ(fixture.window->findChildren<QToolButton*>(QStringLiteral("nameListChoice")), QList<QToolButton*>{again});
    EXPECT_EQ(fixture.window->sizeHint(), pagesSize);
}

} // namespace
} // namespace tintaro::qttest
