// The field editor of a delegated line edit: change notices, completion,
// and key commands routed through the delegate.

#include "LayoutBundle.h"
#include "QtTestEnvironment.h"
#include "RecordingOwner.h"

#include "platform/qt/QtFieldEditor.h"
#include "platform/qt/QtLoadedNib.h"
#include "platform/qt/QtNibLoader.h"
#include "platform/qt/QtWorkspace.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

namespace tintaro::qttest {
namespace {

using namespace tintaro::platform;

// Only nameEntry names a delegate; hexField is there as a second place for the focus to go.
// stdset="0" makes action and delegate dynamic properties, since QLineEdit has none of these
// names.
const std::string nameEntryLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="colorPickerView">
  <layout class="QVBoxLayout" name="column">
   <item>
    <widget class="QLineEdit" name="nameEntry">
     <property name="action" stdset="0"><string>setColorFromName:</string></property>
     <property name="delegate" stdset="0"><string>owner</string></property>
    </widget>
   </item>
   <item><widget class="QLineEdit" name="hexField"/></item>
  </layout>
 </widget>
</ui>)";

class FieldEditorTest : public ::testing::Test {
protected:
    // Loads the layout, finds the field editor of nameEntry and gives that field the focus. The
    // page must be shown before the focus is set, and the events processed, so that each test
    // starts with a field that is ready for keys.
    void SetUp() override
    {
        auto result = loader.loadNibNamed("colorView", bundle.bundle(), owner);
        ASSERT_TRUE(result) << result.error().message;
        loaded = std::move(result).value();
        nib = dynamic_cast<platform::qt::QtLoadedNib*>(loaded.get());
        editor = nib->fieldEditor("nameEntry");
        ASSERT_NE(editor, nullptr);
        entry = nib->root()->findChild<QLineEdit*>(QStringLiteral("nameEntry"));
        nib->root()->show();
        entry->setFocus();
        processEvents();
    }

    // Takes the layout down while the owner, the loader and the bundle still exist, so whatever
    // its widgets do as they go still finds them alive.
    void TearDown() override { loaded.reset(); }

    QString selected() const { return entry->selectedText(); }

    LayoutBundle bundle{&nameEntryLayout};
    platform::qt::QtWorkspace workspace;
    platform::qt::QtNibLoader loader{workspace};
    RecordingOwner owner;
    std::unique_ptr<LoadedNib> loaded;
    // This pointer and the two below point into what loaded holds and own nothing. They must not
    // be used once loaded has been reset.
    platform::qt::QtLoadedNib* nib = nullptr;
    platform::qt::QtFieldEditor* editor = nullptr;
    QLineEdit* entry = nullptr;
};

TEST_F(FieldEditorTest, EachTypedCharacterPostsATextChangeWithTheFieldEditor)
{
    // With no names to offer there is no completion, so nothing but the two keys can change the
    // text. Otherwise each insertion would be counted as well.
    owner.keywords.clear();
    QTest::keyClicks(entry, "Gr");
    EXPECT_EQ(owner.textChanges, 2);
    EXPECT_EQ(owner.lastChangedControl, owner.nameEntry.get());
    EXPECT_EQ(owner.lastFieldEditor, editor);
    EXPECT_EQ(editor->string(), "Gr");

    owner.nameEntry->setStringValue("Green"); // the program's write is no change of the user's
    EXPECT_EQ(owner.textChanges, 2);
}

TEST_F(FieldEditorTest, CompletionOffersTheDelegatesNamesAndInsertsTheFirstWithItsRestSelected)
{
    // The first key already completes and leaves the rest selected, so the second key replaces
    // that rest. The names match without regard to case, and the typed "bl" takes on the spelling
    // of the name put in.
    QTest::keyClicks(entry, "bl");
    ASSERT_TRUE(editor->isShowingCompletions());
    EXPECT_EQ(editor->completions(), (QStringList{"Black", "Blue", "BlueViolet"}));
    EXPECT_EQ(entry->text(), "Black");
    EXPECT_EQ(selected(), "ack");
    // Each insertion is a change too, which arrives while the delegate completes.
    EXPECT_EQ(owner.textChanges, 4);
    // Typing b, its insertion, typing l and its insertion make four changes. The two insertions
    // arrive while the delegate is busy, and a delegate that completed again on those would never
    // come to an end.
    EXPECT_EQ(owner.textChangesWhileBusy, 2);

    QTest::keyClicks(entry, "u"); // replaces the selected rest
    EXPECT_EQ(editor->completions(), (QStringList{"Blue", "BlueViolet"}));
    EXPECT_EQ(entry->text(), "Blue");
    EXPECT_EQ(selected(), "e");
}

TEST_F(FieldEditorTest, ThePartialWordIsTheTextBeforeTheCursorAfterTheLastBlank)
{
    owner.keywords = {"Blue"};
    QTest::keyClicks(entry, "dark bl");
    ASSERT_FALSE(owner.completionRanges.empty());
    // The blank is at offset 4, so the word starts at 5 and is 2 long. Only this range is
    // replaced, which is why "dark " stays as typed.
    EXPECT_EQ(owner.completionRanges.back(), (TextRange{5, 2}));
    EXPECT_EQ(entry->text(), "dark Blue");
    EXPECT_EQ(selected(), "ue");
}

TEST_F(FieldEditorTest, TheDelegatesSelectedCompletionIsTheOneInserted)
{
    // The index counts within the offered list: for "Blu" that is Blue, BlueViolet, so 1 means the
    // second. The popup has to mark the same row, or the next arrow key would start from the wrong
    // name.
    owner.selectedCompletion = 1;
    QTest::keyClicks(entry, "Blu");
    EXPECT_EQ(entry->text(), "BlueViolet");
    EXPECT_EQ(editor->completer()->popup()->currentIndex().row(), 1);
}

TEST_F(FieldEditorTest, NoCompletionsHideThePopup)
{
    QTest::keyClicks(entry, "Bl");
    // The popup must be open first; if it had never appeared, finding it hidden below would prove
    // nothing.
    ASSERT_TRUE(editor->isShowingCompletions());
    // The key replaces the selected rest, which leaves "Blz", and no offered name starts like
    // that.
    QTest::keyClicks(entry, "z");
    EXPECT_FALSE(editor->isShowingCompletions());
    EXPECT_TRUE(editor->completions().isEmpty());
}

TEST_F(FieldEditorTest, MovingThroughThePopupPutsTheHighlightedNameIn)
{
    QTest::keyClicks(entry, "Blu");
    ASSERT_TRUE(editor->isShowingCompletions());
    // The key goes to the popup and moves from row 0 to row 1. The new name replaces the old one,
    // but the selection still starts after the three typed letters, so typing on would replace
    // just the offered part.
    QTest::keyClick(editor->completer()->popup(), Qt::Key_Down);
    EXPECT_EQ(entry->text(), "BlueViolet");
    EXPECT_EQ(selected(), "eViolet");
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(FieldEditorTest, KeysBecomeCommandsThatTheDelegatePerforms)
{
    QTest::keyClicks(entry, "Blu"); // "Blu" + selected "e"
    // Typing and completing have already counted several changes, so the counts are noted here and
    // only the differences are tested.
    const int changes = owner.textChanges;
    const int busy = owner.textChangesWhileBusy;
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(owner.commands, (std::vector<std::string>{"deleteBackward:"}));
    EXPECT_EQ(entry->text(), "Blu") << "the selected rest goes first";
    EXPECT_FALSE(editor->isShowingCompletions());
    EXPECT_EQ(owner.textChanges, changes + 1);
    EXPECT_EQ(owner.textChangesWhileBusy, busy + 1) << "the deletion arrived while the command ran: no completion";

    // Moving the cursor drops any selection and puts it before the B, so Delete has exactly one
    // character to take: "Blu" becomes "lu".
    entry->setCursorPosition(0);
    QTest::keyClick(entry, Qt::Key_Delete);
    EXPECT_EQ(entry->text(), "lu");
    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_EQ(owner.commands, (std::vector<std::string>{"deleteBackward:", "deleteForward:", "cancelOperation:"}));
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(FieldEditorTest, ACommandTheDelegateDealsWithIsNotAlsoDoneByTheLineEdit)
{
    owner.keywords.clear();
    QTest::keyClicks(entry, "Red");
    // The delegate now claims the key but leaves the text alone. If the line edit also acted on
    // it, "Red" would already be "Re" here.
    owner.performCommands = false;
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(entry->text(), "Red");

    owner.dealWithCommands = false; // the line edit does its own thing
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(entry->text(), "Re");
}

TEST_F(FieldEditorTest, ReturnEndsEditingAndSendsTheActionWithTheCompletedName)
{
    QTest::keyClicks(entry, "BlueV");
    EXPECT_EQ(entry->text(), "BlueViolet");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(owner.commands, (std::vector<std::string>{"insertNewline:"}));
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent.back().selector, "setColorFromName:");
    // Five letters were typed, and BlueViolet is the one name they lead to. The selected rest
    // counts as part of the text when the action is sent.
    EXPECT_EQ(owner.sent.back().senderText, "BlueViolet");
    EXPECT_FALSE(editor->isShowingCompletions());

    // The edit has been sent: leaving the field does not send it again.
    nib->root()->findChild<QLineEdit*>(QStringLiteral("hexField"))->setFocus();
    processEvents();
    EXPECT_EQ(owner.sent.size(), 1u);
}

TEST_F(FieldEditorTest, EscapeTakesBackTheOfferedRest)
{
    QTest::keyClicks(entry, "Bro");
    EXPECT_EQ(entry->text(), "Brown");
    QTest::keyClick(entry, Qt::Key_Escape);
    // The offered "wn" is still selected, so taking it back leaves just what the user typed.
    EXPECT_EQ(entry->text(), "Bro");
    EXPECT_FALSE(editor->isShowingCompletions());
}

TEST_F(FieldEditorTest, AnswersForTheCommandsItImplementsOnly)
{
    for (const char* command : {"deleteBackward:", "deleteForward:", "insertNewline:", "cancelOperation:", "complete:"})
        EXPECT_TRUE(editor->respondsToSelector(command)) << command;
    // The match is exact: without its colon "deleteBackward" is another name, and the empty string
    // is no command.
    for (const char* command : {"moveLeft:", "insertTab:", "", "deleteBackward"})
        EXPECT_FALSE(editor->respondsToSelector(command)) << command;
    // Performing a command that is not implemented must do nothing, so a caller that did not ask
    // first does no harm.
    editor->performSelector("moveLeft:");
    EXPECT_TRUE(owner.sent.empty());
}

} // namespace
} // namespace tintaro::qttest
