// The descriptions' families against two colour-naming surveys: the xkcd
// colour survey's names and the "Many Languages Many Colors" English list.
// The family offsets of naming/describe/ColourDescription.cpp were tuned on
// the xkcd names; the English list is the measure they never saw.
//
// A survey name counts when it is one basic colour term ("red") or ends in
// one ("dark red", "blue with a hint of purple"). Our thirteen families
// stand for these basic terms:
//   pink, red, orange, brown, yellow, green, blue, white, gray, black: the same
//   violet, purple: purple (a survey's "violet" and "purple" count alike)
//   olive: green (the surveys' olives are "olive green", "dark olive green";
//     a name that is "olive" alone ends in no basic term and is not counted)

#include "naming/describe/ColourDescription.h"
#include "NameListFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <string>
#include <vector>

namespace tintaro::naming {
namespace {

std::string basicTermOfFamily(HueFamily family)
{
    switch (family) {
    case HueFamily::Violet:
        return "purple";
    case HueFamily::Olive:
        return "green";
    default:
        return std::string(nameOfHueFamily(family));
    }
}

/// The basic term a survey name ends in, spelt as our families are, or "".
std::string basicTermEnding(const std::string& name)
{
    const std::size_t space = name.find_last_of(" -");
    std::string last = space == std::string::npos ? name : name.substr(space + 1);
    for (char& c : last)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (last == "grey")
        return "gray";
    if (last == "violet")
        return "purple";
    static const char* const basic[]
        = {"red", "orange", "yellow", "green", "blue", "purple", "pink", "brown", "gray", "black", "white"};
    for (const char* term : basic) {
        if (last == term)
            return last;
    }
    return "";
}

struct Agreement {
    std::vector<std::string> singleTermMisses;
    int singleTerms = 0;
    int endingAgreed = 0;
    int endings = 0;
    double endingShare() const { return endings ? static_cast<double>(endingAgreed) / endings : 0.0; }
};

Agreement agreementWith(const std::vector<testing::ListedColour>& survey)
{
    Agreement agreement;
    for (const auto& [name, colour] : survey) {
        const std::string term = basicTermEnding(name);
        if (term.empty())
            continue;
        const ColourDescription description = describeColour(colour);
        const bool agreed = basicTermOfFamily(description.family) == term;
        if (name.find_first_of(" -") == std::string::npos) {
            ++agreement.singleTerms;
            if (!agreed)
                agreement.singleTermMisses.push_back(name + " as " + std::string(description.designation));
        } else {
            ++agreement.endings;
            agreement.endingAgreed += agreed;
        }
    }
    return agreement;
}

class SurveyAgreement : public ::testing::TestWithParam<const char*> {};

TEST_P(SurveyAgreement, FamiliesAgreeWithTheSurveysBasicTerms)
{
    const auto survey = testing::readNameList(testing::nameListPath(GetParam()));
    if (!survey)
        GTEST_SKIP() << testing::nameListPath(GetParam()) << " is not there";
    const Agreement agreement = agreementWith(*survey);
    RecordProperty("ending_agreement_percent", std::to_string(100.0 * agreement.endingShare()));
    std::cout << GetParam() << ": " << agreement.singleTerms - agreement.singleTermMisses.size() << " of "
              << agreement.singleTerms << " single terms, " << agreement.endingAgreed << " of " << agreement.endings
              << " names ending in a basic term (" << 100.0 * agreement.endingShare() << "%)\n";

    // Every basic term a survey names a colour by agrees; the lists hold a
    // dozen, one for each term and violet beside purple.
    EXPECT_GE(agreement.singleTerms, 11);
    EXPECT_TRUE(agreement.singleTermMisses.empty()) << ::testing::PrintToString(agreement.singleTermMisses);
    EXPECT_GE(agreement.endings, 300);
    EXPECT_GE(agreement.endingShare(), 0.82);
}

INSTANTIATE_TEST_SUITE_P(Surveys, SurveyAgreement, ::testing::Values("xkcd", "mlmc-english"),
    [](const auto& info) { return std::string(info.param) == "xkcd" ? "Xkcd" : "MlmcEnglish"; });

TEST(IsccNbsCentroids, EachKeepsItsFamilyAndNearlyAllTheirDesignation)
{
    const auto centroids = testing::readNameList(testing::nameListPath("iscc-nbs"));
    if (!centroids)
        GTEST_SKIP() << "the ISCC-NBS list is not there";
    ASSERT_EQ(centroids->size(), 267u);
    int designationsKept = 0;
    for (const auto& [name, colour] : *centroids) {
        std::string designation = name;
        for (char& c : designation)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const ColourDescription description = describeColour(colour);
        EXPECT_EQ(description.family, familyOfDesignation(designation)) << name;
        designationsKept += description.designation == designation;
    }
    std::cout << designationsKept << " of " << centroids->size() << " centroids keep their designation\n";
    EXPECT_GE(designationsKept, 0.9 * static_cast<double>(centroids->size()));
}

} // namespace
} // namespace tintaro::naming
