// SPDX-License-Identifier: GPL-3.0-or-later
// The tag line is stored one byte per character in Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mimecraft {

// UTF-8 text to Windows-1252 bytes; nullopt when a character has no
// Windows-1252 byte (or the UTF-8 is malformed). The five unassigned bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for U+0081, U+008D, U+008F, U+0090 and
// U+009D, so every byte string survives a round trip.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// Windows-1252 bytes to UTF-8 text (total: every byte has a character).
std::string cp1252ToUtf8(std::string_view bytes);

// True when the Unicode code point has a Windows-1252 byte.
bool isCp1252Representable(char32_t codePoint);

// Number of characters (code points) of a UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

} // namespace mimecraft
