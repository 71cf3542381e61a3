#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/table_state.h"
#include "rules/card_code.h"

// The hand model: the order of a seat's cards, what is selected, and removal after a play.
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

// Puts cards into hand order: big joker, small joker, A, K, ... 3, and inside one rank
// spades, hearts, clubs, diamonds. Only the codes move: every place keeps its Slot, so
// the display shows the sorted hand by reloading its pictures without moving controls.
// Two cards of equal rank and suit are never exchanged with each other.
void SortHand(std::span<HandEntry> entries);
void SortHand(std::span<CardCode> codes);

// Sorts the first `count` entries of the seat at a table position; positions outside
// 0..3 are ignored and the count is limited to the seat's eight places. The caller
// redraws the pictures.
void SortSeatHand(TableState& state, int position, int count);

// Removes the places at the given indices (any order, duplicates ignored) from the first
// `count` entries: later entries move down with their slots, the rest keep their order.
// Returns the new count.
int RemoveEntries(std::span<HandEntry> entries, int count, std::span<const int> positions);

// Removes the selected own cards after a play has been sent.
void RemovePlayedCards(TableState& state, const CardSelection& selection);

// True when `slot` shows one of the cards the own seat still holds.
bool IsHandSlot(const TableState& state, int slot);

// The own cards that are selected, in hand order.
std::vector<CardCode> SelectedCards(const TableState& state, const CardSelection& selection);

// The own cards the seat holds (entries 0..CardCount-1, CardCount limited to 0..8).
std::span<const HandEntry> OwnHand(const TableState& state);

}  // namespace heming
