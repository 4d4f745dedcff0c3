// The keyword list on small tables of our own: the order of matches ignores
// nothing, the match ignores case.

#include "naming/table/ColourTable.h"
#include "picker/KeywordList.h"

#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace tintaro {
namespace {

using Names = std::vector<std::string>;

// The colour text is the same for every entry, so that only the names and their order can affect a
// result.
KeywordList keywordsOf(const Names& names)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& name : names)
        entries.emplace_back(name, "#000000");
    return KeywordList(naming::ColourTable::fromEntries(std::move(entries)));
}

TEST(KeywordList, KeepsTheTablesOrderAndEachNameOnce)
{
    // The names are given out of order on purpose: a list that sorted them would give "a" first.
    const KeywordList keywords = keywordsOf({"b", "a", "c"});
    EXPECT_EQ(keywords.names(), (Names{"b", "a", "c"}));
}

TEST(KeywordList, MatchesIgnoreCaseButTheOrderDoesNot)
{
    const KeywordList keywords = keywordsOf({"Blue", "black", "BlueViolet", "Brown"});
    struct Row {
        const char* word;
        Names expected;
    };
    // Capitals have the lower code units, "B" being 66 and "b" 98, so "black" comes after
    // "BlueViolet" although it would lead in a dictionary.
    const Row rows[] = {
        {"bl", {"Blue", "BlueViolet", "black"}},
        {"BL", {"Blue", "BlueViolet", "black"}},
        {"blue", {"Blue", "BlueViolet"}},
        {"BLACK", {"black"}},
        {"br", {"Brown"}},
        {"x", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(keywords.completionsFor(row.word), row.expected);
    }
}

TEST(KeywordList, OrdersBlanksAndDigitsBeforeLetters)
{
    const KeywordList keywords = keywordsOf({"Grey", "Gray 2", "Gray", "Gray10", "gray"});
    // "Gray" leads as the start of the next two. After it a blank (32) sorts before the digit "1"
    // (49), then "Grey" follows because "e" is above "a", and the small "g" puts "gray" last.
    EXPECT_EQ(keywords.completionsFor("gr"), (Names{"Gray", "Gray 2", "Gray10", "Grey", "gray"}));
}

TEST(KeywordList, FoldsLatinLettersBeyondAscii)
{
    const KeywordList keywords = keywordsOf({"Élan", "élite", "Ölive", "Straße"});
    EXPECT_EQ(keywords.completionsFor("él"), (Names{"Élan", "élite"}));
    EXPECT_EQ(keywords.completionsFor("ÖL"), (Names{"Ölive"}));
    // Folding may change the length: "ß" becomes "ss", so "Straße" folds to "strasse", which
    // begins with "strass".
    EXPECT_EQ(keywords.completionsFor("STRASS"), (Names{"Straße"}));
}

// The order is prepared once; what a request gives must still be exactly the
// plain answer: every name whose folded form begins with the folded word,
// sorted by the full text comparison.
TEST(KeywordList, GivesWhatFilteringAndSortingEveryNameGives)
{
    // The seed is fixed, so that a failure can be repeated.
    std::mt19937 random(20261218);
    // The pieces give names that differ only in case or in "ß" against "ss", and so fold to the
    // same text. "\xff" is not valid UTF-8 and puts malformed names among them.
    const std::string pieces[] = {"a", "A", "b", "B", "é", "É", "ß", "ss", " ", "1", "\xff", "z"};
    std::set<std::string> unique;
    // The set drops repeated names, so the loop runs until 3000 different ones exist, not for 3000
    // rounds.
    while (unique.size() < 3000) {
        std::string name;
        const int length = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i)
            name += pieces[random() % std::size(pieces)];
        unique.insert(name);
    }
    Names names(unique.begin(), unique.end());
    // The set hands its names out sorted. Shuffling them keeps the list from getting the right
    // order for free.
    std::shuffle(names.begin(), names.end(), random);
    const KeywordList keywords = keywordsOf(names);

    for (const char* word : {"a", "A", "ab", "é", "É", "ss", "SS", "ß", " ", "1", "\xff", "zz", "bAb", "q"}) {
        SCOPED_TRACE(word);
        // The word is folded like the names, so "ß", "ss" and "SS" must all give the same answer.
        const std::string folded = platform::foldCase(word);
        Names expected;
        for (const std::string& name : names)
            if (platform::foldCase(name).starts_with(folded))
                expected.push_back(name);
        std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return platform::compareTexts(a, b) < 0; });
        EXPECT_EQ(keywords.completionsFor(word), expected);
    }
}

TEST(KeywordList, AnEmptyWordAndAnEmptyListOfferNothing)
{
    // Every name begins with the empty text, so plain prefix matching would offer the whole list
    // here.
    EXPECT_TRUE(keywordsOf({"Blue"}).completionsFor("").empty());
    EXPECT_TRUE(KeywordList().completionsFor("b").empty());
}

} // namespace
} // namespace tintaro
