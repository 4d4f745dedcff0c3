// Name completion: the completions offered, and when completion starts.

#include "PickerFixture.h"
#include "TintaroTestPeer.h"

#include "naming/table/ColourTable.h"

namespace tintaro::testing {
namespace {

using Names = std::vector<std::string>;

/// A field editor that holds a fixed text and records what it is asked.
class StubEditor final : public platform::FieldEditor {
public:
    explicit StubEditor(std::string text) : text_(std::move(text)) {}
    std::string string() const override { return text_; }
    // One known command lets a test tell a command that was performed from one that was dropped.
    bool respondsToSelector(std::string_view command) const override { return command == "deleteBackward:"; }
    void performSelector(std::string_view command) override { performed.emplace_back(command); }
    void complete() override { ++completions; }

    std::vector<std::string> performed;
    int completions = 0;

private:
    std::string text_;
};

// The view is provided before each test body, because the keyword list that completions are drawn
// from stays empty until the first provision.
class Completion : public PickerFixture {
protected:
    Completion() { provide(); }

    Names complete(const std::string& typed, platform::TextRange range, const Names& proposed = {})
    {
        StubEditor editor(typed);
        // The 7 is only a marker. The picker gets a pointer to it, and the check after the call
        // shows that the value was left as it was.
        int32_t index = 7;
        Names result = picker->controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
            text("nameEntry"), editor, proposed, range, &index);
        EXPECT_EQ(index, 7) << "the host's selected index was written";
        return result;
    }
    // The range is a start and a length, so {0, size} makes the whole text the partial word.
    Names complete(const std::string& word) { return complete(word, {0, word.size()}); }

    headless::HeadlessFieldEditor& startEditing()
    {
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // reference, so a missing editor ends the test by an exception.
        headless::HeadlessFieldEditor* editor = text("nameEntry").beginEditing();
        if (!editor)
            throw std::runtime_error("the name entry cannot be edited");
        return *editor;
    }
};

TEST_F(Completion, OffersNamesThatBeginWithTheWordCaseIgnoredSortedByCodeUnits)
{
    struct Row {
        const char* word;
        Names expected;
    };
    // Names come back in the table's spelling, whatever the case typed. A name that is the start
    // of another sorts first, as "Blue" before "BlueViolet"; otherwise the first differing letter
    // decides, as the "c" of "Black" before the "n" of "BlanchedAlmond". "BlueViolets" is longer
    // than any name it resembles: the name must begin with the word, not the word with the name.
    const Row rows[] = {
        {"bl", {"Black", "BlanchedAlmond", "Blue", "BlueViolet"}},
        {"BL", {"Black", "BlanchedAlmond", "Blue", "BlueViolet"}},
        {"blue", {"Blue", "BlueViolet"}},
        {"Blue", {"Blue", "BlueViolet"}},
        {"darkS", {"DarkSalmon", "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGray"}},
        {"YellowGreen", {"YellowGreen"}},
        {"q", {}},
        {"BlueViolets", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(complete(row.word), row.expected);
    }
}

TEST_F(Completion, AWordInsideANameIsNotOffered)
{
    const Names offered = complete("blue");
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "AliceBlue"), 0);
}

TEST_F(Completion, OnlyThePartialWordRangeCounts)
{
    // Five characters in, "dark bl" has the two letters "bl"; "dark" must not narrow or spoil the
    // match.
    EXPECT_EQ(complete("dark bl", {5, 2}), complete("bl"));
    // A range past the end is cut to the text.
    EXPECT_EQ(complete("xbl", {1, 40}), complete("bl"));
}

TEST_F(Completion, TheHostsProposalsPlayNoPart)
{
    // "Goliath" and "Golf" also begin with the word but are not in the table, and "gold" differs
    // from the table's spelling. None of the three may come through.
    EXPECT_EQ(complete("gol", {0, 3}, {"Golf", "gold", "Goliath"}), (Names{"Gold", "GoldenRod"}));
}

TEST_F(Completion, AnEmptyWordOffersNothing)
{
    EXPECT_TRUE(complete("").empty());
    // A length of zero at position 4 is a bare insertion point after "Gold". The text before it is
    // not taken as the word.
    EXPECT_TRUE(complete("Gold", {4, 0}).empty());
}

TEST_F(Completion, ASecondProvisionKeepsEachNameOnce)
{
    // The list is built again on each provision. Were the names added to the old ones, "Gold"
    // would be offered twice here.
    provide(false);
    EXPECT_EQ(complete("Gold"), (Names{"Gold", "GoldenRod"}));
}

TEST_F(Completion, TypingStartsCompletionAndTheInsertionStartsNoOther)
{
    headless::HeadlessFieldEditor& editor = startEditing();
    ASSERT_TRUE(editor.type("Blu"));
    EXPECT_EQ(editor.lastCompletions(), (Names{"Blue", "BlueViolet"}));
    // The first completion went in with its remainder selected; that
    // insertion was a text change too, and it asked for nothing more.
    EXPECT_EQ(editor.string(), "Blue");
    // The typed "Blu" stays unselected and just the added "e" is selected, so that the next key
    // typed replaces it.
    EXPECT_EQ(editor.selectedText(), "e");
    // Both flags must be down again once the typing has been handled, since the next typing has to
    // start a completion of its own.
    EXPECT_FALSE(TintaroTestPeer(*picker).isCompletePosting());
    EXPECT_FALSE(TintaroTestPeer(*picker).isCommandHandling());

    // "eV" replaces the selected "e", which makes "BlueV". One name begins with that, and its
    // remainder is filled in.
    ASSERT_TRUE(editor.type("eV"));
    EXPECT_EQ(editor.string(), "BlueViolet");
    EXPECT_EQ(editor.lastCompletions(), (Names{"BlueViolet"}));
}

TEST_F(Completion, ADeletionByKeyCommandStartsNoCompletion)
{
    headless::HeadlessFieldEditor& editor = startEditing();
    ASSERT_TRUE(editor.type("Gol"));
    ASSERT_EQ(editor.string(), "Gold");
    // The editor's last range stands as the record of the latest completion, here the one for the
    // three letters "Gol". A completion started after the second deletion would be for the two
    // letters "Go", and the ranges would differ.
    const std::optional<platform::TextRange> before = editor.lastPartialWordRange();

    // Backspace removes the offered "d"; a second one removes the "l".
    ASSERT_TRUE(editor.doCommand("deleteBackward:"));
    ASSERT_TRUE(editor.doCommand("deleteBackward:"));
    EXPECT_EQ(editor.string(), "Go");
    EXPECT_EQ(editor.lastPartialWordRange(), before) << "a deletion started a completion";
    EXPECT_FALSE(TintaroTestPeer(*picker).isCommandHandling());
    EXPECT_FALSE(TintaroTestPeer(*picker).isCompletePosting());
}

TEST_F(Completion, ReturnOnACompletedNameSetsItsColour)
{
    headless::HeadlessFieldEditor& editor = startEditing();
    ASSERT_TRUE(editor.type("BlueV"));
    ASSERT_EQ(editor.string(), "BlueViolet");
    // Return runs the name entry's action on the whole text, the selected remainder included, so
    // "BlueViolet" is looked up and not the typed "BlueV".
    ASSERT_TRUE(editor.doCommand("insertNewline:"));
    EXPECT_EQ(text("colorName").stringValue(), "BlueViolet");
    EXPECT_EQ(text("hexField").stringValue(), "#8a2be2");
}

TEST_F(Completion, KeyCommandsArePerformedByThePickerAndAlwaysAnsweredYes)
{
    StubEditor editor("Gold");
    EXPECT_TRUE(picker->controlTextViewDoCommandBySelector(text("nameEntry"), editor, "deleteBackward:"));
    EXPECT_EQ(editor.performed, Names{"deleteBackward:"});
    // One the editor lacks is dropped without effect, and still answered YES.
    EXPECT_TRUE(picker->controlTextViewDoCommandBySelector(text("nameEntry"), editor, "transmogrify:"));
    // The list still holds the one earlier entry, so the unknown command never reached
    // performSelector.
    EXPECT_EQ(editor.performed, Names{"deleteBackward:"});
    EXPECT_FALSE(TintaroTestPeer(*picker).isCommandHandling());
}

TEST_F(Completion, TextChangesDuringACommandOrACompletionAreIgnored)
{
    // An editor whose command changes the text, as a deletion does.
    class ReenteringEditor final : public platform::FieldEditor {
    public:
        explicit ReenteringEditor(Tintaro& picker) : picker_(picker) {}
        std::string string() const override { return "Go"; }
        // Claiming every command makes sure that the picker goes on to performSelector, where the
        // nested text change is sent.
        bool respondsToSelector(std::string_view) const override { return true; }
        void performSelector(std::string_view) override
        {
            // The flag is read here, while the command is still running, because it is down again
            // by the time the call returns to the test.
            sawCommandFlag = TintaroTestPeer(picker_).isCommandHandling();
            picker_.controlTextDidChange({nullptr, this});
        }
        void complete() override
        {
            ++completions;
            sawPostingFlag = TintaroTestPeer(picker_).isCompletePosting();
            // This nested change comes from inside complete(). If the picker answered it with
            // another completion, the two would call each other without end.
            picker_.controlTextDidChange({nullptr, this});
        }
        int completions = 0;
        bool sawCommandFlag = false;
        bool sawPostingFlag = false;

    private:
        Tintaro& picker_;
    };

    ReenteringEditor editor(*picker);
    picker->controlTextViewDoCommandBySelector(text("nameEntry"), editor, "deleteBackward:");
    EXPECT_TRUE(editor.sawCommandFlag);
    // The command did send a text change, yet no completion followed from it.
    EXPECT_EQ(editor.completions, 0);

    // The same editor now reports a change outside any command. This one does start a completion,
    // and the count of exactly 1 shows that the change nested in it was ignored.
    picker->controlTextDidChange({nullptr, &editor});
    EXPECT_TRUE(editor.sawPostingFlag);
    EXPECT_EQ(editor.completions, 1);
    EXPECT_FALSE(TintaroTestPeer(*picker).isCompletePosting());
    EXPECT_FALSE(TintaroTestPeer(*picker).isCommandHandling());
}

TEST_F(Completion, ANotificationWithoutAFieldEditorDoesNothing)
{
    picker->controlTextDidChange({nullptr, nullptr});
    // The early way out must not leave the flag set, or it would look as if a completion were
    // still going on.
    EXPECT_FALSE(TintaroTestPeer(*picker).isCompletePosting());
}

TEST(CompletionBeforeProvision, OffersNothingWithoutAKeywordList)
{
    // This test has no fixture, so it sets up its own host. Host and panel are declared before the
    // picker and are therefore destroyed after it.
    const platform::Host host({.bundleClasses = {{"Tintaro", processBundle()}}});
    headless::HeadlessColourPanel panel;
    Tintaro picker(0, panel);
    StubEditor editor("Blue");
    headless::HeadlessTextControl entry("nameEntry");
    // The proposal equals the typed word, so an answer that fell back on the host's proposals
    // would not be empty.
    EXPECT_TRUE(picker.controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(entry, editor, {"Blue"},
        {0, 4}, nullptr).empty());
}

} // namespace
} // namespace tintaro::testing
