/*
 * Builds the login packet by writing the account and the key one byte per character into a login
 * command packet, refusing text that does not fit or has no single-byte code.
 */
#include "net/login_packet.h"

#include "wire/gbk.h"
#include "wire/protocol.h"

namespace heming {

namespace {

constexpr std::size_t kAccountAt = 16;
constexpr std::size_t kKeyAt = 32;

bool WriteSingleBytes(Packet& packet, std::size_t at, std::u16string_view text) {
  // Room is checked before any byte is written: from offset 16, at most kSize − 16 characters fit.
  if (text.size() > Packet::kSize - at) return false;
  for (char16_t ch : text) {
    if (!gbk::Encodable(ch)) return false;
    const std::uint16_t code = gbk::Code(ch);
    if (code > 0xFF) return false;
    packet[at++] = static_cast<std::uint8_t>(code);
  }
  return true;
}

}  // namespace

std::optional<Packet> BuildLoginPacket(std::u16string_view account, std::u16string_view key) {
  Packet packet = MakePacket(command::kLogin);
  if (!WriteSingleBytes(packet, kAccountAt, account)) return std::nullopt;
  if (!WriteSingleBytes(packet, kKeyAt, key)) return std::nullopt;
  return packet;
}

}  // namespace heming
