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

}  // namespace

void SortHand(std::span<HandEntry> entries) { SortByExchange(entries); }
void SortHand(std::span<CardCode> codes) { SortByExchange(codes); }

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

}  // namespace heming
