#include "rules/hand.h"

#include <algorithm>
#include <utility>

namespace heming {
namespace {

CardCode& CodeOf(HandEntry& entry) { return entry.Code; }
CardCode& CodeOf(CardCode& code) { return code; }

// Two exchange passes, first by rank and then by suit inside a rank. The exact
// exchanges matter: they decide which of two equal faces lands first.
template <typename T>
void SortByExchange(std::span<T> items) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (CardRank(CodeOf(items[i])) < CardRank(CodeOf(items[j]))) {
        std::swap(CodeOf(items[i]), CodeOf(items[j]));
      }
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const CardCode a = CodeOf(items[i]);
      const CardCode b = CodeOf(items[j]);
      if (CardRank(a) == CardRank(b) && CardSuit(a) < CardSuit(b)) {
        std::swap(CodeOf(items[i]), CodeOf(items[j]));
      }
    }
  }
}

int HeldCount(const SeatBlock& seat) {
  return std::clamp<int>(seat.CardCount, 0, static_cast<int>(seat.Cards.size()));
}

}  // namespace

void SortHand(std::span<HandEntry> entries) { SortByExchange(entries); }
void SortHand(std::span<CardCode> codes) { SortByExchange(codes); }

void SortSeatHand(TableState& state, int position, int count) {
  if (position < 0 || position >= kSeats) return;
  auto& cards = state.SeatBlocks[position].Cards;
  count = std::clamp(count, 0, static_cast<int>(cards.size()));
  SortHand(std::span<HandEntry>(cards.data(), static_cast<std::size_t>(count)));
}

int RemoveEntries(std::span<HandEntry> entries, int count, std::span<const int> positions) {
  count = std::clamp(count, 0, static_cast<int>(entries.size()));
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (std::find(positions.begin(), positions.end(), i) == positions.end()) {
      entries[kept++] = entries[i];
    }
  }
  return kept;
}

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

}  // namespace heming
