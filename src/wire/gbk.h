#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one text converter between the GBK code page of packets and files and the
// UTF-16 text the program shows. Tables are built once from glibc's iconv.
namespace heming::gbk {

inline constexpr char16_t kReplacement = u'\uFFFD';

// A byte taken alone: ASCII below 128, the code page's single-byte character
// otherwise, U+FFFD where there is none.
char16_t DecodeByte(std::uint8_t byte);

// A two-byte character; U+FFFD when the pair is not a character of the code page.
char16_t DecodePair(std::uint8_t lead, std::uint8_t trail);

// The character's code in the code page as a 16-bit value: below 256 for a
// single-byte character, lead * 256 + trail for a double-byte one. A character
// that the code page lacks gives the code of "?", as the platform's conversion does.
std::uint16_t Code(char16_t ch);

// Whether the code page has the character (Code does not fall back to "?").
bool Encodable(char16_t ch);

// Whole strings, for files and captions: bytes of 128 or more pair with the next byte.
std::u16string Decode(std::string_view bytes);
std::string Encode(std::u16string_view text);

}  // namespace heming::gbk
