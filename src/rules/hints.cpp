#include "rules/hints.h"

#include <algorithm>

namespace heming {
namespace {

constexpr int kLowestCountedRank = 7;
constexpr int kLeadGroupBound = 6;  // ascending positions from here never join a group

// Per rank 7..16: how many cards the hand holds and the lowest ascending position of
// one of them. The hand is sorted, so a rank's cards follow each other upward from there.
struct RankTable {
  std::array<int, kRankBigJoker + 1> Count{};
  std::array<int, kRankBigJoker + 1> First{};

  explicit RankTable(std::span<const CardCode> hand) {
    const int n = static_cast<int>(hand.size());
    for (int q = 0; q < n; ++q) {
      const int rank = CardRank(hand[n - 1 - q]);
      if (rank < kLowestCountedRank || rank > kRankBigJoker) continue;
      if (Count[rank]++ == 0) First[rank] = q;
    }
  }

  // The lowest rank in from..to whose count satisfies `fits`, or 0.
  template <typename Fits>
  int Lowest(int from, int to, Fits fits) const {
    for (int rank = std::max(from, kLowestCountedRank); rank <= to; ++rank) {
      if (fits(Count[rank])) return rank;
    }
    return 0;
  }
};

// Collects ascending positions and hands them back as hand indices in hand order.
class ProposalBuilder {
 public:
  explicit ProposalBuilder(int hand_size) : hand_size_(hand_size) {}

  void AddRun(int first, int length) {
    for (int k = 0; k < length; ++k) Add(first + k);
  }
  void Add(int ascending) { proposal_.Positions[proposal_.Count++] = hand_size_ - 1 - ascending; }

  HintProposal Take() {
    std::sort(proposal_.Positions.begin(), proposal_.Positions.begin() + proposal_.Count);
    return proposal_;
  }

 private:
  int hand_size_;
  HintProposal proposal_;
};

std::optional<HintProposal> ProposeSingle(const RankTable& table, int hand_size, int b) {
  if (b == kRankBigJoker) return std::nullopt;
  const int rank = table.Lowest(b + 1, kRankBigJoker, [](int count) { return count >= 1; });
  if (rank == 0) return std::nullopt;
  ProposalBuilder builder(hand_size);
  builder.Add(table.First[rank]);
  return builder.Take();
}

// Types 2..4: (a) enough natural cards of one rank, (b) one card short plus a joker,
// (c) two short plus both jokers; each rule over all ranks before the next.
std::optional<HintProposal> ProposeGroup(const RankTable& table, int hand_size, int type, int b) {
  const bool small = table.Count[kRankSmallJoker] == 1;
  const bool big = table.Count[kRankBigJoker] == 1;
  ProposalBuilder builder(hand_size);

  if (int rank = table.Lowest(b + 1, kRankAce, [&](int count) { return count >= type; })) {
    builder.AddRun(table.First[rank], type);
    return builder.Take();
  }
  if (small || big) {
    if (int rank = table.Lowest(b + 1, kRankAce, [&](int count) { return count == type - 1; })) {
      builder.AddRun(table.First[rank], type - 1);
      builder.Add(table.First[small ? kRankSmallJoker : kRankBigJoker]);
      return builder.Take();
    }
  }
  if (small && big) {
    if (type == 2) {
      // The two jokers compare as the small joker: no use against a pair headed by it.
      if (b >= kRankSmallJoker) return std::nullopt;
    } else {
      const int rank = table.Lowest(b + 1, kRankAce, [&](int count) { return count == type - 2; });
      if (rank == 0) return std::nullopt;
      builder.AddRun(table.First[rank], type - 2);
    }
    builder.Add(table.First[kRankSmallJoker]);
    builder.Add(table.First[kRankBigJoker]);
    return builder.Take();
  }
  return std::nullopt;
}

}  // namespace

LeadHint ProposeLead(std::span<const CardCode> hand, int cursor) {
  const int n = static_cast<int>(hand.size());
  if (cursor < 0 || cursor >= n) return {{}, cursor};
  const auto rank_at = [&](int q) { return CardRank(hand[n - 1 - q]); };
  int g = 1;
  while (g <= 3 && cursor + g < kLeadGroupBound && cursor + g < n &&
         rank_at(cursor + g) == rank_at(cursor)) {
    ++g;
  }
  ProposalBuilder builder(n);
  builder.AddRun(cursor, g);
  return {builder.Take(), cursor + g == n ? 0 : cursor + g};
}

std::optional<HintProposal> ProposeFollow(std::span<const CardCode> hand, const LastPlay& last) {
  const int n = static_cast<int>(hand.size());
  const int type = last.Type;
  const int b = CardRank(last.Cards[0]);
  const RankTable table(hand);
  switch (type) {
    case 1:
      return ProposeSingle(table, n, b);
    case 2:
      if (n < 2 || b == kRankBigJoker) return std::nullopt;
      return ProposeGroup(table, n, type, b);
    case 3:
    case 4:
      if (n < type || b == kRankAce) return std::nullopt;
      return ProposeGroup(table, n, type, b);
    default:
      return std::nullopt;
  }
}

std::vector<CardCode> ProposalCards(std::span<const CardCode> hand, const HintProposal& proposal) {
  std::vector<CardCode> cards;
  for (int k = 0; k < proposal.Count; ++k) cards.push_back(hand[proposal.Positions[k]]);
  return cards;
}

}  // namespace heming
