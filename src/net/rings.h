#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wire/packet.h"

namespace heming {

inline constexpr std::size_t kRingSize = 34816;  // room for 128 packets
inline constexpr std::size_t kRingPackets = kRingSize / Packet::kSize;

// Outgoing packets between SendPacket and the tick. Whole packets only, so the
// indices stay multiples of 272 and a packet never wraps around the end.
class SendRing {
 public:
  // False, and nothing written, when 128 packets are already queued.
  bool Push(const Packet& packet);
  // False when less than one whole packet is queued.
  bool Pop(Packet& packet);
  std::size_t QueuedBytes() const { return queued_; }
  void Clear();

  std::size_t SendRead() const { return read_; }
  std::size_t SendWrite() const { return write_; }

 private:
  std::array<std::uint8_t, kRingSize> bytes_{};
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  std::size_t queued_ = 0;
};

// The received byte stream between the socket and the tick. Bytes arrive in any
// chunking; they are taken 272 at a time.
class ReceiveRing {
 public:
  // False when the bytes would make the writer catch up with the reader: the ring
  // is full and nothing of the chunk is kept.
  bool Append(std::span<const std::uint8_t> bytes);
  bool Take(Packet& packet);
  std::size_t QueuedBytes() const { return (write_ + kRingSize - read_) % kRingSize; }
  void Clear();

  std::size_t ReceiveRead() const { return read_; }
  std::size_t ReceiveWrite() const { return write_; }

 private:
  std::array<std::uint8_t, kRingSize> bytes_{};
  std::size_t read_ = 0;
  std::size_t write_ = 0;
};

// Bytes of the proxy handshake, before the game connection is up. The handshake
// keeps ProxyReadIndex as it consumes replies.
struct ProxyBuffer {
  static constexpr std::size_t kSize = 1024;

  std::array<std::uint8_t, kSize> Bytes{};
  std::size_t ProxyWriteIndex = 0;
  std::size_t ProxyReadIndex = 0;

  // False when the writer catches up with the reader (the buffer is full).
  bool Append(std::span<const std::uint8_t> bytes);
  void Clear() { ProxyWriteIndex = ProxyReadIndex = 0; }
};

}  // namespace heming
