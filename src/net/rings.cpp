/*
 * Fixed-size byte rings for the socket: SendRing queues whole packets, ReceiveRing takes chunks of
 * any size and yields whole packets, and ProxyBuffer holds handshake bytes one at a time.
 */
#include "net/rings.h"

#include <algorithm>
#include <cstring>

namespace heming {

bool SendRing::Push(const Packet& packet) {
  // Because queued_ is tracked apart from the indices, a full ring, where write_ equals read_, can
  // be told from an empty one.
  if (queued_ + Packet::kSize > kRingSize) return false;
  std::memcpy(bytes_.data() + write_, packet.Bytes.data(), Packet::kSize);
  write_ = (write_ + Packet::kSize) % kRingSize;
  queued_ += Packet::kSize;
  return true;
}

bool SendRing::Pop(Packet& packet) {
  if (queued_ < Packet::kSize) return false;
  std::memcpy(packet.Bytes.data(), bytes_.data() + read_, Packet::kSize);
  read_ = (read_ + Packet::kSize) % kRingSize;
  queued_ -= Packet::kSize;
  return true;
}

void SendRing::Clear() { read_ = write_ = queued_ = 0; }

bool ReceiveRing::Append(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  // QueuedBytes comes from the indices alone, so the writer must never reach the reader; at most
  // kRingSize − 1 bytes are ever held, and ProxyBuffer keeps the same rule.
  if (QueuedBytes() + bytes.size() >= kRingSize) return false;
  // Copies up to the array's end, then the rest from index 0: write_ 34800 with 20 bytes copies
  // 16, then 4.
  const std::size_t first = std::min(bytes.size(), kRingSize - write_);
  std::memcpy(bytes_.data() + write_, bytes.data(), first);
  std::memcpy(bytes_.data(), bytes.data() + first, bytes.size() - first);
  write_ = (write_ + bytes.size()) % kRingSize;
  return true;
}

bool ReceiveRing::Take(Packet& packet) {
  if (QueuedBytes() < Packet::kSize) return false;
  // The reader only moves by whole packets and the ring holds a whole number of
  // them, so a packet never wraps.
  std::memcpy(packet.Bytes.data(), bytes_.data() + read_, Packet::kSize);
  read_ = (read_ + Packet::kSize) % kRingSize;
  return true;
}

void ReceiveRing::Clear() { read_ = write_ = 0; }

bool ProxyBuffer::Append(std::span<const std::uint8_t> bytes) {
  const std::size_t queued = (ProxyWriteIndex + kSize - ProxyReadIndex) % kSize;
  if (queued + bytes.size() >= kSize) return false;
  for (std::uint8_t b : bytes) {
    Bytes[ProxyWriteIndex] = b;
    ProxyWriteIndex = (ProxyWriteIndex + 1) % kSize;
  }
  return true;
}

}  // namespace heming
