/*
 * Reads and writes fixed-width GBK text fields of a packet in three layouts on top of the gbk
 * tables: one byte per character, mixed one- and two-byte, and two-byte only. It also holds the
 * chat writer, which lays out raw codes from byte 16 and zeroes the packet's tail. Readers stop at
 * a 0 byte or at the span's end. Writers never go past the span and write no terminator of their
 * own.
 */
#include "wire/packet_text.h"

#include <algorithm>
#include <array>

#include "wire/gbk.h"

namespace heming {

std::u16string DecodeSingleByteText(std::span<const std::uint8_t> field) {
  std::u16string out;
  for (std::uint8_t b : field) {
    if (b == 0) break;
    out.push_back(gbk::DecodeByte(b));
  }
  return out;
}

std::u16string DecodeMixedText(std::span<const std::uint8_t> field) {
  std::u16string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::uint8_t b = field[i];
    if (b == 0) break;
    if (b < 128) {
      out.push_back(static_cast<char16_t>(b));
    } else if (i + 1 >= field.size() || field[i + 1] == 0) {
      // A lead byte with no trail byte in the field.
      out.push_back(gbk::DecodeByte(b));
    } else {
      // Any high byte consumes the next byte, even one outside the lead range such as 0x80 or
      // 0xFF; such a pair then decodes as U+FFFD.
      out.push_back(gbk::DecodePair(b, field[i + 1]));
      ++i;
    }
  }
  return out;
}

std::u16string DecodeDoubleByteText(std::span<const std::uint8_t> field) {
  std::u16string out;
  // A trailing odd byte is ignored.
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    if (field[i] == 0) break;
    out.push_back(gbk::DecodePair(field[i], field[i + 1]));
  }
  return out;
}

void EncodeSingleByteText(std::span<std::uint8_t> field, std::u16string_view text) {
  const std::size_t n = std::min(text.size(), field.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint16_t code = gbk::Code(text[i]);
    // The text is cut at the field's size, counted in characters, and field bytes past the text
    // are not cleared.
    field[i] = code > 0xFF ? '?' : static_cast<std::uint8_t>(code);
  }
}

void EncodeMixedText(std::span<std::uint8_t> field, std::u16string_view text) {
  std::size_t used = 0;
  for (char16_t ch : text) {
    const std::uint16_t code = gbk::Code(ch);
    const std::size_t width = code > 0xFF ? 2 : 1;
    // Stops at the first character that does not fit rather than skipping it. In 3 bytes, "AB"
    // followed by a two-byte character writes only "AB".
    if (used + width > field.size()) break;
    if (width == 2) field[used++] = static_cast<std::uint8_t>(code >> 8);
    field[used++] = static_cast<std::uint8_t>(code & 0xFF);
  }
}

void EncodeDoubleByteText(std::span<std::uint8_t> field, std::u16string_view text) {
  std::size_t used = 0;
  for (char16_t ch : text) {
    const std::uint16_t code = gbk::Code(ch);
    // Single-byte codes are skipped without using room, and that includes the "?" given for a
    // missing character.
    if (code <= 0xFF) continue;
    if (used + 2 > field.size()) break;
    field[used++] = static_cast<std::uint8_t>(code >> 8);
    field[used++] = static_cast<std::uint8_t>(code & 0xFF);
  }
}

void WriteChatCodes(Packet& packet, std::span<const std::uint16_t> codes) {
  std::size_t at = Packet::kPayload;
  for (std::uint16_t code : codes.first(std::min(codes.size(), kChatMaxChars))) {
    if (code <= 0xFF) {
      packet[at++] = static_cast<std::uint8_t>(code);
    } else if (code >= 0x1000) {
      packet[at++] = static_cast<std::uint8_t>(code >> 8);
      packet[at++] = static_cast<std::uint8_t>(code & 0xFF);
    }
  }
  // 100 characters take at most 200 bytes, so the text always ends inside the packet.
  std::fill(packet.Bytes.begin() + at, packet.Bytes.end(), 0);
}

void WriteChatText(Packet& packet, std::u16string_view text) {
  std::array<std::uint16_t, kChatMaxChars> codes{};
  // Characters past the 100th are dropped before conversion.
  const std::size_t n = std::min(text.size(), kChatMaxChars);
  for (std::size_t i = 0; i < n; ++i) codes[i] = gbk::Code(text[i]);
  WriteChatCodes(packet, std::span<const std::uint16_t>(codes.data(), n));
}

}  // namespace heming
