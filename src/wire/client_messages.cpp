/*
 * Converts the client's messages between structs and packets at fixed offsets. Each Encode starts
 * from MakePacket with its command and fills only its own fields, and each Decode reads the same
 * offsets back. Text goes through the packet_text routines, except the login key, which is copied
 * raw. Chat keeps its text as raw bytes, so a relayed message is encoded again byte for byte.
 */
#include "wire/client_messages.h"

#include <algorithm>

#include "wire/packet_text.h"

namespace heming::wire {
namespace {

// Stops at the first 0 or at the field's end, so a key that fills all 240 bytes with no terminator
// is still read whole.
std::string RawText(const Packet& packet, std::size_t at, std::size_t length) {
  std::string out;
  for (std::uint8_t b : packet.Field(at, length)) {
    if (b == 0) break;
    out.push_back(static_cast<char>(b));
  }
  return out;
}

// Text longer than the field is cut to fit, and no terminating 0 is written.
void WriteRawText(Packet& packet, std::size_t at, std::size_t length, std::string_view text) {
  const std::span<std::uint8_t> field = packet.WritableField(at, length);
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

}  // namespace

Login Login::Decode(const Packet& packet) {
  return {DecodeSingleByteText(packet.Field(kAccount, kAccountLength)),
          RawText(packet, kKey, kKeyLength)};
}

Packet Login::Encode() const {
  Packet p = MakePacket(command::kLogin);
  EncodeSingleByteText(p.WritableField(kAccount, kAccountLength), Account);
  WriteRawText(p, kKey, kKeyLength, Key);
  return p;
}

ReconnectLogin ReconnectLogin::Decode(const Packet& packet) {
  return {DecodeSingleByteText(packet.Field(kAccount, kAccountLength)),
          RawText(packet, kKey, kKeyLength), packet.U16LE(kToken)};
}

Packet ReconnectLogin::Encode() const {
  Packet p = MakePacket(command::kReconnectLogin);
  EncodeSingleByteText(p.WritableField(kAccount, kAccountLength), Account);
  WriteRawText(p, kKey, kKeyLength, Key);
  p.SetU16LE(kToken, Token);
  return p;
}

KeepAlive KeepAlive::Decode(const Packet& packet) { return {packet[kSeat]}; }

Packet KeepAlive::Encode() const {
  Packet p = MakePacket(command::kKeepAlive);
  p[kSeat] = Seat;
  return p;
}

SeatChange SeatChange::Decode(const Packet& packet) { return {packet[kSeat], packet[kSubCode]}; }

Packet SeatChange::Encode() const {
  Packet p = MakePacket(command::kSeatChange);
  p[kSeat] = Seat;
  p[kSubCode] = SubCode;
  return p;
}

Declaration Declaration::Decode(const Packet& packet) { return {packet[kSeat], packet[kChoice]}; }

Packet Declaration::Encode() const {
  Packet p = MakePacket(command::kDeclaration);
  p[kSeat] = Seat;
  p[kChoice] = Choice;
  return p;
}

PlayAction PlayAction::Decode(const Packet& packet) {
  PlayAction m;
  m.Seat = packet[kSeat];
  m.Action = packet[kAction];
  // Only a count of 1..4 fills WireIds; 0 or anything above 4 leaves the list empty.
  if (m.Action == command::kPlayCards) {
    const std::uint8_t n = packet[kCount];
    if (n >= 1 && n <= kMaxCards) {
      const std::span<const std::uint8_t> ids = packet.Field(kWireIds, n);
      m.WireIds.assign(ids.begin(), ids.end());
    }
  } else if (m.Action == command::kGiveUp) {
    m.Heart7Slot = packet[kHeart7Slot];
  }
  return m;
}

Packet PlayAction::Encode() const {
  Packet p = MakePacket(command::kPlay);
  p[kSeat] = Seat;
  p[kAction] = Action;
  if (Action == command::kPlayCards) {
    const std::size_t n = std::min(WireIds.size(), kMaxCards);
    // The type byte repeats the count, so a pair writes 2 into both byte 17 and byte 18.
    p[kCount] = p[kType] = static_cast<std::uint8_t>(n);
    std::copy_n(WireIds.begin(), n, p.Bytes.begin() + kWireIds);
  } else if (Action == command::kGiveUp) {
    // The Heart7Slot byte shares offset 20 with the first wire id. The action decides which of the
    // two is written.
    p[kGiveUpMark] = 1;
    p[kCount] = 1;
    p[kHeart7Slot] = Heart7Slot;
  }
  return p;
}

std::u16string Chat::Text() const { return DecodeMixedText(TextBytes); }

// Encodes into a scratch packet with WriteChatText and copies out the whole 200-byte field. Bytes
// after the new text therefore come from the scratch packet, not from the old TextBytes.
void Chat::SetText(std::u16string_view text) {
  Packet p;
  WriteChatText(p, text);
  const std::span<const std::uint8_t> field = p.Field(kText, kTextLength);
  std::copy(field.begin(), field.end(), TextBytes.begin());
}

Chat Chat::Decode(const Packet& packet) {
  Chat m;
  m.Seat = packet[kSeat];
  m.Voice = packet[kVoice];
  m.Addressee = packet[kAddressee];
  m.VoiceLetter = packet[kVoiceLetter];
  m.VoiceNumber = packet[kVoiceNumber];
  const std::span<const std::uint8_t> text = packet.Field(kText, kTextLength);
  std::copy(text.begin(), text.end(), m.TextBytes.begin());
  return m;
}

Packet Chat::Encode() const {
  Packet p = MakePacket(command::kChat);
  p[kSeat] = Seat;
  p[kVoice] = Voice;
  p[kAddressee] = Addressee;
  p[kVoiceLetter] = VoiceLetter;
  p[kVoiceNumber] = VoiceNumber;
  // All 200 bytes are copied, trailing ones included, so a decoded chat encodes back to the same
  // text field.
  std::copy(TextBytes.begin(), TextBytes.end(), p.Bytes.begin() + kText);
  return p;
}

}  // namespace heming::wire
