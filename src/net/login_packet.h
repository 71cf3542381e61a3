#pragma once

#include <optional>
#include <string_view>

#include "wire/packet.h"

namespace heming {

// The login packet: the account from byte 16 and the login key from byte 32, one
// byte per character. Nothing when a character is not a single-byte character of
// the code page or the text does not fit the packet (a key over 240 characters).
// An account over 16 characters runs into the key's bytes, which are written after.
std::optional<Packet> BuildLoginPacket(std::u16string_view account, std::u16string_view key);

}  // namespace heming
