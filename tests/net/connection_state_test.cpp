/*
 * Checks that ResetSeatStateFull clears the table's seat state and also empties both connection
 * rings, including a queued outgoing packet and a partly received one, while DealSlotBase keeps
 * its value.
 */
#include "net/connection_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace heming {
namespace {

TEST(ConnectionResetTest, FullResetAlsoDropsQueuedAndHalfReceivedPackets) {
  TableState state;
  state.SeatBlocks[2].CardCount = 5;
  state.InGame = true;
  state.DealSlotBase = 8;
  ConnectionState connection;
  Packet queued = MakePacket(24);
  ASSERT_TRUE(connection.SendRing.Push(queued));
  // These 200 bytes stand for a packet whose rest never arrived; Take cannot return them on their
  // own.
  const std::vector<std::uint8_t> half(200, 7);
  ASSERT_TRUE(connection.ReceiveRing.Append(half));

  ResetSeatStateFull(state, connection);
  EXPECT_EQ(state.SeatBlocks[2].CardCount, 0);
  EXPECT_FALSE(state.InGame);
  EXPECT_EQ(state.DealSlotBase, 8) << "the full reset leaves the deal base alone";
  EXPECT_EQ(connection.SendRing.QueuedBytes(), 0u);
  EXPECT_EQ(connection.ReceiveRing.QueuedBytes(), 0u);

  // The next packet is read from a clean start, not glued to the dropped bytes.
  Packet next = MakePacket(6);
  next[100] = 42;
  ASSERT_TRUE(connection.ReceiveRing.Append(next.Bytes));
  Packet taken;
  ASSERT_TRUE(connection.ReceiveRing.Take(taken));
  // Equality shows that none of the 200 dropped bytes ended up in front of the new packet.
  EXPECT_EQ(taken, next);
}

}  // namespace
}  // namespace heming
