#include "naming/table/ColourTable.h"
#include "naming/table/NameLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::naming {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the names into strings in enumeration order, so a single comparison covers both which
// entries were kept and their order.
std::vector<std::string> namesOf(const ColourTable& table)
{
    std::vector<std::string> names;
    for (const ColourTable::Entry& entry : table.entries())
        names.emplace_back(entry.name());
    return names;
}

TEST(ColourTable, KeepsTheOrderItWasGivenAndReadsEachText)
{
    // The names are deliberately out of alphabetical order, so a table that sorted them would
    // fail.
    const ColourTable table = ColourTable::fromEntries(
        {{"Zinc", "#aab0b4"}, {"Apricot", "#FBCEB1"}, {"Mauve", "#e0b0ff"}, {"Black", "#000000"}});
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(namesOf(table), (std::vector<std::string> {"Zinc", "Apricot", "Mauve", "Black"}));
    const ColourTable::Entry& apricot = table.entries()[1];
    EXPECT_EQ(apricot.colourText(), "#FBCEB1");  // as stored, upper case kept
    // Digits are read in pairs whatever their case: FB, CE and B1 give 251, 206 and 177.
    EXPECT_EQ(apricot.components(), (Components {0xfb, 0xce, 0xb1}));
    EXPECT_EQ(table.entries()[3].components(), (Components {0, 0, 0}));
}

TEST(ColourTable, LeavesOutMalformedTextsAndListsThem)
{
    std::vector<ColourTable::Refused> refused;
    // Malformed texts stand first, between and last, so the kept entries have to close up: Red
    // moves from place 1 to 0 and Green from 3 to 1.
    const ColourTable table = ColourTable::fromEntries(
        {{"Short", "#fff"}, {"Red", "#ff0000"}, {"Word", "#redred"}, {"Green", "#00ff00"}, {"Empty", ""}}, &refused);
    EXPECT_EQ(namesOf(table), (std::vector<std::string> {"Red", "Green"}));
    // Fatal, since the checks below index the list. Refusals are listed in the order the pairs
    // were given.
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].name, "Short");
    EXPECT_EQ(refused[0].colourText, "#fff");
    EXPECT_EQ(refused[1].name, "Word");
    EXPECT_EQ(refused[2].name, "Empty");
    for (const ColourTable::Refused& r : refused)
        EXPECT_EQ(r.why, ColourTable::Refusal::MalformedColourText);
    // A refused name must be missing from the look-up as well as from the enumeration.
    EXPECT_EQ(table.objectForKey("Word"), std::nullopt);
    // The names kept are found in their new places.
    for (const ColourTable::Entry& entry : table.entries())
        EXPECT_EQ(table.find(entry.name()), &entry) << entry.name();
    // Without a list to fill, the same entries are still left out.
    EXPECT_EQ(ColourTable::fromEntries({{"Short", "#fff"}, {"Red", "#ff0000"}}).count(), 1);
}

TEST(ColourTable, ANameGivenAgainTakesTheLaterTextInTheEarlierPlace)
{
    // The last text alone decides whether a name is kept. Blue given as "oops" and then "#0000ff"
    // is kept with nothing refused, while the reverse order leaves it out and lists one refusal.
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
        // Replacing a text or dropping a name must not leave the look-up pointing at an old place.
        for (const ColourTable::Entry& entry : table.entries())
            EXPECT_EQ(table.find(entry.name()), &entry) << entry.name();
        const std::optional<std::string_view> blue = table.objectForKey("Blue");
        if (c.blueText.empty()) {
            EXPECT_EQ(blue, std::nullopt);
        } else {
            ASSERT_NE(blue, std::nullopt);
            EXPECT_EQ(*blue, c.blueText);
            // Blue comes first in each case that keeps it, so entry 0 is the one to check. Its
            // components must follow the replacing text, not the first one.
            EXPECT_EQ(table.entries()[0].components(), readColourText(c.blueText));
        }
    }
}

// The builder keeps each name followed by its text in one arena; texts given
// again that are shorter or longer than the first move things about, which
// must never show in what the table holds.
TEST(ColourTableBuilder, TextsGivenAgainOfAnyLengthKeepEveryEntryIntact)
{
    // A text may run on after its colour: "#0000aa and more" is accepted and kept whole. In the
    // third case Blue grows, then shrinks, while its neighbour Green is refused, and Teal must
    // still come out intact after them.
    const struct {
        const char* what;
        Pairs entries;
        Pairs expected;  // name and text, in enumeration order
    } cases[] = {
        {"a shorter text", {{"Blue", "#0000ff extra"}, {"Red", "#ff0000"}, {"Blue", "#0000aa"}},
            {{"Blue", "#0000aa"}, {"Red", "#ff0000"}}},
        {"a longer text", {{"Blue", "#0000ff"}, {"Red", "#ff0000"}, {"Blue", "#0000aa and more"}},
            {{"Blue", "#0000aa and more"}, {"Red", "#ff0000"}}},
        {"longer, then shorter, then refused neighbour",
            {{"Blue", "#0000ff"}, {"Red", "#ff0000"}, {"Blue", "#0000aa and more"}, {"Green", "bad"},
                {"Blue", "#000011"}, {"Teal", "#008080"}},
            {{"Blue", "#000011"}, {"Red", "#ff0000"}, {"Teal", "#008080"}}},
        {"an empty name and an empty text", {{"", "#123456"}, {"X", ""}, {"X", "#654321"}},
            {{"", "#123456"}, {"X", "#654321"}}},
        // An entry holds a name's length itself below 255 bytes, and before
        // the name from there on; the last entry's text ends the table.
        {"names of 254, 255, 256 and 70,000 bytes",
            {{std::string(254, 'a'), "#010203"}, {std::string(255, 'b'), "#040506"},
                {std::string(256, 'c'), "#070809 and more"}, {std::string(70000, 'd'), "\xef\xbc\x83" "0a0b0c"}},
            {{std::string(254, 'a'), "#010203"}, {std::string(255, 'b'), "#040506"},
                {std::string(256, 'c'), "#070809 and more"}, {std::string(70000, 'd'), "\xef\xbc\x83" "0a0b0c"}}},
        {"long texts beside long names",
            {{"A", "#ffffff" + std::string(300, 'x')}, {std::string(255, 'e'), "#000000" + std::string(70000, 'y')},
                {"B", "#111111"}, {std::string(255, 'e'), "#000001" + std::string(70001, 'z')}},
            {{"A", "#ffffff" + std::string(300, 'x')}, {std::string(255, 'e'), "#000001" + std::string(70001, 'z')},
                {"B", "#111111"}}},
        {"long names left out between kept ones",
            {{std::string(300, 'f'), "#123456"}, {std::string(255, 'g'), "bad"}, {"C", "#abcdef"},
                {std::string(400, 'h'), ""}, {std::string(255, 'i'), "#fedcba"}},
            {{std::string(300, 'f'), "#123456"}, {"C", "#abcdef"}, {std::string(255, 'i'), "#fedcba"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ColourTableBuilder builder;  // no room reserved: the look-up grows as it goes
        for (const auto& [name, text] : c.entries) {
            std::string scratch = text;  // the builder copies; the caller's buffer may change
            ASSERT_TRUE(builder.add(name, scratch));
            // Overwrites the caller's buffer at the same length, so a builder that had kept a view
            // of it would now read back exclamation marks.
            scratch.assign(scratch.size(), '!');
            // Texts are not judged yet at this stage: "bad" and the empty text are accepted by
            // add() and read back here, and are missing only from the built table.
            EXPECT_EQ(builder.textOf(name), text);
        }
        const ColourTable table = builder.build();
        // build() hands the entries over, so the builder counts none afterwards.
        EXPECT_EQ(builder.size(), 0u);
        Pairs held;
        for (const ColourTable::Entry& entry : table.entries()) {
            held.emplace_back(entry.name(), entry.colourText());
            EXPECT_EQ(table.find(entry.name()), &entry);
            // The stored components must match a fresh reading of the stored text, which would
            // expose components left from a replaced one.
            EXPECT_EQ(entry.components(), readColourText(entry.colourText()));
        }
        // Compares names, texts and order together, so a byte lost or shifted beside a long
        // neighbour shows up here.
        EXPECT_EQ(held, c.expected);
    }
}

TEST(ColourTableBuilder, GrowsPastWhatItReservedAndFindsEveryName)
{
    // Room is asked for 4 names and 5,000 are added, so the builder must grow without losing those
    // already in.
    ColourTableBuilder builder(4);
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(builder.add("n" + std::to_string(i), "#0000" + std::string(i % 2 ? "ff" : "00")));
    for (int i = 0; i < 5000; i += 7)
        ASSERT_TRUE(builder.add("n" + std::to_string(i), "#ff0000"));  // given again: stays in its place
    // The second loop gives 715 names again, so add() succeeds 5,715 times while the size stays at
    // 5,000.
    EXPECT_EQ(builder.size(), 5000u);
    EXPECT_EQ(builder.textOf("n5000"), std::nullopt);
    const ColourTable table = builder.build();
    ASSERT_EQ(table.count(), 5000);
    for (int i = 0; i < 5000; ++i) {
        const ColourTable::Entry& entry = table.entries()[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.name(), "n" + std::to_string(i));
        // Multiples of 7 are tested first because their text was replaced: entry 7 began as
        // "#0000ff" and must now hold "#ff0000". The others keep the text chosen by odd or even.
        EXPECT_EQ(entry.colourText(), i % 7 == 0 ? "#ff0000" : i % 2 ? "#0000ff" : "#000000");
    }
}

// A table whose names all differ and whose texts all read is written where
// the table keeps it, in room reserved for it; anything else moves what was
// written to the builder's staging. Neither the room reserved (none, too
// little, about right, far too much) nor the point where that happens may
// show in the table.
TEST(ColourTableBuilder, WhatIsWrittenInPlaceIsTheTableWhateverWasReserved)
{
    Pairs plain;
    for (int i = 0; i < 3000; ++i) {
        std::string name = "colour " + std::to_string(i);
        if (i % 500 == 7)
            name += std::string(i % 1000 == 7 ? 300 : 70000, 'x');  // long names, kept in front of the name
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", (i * 2654435761u) & 0xffffff);
        plain.emplace_back(std::move(name), text);
    }
    const struct {
        const char* what;
        std::size_t entries, bytes;
    } reservations[] = {
        {"nothing reserved", 0, 0},
        {"too little", 100, 1000},
        {"about right", 3000, 3000 * 20 + 2 * 70000},
        {"far too many entries", 1000000, 0},
        {"far too many bytes", 3000, 50000000},
    };
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> last;  // after the plain pairs
        bool isText;
    } endings[] = {
        {"every name once", {}, true},
        {"a name given again", {{"colour 2", "#abcdef"}}, true},
        {"a text that is no colour", {{"late", "#12345"}}, true},
        {"a value that is no text", {{"colour 5", "integer"}}, false},
    };
    for (const auto& reserved : reservations) {
        for (const auto& ending : endings) {
            SCOPED_TRACE(std::string(reserved.what) + ", " + ending.what);
            ColourTableBuilder builder(reserved.entries, reserved.bytes);
            for (const auto& [name, text] : plain)
                ASSERT_TRUE(builder.add(name, text));
            EXPECT_EQ(builder.textOf(plain.back().first), plain.back().second);
            for (const auto& [name, text] : ending.last)
                ASSERT_TRUE(ending.isText ? builder.add(name, text) : builder.addNonText(name, text));
            EXPECT_EQ(builder.textOf(plain.front().first), plain.front().second);

            // What the rules of a dictionary give.
            Pairs expected;
            for (const auto& [name, text] : plain) {
                const bool givenAgain = !ending.last.empty() && ending.last.front().first == name;
                if (!givenAgain)
                    expected.emplace_back(name, text);
                else if (ending.isText)
                    expected.emplace_back(name, ending.last.front().second);
            }
            std::vector<ColourTable::Refused> refused;
            const ColourTable table = builder.build(&refused);
            Pairs held;
            for (const ColourTable::Entry& entry : table.entries()) {
                held.emplace_back(entry.name(), entry.colourText());
                EXPECT_EQ(table.find(entry.name()), &entry) << entry.name().substr(0, 20);
                EXPECT_EQ(entry.components(), readColourText(entry.colourText()));
            }
            EXPECT_EQ(held, expected);
            EXPECT_EQ(refused.size(), std::string(ending.what) == "a text that is no colour"
                    || std::string(ending.what) == "a value that is no text" ? 1u : 0u);
            // Room reserved and not used is not kept by the table (the name
            // look-up made for the names expected is, by design).
            std::size_t bytes = 0;
            for (const auto& [name, text] : expected)
                bytes += name.size() + text.size();
            const std::size_t lookUp = NameLookup::slotsFor(std::max<std::size_t>(reserved.entries, 3000)) * 4;
            EXPECT_LT(table.memoryBytes(), 2 * bytes + 100000 + lookUp);
        }
    }
}

// Once staged, every name is a record in blocks of 1 MiB with its value
// after it, a longer later value written apart, a refused one as it came:
// over any mix of values given again, long and short, refused and kept,
// and names long enough to end a block or to need several, the table and
// what it left out are a dictionary's, kept here as plainly as it can be.
TEST(ColourTableBuilder, StagedEntriesKeepADictionarysRulesOverAnyMix)
{
    // A text that is no colour text is held by its first 256 bytes only.
    struct Latest {
        std::string text;
        bool isText;
        bool cut;
    };
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        std::vector<std::string> names;
        for (int i = 0; i < 400; ++i)
            names.push_back("n" + std::to_string(i));
        names.push_back(std::string(300000, 'a'));   // a few of these end a block
        names.push_back(std::string(3000000, 'b'));  // one needs blocks of its own
        names.push_back(std::string(255, 'c'));
        const auto valueText = [&](std::size_t kind) -> std::string {
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(random() & 0xffffff));
            switch (kind) {
            case 0: return hex;
            case 1: return std::string(hex) + " " + std::string(pick(40), 'm');  // kept, of any length
            case 2: return "";
            case 3: return "bad" + std::string(pick(3) == 0 ? 600 : pick(30), 'x');  // cut past 256 bytes
            default: return "integer";
            }
        };

        ColourTableBuilder builder(pick(2) ? 0 : 50);
        std::vector<std::string> order;  // names in the order first given
        std::map<std::string, Latest> latest;
        // Kept from the start, so that the staging takes over partway.
        for (int i = 0; i < 50; ++i) {
            const std::string name = "first " + std::to_string(i);
            const std::string text = valueText(0);
            ASSERT_TRUE(builder.add(name, text));
            order.push_back(name);
            latest[name] = {text, true, false};
        }
        for (int i = 0; i < 3000; ++i) {
            const std::string& name = names[pick(names.size())];
            const std::size_t kind = pick(5);
            const std::string text = valueText(kind);
            ASSERT_TRUE(kind == 4 ? builder.addNonText(name, text) : builder.add(name, text));
            if (!latest.contains(name))
                order.push_back(name);
            const bool cut = kind != 4 && text.size() > 256 && !readColourText(text);
            latest[name] = {cut ? text.substr(0, 256) : text, kind != 4, cut};
            ASSERT_EQ(builder.size(), order.size());
            const std::string& other = order[pick(order.size())];
            const Latest& held = latest[other];
            EXPECT_EQ(builder.textOf(other), held.isText ? std::optional<std::string_view>(held.text) : std::nullopt);
        }

        Pairs expected;
        std::vector<std::tuple<std::size_t, std::string, std::string, ColourTable::Refusal, bool>> expectedRefused;
        for (std::size_t place = 0; place < order.size(); ++place) {
            const Latest& value = latest[order[place]];
            if (value.isText && readColourText(value.text)) {
                expected.emplace_back(order[place], value.text);
                continue;
            }
            expectedRefused.emplace_back(place, order[place], value.text,
                value.isText ? ColourTable::Refusal::MalformedColourText : ColourTable::Refusal::NotAText, value.cut);
        }
        std::vector<std::tuple<std::size_t, std::string, std::string, ColourTable::Refusal, bool>> refused;
        const ColourTable table = builder.build(
            [&](std::size_t place, std::string_view name, std::string_view text, ColourTable::Refusal why, bool cut) {
                refused.emplace_back(place, std::string(name), std::string(text), why, cut);
            });
        Pairs held;
        for (const ColourTable::Entry& entry : table.entries()) {
            held.emplace_back(entry.name(), entry.colourText());
            EXPECT_EQ(table.find(entry.name()), &entry);
            EXPECT_EQ(entry.components(), readColourText(entry.colourText()));
        }
        EXPECT_EQ(held, expected);
        EXPECT_EQ(refused, expectedRefused);
    }
}

TEST(ColourTable, NamesSharingATextAreAllKept)
{
    // Names must be unique, texts need not be: two names for one colour stay two entries.
    const ColourTable table = ColourTable::fromEntries({{"Aqua", "#00ffff"}, {"Cyan", "#00ffff"}});
    EXPECT_EQ(namesOf(table), (std::vector<std::string> {"Aqua", "Cyan"}));
}

TEST(ColourTable, LooksUpExactlyTheWholeName)
{
    // The names differ by a prefix, by case or by a trailing space, and one is empty, so a look-up
    // that trimmed or folded them would find the wrong entry.
    const ColourTable table = ColourTable::fromEntries(
        {{"Red", "#ff0000"}, {"DarkRed", "#8b0000"}, {"red ", "#fe0000"}, {"", "#010101"}});
    const struct {
        // A std::string, not a C string, so that the last case can hold "Red" followed by a zero
        // byte. Its length is 4, and a comparison stopping at the zero would wrongly match "Red".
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
        const std::optional<std::string_view> found = table.objectForKey(c.name);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            ASSERT_NE(found, std::nullopt);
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
        const ColourTable::Entry* found = table.find(name);
        ASSERT_NE(found, nullptr) << name;
        // Every text here is the same, so the text could not reveal a wrong match; the entry's
        // address does.
        EXPECT_EQ(found, &table.entries()[static_cast<std::size_t>(i)]) << name;
    }
    // One past the last name given: a miss in a full table must end and report nothing.
    EXPECT_EQ(table.objectForKey("colour 20000"), std::nullopt);
}

TEST(ColourTable, EmptyAndMovedFromTablesBehaveAsEmpty)
{
    // The empty name is tried too, since it is a valid key elsewhere and must not match by
    // accident when there are no entries.
    const auto expectEmpty = [](const ColourTable& t) {
        EXPECT_EQ(t.count(), 0);
        EXPECT_TRUE(t.entries().empty());
        EXPECT_EQ(t.objectForKey("Red"), std::nullopt);
        EXPECT_EQ(t.objectForKey(""), std::nullopt);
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
        // "#ff00" is malformed, so the one pair given is refused and the table must act as if none
        // had been.
        expectEmpty(ColourTable::fromEntries({{"Red", "#ff00"}}));
    }
    {
        SCOPED_TRACE("moved from");
        ColourTable table = ColourTable::fromEntries({{"Red", "#ff0000"}});
        const ColourTable moved = std::move(table);
        EXPECT_EQ(moved.count(), 1);
        // The entry must still be found through the new table, so the look-up has to move along
        // with the entries.
        ASSERT_NE(moved.objectForKey("Red"), std::nullopt);
        expectEmpty(table);  // NOLINT(bugprone-use-after-move): a moved-from table stays usable
    }
}

} // namespace
} // namespace tintaro::naming
