#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rules/card_code.h"

// Hand order and removal after a play, over plain arrays of cards.
namespace heming {

// Puts cards into hand order: big joker, small joker, A, K, ... 3, and inside one rank
// spades, hearts, clubs, diamonds. Only the codes move: every place keeps its Slot, so
// the display shows the sorted hand by reloading its pictures without moving controls.
// Two cards of equal rank and suit are never exchanged with each other.
void SortHand(std::span<HandEntry> entries);
void SortHand(std::span<CardCode> codes);

// Removes the places at the given indices (any order, duplicates ignored) from the first
// `count` entries: later entries move down with their slots, the rest keep their order.
// Returns the new count.
int RemoveEntries(std::span<HandEntry> entries, int count, std::span<const int> positions);

}  // namespace heming
