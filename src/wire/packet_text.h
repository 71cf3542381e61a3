#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "wire/packet.h"

// Text inside packets, in the GBK code page. The readers stop at their field's end
// whatever the bytes hold, and show any undecodable byte as U+FFFD.
namespace heming {

// One character per byte up to the first 0 byte (account ids, avatar codes, voices,
// the advert address).
std::u16string DecodeSingleByteText(std::span<const std::uint8_t> field);

// A byte of 128 or more starts a two-byte character with the byte after it; a lead
// byte in the field's last position is taken alone (nicknames, notices, chat).
std::u16string DecodeMixedText(std::span<const std::uint8_t> field);

// Only two-byte characters, taken in pairs up to a pair whose first byte is 0
// (region, level title, tag).
std::u16string DecodeDoubleByteText(std::span<const std::uint8_t> field);

// The writers fill a field from its first byte and leave the rest of it as it was (zero
// in a fresh packet); a character the code page lacks is written as "?".

// One byte per character; a character the code page has only as two bytes is written
// as "?".
void EncodeSingleByteText(std::span<std::uint8_t> field, std::u16string_view text);

// Single- and two-byte characters; a two-byte character that would not fit whole ends
// the text.
void EncodeMixedText(std::span<std::uint8_t> field, std::u16string_view text);

// Only the two-byte characters; single-byte ones are left out.
void EncodeDoubleByteText(std::span<std::uint8_t> field, std::u16string_view text);

inline constexpr std::size_t kChatMaxChars = 100;

// Writes the outgoing chat text from byte 16 on: at most 100 characters, each code
// written by its number of hex digits (one or two: one byte; four: two bytes, high
// first; three: nothing), every byte after the last one zero.
void WriteChatText(Packet& packet, std::u16string_view text);

// The same rule over codes already taken from the code page.
void WriteChatCodes(Packet& packet, std::span<const std::uint16_t> codes);

}  // namespace heming
