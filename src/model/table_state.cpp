/*
 * Maps server seat masks to table positions and clears the table state in stages.
 * ClearSeatsAndResults is shared by the two between-game resets, which differ only in whether the
 * deal slot base is zeroed. ResetTableState clears the game's trick, declaration and reconnect
 * fields, and ClearPlayer empties one departed position.
 */
#include "model/table_state.h"

namespace heming {

std::uint8_t SeatIndex(std::uint16_t mask) {
  std::uint8_t index = 0;
  while (mask > 1) {
    mask /= 2;
    ++index;
  }
  return index;
}

// Adding 4 before the modulo keeps the difference non-negative. For an own mask of 4 and a seat
// mask of 1, (0 - 2 + 4) % 4 gives 2, the position across.
std::int16_t RelativePosition(const TableState& state, std::uint8_t mask) {
  return static_cast<std::int16_t>((SeatIndex(mask) - SeatIndex(state.SeatBlocks[0].SeatMask) + 4) %
                                   4);
}

namespace {

void ClearSeatsAndResults(TableState& state) {
  for (int p = 0; p < kSeats; ++p) {
    for (HandEntry& card : state.SeatBlocks[p].Cards) card.Slot = -1;
    state.SeatBlocks[p].CardCount = 0;
    state.ResultValues[p] = 0;
  }
  state.PlayerInfoCount = 0;
}

}  // namespace

void ResetSeatState(TableState& state) {
  ClearSeatsAndResults(state);
  state.FinishedCount = 0;
  state.InGame = false;
  state.DealSlotBase = 0;
}

void ResetSeatStateKeepingDealSlot(TableState& state) {
  ClearSeatsAndResults(state);
  state.FinishedCount = 0;
  state.InGame = false;
}

void ResetTableState(TableState& state) {
  for (SeatBlock& seat : state.SeatBlocks) {
    // FinishPlace 4 marks every seat as still playing.
    seat.FinishPlace = 4;
    seat.CardCount = 0;
  }
  state.CurrentTrick.fill({});
  state.PreviousTrick.fill({});
  state.DeclarePhase = false;
  state.DeclareTicks = 0;
  state.DeclareSeconds = 8;
  for (int p = 1; p < kSeats; ++p) state.PlayedCount[p] = 0;
  state.SpeakingSeat = 0;
  state.ReconnectAttempts = 0;
  state.ReconnectCountdown = 0;
  state.MustLeadHeart7 = false;
  state.TurnNoticeCount = 0;
  state.DeclarerPos = kNobody;
  state.CounterDeclarerPos = kNobody;
  state.GaveUp = false;
  state.HoldsHeart7 = false;
}

void ClearPlayer(TableState& state, int position) {
  // Positions outside 0..3 are ignored.
  if (position < 0 || position >= kSeats) return;
  state.Seated[position] = false;
  state.Ready[position] = false;
  state.SeatBlocks[position].AccountId.clear();
  PlayerRecord& player = state.Players[position];
  player.NickName.clear();
  player.AvatarCode.clear();
  player.Region.clear();
  player.LevelTitle.clear();
  player.Sex = 0;
  player.Points = 0;
  player.Credit = 0;
  player.Coins = 0;
  player.LoginCount = 0;
  player.DisconnectCount = 0;
  player.WinCount = 0;
  player.LossCount = 0;
}

}  // namespace heming
