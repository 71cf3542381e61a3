/*
 * Drives the server game through its listener, where a Recorder keeps each event both as
 * transcript text and as values. Whole games played by bots check that a seed fixes the game, that
 * totals sum to zero, that the places are 1 to 4 and that the final amount is the taxed total.
 * ScriptedGame deals fixed hands with StartWith, then checks turn order, refused moves, how a
 * trick ends, joker listing order, the hand-off after a finished winner and timeouts. Further
 * tests cover declarations, scoring totals, tax, levels and titles, and the deck's wire ids.
 */
#include "server/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "rules/card_code.h"
#include "server/bot.h"
#include "server/scoring.h"

namespace heming::server {
namespace {

// Records what the game reports, as text and as values.
struct Recorder : GameListener {
  // Two games compare equal by transcript, and failures print it.
  std::string transcript;
  std::vector<TurnNotice> notices;
  std::vector<std::pair<int, int>> declarations;
  std::vector<SeatResult> results;

  void OnDeal(int seat, std::span<const CardCode> hand) override {
    // Deals are written as wire ids, so two transcripts match only when every seat got the same
    // cards.
    transcript += "deal " + std::to_string(seat);
    for (CardCode c : hand) transcript += " " + std::to_string(CardWireId(c));
    transcript += "\n";
  }
  void OnDeclaration(int seat, DeclarationChoice kind) override {
    declarations.emplace_back(seat, kind);
    transcript += "declare " + std::to_string(seat) + " " + std::to_string(kind) + "\n";
  }
  void OnTurnNotice(const TurnNotice& n) override {
    notices.push_back(n);
    // Each line reads actor>next, the sub code, then the wire ids of the listed cards; a pass
    // lists none.
    transcript += "turn " + std::to_string(n.Actor) + ">" + std::to_string(n.Next) + " sub " +
                  std::to_string(n.SubCode);
    for (CardCode c : n.Cards) transcript += " " + std::to_string(CardWireId(c));
    transcript += "\n";
  }
  void OnGameOver(std::span<const SeatResult> r) override {
    // Copies the reported results so the tests can read them after the game ends.
    results.assign(r.begin(), r.end());
    for (const SeatResult& s : r) {
      transcript += "result " + std::to_string(s.Place) + " " + std::to_string(s.Total) + "\n";
    }
  }
};

// Plays a whole game with every seat a computer player.
std::string PlayBotGame(std::uint64_t seed, Recorder& recorder) {
  Game game(100, recorder);
  std::mt19937_64 rng(seed);
  game.Start(rng);
  // The guard ends a game that never reaches kOver, so the test fails instead of hanging. Any
  // phase other than play is answered by asking each seat that still awaits a declaration.
  for (int guard = 0; game.phase() != Phase::kOver && guard < 500; ++guard) {
    if (game.phase() == Phase::kPlay) {
      const int seat = game.current();
      const BotMove move = BotTurn(game, seat);
      const Verdict v = move.Pass ? game.Pass(seat) : game.Play(seat, move.WireIds);
      // Every bot move must be accepted; the transcript so far explains a refusal.
      EXPECT_EQ(v, Verdict::kAccepted) << recorder.transcript;
    } else {
      for (int s = 0; s < kSeats; ++s) {
        if (game.AwaitsDeclaration(s)) game.Declare(s, BotDeclaration(game, s));
      }
    }
  }
  return recorder.transcript;
}

TEST(BotGame, IsDeterministicForASeedAndSettlesZeroSum) {
  for (std::uint64_t seed : {1ull, 2ull, 77ull, 12345ull}) {
    Recorder first, second;
    // Two fresh recorders with the same seed must give identical transcripts.
    EXPECT_EQ(PlayBotGame(seed, first), PlayBotGame(seed, second));
    ASSERT_EQ(first.results.size(), 4u) << first.transcript;
    std::int64_t sum = 0;
    std::vector<int> places;
    for (const SeatResult& r : first.results) {
      sum += r.Total;
      places.push_back(r.Place);
      // Positive totals lose 3% rounded down by integer division, e.g. 120 - 360 / 100 = 117; zero
      // and losses are unchanged.
      EXPECT_EQ(r.FinalAmount, r.Total > 0 ? r.Total - r.Total * 3 / 100 : r.Total);
    }
    EXPECT_EQ(sum, 0);
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4}));
    // The final turn notice carries the game-over sub code.
    EXPECT_EQ(first.notices.back().SubCode, kSubGameOver);
  }
  Recorder a, b;
  // Seeds 1 and 2 must give different games, so the seed actually reaches the deal.
  EXPECT_NE(PlayBotGame(1, a), PlayBotGame(2, b));
}

TEST(BotGame, ManySeedsAlwaysFinishWithLegalMoves) {
  // Three hundred seeds must each reach four results within the guard, with every bot move
  // accepted.
  for (std::uint64_t seed = 100; seed < 400; ++seed) {
    Recorder r;
    PlayBotGame(seed, r);
    ASSERT_EQ(r.results.size(), 4u) << "seed " << seed << "\n" << r.transcript;
  }
}

// Wire ids: 4 (rank - 7) + suit index; big joker 0, small joker 1.
constexpr std::uint8_t Id(int rank, int suit_index) {
  // E.g. Id(13, S) = 4 * 6 + 3 = 27 and Id(14, S) = 31. Id(7, D) and Id(7, C) would give 0 and 1,
  // the jokers' ids, so the scripted hands use only the hearts and spades sevens.
  return static_cast<std::uint8_t>(4 * (rank - 7) + suit_index);
}
constexpr int D = 0, C = 1, H = 2, S = 3;

// Seat i gets hands[i]; the ids must make up the deck.
std::array<CardCode, kDeckSize> DeckOf(const std::array<std::array<std::uint8_t, 8>, 4>& hands) {
  std::array<CardCode, kDeckSize> deck{};
  for (int s = 0; s < 4; ++s) {
    // CardFromWireId is dereferenced unchecked, so every id in the hands must name a card.
    for (int k = 0; k < 8; ++k) deck[s * 8 + k] = *CardFromWireId(hands[s][k]);
  }
  return deck;
}

class ScriptedGame : public ::testing::Test {
 protected:
  // Seat 1 holds the hearts 7 and opens; seat 0 holds a lone 8 and seven aces and kings...
  void SetUp() override {
    // Seat 2 holds the 7s, which equals the opening 7h in rank, and seat 3 holds both jokers (ids
    // 0 and 1).
    hands = {{
        {Id(8, S), Id(14, S), Id(14, H), Id(14, C), Id(14, D), Id(13, S), Id(13, H), Id(13, C)},
        {Id(7, H), Id(9, S), Id(9, H), Id(9, C), Id(9, D), Id(10, S), Id(10, H), Id(10, C)},
        {Id(7, S), Id(8, H), Id(8, C), Id(8, D), Id(11, S), Id(11, H), Id(11, C), Id(11, D)},
        {0, 1, Id(10, D), Id(12, S), Id(12, H), Id(12, C), Id(12, D), Id(13, D)},
    }};
    // All four seats decline to declare, which moves the game into play with the opening notice.
    game.StartWith(DeckOf(hands));
    for (int s = 0; s < 4; ++s) ASSERT_EQ(game.Declare(s, kNoDeclaration), Verdict::kAccepted);
  }

  Verdict Play(int seat, std::vector<std::uint8_t> ids) { return game.Play(seat, ids); }

  std::array<std::array<std::uint8_t, 8>, 4> hands;
  Recorder rec;
  Game game{100, rec};
};

TEST_F(ScriptedGame, TheHearts7HolderOpensAndMustLeadIt) {
  // The only notice so far opens play: seat 1 both acts and is next, as a lead.
  ASSERT_EQ(rec.notices.size(), 1u);
  EXPECT_EQ(rec.notices[0].Actor, 1);
  EXPECT_EQ(rec.notices[0].Next, 1);
  EXPECT_EQ(rec.notices[0].SubCode, kSubLead);

  EXPECT_EQ(Play(0, {Id(8, S)}), Verdict::kRefused);            // out of turn
  EXPECT_EQ(Play(1, {Id(9, S)}), Verdict::kRefused);            // no hearts 7
  EXPECT_EQ(Play(1, {Id(7, S)}), Verdict::kRefused);            // not held
  EXPECT_EQ(Play(1, {Id(7, H), Id(9, S)}), Verdict::kRefused);  // not one rank
  EXPECT_EQ(Play(1, {Id(7, H), Id(7, H)}), Verdict::kRefused);  // the same card twice
  EXPECT_EQ(game.Pass(1), Verdict::kRefused);                   // a lead cannot pass
  // Refused moves send no notice.
  EXPECT_EQ(rec.notices.size(), 1u);
  EXPECT_EQ(Play(1, {Id(7, H)}), Verdict::kAccepted);
  // After the lead, seat 2 is next and must follow.
  EXPECT_EQ(rec.notices.back().Next, 2);
  EXPECT_EQ(rec.notices.back().SubCode, kSubFollow);
}

TEST_F(ScriptedGame, APassRoundEndsTheTrickAndTheWinnerLeads) {
  ASSERT_EQ(Play(1, {Id(7, H)}), Verdict::kAccepted);
  EXPECT_EQ(Play(2, {Id(7, S)}), Verdict::kRefused);  // equal rank does not beat
  ASSERT_EQ(Play(2, {Id(8, H)}), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(3), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(0), Verdict::kAccepted);
  // Seat 2 holds the trick, so the turn comes back to seat 1 as a follow.
  EXPECT_EQ(rec.notices.back().Next, 1);
  EXPECT_EQ(rec.notices.back().SubCode, kSubFollow);
  // With seat 1's pass, every other seat has passed over seat 2's 8. The trick ends with an empty
  // notice, seat 2 leads next, and the last play is cleared.
  ASSERT_EQ(game.Pass(1), Verdict::kAccepted);
  const TurnNotice& end = rec.notices.back();
  EXPECT_EQ(end.Actor, 1);
  EXPECT_EQ(end.Next, 2);
  EXPECT_EQ(end.SubCode, kSubLead);
  EXPECT_TRUE(end.Cards.empty());
  EXPECT_EQ(game.last_play().Type, 0);
}

TEST_F(ScriptedGame, JokersAreListedAfterTheNaturalCards) {
  ASSERT_EQ(Play(1, {Id(7, H)}), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(2), Verdict::kAccepted);
  ASSERT_EQ(Play(3, {1, 0, Id(10, D)}), Verdict::kRefused);  // three cards after a single
  ASSERT_EQ(Play(3, {Id(13, D)}), Verdict::kAccepted);
  ASSERT_EQ(Play(0, {Id(14, S)}), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(1), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(2), Verdict::kAccepted);
  ASSERT_EQ(Play(3, {1}), Verdict::kAccepted);  // small joker beats the ace
  ASSERT_EQ(game.Pass(0), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(1), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(2), Verdict::kAccepted);
  ASSERT_EQ(rec.notices.back().Next, 3);
  // Sent joker first, the pair of queens is listed with the natural card first and the big joker
  // after it.
  ASSERT_EQ(Play(3, {0, Id(12, S)}), Verdict::kAccepted);
  const std::vector<CardCode>& listed = rec.notices.back().Cards;
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(CardWireId(listed[0]), Id(12, S));
  EXPECT_EQ(CardWireId(listed[1]), 0);
}

TEST_F(ScriptedGame, AWinnerWhoFinishedHandsTheLeadOnWithSubCode9) {
  // Seat 0 sheds its cards: the 8, four aces, three kings.
  ASSERT_EQ(Play(1, {Id(7, H)}), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(2), Verdict::kAccepted);
  ASSERT_EQ(game.Pass(3), Verdict::kAccepted);
  // Seat 0 beats the 7h with its 8 after seats 2 and 3 passed.
  ASSERT_EQ(Play(0, {Id(8, S)}), Verdict::kAccepted);
  for (int s : {1, 2, 3}) ASSERT_EQ(game.Pass(s), Verdict::kAccepted);
  ASSERT_EQ(rec.notices.back().Next, 0);
  ASSERT_EQ(rec.notices.back().SubCode, kSubLead);
  ASSERT_EQ(Play(0, {Id(13, S), Id(13, H), Id(13, C)}), Verdict::kAccepted);
  for (int s : {1, 2, 3}) ASSERT_EQ(game.Pass(s), Verdict::kAccepted);
  // The four aces are seat 0's last cards, so it has finished.
  ASSERT_EQ(Play(0, {Id(14, S), Id(14, H), Id(14, C), Id(14, D)}), Verdict::kAccepted);
  EXPECT_FALSE(game.StillPlaying(0));
  for (int s : {1, 2}) ASSERT_EQ(game.Pass(s), Verdict::kAccepted);
  // With seat 0 finished, passes from the three remaining seats end the trick. The lead goes to
  // seat 1, the next seat after the winner, under kSubLeadForWinner instead of kSubLead.
  ASSERT_EQ(game.Pass(3), Verdict::kAccepted);
  const TurnNotice& lead = rec.notices.back();
  EXPECT_EQ(lead.SubCode, kSubLeadForWinner);
  EXPECT_EQ(lead.Next, 1);
  EXPECT_EQ(game.current(), 1);
}

TEST_F(ScriptedGame, TimeoutPlaysTheLowestCardOrPasses) {
  game.ActForDue();  // the opener plays the hearts 7
  EXPECT_EQ(rec.notices.back().Actor, 1);
  ASSERT_EQ(rec.notices.back().Cards.size(), 1u);
  EXPECT_TRUE(IsHeart7(rec.notices.back().Cards[0]));
  game.ActForDue();  // seat 2 may pass, so it passes
  // A pass notice lists no cards.
  EXPECT_TRUE(rec.notices.back().Cards.empty());
  EXPECT_EQ(rec.notices.back().Actor, 2);
}

TEST(Declarations, DeclarerAloneSettlesAtTheFirstFinish) {
  Recorder rec;
  Game game(10, rec);
  std::mt19937_64 rng(5);
  game.Start(rng);
  // A declaration opens the counter-declaration phase.
  ASSERT_EQ(game.Declare(2, kDeclare), Verdict::kAccepted);
  EXPECT_EQ(game.phase(), Phase::kCounterDeclare);
  EXPECT_EQ(game.Declare(2, kCounterDeclare), Verdict::kRefused);  // the declarer has answered
  EXPECT_EQ(game.Declare(0, kDeclare), Verdict::kRefused);         // one "宣" per game
  // Once the other three seats decline to counter, play begins.
  for (int s : {0, 1, 3}) ASSERT_EQ(game.Declare(s, kNoCounterDeclaration), Verdict::kAccepted);
  EXPECT_EQ(game.phase(), Phase::kPlay);
  EXPECT_EQ(game.GiveUp(game.current()), Verdict::kRefused);  // only with both declarations
  // The guard bounds the loop; bot moves are sent without checking the verdicts.
  for (int guard = 0; game.phase() == Phase::kPlay && guard < 200; ++guard) {
    const BotMove m = BotTurn(game, game.current());
    m.Pass ? game.Pass(game.current()) : game.Play(game.current(), m.WireIds);
  }
  ASSERT_EQ(rec.results.size(), 4u);
  // Results are indexed by seat, so the position of place 1 is the seat that finished first.
  const int first =
      static_cast<int>(std::find_if(rec.results.begin(), rec.results.end(),
                                    [](const SeatResult& r) { return r.Place == 1; }) -
                       rec.results.begin());
  EXPECT_TRUE(rec.results[first].Remaining.empty());
  // The game ended at the first finish: nobody else has emptied the hand.
  for (int s = 0; s < 4; ++s) {
    if (s != first) {
      EXPECT_FALSE(rec.results[s].Remaining.empty());
    }
  }
  // At stake 10 the test expects seat 2 to get +90 when it finished first and -90 otherwise.
  EXPECT_EQ(rec.results[2].Total, first == 2 ? 90 : -90);
}

TEST(Scoring, TotalsByOutcome) {
  struct Case {
    Outcome outcome;
    std::array<std::int64_t, 4> totals;
  };
  // Traced from the first row: places {2, 4, 1, 3} at base 100 pay place 1 +200, place 2 +100,
  // place 3 -100 and place 4 -200. Each row sums to zero (checked below).
  const Case cases[] = {
      {{{2, 4, 1, 3}, kNoSeat, kNoSeat, kNoSeat}, {100, -200, 200, -100}},
      {{{2, 1, 3, 4}, 1, kNoSeat, 1}, {-300, 900, -300, -300}},
      {{{1, 2, 3, 4}, 1, kNoSeat, 0}, {300, -900, 300, 300}},
      {{{1, 2, 3, 4}, 1, 3, 3}, {0, -400, 0, 400}},
      {{{1, 2, 3, 4}, 1, 3, 1}, {0, 400, 0, -400}},
  };
  for (const Case& c : cases) {
    const std::array<std::int64_t, 4> totals = Totals(c.outcome, 100);
    EXPECT_EQ(totals, c.totals);
    EXPECT_EQ(std::accumulate(totals.begin(), totals.end(), std::int64_t{0}), 0);
  }
  // 3% of 200 is 6, so 194; only positive amounts are taxed.
  EXPECT_EQ(AfterTax(200), 194);
  EXPECT_EQ(AfterTax(120), 117);  // 3.6 rounds down to 3
  EXPECT_EQ(AfterTax(33), 33);    // 0.99 rounds down to 0
  EXPECT_EQ(AfterTax(-200), -200);
}

TEST(Scoring, LevelsAndTitles) {
  // Levels start at 1, rise at the thresholds shown and stop at 40, even for the largest 64-bit
  // value.
  EXPECT_EQ(LevelOf(0), 1);
  EXPECT_EQ(LevelOf(9), 1);
  EXPECT_EQ(LevelOf(10), 2);
  EXPECT_EQ(LevelOf(30), 3);
  EXPECT_EQ(LevelOf(7799), 39);
  EXPECT_EQ(LevelOf(7800), 40);
  EXPECT_EQ(LevelOf(~0ull), 40);
  // Titles spell the level in Chinese numerals between 第 and 级.
  EXPECT_EQ(LevelTitle(1), u"第一级");
  EXPECT_EQ(LevelTitle(10), u"第十级");
  EXPECT_EQ(LevelTitle(11), u"第十一级");
  EXPECT_EQ(LevelTitle(20), u"第二十级");
  EXPECT_EQ(LevelTitle(39), u"第三十九级");
  EXPECT_EQ(LevelTitle(40), u"第四十级");
}

TEST(Deck, WireIdsNameEveryCardOnce) {
  const auto deck = FullDeck();
  int jokers = 0;
  for (int id = 0; id < kDeckSize; ++id) {
    // Each deck position holds the card whose wire id is that position.
    EXPECT_EQ(CardWireId(deck[id]), id);
    if (IsWild(deck[id])) {
      ++jokers;
      EXPECT_EQ(CardSuit(deck[id]), kSuitDiamonds);
    } else {
      EXPECT_GE(CardRank(deck[id]), 7);
      EXPECT_LE(CardRank(deck[id]), 14);
    }
  }
  EXPECT_EQ(jokers, 2);
  // Ids 32 and 200 name no card.
  EXPECT_FALSE(CardFromWireId(32));
  EXPECT_FALSE(CardFromWireId(200));
}

}  // namespace
}  // namespace heming::server
