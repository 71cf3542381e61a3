/*
 * Connects the own seat's SeatBlock to the card rules. HeldCount clamps CardCount, and OwnHand
 * uses it to get the held entries. OwnCodes copies their codes into a plain array for the rules.
 * Each hint proposal comes back as indexes into that array, and Raise turns them into picture
 * slots through CardSelection. The own seat is always SeatBlocks[0].
 */
#include "model/hand_play.h"

#include <algorithm>
#include <array>

#include "rules/combination.h"
#include "rules/hand.h"
#include "rules/hints.h"
#include "wire/protocol.h"

namespace heming {
namespace {

// Limits CardCount to 0..Cards.size(), so a count of -1 reads as 0 and a count above the places
// reads as all places; no loop can index past Cards.
int HeldCount(const SeatBlock& seat) {
  return std::clamp<int>(seat.CardCount, 0, static_cast<int>(seat.Cards.size()));
}

// The codes of the cards the own seat holds, in hand order.
struct OwnCodes {
  explicit OwnCodes(const TableState& state) {
    for (const HandEntry& entry : OwnHand(state)) codes[count++] = entry.Code;
  }
  std::span<const CardCode> View() const { return {codes.data(), static_cast<std::size_t>(count)}; }

  std::array<CardCode, kSeatCards> codes{};
  int count = 0;
};

// Proposal positions index the OwnCodes view. That view is built in hand order from entry 0, so
// position k is Cards[k]. Its Slot is the picture to raise.
void Raise(const TableState& state, CardSelection& selection, const HintProposal& proposal) {
  for (int k = 0; k < proposal.Count; ++k) {
    selection.RaiseForHint(state.SeatBlocks[0].Cards[proposal.Positions[k]].Slot);
  }
}

}  // namespace

void SortSeatHand(TableState& state, int position, int count) {
  if (position < 0 || position >= kSeats) return;
  auto& cards = state.SeatBlocks[position].Cards;
  count = std::clamp(count, 0, static_cast<int>(cards.size()));
  SortHand(std::span<HandEntry>(cards.data(), static_cast<std::size_t>(count)));
}

// Reads the selection, so it must run before the raised pictures are lowered. It collects the
// indexes of selected held entries, and RemoveEntries gives the new count.
void RemovePlayedCards(TableState& state, const CardSelection& selection) {
  SeatBlock& seat = state.SeatBlocks[0];
  std::vector<int> selected;
  const int count = HeldCount(seat);
  for (int i = 0; i < count; ++i) {
    if (selection.IsSelected(seat.Cards[i].Slot)) selected.push_back(i);
  }
  seat.CardCount = static_cast<std::int16_t>(RemoveEntries(seat.Cards, count, selected));
}

bool IsHandSlot(const TableState& state, int slot) {
  for (const HandEntry& entry : OwnHand(state)) {
    if (entry.Slot == slot) return true;
  }
  return false;
}

std::vector<CardCode> SelectedCards(const TableState& state, const CardSelection& selection) {
  std::vector<CardCode> cards;
  for (const HandEntry& entry : OwnHand(state)) {
    if (selection.IsSelected(entry.Slot)) cards.push_back(entry.Code);
  }
  return cards;
}

std::span<const HandEntry> OwnHand(const TableState& state) {
  const SeatBlock& seat = state.SeatBlocks[0];
  return {seat.Cards.data(), static_cast<std::size_t>(HeldCount(seat))};
}

bool IsPlayable(TableState& state, std::span<const CardCode> cards) {
  return IsPlayable(cards, state.MustLeadHeart7, state.LastPlay, state.CheckedPlay);
}

// Each call raises the proposal at HintCursor and stores the cursor it returns, so pressing hint
// again steps to the next lead.
void HintLead(TableState& state, CardSelection& selection) {
  const LeadHint hint = ProposeLead(OwnCodes(state).View(), state.HintCursor);
  Raise(state, selection, hint.Cards);
  state.HintCursor = static_cast<std::int16_t>(hint.NextCursor);
}

// RaiseForHint only raises, so cards the player had already raised stay raised next to the
// proposal.
std::optional<Packet> HintFollow(TableState& state, CardSelection& selection) {
  if (const auto proposal = ProposeFollow(OwnCodes(state).View(), state.LastPlay)) {
    Raise(state, selection, *proposal);
    return std::nullopt;
  }
  return AutoPass(state);
}

// A kPlay packet with the kPass sub-command, marked with the own seat's mask.
Packet AutoPass(const TableState& state) {
  Packet pass = MakePacket(command::kPlay);
  pass[Packet::kSeat] = state.SeatBlocks[0].SeatMask;
  pass[Packet::kSubCommand] = command::kPass;
  return pass;
}

}  // namespace heming
