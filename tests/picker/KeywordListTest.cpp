// The keyword list on small tables of our own: the order of matches ignores
// nothing, the match ignores case.

#include "naming/ColourTable.h"
#include "picker/KeywordList.h"

#include <gtest/gtest.h>

namespace tintaro {
namespace {

using Names = std::vector<std::string>;

KeywordList keywordsOf(const Names& names)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& name : names)
        entries.emplace_back(name, "#000000");
    return KeywordList(naming::ColourTable::fromEntries(std::move(entries)));
}

TEST(KeywordList, KeepsTheTablesOrderAndEachNameOnce)
{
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
    EXPECT_EQ(keywords.completionsFor("gr"), (Names{"Gray", "Gray 2", "Gray10", "Grey", "gray"}));
}

TEST(KeywordList, FoldsLatinLettersBeyondAscii)
{
    const KeywordList keywords = keywordsOf({"Élan", "élite", "Ölive", "Straße"});
    EXPECT_EQ(keywords.completionsFor("él"), (Names{"Élan", "élite"}));
    EXPECT_EQ(keywords.completionsFor("ÖL"), (Names{"Ölive"}));
    EXPECT_EQ(keywords.completionsFor("STRASS"), (Names{"Straße"}));
}

TEST(KeywordList, AnEmptyWordAndAnEmptyListOfferNothing)
{
    EXPECT_TRUE(keywordsOf({"Blue"}).completionsFor("").empty());
    EXPECT_TRUE(KeywordList().completionsFor("b").empty());
}

} // namespace
} // namespace tintaro
