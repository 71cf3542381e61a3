#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "rules/card_code.h"
#include "server/game.h"
#include "server/scoring.h"

namespace heming::server {
namespace {

struct Recorder : GameListener {
  std::vector<TurnNotice> notices;
  std::vector<SeatResult> results;

  void OnDeal(int, std::span<const CardCode>) override {}
  void OnDeclaration(int, DeclarationChoice) override {}
  void OnTurnNotice(const TurnNotice& n) override { notices.push_back(n); }
  void OnGameOver(std::span<const SeatResult> r) override { results.assign(r.begin(), r.end()); }
};

// Wire ids: 4 (rank - 7) + suit index; big joker 0, small joker 1.
constexpr std::uint8_t Id(int rank, int suit_index) {
  return static_cast<std::uint8_t>(4 * (rank - 7) + suit_index);
}
constexpr int D = 0, C = 1, H = 2, S = 3;

// Seat 0 declares "宣", seat 1 counters with "反宣". Seat 2 holds the hearts 7 and opens;
// it can shed seven cards in three leads. Seat 1 holds the kings and the aces.
class GiveUpGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::array<std::array<std::uint8_t, 8>, 4> hands = {{
        {Id(9, S), Id(10, H), Id(10, S), Id(11, S), Id(12, H), Id(12, S), 0, 1},
        {Id(13, D), Id(13, C), Id(13, H), Id(13, S), Id(14, D), Id(14, C), Id(14, H), Id(14, S)},
        {Id(7, H), Id(7, S), Id(8, D), Id(8, C), Id(8, H), Id(8, S), Id(9, D), Id(9, C)},
        {Id(10, D), Id(11, D), Id(11, C), Id(12, D), Id(12, C), Id(9, H), Id(10, C), Id(11, H)},
    }};
    std::array<CardCode, kDeckSize> deck{};
    for (int s = 0; s < 4; ++s) {
      for (int k = 0; k < 8; ++k) deck[s * 8 + k] = *CardFromWireId(hands[s][k]);
    }
    game.StartWith(deck);
    ASSERT_EQ(game.Declare(0, kDeclare), Verdict::kAccepted);
    ASSERT_EQ(game.Declare(1, kCounterDeclare), Verdict::kAccepted);
    ASSERT_EQ(game.phase(), Phase::kPlay);
    ASSERT_EQ(game.current(), 2);
  }

  Verdict Play(int seat, std::vector<std::uint8_t> ids) { return game.Play(seat, ids); }

  // Seat 2 leads its two 7s, its four 8s and its 9 of diamonds; seat 3 takes the 9 with
  // a 10, and seats 0 and 1 must answer it next.
  void UpToTheAnswersToSeat3() {
    ASSERT_EQ(Play(2, {Id(7, H), Id(7, S)}), Verdict::kAccepted);
    for (int s : {3, 0, 1}) ASSERT_EQ(game.Pass(s), Verdict::kAccepted);
    ASSERT_EQ(Play(2, {Id(8, D), Id(8, C), Id(8, H), Id(8, S)}), Verdict::kAccepted);
    for (int s : {3, 0, 1}) ASSERT_EQ(game.Pass(s), Verdict::kAccepted);
    ASSERT_EQ(Play(2, {Id(9, D)}), Verdict::kAccepted);
    ASSERT_EQ(Play(3, {Id(10, D)}), Verdict::kAccepted);
    ASSERT_EQ(game.current(), 0);
  }

  Recorder rec;
  Game game{100, rec};
};

TEST_F(GiveUpGame, NeitherDeclarerMayGiveUp) {
  ASSERT_NO_FATAL_FAILURE(UpToTheAnswersToSeat3());
  // Each in its own turn, facing a play it may pass.
  for (int declarer : {0, 1}) {
    ASSERT_EQ(game.current(), declarer);
    const std::size_t notices = rec.notices.size();
    EXPECT_EQ(game.GiveUp(declarer), Verdict::kRefused) << "seat " << declarer;
    EXPECT_EQ(rec.notices.size(), notices);
    EXPECT_TRUE(game.StillPlaying(declarer));
    EXPECT_EQ(game.current(), declarer) << "the turn stays with the seat";
    ASSERT_EQ(game.Pass(declarer), Verdict::kAccepted);
  }
  EXPECT_EQ(game.current(), 2);
  EXPECT_EQ(game.GiveUp(2), Verdict::kAccepted) << "a seat that declared nothing may";
}

TEST_F(GiveUpGame, AGiveUpCountsAsAPassAndTheSeatFinishesLast) {
  ASSERT_EQ(game.GiveUp(2), Verdict::kRefused) << "the opener must lead";
  ASSERT_NO_FATAL_FAILURE(UpToTheAnswersToSeat3());
  ASSERT_EQ(game.Pass(0), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(1), Verdict::kAccepted);
  ASSERT_EQ(game.GiveUp(2), Verdict::kAccepted);
  EXPECT_FALSE(game.StillPlaying(2));
  ASSERT_EQ(game.hand(2).size(), 1u);
  // The last answer to seat 3's play: the trick is over and seat 3 leads.
  EXPECT_EQ(rec.notices.back().Actor, 2);
  EXPECT_EQ(rec.notices.back().Next, 3);
  EXPECT_EQ(rec.notices.back().SubCode, kSubLead);
  EXPECT_TRUE(rec.notices.back().Cards.empty());

  // Seat 2 takes no more turns: the answers go 0, 1 and then 3, 0.
  ASSERT_EQ(Play(3, {Id(11, D)}), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(0), Verdict::kAccepted);
  ASSERT_EQ(Play(1, {Id(13, D)}), Verdict::kAccepted);
  EXPECT_EQ(rec.notices.back().Next, 3);
  EXPECT_EQ(game.Pass(2), Verdict::kRefused);
  EXPECT_EQ(game.GiveUp(2), Verdict::kRefused);
  ASSERT_EQ(game.Pass(3), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(0), Verdict::kAccepted);
  ASSERT_EQ(game.current(), 1);
  ASSERT_EQ(Play(1, {Id(13, C), Id(13, H), Id(13, S)}), Verdict::kAccepted);
  EXPECT_EQ(rec.notices.back().Next, 3);
  ASSERT_EQ(game.Pass(3), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(0), Verdict::kAccepted);
  // The counter-declarer finishes first and so decides the game.
  ASSERT_EQ(Play(1, {Id(14, D), Id(14, C), Id(14, H), Id(14, S)}), Verdict::kAccepted);
  ASSERT_EQ(game.phase(), Phase::kOver);
  EXPECT_EQ(rec.notices.back().SubCode, kSubGameOver);

  // Cards left: seat 3 six, seat 0 eight, seat 2 one; the withdrawn seat is still last.
  ASSERT_EQ(rec.results.size(), 4u);
  const std::array<int, 4> places = {3, 1, 4, 2};
  const std::array<std::int64_t, 4> totals = {-400, 400, 0, 0};
  const std::array<std::int64_t, 4> finals = {-400, 388, 0, 0};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(rec.results[s].Place, places[s]) << "seat " << s;
    EXPECT_EQ(rec.results[s].Total, totals[s]) << "seat " << s;
    EXPECT_EQ(rec.results[s].FinalAmount, finals[s]) << "seat " << s;
  }
  ASSERT_EQ(rec.results[2].Remaining.size(), 1u);
  EXPECT_EQ(CardWireId(rec.results[2].Remaining[0]), Id(9, C));
}

// The coin check before a deal asks for the largest loss; it must be the worst total the
// scoring can give.
TEST(LargestLoss, IsTheWorstTotalOfAnyOutcome) {
  for (std::int64_t stake : {1, 100, 11111}) {
    Outcome lost_declaration;
    lost_declaration.Places = {2, 1, 3, 4};
    lost_declaration.Declarer = 0;
    lost_declaration.FirstFinisher = 1;
    const std::array<std::int64_t, 4> totals = Totals(lost_declaration, stake);
    EXPECT_EQ(*std::min_element(totals.begin(), totals.end()), -9 * stake);
    EXPECT_EQ(LargestLoss(stake), 9 * stake);
  }
}

}  // namespace
}  // namespace heming::server
