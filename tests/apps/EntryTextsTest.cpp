// What `tintaro name` keeps of each entry between lines: the same bytes as
// writing the entry afresh, whichever entries come and in whatever order.

#include "apps/cli/EntryTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintaro::cli {
namespace {

TEST(EntryTexts, KeptTextsAreTheEntriesOwnEscapedTextsInAnyOrder)
{
    // Plain names, names that need escaping in text output, in JSON, or in
    // both, and a long one between short ones.
    const naming::ColourTable table = naming::ColourTable::fromEntries({{"Navy", "#000080"},
        {"tab\there", "#010203"}, {"quote\"d", "#040506"}, {"back\\slash", "#070809"},
        {std::string(5000, 'x'), "#0a0b0c"}, {"\x01\xc2\x85\xff", "#0d0e0f"}, {"Olive", "#808000"},
        {"Ünïcödé", "#101112"}});
    const auto entries = table.entries();
    struct Expected {
        EntryTexts::Form form;
        std::size_t entry;
        std::string text;
    };
    const std::vector<Expected> spotChecks = {
        {EntryTexts::Form::Text, 0, "Navy\t#000080\t"},
        {EntryTexts::Form::Text, 1, "tab\\there\t#010203\t"},
        {EntryTexts::Form::Text, 2, "quote\"d\t#040506\t"},
        {EntryTexts::Form::Text, 7, "Ünïcödé\t#101112\t"},
        {EntryTexts::Form::Json, 0, "\"name\":\"Navy\",\"name_hex\":\"#000080\",\"distance\":"},
        {EntryTexts::Form::Json, 2, "\"name\":\"quote\\\"d\",\"name_hex\":\"#040506\",\"distance\":"},
        {EntryTexts::Form::Json, 3, "\"name\":\"back\\\\slash\",\"name_hex\":\"#070809\",\"distance\":"},
    };
    for (const Expected& row : spotChecks) {
        std::string written;
        EntryTexts::write(written, entries[row.entry], row.form);
        EXPECT_EQ(written, row.text) << "entry " << row.entry;
    }

    for (const EntryTexts::Form form : {EntryTexts::Form::Text, EntryTexts::Form::Json}) {
        EntryTexts texts(table, form);
        // Each entry first asked for out of table order, then again.
        const std::size_t order[] = {5, 0, 4, 4, 1, 7, 2, 0, 6, 3, 5, 1, 2, 3, 6, 7};
        for (const std::size_t i : order) {
            std::string fresh;
            EntryTexts::write(fresh, entries[i], form);
            EXPECT_EQ(texts.of(entries[i]), fresh) << "entry " << i;
        }
    }
}

// A batch's threads read one copy of every entry's texts, kept at once: each
// reads the entry's own text, and texts of another form or table are not
// taken for its own.
TEST(EntryTexts, TextsKeptAtOnceAreReadByOthersOfTheSameTableAndForm)
{
    const naming::ColourTable table = naming::ColourTable::fromEntries(
        {{"Navy", "#000080"}, {"tab\there", "#010203"}, {"quote\"d", "#040506"}, {"Olive", "#808000"}});
    const naming::ColourTable other = naming::ColourTable::fromEntries({{"Navy", "#000080"}});
    const auto entries = table.entries();
    for (const EntryTexts::Form form : {EntryTexts::Form::Text, EntryTexts::Form::Json}) {
        EntryTexts every(table, form);
        ASSERT_TRUE(every.keepEvery());
        EntryTexts reader(table, form);
        reader.readFrom(every);
        for (std::size_t i : {3u, 0u, 2u, 1u, 3u}) {
            std::string fresh;
            EntryTexts::write(fresh, entries[i], form);
            EXPECT_EQ(reader.of(entries[i]), fresh) << "entry " << i;
            EXPECT_EQ(every.of(entries[i]).data(), reader.of(entries[i]).data()) << "not the one copy, entry " << i;
        }
        const EntryTexts::Form otherForm = form == EntryTexts::Form::Text ? EntryTexts::Form::Json : EntryTexts::Form::Text;
        EntryTexts ofOtherForm(table, otherForm);
        ofOtherForm.readFrom(every);
        std::string fresh;
        EntryTexts::write(fresh, entries[1], otherForm);
        EXPECT_EQ(ofOtherForm.of(entries[1]), fresh);
        EntryTexts ofOtherTable(other, form);
        ofOtherTable.readFrom(every);
        EntryTexts::write(fresh = {}, other.entries()[0], form);
        EXPECT_EQ(ofOtherTable.of(other.entries()[0]), fresh);
    }
}

} // namespace
} // namespace tintaro::cli
