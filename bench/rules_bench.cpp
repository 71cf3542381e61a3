// Card rule micro-benchmarks on eight-card hands: checking and comparing a selection,
// and the two hint searches.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "rules/combination.h"
#include "rules/hints.h"

namespace heming {
namespace {

constexpr int kSamples = 256;

struct Sample {
  std::vector<CardCode> hand;
  std::vector<CardCode> selection;  // a legal play from the hand, in hand order
  LastPlay last;                    // a legal play of the same size from other cards
};

// Hands and plays from a 34-card deck (7..A and the jokers), fixed seed.
std::vector<Sample> MakeSamples() {
  std::mt19937 rng(7);
  std::vector<CardCode> deck;
  for (int rank = 7; rank <= kRankAce; ++rank) {
    for (int suit : {kSuitDiamonds, kSuitClubs, kSuitHearts, kSuitSpades}) {
      deck.push_back(*MakeCardCode(suit, rank, 0, deck.size()));
    }
  }
  deck.push_back(*MakeCardCode(kSuitDiamonds, kRankSmallJoker, 0, deck.size()));
  deck.push_back(*MakeCardCode(kSuitDiamonds, kRankBigJoker, 0, deck.size()));

  std::vector<Sample> samples;
  while (samples.size() < kSamples) {
    std::shuffle(deck.begin(), deck.end(), rng);
    Sample sample;
    sample.hand.assign(deck.begin(), deck.begin() + 8);
    SortHand(sample.hand);
    const int size = 1 + static_cast<int>(rng() % 4);
    std::vector<CardCode> other(deck.begin() + 8, deck.begin() + 8 + size);
    SortHand(other);
    const int type = CombinationType(other);
    if (type == 0) continue;
    sample.last = MakeLastPlay(ListPlay(other), type);
    // The selection: the group the first lead hint proposes.
    const LeadHint lead = ProposeLead(sample.hand, 0);
    sample.selection = ProposalCards(sample.hand, lead.Cards);
    samples.push_back(std::move(sample));
  }
  return samples;
}

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = MakeSamples();
  return samples;
}

void BM_CheckAndCompare(benchmark::State& bench) {
  const auto& samples = Samples();
  CheckedPlay checked;
  std::size_t k = 0;
  for (auto _ : bench) {
    const Sample& s = samples[k++ % kSamples];
    const int type = CheckCombination(s.selection, checked);
    benchmark::DoNotOptimize(BeatsLastPlay(s.selection, type, s.last));
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_CheckAndCompare);

void BM_HintFollow(benchmark::State& bench) {
  const auto& samples = Samples();
  std::size_t k = 0;
  for (auto _ : bench) {
    const Sample& s = samples[k++ % kSamples];
    benchmark::DoNotOptimize(ProposeFollow(s.hand, s.last));
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_HintFollow);

void BM_HintLead(benchmark::State& bench) {
  const auto& samples = Samples();
  std::size_t k = 0;
  int cursor = 0;
  for (auto _ : bench) {
    const Sample& s = samples[k++ % kSamples];
    const LeadHint hint = ProposeLead(s.hand, cursor);
    cursor = hint.NextCursor;
    benchmark::DoNotOptimize(hint);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_HintLead);

}  // namespace
}  // namespace heming
