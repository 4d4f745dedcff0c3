#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// Appends `text` as a JSON string literal: quotes and backslashes escaped,
/// control characters (C0, DEL and C1) as \n, \t, ... or \u00XX, the
/// bidirectional controls and zero-width characters as \uXXXX (so that a
/// terminal showing the output is neither steered nor reordered), other
/// valid UTF-8 passed through unchanged, and every byte that is not part of
/// valid UTF-8 replaced by U+FFFD so that the output is always valid JSON.
void appendJsonString(std::string& out, std::string_view text);

/// Writes one JSON value (objects, arrays, strings, numbers, booleans) into
/// a string, placing the commas and colons. The caller keeps the nesting
/// right; the writer only keeps count of it.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    /// The key of the next member of the current object: a plain name of
    /// the program's own, written without escaping.
    void key(std::string_view name);

    void string(std::string_view text);
    void number(int64_t value);
    void unsignedNumber(uint64_t value);
    /// A finite number in its shortest form that reads back the same.
    void real(double value);
    void boolean(bool value);

private:
    void beforeValue();

    static constexpr int maxDepth = 32;
    std::string& out_;
    int depth_ = 0;
    bool first_[maxDepth + 1] = {true};
    bool afterKey_ = false;
};

} // namespace tintaro::cli
