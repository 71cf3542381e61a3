/*
 * Checks the table model's seat helpers and resets. SeatIndex turns a seat mask into an index.
 * RelativePosition counts seats from the own seat held in SeatBlocks[0]. Two reset routines clear
 * card slots, counts and flags but leave card codes. ClearPlayer empties one seat's profile and
 * keeps a few of its fields. The reset tests share a fixture that fills every seat before each
 * test, so each cleared field can be seen to change.
 */
#include "model/table_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace heming {
namespace {

TEST(SeatIndexTest, HalvesTheMask) {
  // The expected values match the index of the highest set bit. For example, 12 (bits 2 and 3)
  // gives 3 and 3 (bits 0 and 1) gives 1, while a zero mask gives 0 instead of failing.
  const std::vector<std::pair<std::uint16_t, int>> cases = {{1, 0}, {2, 1}, {4, 2},  {8, 3},
                                                            {0, 0}, {3, 1}, {12, 3}, {15, 3}};
  for (auto [mask, index] : cases) EXPECT_EQ(SeatIndex(mask), index) << "mask " << mask;
}

TEST(RelativePositionTest, CountsFromTheOwnSeat) {
  TableState state;
  state.SeatBlocks[0].SeatMask = 4;
  // With the own seat at index 2, a seat's position is its index minus 2, wrapped modulo 4. For
  // example, mask 1 (index 0) gives (0 - 2 + 4) % 4 = 2, and mask 2 gives 3.
  EXPECT_EQ(RelativePosition(state, 4), 0);
  EXPECT_EQ(RelativePosition(state, 8), 1);
  EXPECT_EQ(RelativePosition(state, 1), 2);
  EXPECT_EQ(RelativePosition(state, 2), 3);

  // Before the own seat is known every seat maps by its own index.
  state.SeatBlocks[0].SeatMask = 0;
  EXPECT_EQ(RelativePosition(state, 8), 3);
}

class ResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int p = 0; p < kSeats; ++p) {
      for (int k = 0; k < kSeatCards; ++k) {
        // Each card gets a distinct code and slot k, so a slot left uncleared or a code wrongly
        // cleared shows up in ExpectSeatsCleared.
        state.SeatBlocks[p].Cards[k] = {0x0E000704 + k, static_cast<std::int16_t>(k)};
      }
      state.SeatBlocks[p].CardCount = 8;
      state.ResultValues[p] = 100 * (p + 1);
    }
    state.PlayerInfoCount = 3;
    state.FinishedCount = 2;
    state.InGame = true;
    // A nonzero DealSlotBase is what tells the two reset variants apart.
    state.DealSlotBase = 8;
  }

  // Holds the checks both resets must pass; each test then checks DealSlotBase on its own.
  void ExpectSeatsCleared() {
    for (int p = 0; p < kSeats; ++p) {
      EXPECT_EQ(state.SeatBlocks[p].CardCount, 0);
      EXPECT_EQ(state.ResultValues[p], 0);
      for (int k = 0; k < kSeatCards; ++k) {
        EXPECT_EQ(state.SeatBlocks[p].Cards[k].Slot, -1);
        // Only the slots go: the codes stay for whoever still shows them.
        EXPECT_EQ(state.SeatBlocks[p].Cards[k].Code, 0x0E000704 + k);
      }
    }
    EXPECT_EQ(state.PlayerInfoCount, 0);
    EXPECT_EQ(state.FinishedCount, 0);
    EXPECT_FALSE(state.InGame);
  }

  TableState state;
};

TEST_F(ResetTest, ResetSeatStateClearsSlotsCountsAndTheDealBase) {
  ResetSeatState(state);
  ExpectSeatsCleared();
  EXPECT_EQ(state.DealSlotBase, 0);
}

TEST_F(ResetTest, ResetKeepingTheDealSlotLeavesTheDealBase) {
  ResetSeatStateKeepingDealSlot(state);
  ExpectSeatsCleared();
  EXPECT_EQ(state.DealSlotBase, 8);
}

// Only the fields checked below are pinned down; SeatMask, Tag, VoicePack and VoiceKind must
// survive the clear.
TEST(ClearPlayerTest, EmptiesTheProfileButKeepsMaskTagAndVoice) {
  TableState state;
  state.SeatBlocks[2].AccountId = u"alice";
  state.SeatBlocks[2].SeatMask = 8;
  PlayerRecord& player = state.Players[2];
  // Aggregate initialisation fills PlayerRecord in declaration order, so this list must follow the
  // struct's field order.
  player = {u"爱丽丝", u"w3", 0, u"北京", 10,     20,    3000, u"新手",
            5,         1,     7, 2,       u"VIP", u"pk", u"a", 2};

  ClearPlayer(state, 2);

  EXPECT_TRUE(state.SeatBlocks[2].AccountId.empty());
  EXPECT_EQ(state.SeatBlocks[2].SeatMask, 8);
  EXPECT_TRUE(player.NickName.empty());
  EXPECT_TRUE(player.AvatarCode.empty());
  EXPECT_TRUE(player.Region.empty());
  EXPECT_TRUE(player.LevelTitle.empty());
  EXPECT_EQ(player.Coins, 0);
  EXPECT_EQ(player.WinCount, 0);
  EXPECT_EQ(player.LossCount, 0);
  EXPECT_EQ(player.Tag, u"VIP");
  EXPECT_EQ(player.VoicePack, u"pk");
  EXPECT_EQ(player.VoiceKind, 2);
}

}  // namespace
}  // namespace heming
