/*
 * Checks the game flow in both directions. ApplyGamePacket turns deal, declaration, turn-notice
 * and settlement packets into TableState changes and GameListener calls. SubmitPlay, PassTurn,
 * GiveUp and ChooseDeclaration change the state for the own seat and return the packet to send, or
 * nothing. TurnNotice, Declaration and Settlement lay these packets out byte by byte. GameFlowTest
 * puts the own mask 4 at position 0 and gives every seat eight cards with slots equal to their
 * index. RecordingGame writes each listener call as one line, so both the order and the content of
 * calls compare as string lists.
 */
#include "model/game_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/combination.h"
#include "tests/model/table_cards.h"

namespace heming {
namespace {

using test_cards::Card;
using test_cards::Cards;
using test_cards::Deal;
using test_cards::RaisedSlots;

// Records every step the apply step reports, one line each, with the model's own
// CardCount at the time of a dealt card.
class RecordingGame : public GameListener {
 public:
  // Keeps a reference to the fixture's state, which GameFlowTest declares before the recorder so
  // it exists first and outlives it.
  explicit RecordingGame(const TableState& state) : state_(state) {}
  std::vector<std::string> calls;
  SettlementBoard board;

  void DealStarted() override { calls.push_back("deal started"); }
  void CardDealt(int k) override {
    // CardCount is read when the call arrives, so each line shows how many cards the model has
    // placed so far.
    calls.push_back("card " + std::to_string(k) + " of " +
                    std::to_string(state_.SeatBlocks[0].CardCount));
  }
  void DealFinished() override { calls.push_back("deal finished"); }
  void DeclarationShown(int p, bool counter, bool offer, bool countdown) override {
    calls.push_back(std::string(counter ? "反宣 " : "宣 ") + std::to_string(p) +
                    (offer ? " offer" : "") + (countdown ? " countdown" : ""));
  }
  void DeclarationCleared() override { calls.push_back("declaration cleared"); }
  void TurnCleared(bool new_trick) override {
    calls.push_back(new_trick ? "cleared trick" : "cleared");
  }
  void SeatPassed(int p, bool bubble) override {
    calls.push_back("pass " + std::to_string(p) + (bubble ? " bubble" : ""));
  }
  void OwnTrickCleared() override { calls.push_back("own trick cleared"); }
  void OwnButtonsShown(bool play, bool hint, bool pass, bool give_up) override {
    calls.push_back(std::string("buttons") + (play ? " play" : "") + (hint ? " hint" : "") +
                    (pass ? " pass" : "") + (give_up ? " give-up" : ""));
  }
  void ClockMoved(int p) override { calls.push_back("clock " + std::to_string(p)); }
  void SeatPlayStarting(int p) override { calls.push_back("play starting " + std::to_string(p)); }
  void SeatPlayShown(int p, int silenced) override {
    calls.push_back("play " + std::to_string(p) +
                    (silenced >= 0 ? " silences " + std::to_string(silenced) : ""));
  }
  void TurnCountdownStarted() override { calls.push_back("countdown"); }
  void SettlementArrived() override { calls.push_back("settlement"); }
  void SettlementShown(const SettlementBoard& shown) override {
    calls.push_back("settled");
    // The board is copied so tests can read it after the call has returned.
    board = shown;
  }

 private:
  const TableState& state_;
};

// Packets laid out by hand from the protocol reference.
Packet TurnNotice(std::uint8_t actor, std::uint8_t next, std::uint8_t sub,
                  const std::vector<CardCode>& cards = {}, std::uint8_t seconds = 15) {
  // Type 6: byte 6 is the acting seat's mask, byte 11 the next seat's mask and byte 15 the
  // sub-code. Bytes 17 and 18 both hold the card count, the cards are little-endian 32-bit codes
  // from byte 20, and byte 36 holds the turn seconds.
  Packet p{};
  p[3] = 6;
  p[6] = actor;
  p[11] = next;
  p[15] = sub;
  p[17] = static_cast<std::uint8_t>(cards.size());
  p[18] = static_cast<std::uint8_t>(cards.size());
  for (std::size_t k = 0; k < cards.size(); ++k) p.SetU32LE(20 + 4 * k, cards[k]);
  p[36] = seconds;
  return p;
}

Packet Declaration(std::uint8_t seat, std::uint8_t kind, std::uint8_t seconds) {
  // Type 2: byte 6 is the seat's mask, byte 11 the kind (2 declares, 4 counter-declares, 1
  // declines in these tests) and byte 15 the seconds.
  Packet p{};
  p[3] = 2;
  p[6] = seat;
  p[11] = kind;
  p[15] = seconds;
  return p;
}

struct SeatResult {
  std::uint8_t mask;
  std::uint8_t place;
  std::uint8_t outcome;
  std::uint64_t total;
  std::uint64_t final_amount;
  std::uint8_t level = 3;
  std::vector<CardCode> remaining = {};
};

Packet Settlement(const SeatResult& r, std::uint32_t stake = 100) {
  // Type 9, with the stake big-endian at byte 8. The first remaining card goes at byte 20 and
  // later ones at 28, 32 and on, since byte 24 holds the seat's mask. The place is at 60, the
  // outcome at 62, the 64-bit total and final amount at 63 and 71, and the level at 79.
  Packet p{};
  p[3] = 9;
  p.SetU32BE(8, stake);
  p[15] = 1;
  p[16] = static_cast<std::uint8_t>(r.remaining.size());
  for (std::size_t k = 0; k < r.remaining.size(); ++k) {
    p.SetU32LE(k == 0 ? 20 : 24 + 4 * k, r.remaining[k]);
  }
  p[24] = r.mask;
  p[60] = r.place;
  p[62] = r.outcome;
  p.SetU64LE(63, r.total);
  p.SetU64LE(71, r.final_amount);
  p[79] = r.level;
  return p;
}

// The own seat is mask 4; masks 8, 1, 2 sit at positions 1, 2, 3.
class GameFlowTest : public ::testing::Test {
 protected:
  // Several tests reset state and call SetUp again to get this seating back.
  void SetUp() override {
    state.SeatBlocks[0].SeatMask = 4;
    const std::uint8_t masks[] = {4, 8, 1, 2};
    for (int p = 0; p < kSeats; ++p) {
      state.SeatBlocks[p].SeatMask = masks[p];
      state.SeatBlocks[p].CardCount = 8;
      for (int k = 0; k < kSeatCards; ++k) state.SeatBlocks[p].Cards[k].Slot = k;
    }
    state.Online = true;
  }
  // An ASSERT inside a helper only returns from the helper, so the test goes on after a rejected
  // packet.
  void Apply(const Packet& p) { ASSERT_TRUE(ApplyGamePacket(state, p, game)); }

  TableState state;
  RecordingGame game{state};
};

TEST_F(GameFlowTest, TheDealFillsTheHandCardByCardThenSorts) {
  Packet deal{};
  deal[3] = 1;
  deal[6] = 4;
  deal[15] = 12;
  const auto cards = Cards({"7h", "As", "3d", "bj", "9c", "Kh", "7s", "sj"});
  // The top byte of each card code carries k + 1, so codes differ beyond the card; byte 48 then
  // checks that nothing past eight cards is read.
  for (int k = 0; k < 8; ++k) deal.SetU32LE(16 + 4 * k, cards[k] | (k + 1) << 24);
  deal[48] = 0xEE;  // past the eighth card
  state.Ready = {true, true, true, true};
  Apply(deal);

  EXPECT_EQ(game.calls.front(), "deal started");
  EXPECT_EQ(game.calls[1], "card 0 of 0");
  EXPECT_EQ(game.calls[8], "card 7 of 7") << "clicks during the slide see the cards so far";
  EXPECT_EQ(game.calls.back(), "deal finished");
  std::string order;
  for (const HandEntry& e : OwnHand(state)) order += std::to_string(CardRank(e.Code)) + " ";
  // Sorted by rank from the highest: 16 and 15 for the jokers, then ace 14, king 13, 9, both 7s
  // and 3.
  EXPECT_EQ(order, "16 15 14 13 9 7 7 3 ");
  for (int p = 0; p < kSeats; ++p) EXPECT_EQ(state.SeatBlocks[p].CardCount, 8);
  EXPECT_TRUE(state.HoldsHeart7);
  EXPECT_TRUE(state.InGame);
  EXPECT_TRUE(state.DeclarePhase);
  EXPECT_TRUE(state.DeclareFirstPass);
  EXPECT_EQ(state.CountdownSeconds, 12);
  EXPECT_TRUE(state.ReadyLatched);
  // The deal clears every ready flag and sets ReadyLatched.
  EXPECT_EQ(state.Ready, (std::array<bool, 4>{}));
}

TEST_F(GameFlowTest, OnlyTheFirstDeclarationAndCounterDeclarationCount) {
  Apply(Declaration(8, 2, 10));  // position 1 declares: the player may counter
  Apply(Declaration(1, 2, 10));  // a second 宣: ignored
  Apply(Declaration(4, 1, 10));  // a decline: ignored
  Apply(Declaration(2, 4, 0));   // position 3 counter-declares
  Apply(Declaration(4, 4, 0));   // a second 反宣: ignored
  // The first declaration, by position 1, lets the own seat counter and starts the countdown. The
  // counter by position 3 ends the declare phase, and every later packet is dropped.
  EXPECT_EQ(game.calls, (std::vector<std::string>{"宣 1 offer countdown", "反宣 3"}));
  EXPECT_EQ(state.DeclarerPos, 1);
  EXPECT_EQ(state.CounterDeclarerPos, 3);
  EXPECT_FALSE(state.DeclarePhase);

  // After the reset only the own mask is set, and the own seat declares.
  state = {};
  state.SeatBlocks[0].SeatMask = 4;
  state.HiddenMode = true;
  game.calls.clear();
  Apply(Declaration(4, 2, 10));  // the own 宣: nothing to counter; hidden mode: 1 s
  EXPECT_EQ(game.calls, std::vector<std::string>{"宣 0 countdown"});
  EXPECT_EQ(state.CountdownSeconds, 1);
}

TEST_F(GameFlowTest, TurnNotices) {
  struct Case {
    const char* name;
    std::uint8_t actor, next, sub;
    std::int16_t declarer, counter;
    std::vector<std::string> calls;
    bool must_lead_heart7, must_play;
  };
  const Case cases[] = {
      {"the opening notice for the own seat",
       4,
       4,
       1,
       kNobody,
       kNobody,
       {"cleared trick", "pass 0", "own trick cleared", "buttons play hint", "clock 0",
        "countdown"},
       true,
       true},
      {"a pass by position 3",
       2,
       8,
       2,
       kNobody,
       kNobody,
       {"cleared", "pass 3 bubble", "clock 1", "countdown"},
       false,
       false},
      {"a pass before the own turn",
       8,
       4,
       2,
       kNobody,
       kNobody,
       {"cleared", "pass 1 bubble", "own trick cleared", "buttons play hint pass", "clock 0",
        "countdown"},
       false,
       false},
      {"a new trick the own seat must open",
       8,
       4,
       9,
       kNobody,
       kNobody,
       {"cleared trick", "pass 1 bubble", "own trick cleared", "buttons play hint", "clock 0",
        "countdown"},
       false,
       true},
      {"the game is over",
       8,
       4,
       10,
       kNobody,
       kNobody,
       {"cleared trick", "pass 1 bubble", "own trick cleared", "clock 0", "countdown"},
       false,
       false},
      {"both declarations elsewhere",
       8,
       4,
       2,
       1,
       2,
       {"cleared", "pass 1 bubble", "own trick cleared", "buttons play hint pass give-up",
        "clock 0", "countdown"},
       false,
       false},
      {"the own declaration",
       8,
       4,
       2,
       0,
       2,
       {"cleared", "pass 1 bubble", "own trick cleared", "buttons play hint pass", "clock 0",
        "countdown"},
       false,
       false},
  };
  // Each case starts from a fresh seating. TurnNoticeCount is 0 only for the opening sub-code 1.
  // LastPlay.Type starts at 2, so a sub-code other than 2 shows that it was cleared. From the
  // cases: sub-code 1 forces the hearts 7 lead, 9 opens a new trick the seat must play into, and
  // 10 shows no buttons. Pass is offered only on sub-code 2. Give-up shows only when both the
  // declarer and the counter-declarer sit at other positions. An own action gets no bubble.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state = {};
    SetUp();
    state.TurnNoticeCount = c.sub == 1 ? 0 : 3;
    state.DeclarerPos = c.declarer;
    state.CounterDeclarerPos = c.counter;
    state.LastPlay.Type = 2;
    game.calls.clear();
    Apply(TurnNotice(c.actor, c.next, c.sub));
    EXPECT_EQ(game.calls, c.calls);
    EXPECT_EQ(state.MustLeadHeart7, c.must_lead_heart7);
    EXPECT_EQ(state.MustPlay, c.must_play);
    EXPECT_EQ(state.TurnActive, c.next == 4);
    EXPECT_EQ(state.LastPlay.Type, c.sub == 2 ? 2 : 0) << "a new trick has nothing to beat";
    EXPECT_EQ(state.CountdownSeconds, 15);
  }
}

TEST_F(GameFlowTest, HiddenModeTurnsLastOneSecond) {
  state.HiddenMode = true;
  // The packet asks for 20 seconds, but hidden mode makes both values 1.
  Apply(TurnNotice(8, 4, 2, {}, 20));
  EXPECT_EQ(state.TurnSeconds, 1);
  EXPECT_EQ(state.CountdownSeconds, 1);
}

TEST_F(GameFlowTest, AnotherSeatsPlayFillsItsTrickAndShrinksItsStack) {
  state.SpeakingSeat = 3;
  // Actor mask 8 is position 1: its play silences the seat that was speaking, 3, and it becomes
  // the speaking seat.
  Apply(TurnNotice(8, 1, 2, Cards({"Qs", "Qd"})));
  EXPECT_EQ(game.calls.back(), "countdown");
  EXPECT_EQ(game.calls[game.calls.size() - 3], "play starting 1");
  EXPECT_EQ(game.calls[game.calls.size() - 2], "play 1 silences 3");
  EXPECT_EQ(state.SpeakingSeat, 1);
  EXPECT_EQ(state.CurrentTrick[1].Count, 2);
  EXPECT_EQ(state.CurrentTrick[1].Slots[1], 1);
  EXPECT_EQ(state.SeatBlocks[1].CardCount, 6);
  EXPECT_EQ(state.PlayedCount[1], 2);
  EXPECT_EQ(state.LastPlay.Type, 2);
  // A card code keeps the rank in the high byte and the suit in the low one: queen 12 times 256,
  // plus spades.
  EXPECT_EQ(state.LastPlay.Cards[0], 12 * 256 + kSuitSpades);

  Apply(TurnNotice(8, 1, 2, Cards({"Ks"})));
  EXPECT_EQ(state.PreviousTrick[1].Count, 2) << "the earlier play is the previous one now";
  // The earlier play becomes the previous trick, and the new card takes the next picture slot
  // after 0 and 1.
  EXPECT_EQ(state.CurrentTrick[1].Slots[0], 2) << "the seat's next picture";
}

TEST_F(GameFlowTest, SeatsThatEmptyTheirHandsTakeThePlacesInOrder) {
  for (int p = 1; p < kSeats; ++p) state.SeatBlocks[p].CardCount = 1;
  state.SeatBlocks[0].CardCount = 0;
  state.FinishedCount = 0;
  // Positions 1, 2 and 3 each play their last card in turn and take places 1, 2 and 3.
  for (std::uint8_t mask : {8, 1, 2}) Apply(TurnNotice(mask, 4, 2, Cards({"9s"})));
  EXPECT_EQ(state.SeatBlocks[1].FinishPlace, 1);
  EXPECT_EQ(state.SeatBlocks[2].FinishPlace, 2);
  EXPECT_EQ(state.SeatBlocks[3].FinishPlace, 3);

  state = {};
  SetUp();
  state.FinishedCount = 3;
  state.SeatBlocks[1].CardCount = 1;
  state.SeatBlocks[1].FinishPlace = 4;
  // With three seats finished already, the place set before stays 4.
  Apply(TurnNotice(8, 4, 2, Cards({"9s"})));
  EXPECT_EQ(state.SeatBlocks[1].FinishPlace, 4) << "the fourth to finish gets no badge";
}

TEST_F(GameFlowTest, PlayingANineWithBothJokersListsTheNaturalCardFirst) {
  Deal(state, {Card("bj", 31), Card("sj", 30), Card("Kh", 5), Card("9c", 12), Card("5d", 3)});
  state.TurnActive = true;
  RaisedSlots raised;
  // The raised hand indices 0, 1 and 3 hold the two jokers and the 9 of clubs.
  raised.raised = {0, 1, 3};
  const PlayOutcome out = SubmitPlay(state, raised);
  ASSERT_EQ(out.Outcome, PlayOutcome::kSent);
  EXPECT_EQ(out.Play[3], 7);
  EXPECT_EQ(out.Play[6], 4);
  EXPECT_EQ(out.Play[15], 2);
  EXPECT_EQ(out.Play[17], 3);
  EXPECT_EQ(out.Play[18], 3);
  // Bytes 20 on hold picture slots, not codes: the natural 9 with slot 12 comes first, then the
  // jokers with slots 31 and 30, and byte 23 stays empty.
  EXPECT_EQ(out.Play[20], 12);
  EXPECT_EQ(out.Play[21], 31);
  EXPECT_EQ(out.Play[22], 30);
  EXPECT_EQ(out.Play[23], 0);
  // Slots lists the raised hand indices, not picture slots.
  EXPECT_EQ(out.Slots, (std::vector<std::int16_t>{0, 1, 3}));
  EXPECT_FALSE(state.TurnActive) << "no second play can be queued";
  EXPECT_EQ(state.CurrentTrick[0].Count, 3);
  EXPECT_EQ(state.SeatBlocks[0].CardCount, 2);
  EXPECT_EQ(state.LastPlay.Type, 3);

  EXPECT_EQ(SubmitPlay(state, raised).Outcome, PlayOutcome::kRefused) << "the cards are gone";
}

TEST_F(GameFlowTest, PlaysThatAreRefusedOrComeAfterTheTurnSendNothing) {
  Deal(state, Cards({"Ks", "Qh", "10d", "10c", "7h"}));
  RaisedSlots raised;
  state.TurnActive = true;
  EXPECT_EQ(SubmitPlay(state, raised).Outcome, PlayOutcome::kRefused) << "nothing raised";
  raised.raised = {0, 1};
  EXPECT_EQ(SubmitPlay(state, raised).Outcome, PlayOutcome::kRefused) << "two ranks";
  raised.raised = {4};
  state.MustLeadHeart7 = false;
  state.LastPlay = MakeLastPlay(Cards({"9s"}), 1);
  EXPECT_EQ(SubmitPlay(state, raised).Outcome, PlayOutcome::kRefused) << "7 under 9";
  // A refused play leaves the turn open so another choice can be tried.
  EXPECT_TRUE(state.TurnActive);

  raised.raised = {0};
  state.TurnActive = false;
  // Outside the turn nothing is sent and the hand keeps its five cards.
  EXPECT_EQ(SubmitPlay(state, raised).Outcome, PlayOutcome::kNotSent);
  EXPECT_EQ(state.SeatBlocks[0].CardCount, 5);
}

TEST_F(GameFlowTest, PlayingThreeOfEightLeavesFiveInOrder) {
  Deal(state, Cards({"As", "Kh", "Qs", "10d", "10c", "10h", "8s", "7h"}));
  state.TurnActive = true;
  RaisedSlots raised;
  raised.raised = {3, 4, 5};
  ASSERT_EQ(SubmitPlay(state, raised).Outcome, PlayOutcome::kSent);
  std::vector<int> slots;
  for (const HandEntry& e : OwnHand(state)) slots.push_back(e.Slot);
  // The three 10s leave, and the other cards keep their slots in order.
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 6, 7}));
}

TEST_F(GameFlowTest, EmptyingTheHandTakesTheNextPlace) {
  Deal(state, Cards({"As"}));
  state.TurnActive = true;
  state.FinishedCount = 1;
  RaisedSlots raised;
  raised.raised = {0};
  const PlayOutcome out = SubmitPlay(state, raised);
  EXPECT_TRUE(out.Finished);
  // One seat finished already, so this seat takes place 2.
  EXPECT_EQ(state.SeatBlocks[0].FinishPlace, 2);
}

TEST_F(GameFlowTest, PassGiveUpAndDeclarationPackets) {
  state.TurnActive = true;
  const std::optional<Packet> pass = PassTurn(state);
  ASSERT_TRUE(pass);
  // A pass is sub-code 1, a give-up sub-code 3.
  EXPECT_EQ((*pass)[15], 1);
  EXPECT_TRUE(state.TurnActed);

  Deal(state, Cards({"Ks", "7d"}));
  std::optional<Packet> give_up = GiveUp(state);
  ASSERT_TRUE(give_up);
  EXPECT_EQ((*give_up)[15], 3);
  EXPECT_EQ((*give_up)[16], 0) << "no hearts 7: bytes 16, 17 and 20 stay 0";
  EXPECT_EQ((*give_up)[17], 0);
  EXPECT_EQ((*give_up)[20], 0);
  Deal(state, Cards({"Ks", "7h"}), {4, 6});
  give_up = GiveUp(state);
  EXPECT_EQ((*give_up)[16], 1);
  EXPECT_EQ((*give_up)[17], 1);
  // When the hand holds the hearts 7, bytes 16 and 17 become 1 and byte 20 names its picture slot,
  // 6, given to Deal.
  EXPECT_EQ((*give_up)[20], 6) << "the picture slot of the hearts 7";
  EXPECT_TRUE(state.GaveUp);

  state.TurnActive = false;
  EXPECT_FALSE(PassTurn(state));
  EXPECT_FALSE(GiveUp(state));

  state.DeclareFirstPass = true;
  const int codes[] = {
      ChooseDeclaration(state, 0).value()[11], ChooseDeclaration(state, 0).value()[11],
      ChooseDeclaration(state, 1).value()[11], ChooseDeclaration(state, 2).value()[11]};
  // During the first pass, choice 0 gives code 1 and then 3 when chosen again; choices 1 and 2
  // give codes 2 and 4.
  EXPECT_EQ(std::vector<int>(std::begin(codes), std::end(codes)), (std::vector<int>{1, 3, 2, 4}));
  // Choice 3 sends nothing, and after these calls the declare phase is over.
  EXPECT_FALSE(ChooseDeclaration(state, 3));
  EXPECT_FALSE(state.DeclarePhase);
}

TEST_F(GameFlowTest, ThreeSettlementsShowNothingAndTheFourthSettlesTheGame) {
  state.Players[0].Coins = 1000;
  state.Players[1].Coins = 300;
  state.DeclarerPos = 2;
  // Each settlement is for one seat; only the fourth fills the board. Mask 8 at position 1 takes
  // place 4 with outcome 2 and shows its 400 as a loss.
  Apply(Settlement({8, 4, 2, 400, 400, 7, Cards({"9s", "Kd", "3c"})}));
  Apply(Settlement({4, 1, 1, 120, 116, 40}));
  Apply(Settlement({1, 2, 1, 300, 291, 0}));
  EXPECT_EQ(game.calls, (std::vector<std::string>{"settlement", "settlement", "settlement"}));
  // The stake 0x80000064 shows that the stake is read as unsigned: 2147483648 plus 100.
  Apply(Settlement({2, 3, 0, 0, 0, 41}, 0x80000064));
  EXPECT_EQ(game.calls.back(), "settled");
  const SettlementBoard& b = game.board;

  const std::u16string stake = u"房间条数：2147483748金币";  // unsigned: the top bit counts
  EXPECT_EQ(b.Details[0], (std::vector<std::u16string>{stake, u"", u"第 1 名", u"", u"", u"", u"",
                                                       u"总分：120金币", u"===================",
                                                       u"", u"扣税3%", u"", u"总分：116金币"}));
  EXPECT_EQ(b.Summaries[0], std::vector<std::u16string>{u"最终分：116金币"});
  EXPECT_EQ(b.HeroGrades[0], u"116");
  // Outcome 1 with place 1: the final 116 is added to the own 1000 coins, and the tax line appears
  // because 116 is below 120.
  EXPECT_EQ(state.Players[0].Coins, 1116);
  EXPECT_EQ(state.Players[0].WinCount, 1);
  EXPECT_EQ(b.LevelTitles[0], u"第四十级");

  EXPECT_EQ(b.Details[1], (std::vector<std::u16string>{stake, u"", u"第 4 名", u"", u"", u"", u"",
                                                       u"总分：- 400金币", u"===================",
                                                       u"", u"", u"", u"总分：- 400金币"}));
  EXPECT_EQ(b.Summaries[1], std::vector<std::u16string>{u"总分：- 400金币"});
  EXPECT_EQ(b.HeroGrades[1], u"-400");
  // The 300 coins less 400 would go negative, so they stop at 0.
  EXPECT_EQ(state.Players[1].Coins, 0) << "coins never go below zero";
  EXPECT_EQ(state.Players[1].LossCount, 1);
  EXPECT_EQ(b.RunningTotals[1], u"-400");
  EXPECT_EQ(state.SeatBlocks[1].CardCount, 3);
  // The three revealed cards become the seat's hand, sorted with the king first.
  EXPECT_EQ(CardRank(state.SeatBlocks[1].Cards[0].Code), 13) << "revealed cards are sorted";
  EXPECT_TRUE(b.Revealed[1]);
  EXPECT_FALSE(b.Revealed[0]);

  // Only the declarer's detail lines carry the "宣" multiplier.
  EXPECT_EQ(b.Details[2][4], u"宣 ×3") << "the declarer at position 2";
  EXPECT_EQ(b.Details[1][4], u"");
  EXPECT_EQ(b.LevelTitles[2], u"") << "level 0 keeps the label";
  EXPECT_EQ(b.LevelTitles[3], u"") << "level 41 keeps the label";
  EXPECT_EQ(b.Summaries[3], std::vector<std::u16string>{u"总分： 0金币"});
  EXPECT_EQ(b.HeroGrades[3], u"0");
  EXPECT_EQ(b.CoinLabels[0], u"1116金币");
  // The game number is padded with spaces to twelve characters.
  EXPECT_EQ(b.HeroNumber, u"1           ");
  EXPECT_TRUE(b.OwnWon);
  EXPECT_EQ(state.GameNumber, 1);
  EXPECT_FALSE(state.InGame);
  EXPECT_FALSE(state.ReadyLatched);
  // The board ends the game, releases the ready latch and resets the countdown to 15.
  EXPECT_EQ(state.CountdownSeconds, 15);
}

TEST_F(GameFlowTest, AfterADeclarationAndACounterOnlyThoseTwoKeepTheirLines) {
  state.DeclarerPos = 1;
  state.CounterDeclarerPos = 3;
  // All four seats settle the same way; only the declarer at 1 and the counter-declarer at 3 get
  // lines.
  for (std::uint8_t mask : {4, 8, 1, 2}) Apply(Settlement({mask, 1, 2, 10, 10}));
  EXPECT_TRUE(game.board.Details[0].empty());
  EXPECT_TRUE(game.board.Details[2].empty());
  EXPECT_TRUE(game.board.Summaries[2].empty());
  EXPECT_EQ(game.board.Details[1][4], u"宣 ×4");
  EXPECT_EQ(game.board.Details[3][4], u"反宣 ×4");
}

TEST(LevelTitleTest, FortyTitles) {
  // Levels 1 to 40 get a title; 0 and 41 get an empty string.
  EXPECT_EQ(LevelTitle(1), u"第一级");
  EXPECT_EQ(LevelTitle(10), u"第十级");
  EXPECT_EQ(LevelTitle(11), u"第十一级");
  EXPECT_EQ(LevelTitle(20), u"第二十级");
  EXPECT_EQ(LevelTitle(39), u"第三十九级");
  EXPECT_EQ(LevelTitle(40), u"第四十级");
  EXPECT_EQ(LevelTitle(0), u"");
  EXPECT_EQ(LevelTitle(41), u"");
}

}  // namespace
}  // namespace heming
