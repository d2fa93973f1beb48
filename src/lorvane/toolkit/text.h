#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

// The 8-bit code page that tags written on Windows use; windows-1251 unless the host sets another
// (its Options key LegacyCodePage). Any name glibc's iconv knows is accepted.
void SetLegacyCodePage(const std::string& name);
std::string LegacyCodePage();

bool IsValidUtf8(const std::string& bytes);
// 8-bit tag bytes: kept when they are valid UTF-8, else decoded from the legacy code page.
std::string Decode8Bit(const std::string& bytes);
// UTF-8 to the legacy code page; nullopt when some character has no place in it.
std::optional<std::string> EncodeLegacy(const std::string& utf8);
// UTF-8 to the legacy code page with '?' for what it cannot hold (ID3v1 has no other choice).
std::string EncodeLegacyLossy(const std::string& utf8);

// UTF-16 to UTF-8; stops at a zero character, honours a byte-order mark (which overrides
// bigEndian) and replaces unpaired surrogates with U+FFFD.
std::string Utf16ToUtf8(ByteView bytes, bool bigEndian);
// UTF-8 to UTF-16LE without a byte-order mark.
std::string Utf8ToUtf16le(const std::string& utf8);

// Trims characters up to and including the space (blanks and control characters).
std::string TrimRight(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string Trim(const std::string& text);
// The first maxChars characters of a UTF-8 text.
std::string Utf8Prefix(const std::string& text, std::size_t maxChars);
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
// A text cut at its first NUL.
std::string CutAtNul(const std::string& text);
// The decimal number before the first '/' (or the whole text); nullopt when that is no number.
std::optional<std::uint32_t> ParseTrackNumber(const std::string& text);

} // namespace lorvane
