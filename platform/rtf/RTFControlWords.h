#pragma once

// The control words of Rich Text Format that the reader acts on.

#include <cstdint>
#include <string_view>

namespace tintaro::platform {

/// What a control word does to the reader.
enum class RTFWord : uint8_t {
    SkipDestination,
    FontTable,
    ColourTable,
    Field,
    FieldInstruction,
    FieldResult,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    Plain,
    FontSize,
    Font,
    Colour,
    DefaultFont,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    FallbackSkip,
    Unicode,
    Binary,
    Characters,
};

struct RTFWordEntry {
    std::string_view name;
    RTFWord kind;
    std::string_view text = {};  // for Characters: what the word stands for, in UTF-8
};

/// The entry of a control word by its letters; null for a word that changes
/// nothing the reader keeps.
const RTFWordEntry* findRTFWord(std::string_view name);

} // namespace tintaro::platform
