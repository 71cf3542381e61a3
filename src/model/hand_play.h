#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/table_state.h"
#include "rules/card_code.h"
#include "wire/packet.h"

// The card rules applied to the table: the own hand, what is selected, the check before
// a play and the hint. The rules themselves work on plain arrays (rules/); this is where
// they meet the table's state.
namespace heming {

// Which own cards are raised. The table display implements it over the card pictures:
// a card is selected exactly when its picture's Top is above HandTop.
class CardSelection {
 public:
  virtual ~CardSelection() = default;
  virtual bool IsSelected(std::int16_t slot) const = 0;
  // The hint's raise: the picture gets Top = HandTop - 20; it then counts as selected.
  virtual void RaiseForHint(std::int16_t slot) = 0;
};

// Sorts the first `count` entries of the seat at a table position; positions outside
// 0..3 are ignored and the count is limited to the seat's eight places. The caller
// redraws the pictures.
void SortSeatHand(TableState& state, int position, int count);

// Removes the selected own cards after a play has been sent.
void RemovePlayedCards(TableState& state, const CardSelection& selection);

// True when `slot` shows one of the cards the own seat still holds.
bool IsHandSlot(const TableState& state, int slot);

// The own cards that are selected, in hand order.
std::vector<CardCode> SelectedCards(const TableState& state, const CardSelection& selection);

// The own cards the seat holds (entries 0..CardCount-1, CardCount limited to 0..8).
std::span<const HandEntry> OwnHand(const TableState& state);

// The check before a play against the table: MustLeadHeart7 and LastPlay; records
// into CheckedPlay.
bool IsPlayable(TableState& state, std::span<const CardCode> cards);

// Raises the next lead proposal and moves HintCursor past it.
void HintLead(TableState& state, CardSelection& selection);

// Raises the follow proposal against LastPlay. When there is none the turn is passed:
// the result is the pass packet, and the caller hides the turn buttons and sends it.
std::optional<Packet> HintFollow(TableState& state, CardSelection& selection);

// The hint's pass: the pass packet of the own seat. The countdown keeps running and no
// sound is played.
Packet AutoPass(const TableState& state);

}  // namespace heming
