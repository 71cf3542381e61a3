/*
 * Gives a fixed 272-byte message little- and big-endian integer access and byte spans, all clamped
 * to the buffer. Reads past the end see zero bytes, and writes past the end are dropped.
 * MakePacket gives encoders their starting point: an all-zero packet with only the command byte
 * set.
 */
#include "wire/packet.h"

#include <algorithm>

namespace heming {

namespace {
std::uint8_t ByteAt(const Packet& p, std::size_t i) { return i < Packet::kSize ? p.Bytes[i] : 0; }
void SetByteAt(Packet& p, std::size_t i, std::uint8_t v) {
  if (i < Packet::kSize) p.Bytes[i] = v;
}
}  // namespace

std::uint16_t Packet::U16LE(std::size_t at) const {
  // Each byte goes through ByteAt, so a field straddling the end reads partly as zero, e.g.
  // U16LE(271) is byte 271 with a zero high byte.
  return static_cast<std::uint16_t>(ByteAt(*this, at) | (ByteAt(*this, at + 1) << 8));
}

std::uint32_t Packet::U32LE(std::size_t at) const {
  return static_cast<std::uint32_t>(ByteAt(*this, at)) |
         static_cast<std::uint32_t>(ByteAt(*this, at + 1)) << 8 |
         static_cast<std::uint32_t>(ByteAt(*this, at + 2)) << 16 |
         static_cast<std::uint32_t>(ByteAt(*this, at + 3)) << 24;
}

std::uint32_t Packet::U32BE(std::size_t at) const {
  return static_cast<std::uint32_t>(ByteAt(*this, at)) << 24 |
         static_cast<std::uint32_t>(ByteAt(*this, at + 1)) << 16 |
         static_cast<std::uint32_t>(ByteAt(*this, at + 2)) << 8 |
         static_cast<std::uint32_t>(ByteAt(*this, at + 3));
}

void Packet::SetU16LE(std::size_t at, std::uint16_t v) {
  SetByteAt(*this, at, v & 0xFF);
  SetByteAt(*this, at + 1, v >> 8);
}

void Packet::SetU32LE(std::size_t at, std::uint32_t v) {
  // Byte at + i gets bits 8i..8i+7, so SetU32LE(270, v) stores only the two low bytes.
  for (std::size_t i = 0; i < 4; ++i) SetByteAt(*this, at + i, (v >> (8 * i)) & 0xFF);
}

void Packet::SetU32BE(std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) SetByteAt(*this, at + i, (v >> (8 * (3 - i))) & 0xFF);
}

std::span<const std::uint8_t> Packet::Field(std::size_t at, std::size_t length) const {
  if (at >= kSize) return {};
  // A start inside the packet is shortened to what remains, e.g. Field(260, 20) has 12 bytes. A
  // start at or past 272 gives an empty span.
  return std::span<const std::uint8_t>(Bytes).subspan(at, std::min(length, kSize - at));
}

std::span<std::uint8_t> Packet::WritableField(std::size_t at, std::size_t length) {
  if (at >= kSize) return {};
  return std::span<std::uint8_t>(Bytes).subspan(at, std::min(length, kSize - at));
}

Packet MakePacket(std::uint8_t command) {
  Packet p;
  p.Bytes[Packet::kCommand] = command;
  return p;
}

}  // namespace heming
