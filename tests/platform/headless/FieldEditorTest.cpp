/*
 * Pins down how editing a text control behaves, from the first typed character to the action sent
 * at the end. The control hands out an editor from beginEditing; typing, completion and key
 * commands change the editor's text, and the delegate hears of the changes and may call back into
 * the editor. Return commits the text and sends the control's action, while endEditing or a direct
 * write sends nothing. Positions and lengths count UTF-16 units although the strings here are
 * UTF-8, so some expected ranges differ from byte offsets. The last tests build their own controls
 * instead of using the fixture.
 */
#include "HeadlessTestSupport.h"

#include "platform/headless/HeadlessFieldEditor.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessView.h"

#include <gtest/gtest.h>

namespace tintaro::platform::headless {
namespace {

using testing::RecordingDelegate;
using testing::RecordingOwner;

// A name entry being edited, with a recording delegate and owner.
class FieldEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control.setDelegate(&delegate);
        control.setTarget(&owner, "setColorFromName:");
        editor = control.beginEditing();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use editor
        // without checking it for null.
        ASSERT_NE(editor, nullptr);
    }

    /// The delegate that the picker is: completes after each change, but
    /// not while it completes or performs a command.
    void behaveLikeThePicker()
    {
        // complete() inserts text, and that insertion posts another change, which calls this
        // function again from inside itself. The completing flag makes the inner call return at
        // once; without it each insertion would ask for a further completion.
        delegate.onTextChange = [this](const TextChangeNotification& notification) {
            if (completing || performing)
                return;
            completing = true;
            notification.userInfoObjectForKey("NSFieldEditor")->complete();
            completing = false;
        };
    }

    HeadlessTextControl control{"nameEntry"};
    RecordingDelegate delegate;
    RecordingOwner owner;
    // Belongs to the edit in progress. A write to the control abandons that edit, so a test that
    // calls setStringValue must take the pointer again from beginEditing.
    HeadlessFieldEditor* editor = nullptr;
    bool completing = false;
    bool performing = false;
};

TEST_F(FieldEditorTest, TypingPostsEachChangeWithTheControlAndTheEditor)
{
    ASSERT_TRUE(editor->type("b"));
    ASSERT_TRUE(editor->type("l"));
    EXPECT_EQ(delegate.changedTexts, (std::vector<std::string>{"b", "bl"}));
    ASSERT_EQ(delegate.notifications.size(), 2u);
    EXPECT_EQ(delegate.notifications[1].object, static_cast<Control*>(&control));
    EXPECT_EQ(delegate.notifications[1].userInfoObjectForKey("NSFieldEditor"), editor);
    EXPECT_EQ(editor->selectedRange(), (TextRange{2, 0}));
    EXPECT_EQ(control.stringValue(), "bl") << "the control reads the edited text";
    EXPECT_TRUE(owner.sent.empty()) << "typing alone sends no action";
}

TEST_F(FieldEditorTest, CompletionReplacesThePartialWordAndSelectsTheRemainder)
{
    struct Case {
        const char* typed;
        std::vector<std::string> completions;
        int32_t index;
        TextRange partialWord;
        const char* text;
        TextRange selection;
    };
    // The partial word runs back from the caret to the nearest blank or tab. In "dark bl" it
    // starts at 5 with length 2; "Blue" replaces it, and the selection starts after the two typed
    // units, at 7, and covers the other 2. An index outside the list, such as -1 or 5, leaves the
    // text alone. A completion shorter than the typed word, "B" for "blu", leaves only a caret at
    // its end. "é" counts as one unit and the emoji as two.
    const Case cases[] = {
        {"bl", {"Blue", "BlueViolet"}, 0, {0, 2}, "Blue", {2, 2}},
        {"bl", {"Blue", "BlueViolet"}, 1, {0, 2}, "BlueViolet", {2, 8}},
        {"bl", {"Blue"}, -1, {0, 2}, "bl", {2, 0}},
        {"bl", {"Blue"}, 5, {0, 2}, "bl", {2, 0}},
        {"bl", {}, 0, {0, 2}, "bl", {2, 0}},
        {"dark bl", {"Blue"}, 0, {5, 2}, "dark Blue", {7, 2}},
        {"dark\tbl", {"Blue"}, 0, {5, 2}, "dark\tBlue", {7, 2}},
        {"blue", {"Blue"}, 0, {0, 4}, "Blue", {4, 0}},
        {"blu", {"B"}, 0, {0, 3}, "B", {1, 0}},
        {"", {"Aqua"}, 0, {0, 0}, "Aqua", {0, 4}},
        {"é", {"Écru"}, 0, {0, 1}, "Écru", {1, 3}},
        {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80" "x"}, 0, {0, 2}, "\xF0\x9F\x98\x80" "x", {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The write abandons the edit of the previous case, so each case starts from an empty text
        // and a new edit.
        control.setStringValue("");
        editor = control.beginEditing();
        editor->type(c.typed);
        // Reset after typing, so that the change posted by type() is not counted below. Assigning
        // to the same object also keeps the control's delegate pointer valid.
        delegate = RecordingDelegate{};
        delegate.completions = c.completions;
        delegate.selectIndex = c.index;

        editor->complete();
        ASSERT_EQ(delegate.completionRequests.size(), 1u);
        EXPECT_EQ(delegate.completionRequests[0].range, c.partialWord);
        EXPECT_EQ(editor->string(), c.text);
        EXPECT_EQ(editor->selectedRange(), c.selection);
        EXPECT_EQ(editor->lastCompletions(), c.completions);
        // The comparison respects case, so turning "blue" into "Blue" counts as one change
        // although no letter was added.
        const bool changed = std::string(c.typed) != c.text;
        EXPECT_EQ(delegate.changedTexts.size(), changed ? 1u : 0u) << "an insertion is a change of the text";
    }
}

TEST_F(FieldEditorTest, TypingOnReplacesTheOfferedCompletion)
{
    behaveLikeThePicker();
    delegate.completions = {"Blue"};
    editor->type("bl");
    EXPECT_EQ(editor->string(), "Blue");
    EXPECT_EQ(editor->selectedText(), "ue");
    EXPECT_EQ(delegate.completionRequests.size(), 1u) << "the insertion itself starts no completion";

    // Set before typing, because the completion is requested from inside type().
    delegate.completions = {"Black"};
    // The offered "ue" is still selected, so "a" replaces it and "Blue" becomes "Bla". Completing
    // that gives "Black" with the last two letters selected, from 3 with length 2.
    editor->type("a");
    EXPECT_EQ(delegate.completionRequests.back().text, "Bla") << "the typed part takes the completion's case";
    EXPECT_EQ(delegate.completionRequests.back().range, (TextRange{0, 3}));
    EXPECT_EQ(editor->string(), "Black");
    EXPECT_EQ(editor->selectedRange(), (TextRange{3, 2}));
}

TEST_F(FieldEditorTest, KeyCommandsGoToTheDelegateFirst)
{
    editor->type("blue");
    // Drops the change posted by typing "blue", so the list below holds only what the commands
    // cause.
    delegate.changedTexts.clear();

    delegate.handlesCommands = true;
    EXPECT_TRUE(editor->doCommand("deleteBackward:"));
    EXPECT_EQ(delegate.commands, (std::vector<std::string>{"deleteBackward:"}));
    EXPECT_EQ(editor->string(), "blue") << "the delegate dealt with it, so the editor did nothing";

    delegate.handlesCommands = false;
    EXPECT_TRUE(editor->doCommand("deleteBackward:"));
    EXPECT_EQ(editor->string(), "blu") << "the delegate declined, so the editor performed it";
    EXPECT_EQ(delegate.changedTexts, (std::vector<std::string>{"blu"}));

    // False tells the caller that neither the delegate nor the editor took the command, and the
    // text must then be untouched.
    EXPECT_FALSE(editor->doCommand("transpose:")) << "nobody implements it";
    EXPECT_EQ(editor->string(), "blu");
}

TEST_F(FieldEditorTest, ADelegatePerformingTheCommandItselfDeletesOnce)
{
    // What the picker does: performs the command on the editor and answers yes.
    struct Performing : RecordingDelegate {
        bool controlTextViewDoCommandBySelector(Control& c, FieldEditor& view, std::string_view command) override
        {
            RecordingDelegate::controlTextViewDoCommandBySelector(c, view, command);
            // performSelector acts on the editor directly. If it asked the delegate first, as
            // doCommand does, this method would call itself without end.
            if (view.respondsToSelector(command))
                view.performSelector(command);
            return true;
        }
    } performing;
    control.setDelegate(&performing);
    editor->type("blue");
    EXPECT_TRUE(editor->doCommand("deleteBackward:"));
    // "blu" and not "bl": after the delegate answers true, doCommand must not delete a second
    // time.
    EXPECT_EQ(editor->string(), "blu");
    EXPECT_EQ(performing.changedTexts.back(), "blu");
}

TEST_F(FieldEditorTest, EditingCommandsWorkInUtf16Units)
{
    struct Case {
        const char* command;
        TextRange selectionBefore;
        const char* text;
        TextRange selection;
    };
    // "a😀b": the emoji takes two UTF-16 units, 1 and 2.
    const char* start = "a\xF0\x9F\x98\x80" "b";
    // A move or deletion never splits the emoji. From 3, deleteBackward: removes units 1 and 2
    // together and leaves the caret at 1, and moveLeft: jumps from 3 to 1. With a selection,
    // deleteBackward: removes just that selection and moveLeft: goes to its start. At either end
    // of the text the commands change nothing. cancelOperation: deletes the selected part, as when
    // an offered completion is turned down, and does nothing when only a caret is set.
    const Case cases[] = {
        {"deleteBackward:", {3, 0}, "ab", {1, 0}},
        {"deleteBackward:", {0, 0}, start, {0, 0}},
        {"deleteBackward:", {1, 3}, "a", {1, 0}},
        {"deleteForward:", {1, 0}, "ab", {1, 0}},
        {"deleteForward:", {4, 0}, start, {4, 0}},
        {"moveLeft:", {3, 0}, start, {1, 0}},
        {"moveLeft:", {1, 2}, start, {1, 0}},
        {"moveRight:", {1, 0}, start, {3, 0}},
        {"moveRight:", {4, 0}, start, {4, 0}},
        {"moveToBeginningOfLine:", {3, 1}, start, {0, 0}},
        {"moveToEndOfLine:", {0, 0}, start, {4, 0}},
        {"selectAll:", {2, 0}, start, {0, 4}},
        {"cancelOperation:", {3, 1}, "a\xF0\x9F\x98\x80", {3, 0}},
        {"cancelOperation:", {3, 0}, start, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " at " + std::to_string(c.selectionBefore.location));
        control.setStringValue(start);
        editor = control.beginEditing();
        editor->setSelectedRange(c.selectionBefore);
        ASSERT_TRUE(editor->respondsToSelector(c.command));
        editor->performSelector(c.command);
        EXPECT_EQ(editor->string(), c.text);
        EXPECT_EQ(editor->selectedRange(), c.selection);
    }
}

TEST_F(FieldEditorTest, ASelectionIsHeldToTheTextAndOffTheMiddleOfAPair)
{
    control.setStringValue("a\xF0\x9F\x98\x80");
    editor = control.beginEditing();
    // Unit 2 lies between the two halves of the emoji, so the caret moves back to 1.
    editor->setSelectedRange({2, 0});
    EXPECT_EQ(editor->selectedRange(), (TextRange{1, 0}));
    // Here the end falls inside the pair and moves back from 2 to 1, which shortens the length to
    // 1.
    editor->setSelectedRange({0, 2});
    EXPECT_EQ(editor->selectedRange(), (TextRange{0, 1}));
    // The text has 3 units, so a range starting at 1 can cover no more than 2.
    editor->setSelectedRange({1, 100});
    EXPECT_EQ(editor->selectedRange(), (TextRange{1, 2}));
    // Location plus length would overflow 64 bits here, and the range must still settle as a caret
    // at the end of the text.
    editor->setSelectedRange({UINT64_MAX, UINT64_MAX});
    EXPECT_EQ(editor->selectedRange(), (TextRange{3, 0}));
}

TEST_F(FieldEditorTest, ReturnEndsTheEditAndSendsTheActionWithTheText)
{
    behaveLikeThePicker();
    delegate.completions = {"BlueViolet"};
    // Leaves "BlueViolet" in the editor with "Violet" selected. Return must keep that selected
    // part, not delete it.
    editor->type("blue");
    EXPECT_TRUE(editor->doCommand("insertNewline:"));

    EXPECT_FALSE(control.isEditing());
    // The old pointer is still used after the commit, so the editor object has to outlive the edit
    // it served.
    EXPECT_FALSE(editor->isActive());
    EXPECT_EQ(control.stringValue(), "BlueViolet") << "Return takes the offered completion";
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].selector, "setColorFromName:");
    EXPECT_EQ(owner.sent[0].sender, static_cast<Control*>(&control));
    EXPECT_FALSE(editor->type("x")) << "an ended edit takes no more typing";
}

TEST_F(FieldEditorTest, EndingOrAbandoningAnEditSendsNothing)
{
    editor->type("red");
    // Keeps the typed text in the control but sends no action, unlike Return.
    control.endEditing();
    EXPECT_EQ(control.stringValue(), "red");
    EXPECT_FALSE(control.commit()) << "nothing left to commit";

    editor = control.beginEditing();
    EXPECT_EQ(editor->string(), "red");
    editor->type("dish");
    control.setStringValue("written");
    EXPECT_FALSE(control.isEditing()) << "a write abandons the edit";
    EXPECT_EQ(control.stringValue(), "written");
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(FieldEditorTest, AnUntouchedEditKeepsTheBytesOfTheText)
{
    // The byte FF never occurs in valid UTF-8, so converting the text to UTF-16 and back could not
    // preserve it. An edit without changes must therefore leave the stored string as it was.
    control.setStringValue("bad \xFF byte");
    control.beginEditing();
    control.endEditing();
    EXPECT_EQ(control.stringValue(), "bad \xFF byte");
}

TEST(TextControlTest, EditingAnotherFieldOfThePageLeavesTheFirst)
{
    RecordingOwner owner;
    HeadlessView page("colorPickerView");
    HeadlessTextControl red("redField"), green("greenField");
    for (HeadlessTextControl* field : {&red, &green}) {
        // The shared container is what links the two fields: starting an edit in one ends the edit
        // in the other.
        field->setContainer(&page);
        field->setTarget(&owner, "colorChangedFromTextField:");
    }

    red.beginEditing();
    green.beginEditing();
    EXPECT_FALSE(red.isEditing());
    EXPECT_TRUE(owner.sent.empty()) << "leaving an unchanged field sends nothing";

    green.fieldEditor()->type("7");
    red.beginEditing();
    EXPECT_FALSE(green.isEditing());
    EXPECT_EQ(green.stringValue(), "7");
    ASSERT_EQ(owner.sent.size(), 1u) << "leaving an edited field sends its action";
    EXPECT_EQ(owner.sent[0].sender, static_cast<Control*>(&green));
    EXPECT_TRUE(red.isEditing());
}

TEST(TextControlTest, ALabelTakesNoUserEdit)
{
    RecordingOwner owner;
    HeadlessTextControl label("colorName", /*editable=*/false);
    label.setTarget(&owner, "setColorFromName:");
    // A caller must be ready for null, since a control that is not editable gives out no editor.
    EXPECT_EQ(label.beginEditing(), nullptr);
    EXPECT_FALSE(label.userEdit("Blue"));
    EXPECT_TRUE(owner.sent.empty());
}

TEST(TextControlTest, IntValueReadsTheTextAndSetIntValueWritesDecimal)
{
    HeadlessTextControl field("redField");
    field.setIntValue(-42);
    EXPECT_EQ(field.stringValue(), "-42");
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    field.setStringValue("  17abc");
    EXPECT_EQ(field.intValue(), 17);
    // Larger than 2147483647, so the result is held at that limit and does not wrap around.
    field.setStringValue("99999999999");
    EXPECT_EQ(field.intValue(), INT32_MAX);
}

} // namespace
} // namespace tintaro::platform::headless
