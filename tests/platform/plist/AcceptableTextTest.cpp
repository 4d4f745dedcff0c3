// The check every text of a property list passes: well-formed UTF-8 without
// NUL. Short texts take word-wide shortcuts, so a fault anywhere in a text of
// any length up to a few words must still be found.

#include "platform/plist/PlistReading.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::platform::plistreading {
namespace {

TEST(AcceptableText, FindsAFaultAtAnyPlaceOfATextOfAnyShortLength)
{
    const struct {
        const char* what;
        std::string bytes;
        bool acceptable;
    } marks[] = {
        {"an ASCII letter", "q", true},
        {"a two-byte character", "\xc3\xa9", true},
        {"a four-byte character", "\xf0\x9f\x8e\xa8", true},
        {"a NUL", std::string(1, '\0'), false},
        {"a byte that starts nothing", "\xff", false},
        {"a continuation byte alone", "\x80", false},
        {"a character cut short", "\xe2\x82", false},
        {"an overlong slash", "\xc0\xaf", false},
        {"a UTF-16 surrogate", "\xed\xa0\x80", false},
        {"DEL, ASCII all the same", "\x7f", true},
    };
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string plain(length, 'a');
        EXPECT_TRUE(isAcceptableText(plain)) << length << " plain letters";
        for (const auto& mark : marks) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text = plain;
                text.insert(at, mark.bytes);
                EXPECT_EQ(isAcceptableText(text), mark.acceptable)
                    << mark.what << " at " << at << " of " << length << " letters";
            }
        }
    }
}

} // namespace
} // namespace tintaro::platform::plistreading
