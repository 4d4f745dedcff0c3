#include "naming/ColourTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tintaro::naming {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> namesOf(const ColourTable& table)
{
    std::vector<std::string> names;
    for (const ColourTable::Entry& entry : table.entries())
        names.push_back(entry.name);
    return names;
}

TEST(ColourTable, KeepsTheOrderItWasGivenAndReadsEachText)
{
    const ColourTable table = ColourTable::fromEntries(
        {{"Zinc", "#aab0b4"}, {"Apricot", "#FBCEB1"}, {"Mauve", "#e0b0ff"}, {"Black", "#000000"}});
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(namesOf(table), (std::vector<std::string> {"Zinc", "Apricot", "Mauve", "Black"}));
    const ColourTable::Entry& apricot = table.entries()[1];
    EXPECT_EQ(apricot.colourText, "#FBCEB1");  // as stored, upper case kept
    EXPECT_EQ(apricot.components, (Components {0xfb, 0xce, 0xb1}));
    EXPECT_EQ(table.entries()[3].components, (Components {0, 0, 0}));
}

TEST(ColourTable, LeavesOutMalformedTextsAndListsThem)
{
    std::vector<ColourTable::Refused> refused;
    const ColourTable table = ColourTable::fromEntries(
        {{"Short", "#fff"}, {"Red", "#ff0000"}, {"Word", "#redred"}, {"Green", "#00ff00"}, {"Empty", ""}}, &refused);
    EXPECT_EQ(namesOf(table), (std::vector<std::string> {"Red", "Green"}));
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].name, "Short");
    EXPECT_EQ(refused[0].colourText, "#fff");
    EXPECT_EQ(refused[1].name, "Word");
    EXPECT_EQ(refused[2].name, "Empty");
    for (const ColourTable::Refused& r : refused)
        EXPECT_EQ(r.why, ColourTable::Refusal::MalformedColourText);
    EXPECT_EQ(table.objectForKey("Word"), nullptr);
    // The names kept are found in their new places.
    for (const ColourTable::Entry& entry : table.entries())
        EXPECT_EQ(table.objectForKey(entry.name), &entry.colourText) << entry.name;
    // Without a list to fill, the same entries are still left out.
    EXPECT_EQ(ColourTable::fromEntries({{"Short", "#fff"}, {"Red", "#ff0000"}}).count(), 1);
}

TEST(ColourTable, ANameGivenAgainTakesTheLaterTextInTheEarlierPlace)
{
    const struct {
        const char* what;
        Pairs entries;
        std::vector<std::string> names;
        std::string blueText;  // empty: Blue left out
        std::size_t refusedCount;
    } cases[] = {
        {"later text replaces", {{"Blue", "#0000ff"}, {"Red", "#ff0000"}, {"Blue", "#0000aa"}},
            {"Blue", "Red"}, "#0000aa", 0},
        {"three times", {{"Blue", "#000001"}, {"Red", "#ff0000"}, {"Blue", "#000002"}, {"Blue", "#000003"}},
            {"Blue", "Red"}, "#000003", 0},
        {"a malformed last text leaves the name out",
            {{"Blue", "#0000ff"}, {"Red", "#ff0000"}, {"Blue", "oops"}}, {"Red"}, "", 1},
        {"a good last text mends an earlier malformed one",
            {{"Blue", "oops"}, {"Red", "#ff0000"}, {"Blue", "#0000ff"}}, {"Blue", "Red"}, "#0000ff", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ColourTable::Refused> refused;
        const ColourTable table = ColourTable::fromEntries(c.entries, &refused);
        EXPECT_EQ(namesOf(table), c.names);
        EXPECT_EQ(refused.size(), c.refusedCount);
        for (const ColourTable::Entry& entry : table.entries())
            EXPECT_EQ(table.objectForKey(entry.name), &entry.colourText) << entry.name;
        const std::string* blue = table.objectForKey("Blue");
        if (c.blueText.empty()) {
            EXPECT_EQ(blue, nullptr);
        } else {
            ASSERT_NE(blue, nullptr);
            EXPECT_EQ(*blue, c.blueText);
            EXPECT_EQ(table.entries()[0].components, readColourText(c.blueText));
        }
    }
}

TEST(ColourTable, NamesSharingATextAreAllKept)
{
    const ColourTable table = ColourTable::fromEntries({{"Aqua", "#00ffff"}, {"Cyan", "#00ffff"}});
    EXPECT_EQ(namesOf(table), (std::vector<std::string> {"Aqua", "Cyan"}));
}

TEST(ColourTable, LooksUpExactlyTheWholeName)
{
    const ColourTable table = ColourTable::fromEntries(
        {{"Red", "#ff0000"}, {"DarkRed", "#8b0000"}, {"red ", "#fe0000"}, {"", "#010101"}});
    const struct {
        std::string name;
        const char* expected;  // null: not found
    } cases[] = {
        {"Red", "#ff0000"},
        {"DarkRed", "#8b0000"},
        {"red ", "#fe0000"},
        {"", "#010101"},
        {"red", nullptr},
        {"RED", nullptr},
        {"Red ", nullptr},
        {"Re", nullptr},
        {"DarkRedd", nullptr},
        {std::string("Red\0", 4), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        const std::string* found = table.objectForKey(c.name);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, c.expected);
        }
    }
}

TEST(ColourTable, FindsEveryNameOfALargeTable)
{
    Pairs entries;
    for (int i = 0; i < 20000; ++i)
        entries.emplace_back("colour " + std::to_string(i), "#000000");
    const ColourTable table = ColourTable::fromEntries(entries);
    ASSERT_EQ(table.count(), 20000);
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "colour " + std::to_string(i);
        const std::string* found = table.objectForKey(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found, &table.entries()[static_cast<std::size_t>(i)].colourText) << name;
    }
    EXPECT_EQ(table.objectForKey("colour 20000"), nullptr);
}

TEST(ColourTable, EmptyAndMovedFromTablesBehaveAsEmpty)
{
    const auto expectEmpty = [](const ColourTable& t) {
        EXPECT_EQ(t.count(), 0);
        EXPECT_TRUE(t.entries().empty());
        EXPECT_EQ(t.objectForKey("Red"), nullptr);
        EXPECT_EQ(t.objectForKey(""), nullptr);
    };
    {
        SCOPED_TRACE("default");
        expectEmpty(ColourTable());
    }
    {
        SCOPED_TRACE("no entries");
        expectEmpty(ColourTable::fromEntries({}));
    }
    {
        SCOPED_TRACE("only malformed entries");
        expectEmpty(ColourTable::fromEntries({{"Red", "#ff00"}}));
    }
    {
        SCOPED_TRACE("moved from");
        ColourTable table = ColourTable::fromEntries({{"Red", "#ff0000"}});
        const ColourTable moved = std::move(table);
        EXPECT_EQ(moved.count(), 1);
        ASSERT_NE(moved.objectForKey("Red"), nullptr);
        expectEmpty(table);  // NOLINT(bugprone-use-after-move): a moved-from table stays usable
    }
}

} // namespace
} // namespace tintaro::naming
