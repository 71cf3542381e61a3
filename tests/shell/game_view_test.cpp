/*
 * Drives the game view through a laid-out table: each test builds a fresh GameTable, which applies
 * a deal while it is constructed. It then feeds turn, declaration or settlement notices or
 * synthetic mouse events. Finally it checks label rects, shown pictures, visibility, countdown
 * flags and the packets queued on the connection. GameView and PlayActions share the fixture's
 * state, form and hooks, so a notice applied through the view changes what the actions see. Sent
 * drains the outgoing queue, so tests call it once to drop earlier packets before the action under
 * test.
 */
#include "shell/game_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <set>

#include "model/game_flow.h"
#include "net/transport.h"
#include "results/game_records.h"
#include "results/score_window.h"
#include "shell/play_actions.h"
#include "shell/play_notice_window.h"
#include "table/picture_resources.h"
#include "table_fixture.h"

namespace heming {
namespace {

// Each seat is one bit; the deal, every turn notice and the settlements name seats by these
// values.
constexpr std::uint8_t kOwn = 1;  // the own seat; then left 2, across 4, right 8
constexpr std::uint8_t kLeft = 2;
constexpr std::uint8_t kAcross = 4;
constexpr std::uint8_t kRight = 8;

// MakeCardCode takes suit before rank, with zero as its third argument; its result is
// dereferenced, so every call here must pass values it accepts.
CardCode Card(int rank, int suit, int id) {
  return *MakeCardCode(static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank), 0,
                       static_cast<std::uint8_t>(id));
}

// Dealt in this order; sorted it reads A♠ K♣ 9♠ 9♥ 9♣ 7♥ 5♣ 3♦, and as sorting moves
// only the codes, slot k then shows the k-th of them.
const std::vector<CardCode> kHand = {Card(14, kSuitSpades, 8), Card(13, kSuitClubs, 7),
                                     Card(9, kSuitSpades, 4),  Card(9, kSuitHearts, 5),
                                     Card(9, kSuitClubs, 9),   Card(7, kSuitHearts, 3),
                                     Card(5, kSuitClubs, 2),   Card(3, kSuitDiamonds, 1)};

// Compares by pixels, so a label matches a resource picture when it shows the same image, whatever
// pixmap object holds it.
QImage Shown(const QLabel* label) { return label->pixmap().toImage(); }

// A failed extraction adds a non-fatal failure naming the id, and the image of the pixmap as it
// stands is still returned.
QImage Picture(int id) {
  QPixmap pixmap;
  EXPECT_TRUE(ExtractResourcePicture(id, pixmap)) << id;
  return pixmap.toImage();
}

// sendEvent delivers synchronously, so the widget's handler has run when this returns; the pressed
// button is also the only one held.
void Press(QWidget* widget, Qt::MouseButton button) {
  const QPointF at = QRectF(widget->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Moves over a button to show its hover picture, and over Pic1 to restore the normal one.
void Move(QWidget* widget) {
  const QPointF at = QRectF(widget->rect()).center();
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// The release holds no buttons, as after a real click, and lands at the same centre as the press.
void Click(QWidget* widget) {
  Press(widget, Qt::LeftButton);
  const QPointF at = QRectF(widget->rect()).center();
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// A laid-out table with the game's view and the player's actions; the waits of the
// deal's slides only note where the eight hand pictures stand.
struct GameTable : LaidOutTable {
  // The base LaidOutTable builds state, form and hooks before these members; view is declared
  // before actions because actions is built from it.
  GameView view{state, form, hooks};
  PlayActions actions{state, form, view};
  // One entry per wait call: the Left of each of the eight hand labels at that moment, so a test
  // can trace every card's slide.
  std::vector<std::array<float, kCardSlots>> pauses;

  GameTable(int width, int height) : LaidOutTable(width, height) {
    // Replaced before the deal, so each wait inside ApplyDeal records positions instead of
    // pausing.
    hooks.WaitMilliseconds = [this](int) {
      std::array<float, kCardSlots> lefts{};
      for (int k = 0; k < kCardSlots; ++k) lefts[k] = ExactRect(c.cardImage0[k]).Left;
      pauses.push_back(lefts);
    };
    // The own seat must be set before the deal; the 10 in the deal later shows as the Number
    // label's text.
    state.SeatBlocks[0].SeatMask = kOwn;
    state.Online = true;
    ApplyDeal(state, {kOwn, 10, kHand}, view);
  }

  void Turn(std::uint8_t actor, std::uint8_t next, std::uint8_t sub_code,
            std::vector<CardCode> cards = {}) {
    // The notice's type is its card count: a pass or lead passes 0, the four tens below pass 4.
    const int type = static_cast<int>(cards.size());
    ApplyTurnNotice(state, {actor, next, sub_code, std::move(cards), 15}, type, view);
  }

  // Drains every queued packet in queue order; calling it and ignoring the result clears whatever
  // was queued earlier.
  std::vector<Packet> Sent() {
    std::vector<Packet> packets;
    Packet p;
    while (RemovePacketToSend(connection, p)) packets.push_back(p);
    return packets;
  }

  // Looks the code up in the picture tables built for this table's scale, so the expected picture
  // matches the table size.
  QImage CardPicture(CardCode code) {
    return Picture(form.View().Pictures.CardPictures[CardPictureIndex(code)]);
  }
};

TEST(GameViewTest, DealSlidesEachCardIntoItsSlotAndShowsTheSortedHand) {
  struct Case {
    int width, height;
    // Left that every card starts its slide from, the final Left of each slot, and the hand's Top.
    float source;
    int lefts[8];
    float hand_top;
    ControlRect stack;  // after the eighth card; full scale: the picture's own size
  };
  // 800 / 1024, the reduced scale; the stack's expected size is 154 × 128 scaled by it.
  const float r = 0.78125f;
  const Case cases[] = {
      {1024, 768, 800, {300, 320, 340, 359, 379, 399, 419, 439}, 565, {0, 0, 0, 0}},
      {800, 600, 625, {234, 255, 276, 297, 318, 339, 361, 382}, 441, {0, 0, 154 * r, 128 * r}},
  };
  for (const Case& cs : cases) {
    GameTable t(cs.width, cs.height);
    SCOPED_TRACE(cs.width);
    // One wait per slide step for each of the eight cards.
    ASSERT_EQ(t.pauses.size(), 8u * kSlideSteps);
    for (int k = 0; k < kCardSlots; ++k) {
      // Card k's waits start at index k × kSlideSteps; the first shows it at the source and the
      // last at its slot, e.g. at 1024 wide slot 3 goes from 800 to 359.
      EXPECT_FLOAT_EQ(t.pauses[k * kSlideSteps][k], cs.source) << k;
      EXPECT_FLOAT_EQ(t.pauses[k * kSlideSteps + kSlideSteps - 1][k], cs.lefts[k]) << k;
      const ControlRect card = ExactRect(t.c.cardImage0[k]);
      EXPECT_EQ(card.Left, cs.lefts[k]) << k;
      EXPECT_EQ(card.Top, cs.hand_top) << k;
      EXPECT_TRUE(t.c.cardImage0[k]->isVisible()) << k;
      EXPECT_EQ(Shown(t.c.cardImage0[k]), t.CardPicture(kHand[k])) << k;
    }
    // Each of the three other seats' stacks shows picture 7 of its row after the deal.
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(t.c.shanImage[j]->isVisible());
      EXPECT_EQ(Shown(t.c.shanImage[j]), Picture(t.form.View().Pictures.StackPictures[j][7]));
      // The full-scale case gives a zero stack width, so its size is not checked.
      if (cs.stack.Width > 0) {
        EXPECT_FLOAT_EQ(ExactRect(t.c.shanImage[j]).Width, cs.stack.Width);
        EXPECT_FLOAT_EQ(ExactRect(t.c.shanImage[j]).Height, cs.stack.Height);
      }
    }
    // The declaration prompt and the clock at the deal's spot.
    EXPECT_TRUE(t.c.btnJiaofen[0]->isVisible());
    EXPECT_TRUE(t.c.btnJiaofen[1]->isVisible());
    EXPECT_FALSE(t.c.btnJiaofen[2]->isVisible());
    EXPECT_EQ(ExactRect(t.c.btnJiaofen[1]).Top, ExactRect(t.c.btnJiaofen[0]).Top);
    EXPECT_EQ(t.c.Number->text(), QStringLiteral("10"));
    // The clock's Left scales with the screen width: 800 at 1024, 625 at 800.
    EXPECT_FLOAT_EQ(ExactRect(t.c.Time_Img).Left, 800 * cs.width / 1024.0f);
  }
}

TEST(GameViewTest, OtherSeatsPlaysStandInTheirPlayAreasAndTheirStacksShrink) {
  GameTable t(1024, 768);
  // The left seat's lead carries no cards; the follow then plays one card and hands the turn
  // across.
  t.Turn(kLeft, kLeft, command::kSubLead);
  t.Turn(kLeft, kAcross, command::kSubFollow, {Card(8, kSuitHearts, 20)});
  EXPECT_EQ(ExactRect(t.c.cardImage1[0]), (ControlRect{255, 310, 80, 108}));
  EXPECT_TRUE(t.c.cardImage1[0]->isVisible());
  EXPECT_EQ(Shown(t.c.cardImage1[0]), t.CardPicture(Card(8, kSuitHearts, 20)));
  // One card played drops the left seat's stack from picture 7 to 6.
  EXPECT_EQ(Shown(t.c.shanImage[0]), Picture(t.form.View().Pictures.StackPictures[0][6]));

  t.Turn(kAcross, kRight, command::kSubFollow,
         {Card(10, kSuitHearts, 21), Card(10, kSuitClubs, 22), Card(10, kSuitSpades, 23),
          Card(10, kSuitDiamonds, 24)});
  for (int k = 0; k < 4; ++k) {
    const ControlRect card = ExactRect(t.c.cardImage2[k]);
    // Across's play area Left 400 plus 74.7, then 17.6 per card: card 3 stands at 527.5.
    EXPECT_NEAR(card.Left, 400 + 74.7 + 17.6 * k, 1e-3) << k;
    EXPECT_EQ(card.Top, 215) << k;
    EXPECT_TRUE(t.c.cardImage2[k]->isVisible()) << k;
  }
  // Four cards played take the across stack from 7 to 3.
  EXPECT_EQ(Shown(t.c.shanImage[1]), Picture(t.form.View().Pictures.StackPictures[1][3]));
}

TEST(GameViewTest, PassBubbleAndClockFollowTheSeats) {
  struct Case {
    std::uint8_t passer;
    // Index of the Speak label that shows this seat's bubble.
    int position;
    int picture;
  };
  // Only the right seat uses a picture of its own.
  const Case cases[] = {{kLeft, 1, kPassBubblePicture},
                        {kAcross, 2, kPassBubblePicture},
                        {kRight, 3, kPassBubbleRightPicture}};
  for (const Case& cs : cases) {
    GameTable t(1024, 768);
    t.Turn(kOwn, kOwn, command::kSubLead);
    // The opening notice shows no bubble; a later pass does.
    EXPECT_FALSE(t.c.Speak[cs.position]->isVisible());
    // Each case's seat passes with no cards and hands the turn back to the own seat.
    t.Turn(cs.passer, kOwn, command::kSubFollow);
    EXPECT_TRUE(t.c.Speak[cs.position]->isVisible()) << cs.position;
    EXPECT_EQ(Shown(t.c.Speak[cs.position]), Picture(cs.picture)) << cs.position;
    // The clock moves to (750, 600) once the turn comes back to the own seat.
    EXPECT_EQ(ExactRect(t.c.Time_Img).Left, 750);
    EXPECT_EQ(ExactRect(t.c.Time_Img).Top, 600);
    EXPECT_TRUE(t.connection.Tasks.TurnCountdownTask.Flag);
  }
}

TEST(GameViewTest, PlaySendsTheRaisedCardsAndMovesThemToTheOwnPlayArea) {
  // Two ways to play, each run on a fresh table with the same raised cards.
  const std::vector<std::pair<const char*, std::function<void(GameTable&)>>> ways = {
      {"play button", [](GameTable& t) { Click(t.c.Operation[0]); }},
      {"right click on a card", [](GameTable& t) { Press(t.c.cardImage0[7], Qt::RightButton); }},
  };
  for (const auto& [way, play] : ways) {
    SCOPED_TRACE(way);
    GameTable t(1024, 768);
    t.Turn(kLeft, kOwn, command::kSubLead);
    ASSERT_TRUE(t.c.Operation[0]->isVisible());
    // Clears earlier packets so only the play remains to be counted.
    t.Sent();
    // Slots 2, 3 and 4 hold the three nines; raising one moves its Top from 565 up to 541.
    for (int slot : {2, 3, 4}) Press(t.c.cardImage0[slot], Qt::LeftButton);
    EXPECT_EQ(ExactRect(t.c.cardImage0[3]).Top, 541);
    play(t);

    const std::vector<Packet> sent = t.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Command(), command::kPlay);
    // Byte 15 holds the play sub-command, bytes 17 and 18 both hold 3 for this three-card play,
    // and bytes 20 to 22 the card ids in any order: 4, 5 and 9 are the nines.
    EXPECT_EQ(sent[0][Packet::kSeat], kOwn);
    EXPECT_EQ(sent[0][15], command::kPlayCards);
    EXPECT_EQ(sent[0][17], 3);
    EXPECT_EQ(sent[0][18], 3);
    EXPECT_EQ((std::multiset<int>{sent[0][20], sent[0][21], sent[0][22]}),
              (std::multiset<int>{4, 5, 9}));
    for (int i = 0; i < 3; ++i) {
      const ControlRect card = ExactRect(t.c.cardImage0[2 + i]);
      // Played cards line up from the own play area's 500 less 64.8, 17.6 apart: 435.2, 452.8,
      // 470.4.
      EXPECT_NEAR(card.Left, 500 - 64.8 + 17.6 * i, 1e-3) << i;
      EXPECT_EQ(card.Top, 435) << i;
      EXPECT_EQ(card.Width, 80) << i;
      EXPECT_EQ(card.Height, 108) << i;
    }
    // The five cards left close up from 340, 19.8 apart, at the hand's Top.
    const int remaining[] = {0, 1, 5, 6, 7};
    for (int i = 0; i < 5; ++i) {
      const ControlRect card = ExactRect(t.c.cardImage0[remaining[i]]);
      EXPECT_NEAR(card.Left, 340 + 19.8 * i, 1e-3) << i;
      EXPECT_EQ(card.Top, 565) << i;
    }
    // A play ends the turn: the buttons and the clock hide.
    EXPECT_FALSE(t.state.TurnActive);
    EXPECT_FALSE(t.c.Operation[0]->isVisible());
    EXPECT_FALSE(t.c.Time_Img->isVisible());
    // A second play finds the turn over and sends nothing.
    t.actions.SubmitPlay();
    EXPECT_TRUE(t.Sent().empty());
  }
}

TEST(GameViewTest, RefusedPlayShowsTheNoticeUntilAPlaySucceeds) {
  GameTable t(1024, 768);
  t.Turn(kLeft, kOwn, command::kSubLead);
  t.Sent();
  Click(t.c.Operation[0]);  // nothing raised
  // The refused-play notice window opens with its title and message set.
  EXPECT_TRUE(t.form.ChuPai().isVisible());
  EXPECT_EQ(t.form.ChuPai().windowTitle(), QStringLiteral("出牌非法"));
  EXPECT_EQ(t.form.ChuPai().Label2->text(), QStringLiteral("不符合规则！"));

  Press(t.c.cardImage0[2], Qt::LeftButton);
  Press(t.c.cardImage0[7], Qt::LeftButton);  // 9♠ and 3♦ are no play
  Click(t.c.Operation[0]);
  EXPECT_TRUE(t.form.ChuPai().isVisible());
  EXPECT_TRUE(t.Sent().empty());
  EXPECT_TRUE(t.state.TurnActive);
  EXPECT_EQ(ExactRect(t.c.cardImage0[7]).Top, 541);  // the selection stays raised

  Press(t.c.cardImage0[7], Qt::LeftButton);  // lowered again
  Click(t.c.Operation[0]);
  // With only the 9♠ raised the play is accepted, the notice hides and one packet goes out.
  EXPECT_FALSE(t.form.ChuPai().isVisible());
  EXPECT_EQ(t.Sent().size(), 1u);
}

TEST(GameViewTest, HintRaisesAProposalAndPassHidesTheTurn) {
  GameTable t(1024, 768);
  t.Turn(kLeft, kOwn, command::kSubLead);
  t.Sent();
  // Operation[1] is the hint button.
  Click(t.c.Operation[1]);
  // The lowest card first, raised by the hint's fixed 20 pixels.
  EXPECT_EQ(ExactRect(t.c.cardImage0[7]).Top, 545);
  // Operation[6] lowers the proposal back to the hand's Top.
  Click(t.c.Operation[6]);
  EXPECT_EQ(ExactRect(t.c.cardImage0[7]).Top, 565);

  // The own seat plays the 3♦ and across answers, so the turn returns with a card to follow.
  t.Turn(kOwn, kAcross, command::kSubFollow, {Card(3, kSuitDiamonds, 1)});
  t.Turn(kAcross, kOwn, command::kSubFollow, {Card(13, kSuitHearts, 30)});
  t.Sent();
  // Operation[2] passes: one packet with kPass at byte 15, every play button hidden and the
  // countdown stopped.
  Click(t.c.Operation[2]);
  const std::vector<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][15], command::kPass);
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(t.c.Operation[b]->isVisible()) << b;
  EXPECT_FALSE(t.connection.Tasks.TurnCountdownTask.Flag);
}

TEST(GameViewTest, DeclarationButtonsSendTheChoiceOfTheirState) {
  GameTable t(1024, 768);
  t.Sent();
  Click(t.c.btnJiaofen[1]);  // 宣
  std::vector<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Command(), command::kDeclaration);
  // Byte 11 carries the declaration choice.
  EXPECT_EQ(sent[0][11], command::kDeclare);
  EXPECT_FALSE(t.c.btnJiaofen[1]->isVisible());

  // Another seat declares: 反宣 and 过 are offered; the timeout, which has cleared the
  // first pass by then, clicks 过.
  GameTable u(1024, 768);
  // The right seat's declaration puts its mark in Du[3] and bubble in Speak[3], and sets
  // DeclareState[1] to 2, which sets what button 1 now offers.
  ApplyDeclarationNotice(u.state, {kRight, command::kDeclare, 8}, u.view);
  EXPECT_EQ(u.c.Du[3]->text(), QStringLiteral("宣"));
  EXPECT_TRUE(u.c.Speak[3]->isVisible());
  EXPECT_EQ(u.form.View().DeclareState[1], 2);
  EXPECT_TRUE(u.c.btnJiaofen[1]->isVisible());
  u.Sent();
  u.state.DeclareFirstPass = false;
  u.actions.ClickDeclaration(u.state.DeclareDefault);
  sent = u.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][11], command::kNoCounterDeclaration);
  EXPECT_FALSE(u.c.btnJiaofen[0]->isVisible());
}

TEST(GameViewTest, ButtonsShowHoverPicturesUntilTheMouseMovesOverTheTable) {
  GameTable t(1024, 768);
  struct Case {
    QLabel* button;
    int normal;
    int hover;
  };
  // Picture ids of each button's normal and hover state.
  const Case cases[] = {{t.c.Operation[4], 187, 188},
                        {t.c.Operation[6], 191, 192},
                        {t.c.btnJiaofen[1], 430, 431},
                        {t.c.btnJiaofen[0], 184, 185}};
  for (const Case& cs : cases) {
    Move(cs.button);
    // The hover picture stays until the mouse moves over the surface Pic1.
    EXPECT_EQ(Shown(cs.button), Picture(cs.hover)) << cs.hover;
    Move(t.c.Pic1);
    EXPECT_EQ(Shown(cs.button), Picture(cs.normal)) << cs.normal;
  }
  // Sort and last round do nothing else.
  t.Sent();
  Click(t.c.Operation[4]);
  Click(t.c.Operation[5]);
  EXPECT_TRUE(t.Sent().empty());
}

TEST(GameViewTest, SettlementFillsTheBoardAndRevealsTheOtherHands) {
  struct Case {
    bool spectator;
    bool hidden;
  };
  // Three cases: a player, a spectator, and a player in hidden mode.
  for (const Case cs : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << cs.spectator << cs.hidden);
    GameTable t(1024, 768);
    // The records go to a temporary directory removed after each case, so each case stores and
    // reloads its own game 1.
    QTemporaryDir records;
    t.form.Records() = GameRecords(GameRecordPath(records.path()));
    t.state.IsSpectator = cs.spectator;
    t.state.HiddenMode = cs.hidden;
    // One settlement per seat, the own seat winning; only across has cards left.
    for (std::uint8_t seat : {kOwn, kLeft, kAcross, kRight}) {
      wire::Settlement s;
      s.Stake = 100;
      s.Seat = seat;
      s.Outcome = seat == kOwn ? wire::Settlement::kWon : wire::Settlement::kLost;
      s.Total = s.FinalAmount = 50;
      if (seat == kAcross) s.RemainingCards = {Card(6, kSuitHearts, 40), Card(12, kSuitClubs, 41)};
      ApplySettlement(t.state, s, t.view);
    }
    ScoreWindow& score = t.form.Score();
    EXPECT_EQ(score.State[0]->item(0)->text(), QStringLiteral("房间条数：100金币"));
    EXPECT_EQ(score.State[4]->item(0)->text(), QStringLiteral("最终分：50金币"));
    // Hidden mode fills the score window but keeps it closed.
    EXPECT_EQ(score.isVisible(), !cs.hidden);
    // The seat across shows its two cards face up, sorted, right of its play area.
    EXPECT_EQ(Shown(t.c.cardImage2[0]), t.CardPicture(Card(12, kSuitClubs, 41)));
    // The second remaining card: 400 − 54.9 + 17.6 + 100 = 462.7.
    EXPECT_NEAR(ExactRect(t.c.cardImage2[1]).Left, 400 - 90 * 0.61 + 17.6 + 100, 1e-3);
    EXPECT_TRUE(t.c.cardImage2[1]->isVisible());
    for (QLabel* stack : t.c.shanImage) EXPECT_FALSE(stack->isVisible());
    EXPECT_EQ(t.c.Sysmsg[0]->item(0)->text(), QStringLiteral("请点击【继续】按钮继续游戏！"));
    EXPECT_EQ(t.c.Sysmsg[1]->item(0)->text(), QStringLiteral("游戏将在15秒内开始"));
    // Spectators get no start countdown and no Number label.
    EXPECT_EQ(t.connection.Tasks.StartCountdownTask.Flag, !cs.spectator);
    EXPECT_EQ(t.c.Number->isVisible(), !cs.spectator);
    // The board is stored as game 1: cleared and loaded again, it reads the same.
    for (QListWidget* list : score.State) list->clear();
    t.form.Records().LoadGameRecord(score.State, 1);
    ASSERT_EQ(score.State[4]->count(), 1);
    EXPECT_EQ(score.State[0]->item(0)->text(), QStringLiteral("房间条数：100金币"));
    EXPECT_EQ(score.State[4]->item(0)->text(), QStringLiteral("最终分：50金币"));
  }
}

}  // namespace
}  // namespace heming
