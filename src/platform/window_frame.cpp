/*
 * Converts window messages to and from fixed 16-byte little-endian frames and their 4-byte
 * results. The bytes are moved one at a time, so the layout does not depend on the host's byte
 * order.
 */
#include "platform/window_frame.h"

namespace heming {

namespace {

void PutU32(std::uint8_t* out, std::uint32_t v) {
  // Byte i holds bits 8i to 8i+7, so 1127 (0x467) is written as 0x67, 0x04, 0, 0.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return v;
}

}  // namespace

WindowFrame EncodeWindowFrame(const WindowMessage& message) {
  WindowFrame frame{};
  PutU32(&frame[0], static_cast<std::uint32_t>(message.Kind));
  PutU32(&frame[4], message.Number);
  // A negative parameter keeps its two's-complement bits: -1 becomes four 0xFF bytes and decodes
  // back to -1.
  PutU32(&frame[8], static_cast<std::uint32_t>(message.WParam));
  PutU32(&frame[12], static_cast<std::uint32_t>(message.LParam));
  return frame;
}

std::optional<WindowMessage> DecodeWindowFrame(std::span<const std::uint8_t> bytes) {
  // A short, long or concatenated buffer is refused rather than read in part.
  if (bytes.size() != kWindowFrameSize) return std::nullopt;
  const std::uint32_t kind = GetU32(&bytes[0]);
  // Only the two known kinds are accepted, so a zero or stray first word gives no message.
  if (kind != static_cast<std::uint32_t>(MessageKind::kPost) &&
      kind != static_cast<std::uint32_t>(MessageKind::kSend)) {
    return std::nullopt;
  }
  WindowMessage message;
  message.Kind = static_cast<MessageKind>(kind);
  message.Number = GetU32(&bytes[4]);
  message.WParam = static_cast<std::int32_t>(GetU32(&bytes[8]));
  message.LParam = static_cast<std::int32_t>(GetU32(&bytes[12]));
  return message;
}

std::array<std::uint8_t, 4> EncodeWindowResult(std::int32_t result) {
  std::array<std::uint8_t, 4> out{};
  PutU32(out.data(), static_cast<std::uint32_t>(result));
  return out;
}

std::int32_t DecodeWindowResult(std::span<const std::uint8_t, 4> bytes) {
  return static_cast<std::int32_t>(GetU32(bytes.data()));
}

}  // namespace heming
