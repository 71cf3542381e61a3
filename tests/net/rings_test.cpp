#include "net/rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace heming {
namespace {

// Packet n: n in bytes 0..1 and a pattern of n in every other byte, so a packet read
// from the wrong place in a ring never passes for the right one.
Packet Numbered(int n) {
  Packet p;
  for (std::size_t i = 0; i < Packet::kSize; ++i) {
    p[i] = static_cast<std::uint8_t>(n * 7 + i * 13 + 1);
  }
  p[0] = static_cast<std::uint8_t>(n);
  p[1] = static_cast<std::uint8_t>(n >> 8);
  return p;
}

TEST(SendRingTest, HundredsOfPacketsComeOutInOrderWhateverTheBatches) {
  // Pushes and pops per step; five of the steps fill the ring to its 128 packets.
  const std::pair<int, int> steps[] = {
      {5, 3}, {126, 100}, {100, 128}, {128, 1}, {1, 127}, {37, 38}, {64, 64}, {99, 50}, {79, 128},
  };
  auto ring = std::make_unique<SendRing>();
  int pushed = 0;
  int popped = 0;
  int fills = 0;
  for (const auto& [push, pop] : steps) {
    for (int i = 0; i < push; ++i, ++pushed) {
      ASSERT_TRUE(ring->Push(Numbered(pushed))) << "push " << pushed;
    }
    if (ring->QueuedBytes() == kRingSize) {
      ++fills;
      EXPECT_FALSE(ring->Push(Numbered(9999))) << "a 129th packet";
      EXPECT_EQ(ring->QueuedBytes(), kRingSize);
      EXPECT_EQ(ring->SendWrite(), ring->SendRead());
    }
    for (int i = 0; i < pop; ++i) {
      Packet out;
      ASSERT_TRUE(ring->Pop(out)) << "pop " << popped;
      ASSERT_EQ(out, Numbered(popped)) << "packet " << popped;
      ++popped;
      ASSERT_EQ(ring->SendRead(), popped * Packet::kSize % kRingSize);
    }
    ASSERT_EQ(ring->QueuedBytes(), static_cast<std::size_t>(pushed - popped) * Packet::kSize);
  }
  EXPECT_EQ(pushed, 639);
  EXPECT_EQ(fills, 5);
  EXPECT_EQ(popped, pushed);
  Packet out;
  EXPECT_FALSE(ring->Pop(out));
}

TEST(ReceiveRingTest, HundredsOfPacketsSurviveChunksAcrossTheRingEnd) {
  constexpr int kPackets = 400;
  std::vector<std::uint8_t> stream;
  for (int n = 0; n < kPackets; ++n) {
    const Packet p = Numbered(n);
    stream.insert(stream.end(), p.Bytes.begin(), p.Bytes.end());
  }
  // Chunk sizes cycle through these; up to kRingSize - 272 fits in a ring holding less
  // than one packet. Packets taken after each chunk cycle through 0..3.
  const std::size_t chunks[] = {1,   271, 272,   273,   5000, 17, kRingSize - Packet::kSize,
                                544, 3,   10000, 30001, 999};
  auto ring = std::make_unique<ReceiveRing>();
  std::size_t sent = 0;
  int taken = 0;
  int wraps = 0;
  int refusals = 0;
  const auto take_one = [&] {
    Packet out;
    ASSERT_TRUE(ring->Take(out));
    ASSERT_EQ(out, Numbered(taken)) << "packet " << taken;
    ++taken;
    ASSERT_EQ(ring->ReceiveRead(), taken * Packet::kSize % kRingSize);
  };
  for (int step = 0; sent < stream.size(); ++step) {
    const std::size_t n = std::min(chunks[step % std::size(chunks)], stream.size() - sent);
    const std::size_t write = ring->ReceiveWrite();
    // A chunk that does not fit is refused whole; make room a packet at a time.
    while (!ring->Append(std::span(stream).subspan(sent, n))) {
      ++refusals;
      ASSERT_EQ(ring->QueuedBytes(), sent - taken * Packet::kSize);
      ASSERT_GE(ring->QueuedBytes() + n, kRingSize);
      take_one();
      if (testing::Test::HasFatalFailure()) return;
    }
    if (write + n > kRingSize) ++wraps;
    sent += n;
    ASSERT_EQ(ring->QueuedBytes(), sent - taken * Packet::kSize);
    for (int i = 0; i < step % 4 && ring->QueuedBytes() >= Packet::kSize; ++i) {
      take_one();
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  while (ring->QueuedBytes() >= Packet::kSize) {
    take_one();
    if (testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(taken, kPackets);
  EXPECT_EQ(ring->QueuedBytes(), 0u);
  EXPECT_GT(wraps, 2) << "chunks that cross the ring's end";
  EXPECT_GT(refusals, 0) << "chunks refused by a full ring";
}

}  // namespace
}  // namespace heming
