// Pickers whose bundle carries a table of its own. The table is loaded once
// per process, so each kind of table runs in a process of its own, chosen
// by the TINTARO_TEST_TABLE variable that CTest sets.

#include "PickerFixture.h"
#include "TintaroTestPeer.h"

#include "naming/table/ColourTable.h"
#include "tables/ColourTableFile.h"
#include "platform/Host.h"

#include <algorithm>
#include <filesystem>

#include <cstdlib>
#include <string_view>

#include <sys/stat.h>

namespace tintaro::testing {
namespace {

std::string tableKind()
{
    const char* kind = std::getenv("TINTARO_TEST_TABLE");
    return kind ? kind : "";
}

std::optional<std::string> tableFileFor(const std::string& kind)
{
    if (kind == "empty")
        return colourTablePlist({});
    if (kind == "own" || kind == "oversized" || kind == "fifo" || kind == "device")
        return colourTablePlist({{"Upper", "#FF8000"}, {"Twin", "#102030"}, {"TwinToo", "#102030"},
            {"Short", "#fff"}, {"NotHex", "#zz0000"}, {"Lower", "#00ff80"}});
    if (kind == "not-a-dictionary")
        return std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>#ffffff</string></array></plist>");
    return std::nullopt;  // "missing": no table file at all
}

std::string& loadingMessages()
{
    static std::string messages;
    return messages;
}

std::filesystem::path& oversizedTable()
{
    static std::filesystem::path path;
    return path;
}

/// Makes this process's bundle before the first picker exists.
class OwnTableBundle : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_FALSE(tableKind().empty()) << "set TINTARO_TEST_TABLE";
        TestBundle::Options options;
        options.colourTable = tableFileFor(tableKind());
        bundle_ = std::make_unique<TestBundle>(options);
        if (tableKind() == "oversized") {
            // A good table, one byte over the limit (sparse: nothing is written).
            const std::filesystem::path table = bundle_->root() / "Contents/Resources/colors.plist";
            std::filesystem::resize_file(table, ColourTableLimits{}.maxBytes + 1);
            oversizedTable() = table;
        }
        // A table that is a pipe or a device is never opened: reading it
        // would block, or never end.
        if (tableKind() == "fifo" || tableKind() == "device") {
            const std::filesystem::path table = bundle_->root() / "Contents/Resources/colors.plist";
            std::filesystem::remove(table);
            if (tableKind() == "fifo")
                ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
            else
                std::filesystem::create_symlink("/dev/zero", table);
        }
        // Every fixture's host gives the Tintaro class this bundle.
        processBundle() = bundle_->root();
        // The table loads once, here, from the bundle a host gives the
        // class for the load; what it said on the way is kept.
        const platform::Host host({.bundleClasses = {{"Tintaro", processBundle()}}});
        ::testing::internal::CaptureStderr();
        Tintaro::dictionaryColors();
        loadingMessages() = ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override { bundle_.reset(); }

private:
    std::unique_ptr<TestBundle> bundle_;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new OwnTableBundle);

class TableOfItsOwn : public PickerFixture {
protected:
    TableOfItsOwn() { provide(); }
    void show(int red, int green, int blue)
    {
        picker->setColor(platform::Colour::withCalibratedRed(red / 255.0, green / 255.0, blue / 255.0, 1.0));
    }
};

class OwnTable : public TableOfItsOwn {
protected:
    void SetUp() override
    {
        if (tableKind() != "own")
            GTEST_SKIP() << "for the table with entries";
    }
};

TEST_F(OwnTable, TheNamedColourTextIsShownAsStored)
{
    show(255, 128, 0);
    EXPECT_EQ(text("colorName").stringValue(), "Upper");
    EXPECT_EQ(text("colorHexNamed").stringValue(), "#FF8000");
    EXPECT_EQ(text("hexField").stringValue(), "#ff8000");
}

TEST_F(OwnTable, EntriesThatCannotBeReadAreLeftOut)
{
    EXPECT_EQ(Tintaro::dictionaryColors().count(), 4);
    EXPECT_EQ(TintaroTestPeer(*picker).builtInKeywords().names(), (std::vector<std::string>{"Upper", "Twin", "TwinToo", "Lower"}));
    const std::size_t beeps = backend.beepCount();
    ASSERT_TRUE(text("nameEntry").userEdit("Short"));
    EXPECT_EQ(backend.beepCount(), beeps + 1);
}

TEST_F(OwnTable, TheFirstOfTwinsNamesTheirColour)
{
    ASSERT_TRUE(text("nameEntry").userEdit("TwinToo"));
    EXPECT_EQ(text("outputDebug").stringValue(), "#102030");
    EXPECT_EQ(text("colorName").stringValue(), "Twin");
}

TEST_F(OwnTable, ClosenessFollowsTheTablesSize)
{
    // Four entries: spacing trunc(255 / 4^0.3333333) = 160, scale 76800.
    show(255, 128, 10);
    EXPECT_EQ(text("closenessField").intValue(), 100 - (100 * 100) / 76800);
    show(0, 255, 255);
    // Nearest is Lower #00ff80: 127 squared = 16129.
    EXPECT_EQ(text("closenessField").intValue(), 100 - (100 * 16129) / 76800);
}

// A page that names nothing says why, once, on the host's log.
TEST_F(TableOfItsOwn, ATableWithoutColoursIsReportedOnceWithItsFileAndWhy)
{
    const struct {
        const char* kind;
        const char* says;  // empty: nothing said
    } rows[] = {
        {"own", ""},
        {"empty", "holds no colours; no colour is named"},
        {"not-a-dictionary", "holds no colours; no colour is named"},
        {"missing", "holds no colours (there is no such file); no colour is named"},
        {"fifo", "holds no colours (it is not a regular file); no colour is named"},
        {"device", "holds no colours (it is not a regular file); no colour is named"},
        {"oversized", " bytes, the most a colour table may be; no colour is named"},
    };
    const std::string& said = loadingMessages();
    for (const auto& row : rows) {
        if (tableKind() != row.kind)
            continue;
        if (std::string_view(row.says).empty()) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find(row.says), std::string::npos) << said;
        EXPECT_NE(said.find("Contents/Resources/colors.plist"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    if (tableKind() == "oversized") {
        EXPECT_NE(said.find(oversizedTable().string()), std::string::npos) << said;
        EXPECT_NE(said.find(std::to_string(ColourTableLimits{}.maxBytes) + " bytes"), std::string::npos) << said;
    }
    ::testing::internal::CaptureStderr();
    const Tintaro another(0xffff, panel);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once only";
}

class NoTable : public TableOfItsOwn {
protected:
    void SetUp() override
    {
        if (tableKind() == "own")
            GTEST_SKIP() << "for tables without entries";
    }
};

TEST_F(NoTable, NamesNothingAndStillShowsTheColour)
{
    EXPECT_EQ(Tintaro::dictionaryColors().count(), 0);
    show(10, 20, 30);
    EXPECT_EQ(text("hexField").stringValue(), "#0a141e");
    EXPECT_EQ(text("redField").intValue(), 10);
    EXPECT_EQ(text("colorName").stringValue(), "");
    EXPECT_EQ(text("colorHexNamed").stringValue(), "");
    EXPECT_EQ(text("closenessField").intValue(), 0);
    EXPECT_EQ(control<headless::HeadlessLevelControl>("closenessIndicator").intValue(), 0);
    EXPECT_FALSE(button("selectButton").isEnabled());
}

TEST_F(NoTable, EveryNameBeepsAndNothingCompletes)
{
    EXPECT_TRUE(TintaroTestPeer(*picker).builtInKeywords().empty());
    ASSERT_TRUE(text("nameEntry").userEdit("Black"));
    EXPECT_EQ(backend.beepCount(), 1u);
    EXPECT_TRUE(panel.receivedColours().empty());
    text("nameEntry").setStringValue("");
    headless::HeadlessFieldEditor* editor = text("nameEntry").beginEditing();
    ASSERT_NE(editor, nullptr);
    editor->type("B");
    EXPECT_TRUE(editor->lastCompletions().empty());
    EXPECT_EQ(editor->string(), "B");
}

} // namespace
} // namespace tintaro::testing
