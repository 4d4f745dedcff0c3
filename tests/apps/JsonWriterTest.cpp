// JSON output: escaping that keeps every line valid JSON, and the writer's
// commas and colons.

#include "apps/cli/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::cli {
namespace {

TEST(JsonString, EscapesWhatJsonRequiresAndPassesUtf8Through)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"Blue", R"("Blue")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        // DEL and the C1 controls too: a terminal may act on them.
        {"del\x7f", R"("del\u007f")"},
        {"csi \xc2\x9b" "2J \xc2\x85", R"("csi \u009b2J \u0085")"},
        // Bidirectional controls and zero-width characters, which would
        // reorder or hide text on a terminal, in JSON's own escapes.
        {"abc\xe2\x80\xaegpj \xe2\x80\x8b \xef\xbb\xbf \xe2\x81\xa6 \xd8\x9c",
            R"("abc\u202egpj \u200b \ufeff \u2066 \u061c")"},
        {"\xc2\xa0nbsp", "\"\xc2\xa0nbsp\""},
        {"/slash", R"("/slash")"},
        {"Fuchsia \xc3\xa9t\xc3\xa9", "\"Fuchsia \xc3\xa9t\xc3\xa9\""},
        {"\xe2\x82\xac \xf0\x9f\x8e\xa8", "\"\xe2\x82\xac \xf0\x9f\x8e\xa8\""},
        // Bytes that are no UTF-8 would make the line invalid JSON.
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xc3", R"("cut \ufffd")"},
        {"cut \xe2\x82", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
        {"past U+10FFFF \xf4\x90\x80\x80", R"("past U+10FFFF \ufffd\ufffd\ufffd\ufffd")"},
        {"lone \x80 continuation", R"("lone \ufffd continuation")"},
    };
    for (const auto& [text, json] : cases) {
        SCOPED_TRACE(json);
        std::string out;
        appendJsonString(out, text);
        EXPECT_EQ(out, json);
    }
}

TEST(JsonWriter, PlacesCommasAndColonsInNestedValues)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("input");
    json.string("#ff0000");
    json.key("r");
    json.number(-5);
    json.key("top");
    json.beginArray();
    json.beginObject();
    json.key("distance");
    // This is the largest 64-bit unsigned value; it must be written in full, neither negative nor
    // rounded.
    json.unsignedNumber(18446744073709551615u);
    json.key("exact");
    json.boolean(false);
    json.endObject();
    // A second object in the array needs a comma before it, though the first, right after the
    // bracket, must have none.
    json.beginObject();
    json.key("exact");
    json.boolean(true);
    json.endObject();
    json.endArray();
    // The comma state of the outer object has to survive the nested array, so this key gets a
    // comma.
    json.key("empty");
    json.beginArray();
    json.endArray();
    json.endObject();
    EXPECT_EQ(out, R"({"input":"#ff0000","r":-5,"top":[{"distance":18446744073709551615,"exact":false},)"
                   R"({"exact":true}],"empty":[]})");
}

} // namespace
} // namespace tintaro::cli
