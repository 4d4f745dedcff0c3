#pragma once

// Single-byte code pages of documents written on other systems, read into
// Unicode through the system's iconv.

#include <cstdint>

namespace tintaro::platform {

/// The code page that 8-bit document text falls back to: Windows Western.
inline constexpr uint32_t kDefaultCodePage = 1252;

/// Whether `decodeCodePageByte` knows `codePage`: 437, 850, 1250, 1251,
/// 1252, 10000 Mac Roman or 28591 ISO 8859-1, when the system's iconv has it.
bool isKnownCodePage(uint32_t codePage);

/// The Unicode character of one byte in `codePage`; an unknown code page is
/// read as 1252, and a byte that the code page leaves undefined gives U+FFFD.
char32_t decodeCodePageByte(uint32_t codePage, unsigned char byte);

} // namespace tintaro::platform
