#pragma once

// The pieces of a CSS colour text, one at a time: words, functions,
// numbers with their units, hashes and punctuation. Blanks between pieces
// are skipped. No piece is kept past the next, so any length of text is
// read in constant memory, and no nesting is followed.

#include <cstddef>
#include <string_view>

namespace tintaro::naming::css {

struct CssToken {
    enum class Kind {
        End,
        Word,        // an identifier: red, none, srgb
        Function,    // an identifier and its "(": rgb(, calc(
        Number,      // 12, -0.5, 1e3
        Percentage,  // 50%
        Dimension,   // a number and a unit: 90deg, 3px
        Hash,        // # and what follows it
        Comma,
        Slash,
        Close,       // )
        Other,       // any other character
    };
    Kind kind = Kind::End;
    /// The whole token as written (a function's without its "(").
    std::string_view text;
    /// A number's value, finite: past the range of doubles a number is the
    /// largest finite one, below it zero (with the sign written).
    double value = 0;
    /// A dimension's unit; a hash's characters after the #.
    std::string_view unit;
};

class CssTokenizer {
public:
    explicit CssTokenizer(std::string_view text) : text_(text) {}

    /// The next token; End at the end, and again after.
    CssToken next();

    /// What is left after the last token read, blanks included.
    std::string_view rest() const { return text_.substr(at_); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace tintaro::naming::css
