#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tintaro::platform {

/// The look of one run of styled text.
struct TextAttributes {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 12.0;
    std::string fontName;             // empty: the default font
    std::optional<uint32_t> colour;   // 0xRRGGBB; empty: the default colour
    std::optional<std::string> link;  // target of a hyperlink field

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

/// A run: a stretch of `text` (byte offsets into UTF-8) sharing attributes.
struct TextRun {
    std::size_t start = 0;
    std::size_t length = 0;
    TextAttributes attributes;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Styled text (the counterpart of an attributed string): UTF-8 text,
/// paragraphs separated by '\n', and runs covering it in order.
struct StyledText {
    std::string text;
    std::vector<TextRun> runs;

    /// initWithPath:documentAttributes: for a Rich Text Format file (read
    /// with readRTF and its default bounds); empty when the file cannot be
    /// read or is not RTF.
    static std::optional<StyledText> fromRTFFile(const std::string& path);

    friend bool operator==(const StyledText&, const StyledText&) = default;
};

} // namespace tintaro::platform
