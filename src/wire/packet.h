#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace heming {

// One protocol message: always exactly 272 bytes on the wire.
struct Packet {
  static constexpr std::size_t kSize = 272;

  static constexpr std::size_t kCommand = 3;
  static constexpr std::size_t kSeat = 6;
  static constexpr std::size_t kSubCommand = 15;
  static constexpr std::size_t kPayload = 16;
  static constexpr std::size_t kEcho = 260;

  std::array<std::uint8_t, kSize> Bytes{};

  std::uint8_t& operator[](std::size_t i) { return Bytes[i]; }
  std::uint8_t operator[](std::size_t i) const { return Bytes[i]; }

  std::uint8_t Command() const { return Bytes[kCommand]; }
  std::uint8_t SubCommand() const { return Bytes[kSubCommand]; }
  // The seat a received message concerns; only the low nibble is a seat mask.
  std::uint8_t SeatMaskByte() const { return Bytes[kSeat] & 15; }

  // Readers take an offset from the message tables; a field that would run past the
  // end of the packet reads as zero bytes beyond it rather than outside the buffer.
  std::uint16_t U16LE(std::size_t at) const;
  std::int16_t I16LE(std::size_t at) const { return static_cast<std::int16_t>(U16LE(at)); }
  std::uint32_t U32LE(std::size_t at) const;
  std::int32_t I32LE(std::size_t at) const { return static_cast<std::int32_t>(U32LE(at)); }
  std::uint32_t U32BE(std::size_t at) const;
  std::int32_t I32BE(std::size_t at) const { return static_cast<std::int32_t>(U32BE(at)); }
  std::uint64_t U64LE(std::size_t at) const {
    return static_cast<std::uint64_t>(U32LE(at + 4)) << 32 | U32LE(at);
  }

  void SetU16LE(std::size_t at, std::uint16_t v);
  void SetU32LE(std::size_t at, std::uint32_t v);
  void SetU32BE(std::size_t at, std::uint32_t v);
  void SetU64LE(std::size_t at, std::uint64_t v) {
    SetU32LE(at, static_cast<std::uint32_t>(v));
    SetU32LE(at + 4, static_cast<std::uint32_t>(v >> 32));
  }

  // The bytes [at, at + length) clamped to the packet.
  std::span<const std::uint8_t> Field(std::size_t at, std::size_t length) const;
  // The same bytes, for a writer.
  std::span<std::uint8_t> WritableField(std::size_t at, std::size_t length);

  friend bool operator==(const Packet&, const Packet&) = default;
};

// A fresh packet for a command: all zero but byte 3.
Packet MakePacket(std::uint8_t command);

}  // namespace heming
