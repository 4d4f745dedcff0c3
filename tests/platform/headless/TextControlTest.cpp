// The headless text control's own text: writes of every length kept byte for
// byte, numbers written as formatIntValue writes them, and a number written
// again over a text that may have changed since by any other path.

#include "HeadlessTestSupport.h"

#include "platform/headless/ControlText.h"
#include "platform/headless/HeadlessFieldEditor.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tintaro::platform::headless {
namespace {

using testing::RecordingOwner;

/// A text of `size` bytes that differs at every position from the texts of
/// other sizes, NUL and non-UTF-8 bytes included.
std::string patterned(std::size_t size, char seed)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(seed + 37 * i);
    return text;
}

TEST(ControlText, KeepsEveryLengthAcrossTheInlineLimit)
{
    // Each size class of the short copy, its edges, and past the inline room;
    // written after a longer and after a shorter text, so that leftovers of
    // the earlier text would show.
    const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 1000};
    for (const std::size_t before : sizes) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(size));
            ControlText text;
            text.assign(patterned(before, 'a'));
            const std::string expected = patterned(size, 'z');
            text.assign(expected);
            EXPECT_EQ(text.view(), expected);
        }
    }
}

TEST(ControlText, TakesItsOwnTextAndPartsOfIt)
{
    for (const std::size_t size : {3u, 7u, 20u, 32u, 40u}) {
        SCOPED_TRACE(size);
        ControlText text;
        const std::string whole = patterned(size, 'q');
        text.assign(whole);
        text.assign(text.view());
        EXPECT_EQ(text.view(), whole);
        text.assign(text.view().substr(1));
        EXPECT_EQ(text.view(), whole.substr(1));
    }
}

TEST(ControlText, WritesNumbersAsFormatIntValueDoes)
{
    ControlText text;
    text.assign(patterned(40, 'x'));
    for (int32_t value = -300; value <= 1100; ++value) {
        text.assignInt(value);
        ASSERT_EQ(text.view(), formatIntValue(value)) << value;
        ASSERT_TRUE(text.holdsInt(value));
        ASSERT_FALSE(text.holdsInt(value + 1));
    }
    for (const int32_t value : {INT_MIN, INT_MIN + 1, -1000000000, 999999999, INT_MAX}) {
        text.assignInt(value);
        EXPECT_EQ(text.view(), formatIntValue(value)) << value;
    }
}

TEST(ControlText, ForgetsTheNumberAtAnyOtherWrite)
{
    ControlText text;
    EXPECT_FALSE(text.holdsInt(0)) << "a new text is empty, not 0";
    text.assignInt(12);
    text.assign("12");
    EXPECT_FALSE(text.holdsInt(12)) << "the same digits, but not written as a number";
    text.assignInt(12);
    text.assign(patterned(50, 'k'));
    EXPECT_FALSE(text.holdsInt(12));
    text.assignInt(12);
    EXPECT_EQ(text.view(), "12") << "a short number after a long text";
}

/// A reachable, editable field on a page, as redField is.
class NumberField : public ::testing::Test {
protected:
    NumberField()
    {
        field.setContainer(&page);
        field.setTarget(&owner, "colorChangedFromTextField:");
        field.setIntValue(12);
    }

    HeadlessControl page{"page"};
    HeadlessTextControl field{"redField"};
    RecordingOwner owner;
};

TEST_F(NumberField, TheSameNumberTwiceShowsIt)
{
    field.setIntValue(12);
    EXPECT_EQ(field.stringValue(), "12");
    EXPECT_EQ(field.intValue(), 12);
    field.setIntValue(13);
    EXPECT_EQ(field.stringValue(), "13");
    EXPECT_TRUE(owner.sent.empty()) << "writes send no action";
}

TEST_F(NumberField, TheSameNumberOverwritesAnyOtherChange)
{
    // Each way the text can change between two writes of the same number.
    struct Case {
        const char* what;
        void (*change)(HeadlessTextControl&);
    };
    const Case cases[] = {
        {"a user's edit", [](HeadlessTextControl& f) { ASSERT_TRUE(f.userEdit("99")); }},
        {"a user's edit of the same digits", [](HeadlessTextControl& f) { ASSERT_TRUE(f.userEdit("12 ")); }},
        {"a text written", [](HeadlessTextControl& f) { f.setStringValue("abc"); }},
        {"a long text written", [](HeadlessTextControl& f) { f.setStringValue(std::string(100, '7')); }},
        {"an empty text written", [](HeadlessTextControl& f) { f.setStringValue(""); }},
        {"another number written", [](HeadlessTextControl& f) { f.setIntValue(-12); }},
        {"an edit ended", [](HeadlessTextControl& f) {
             HeadlessFieldEditor* editor = f.beginEditing();
             ASSERT_NE(editor, nullptr);
             editor->type("4");
             f.endEditing();
         }},
        {"an edit committed", [](HeadlessTextControl& f) {
             HeadlessFieldEditor* editor = f.beginEditing();
             ASSERT_NE(editor, nullptr);
             editor->performSelector("deleteBackward:");
             f.commit();
         }},
        {"an edit left", [](HeadlessTextControl& f) {
             HeadlessFieldEditor* editor = f.beginEditing();
             ASSERT_NE(editor, nullptr);
             editor->type("0");
             f.leaveField();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field.setIntValue(12);
        c.change(field);
        ASSERT_NE(field.stringValue(), "12");
        field.setIntValue(12);
        EXPECT_EQ(field.stringValue(), "12");
        EXPECT_EQ(field.intValue(), 12);
        EXPECT_FALSE(field.isEditing());
    }
}

TEST_F(NumberField, TheSameNumberEndsAnEditUnderWay)
{
    // Typed but not committed: the write still takes the field back and
    // drops the edit, changed or not, as any write does.
    for (const char* typed : {"7", ""}) {
        SCOPED_TRACE(typed);
        field.setIntValue(12);
        HeadlessFieldEditor* editor = field.beginEditing();
        ASSERT_NE(editor, nullptr);
        editor->type(typed);
        field.setIntValue(12);
        EXPECT_FALSE(field.isEditing());
        EXPECT_EQ(field.fieldEditor(), nullptr);
        EXPECT_FALSE(editor->isActive());
        EXPECT_EQ(field.stringValue(), "12");
        EXPECT_FALSE(editor->type("5")) << "the dropped editor takes no more typing";
        EXPECT_EQ(field.stringValue(), "12");
        // The page no longer counts the field as edited: another field can begin.
        HeadlessTextControl other{"greenField"};
        other.setContainer(&page);
        EXPECT_NE(other.beginEditing(), nullptr);
        other.abortEditing();
    }
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(NumberField, ReadsAnEditUnderWayAsItsNumber)
{
    HeadlessFieldEditor* editor = field.beginEditing();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(field.intValue(), 12) << "an untouched edit reads the control's text";
    editor->type("3");
    EXPECT_EQ(field.intValue(), 123);
    field.abortEditing();
    EXPECT_EQ(field.intValue(), 12);
}

} // namespace
} // namespace tintaro::platform::headless
