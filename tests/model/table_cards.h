#pragma once

#include <set>
#include <vector>

#include "model/hand_play.h"
#include "model/table_state.h"
#include "tests/rules/cards.h"

// Cards on the table for the model's tests: the own seat's hand and a selection.
namespace heming::test_cards {

// Selection kept as a set of raised slots, standing in for the card pictures.
class RaisedSlots : public CardSelection {
 public:
  bool IsSelected(std::int16_t slot) const override { return raised.count(slot) > 0; }
  void RaiseForHint(std::int16_t slot) override { raised.insert(slot); }
  std::set<int> raised;
};

// Fills the own seat with the cards, slot k at place k unless slots are given.
inline void Deal(TableState& state, const std::vector<CardCode>& cards,
                 std::vector<std::int16_t> slots = {}) {
  SeatBlock& seat = state.SeatBlocks[0];
  for (std::size_t k = 0; k < cards.size(); ++k) {
    seat.Cards[k] = {cards[k], slots.empty() ? static_cast<std::int16_t>(k) : slots[k]};
  }
  seat.CardCount = static_cast<std::int16_t>(cards.size());
}

}  // namespace heming::test_cards
