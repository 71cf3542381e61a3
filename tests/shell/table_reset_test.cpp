/*
 * Drives a table into a mid-game state and checks that ResetTable clears it, at both screen
 * scales. TableSnapshot records every direct child of the surface together with the state fields a
 * reset may write. Running the reset twice and comparing snapshots shows that a second run changes
 * nothing. Further tests check the reduced-scale numbers the reset produces and that player
 * identity, ready marks and the connection flag survive it.
 */
#include "shell/table_reset.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <vector>

#include "table_fixture.h"

namespace heming {
namespace {

// Holds both the integer geometry and the exact fractional rect, so a change that rounds to the
// same pixels still shows up. The defaulted == compares all five fields.
struct ControlSnapshot {
  QString name;
  bool hidden;
  bool enabled;
  QRect geometry;
  ControlRect exact;
  bool operator==(const ControlSnapshot&) const = default;
};

// Everything the reset may touch: every control on the surface and the state fields.
struct TableSnapshot {
  // Stored in findChildren order, and the vector comparison is positional, so a reset that added
  // or reordered surface children would make two snapshots differ.
  std::vector<ControlSnapshot> controls;
  std::array<SeatBlock, kSeats> seats;
  std::int16_t hand_top;
  std::array<TrickRecord, kSeats> current, previous;
  std::array<std::int16_t, kSeats> played;
  std::int16_t speaking, declare_ticks, declare_seconds, declarer, counter_declarer, turn_notices,
      reconnect_attempts, reconnect_countdown;
  bool declare_phase, must_lead, holds_heart7, gave_up;

  bool operator==(const TableSnapshot& o) const {
    // Seats are compared on play area, card count and finishing place only; seat mask and account
    // are checked by LeavesPlayersReadyMarksAndTheConnectionAlone.
    auto same_seats = [&] {
      for (int p = 0; p < kSeats; ++p) {
        const SeatBlock& a = seats[p];
        const SeatBlock& b = o.seats[p];
        if (a.PlayAreaX != b.PlayAreaX || a.PlayAreaY != b.PlayAreaY ||
            a.CardCount != b.CardCount || a.FinishPlace != b.FinishPlace) {
          return false;
        }
      }
      return true;
    };
    return controls == o.controls && same_seats() && hand_top == o.hand_top &&
           current == o.current && previous == o.previous && played == o.played &&
           speaking == o.speaking && declare_ticks == o.declare_ticks &&
           declare_seconds == o.declare_seconds && declarer == o.declarer &&
           counter_declarer == o.counter_declarer && turn_notices == o.turn_notices &&
           reconnect_attempts == o.reconnect_attempts &&
           reconnect_countdown == o.reconnect_countdown && declare_phase == o.declare_phase &&
           must_lead == o.must_lead && holds_heart7 == o.holds_heart7 && gave_up == o.gave_up;
  }
};

TableSnapshot Snapshot(LaidOutTable& t) {
  TableSnapshot s;
  // Only direct children of Pic1 are recorded; widgets nested inside them do not enter the
  // snapshot.
  for (QWidget* w : t.form.Pic1()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    s.controls.push_back(
        {w->objectName(), w->isHidden(), w->isEnabled(), w->geometry(), ExactRect(w)});
  }
  const TableState& st = t.state;
  s.seats = st.SeatBlocks;
  s.hand_top = t.form.View().HandTop;
  s.current = st.CurrentTrick;
  s.previous = st.PreviousTrick;
  s.played = st.PlayedCount;
  s.speaking = st.SpeakingSeat;
  s.declare_ticks = st.DeclareTicks;
  s.declare_seconds = st.DeclareSeconds;
  s.declarer = st.DeclarerPos;
  s.counter_declarer = st.CounterDeclarerPos;
  s.turn_notices = st.TurnNoticeCount;
  s.reconnect_attempts = st.ReconnectAttempts;
  s.reconnect_countdown = st.ReconnectCountdown;
  s.declare_phase = st.DeclarePhase;
  s.must_lead = st.MustLeadHeart7;
  s.holds_heart7 = st.HoldsHeart7;
  s.gave_up = st.GaveUp;
  return s;
}

// The table as a game leaves it: cards out, shrunk and disabled, stacks, badges,
// bubbles, markers, buttons, the clock, and the per-game counters running.
void PlayAGame(LaidOutTable& t) {
  // Every value set here differs from what the reset is expected to produce, so each expectation
  // catches a field that was left alone.
  TableState& st = t.state;
  TableControls& c = t.c;
  for (int slot = 0; slot < kCardSlots; ++slot) {
    c.cardImage0[slot]->show();
    c.cardImage0[slot]->setEnabled(false);
    // The rect is 80 x 108 scaled by 0.78125 (62.5 x 84.375) at a fractional left of 500.5, so the
    // reset must resize the card without moving it.
    Place(c.cardImage0[slot], {500.5f, 435, 62.5f, 84.375f});
    c.cardImage3[slot]->show();
  }
  for (QLabel* w : c.shanImage) w->show();
  for (QLabel* w : c.first) w->show();
  for (QLabel* w : c.Speak) w->show();
  for (QLabel* w : c.Du) w->show();
  for (QLabel* w : c.btnJiaofen) {
    w->show();
    w->setEnabled(true);
  }
  for (int i = 0; i < kActionButtons; ++i) {
    // Operation 0 to 3 are shown and 4 to 6 hidden, all enabled; the reset expects the opposite
    // visibility and all disabled, so both directions are exercised.
    c.Operation[i]->setVisible(i < 4);
    c.Operation[i]->setEnabled(true);
  }
  c.Time_Img->show();
  c.Number->show();
  for (int p = 0; p < kSeats; ++p) {
    st.SeatBlocks[p].PlayAreaX = 1;
    st.SeatBlocks[p].PlayAreaY = 2;
    st.SeatBlocks[p].CardCount = 3;
    st.SeatBlocks[p].FinishPlace = static_cast<std::int16_t>(p);
    st.CurrentTrick[p].Slots.fill(7);
    st.CurrentTrick[p].Count = 2;
    st.PreviousTrick[p].Slots[26] = 5;
    st.PlayedCount[p] = 6;
  }
  st.SpeakingSeat = 3;
  st.DeclarePhase = true;
  st.DeclareTicks = 9;
  st.DeclareSeconds = 2;
  st.DeclarerPos = 1;
  st.CounterDeclarerPos = 2;
  st.TurnNoticeCount = 17;
  st.ReconnectAttempts = 3;
  st.ReconnectCountdown = 4;
  st.MustLeadHeart7 = st.HoldsHeart7 = st.GaveUp = true;
}

class TableResetAtBothScales : public ::testing::TestWithParam<QSize> {};

// The first reset clears the game; the second must leave every control and field exactly as the
// first did.
TEST_P(TableResetAtBothScales, ClearsAGameAndRunningItTwiceEqualsOnce) {
  LaidOutTable t(GetParam().width(), GetParam().height());
  PlayAGame(t);
  ResetTable(t.state, t.form.View(), t.c);
  const TableSnapshot once = Snapshot(t);
  ResetTable(t.state, t.form.View(), t.c);
  EXPECT_TRUE(Snapshot(t) == once);

  const TableControls& c = t.c;
  for (int slot = 0; slot < kCardSlots; ++slot) {
    EXPECT_TRUE(c.cardImage0[slot]->isHidden());
    EXPECT_TRUE(c.cardImage0[slot]->isEnabled());
    EXPECT_TRUE(c.cardImage3[slot]->isHidden());
  }
  for (QLabel* w : c.shanImage) EXPECT_TRUE(w->isHidden());
  for (int p = 0; p < kSeats; ++p) {
    EXPECT_TRUE(c.first[p]->isHidden());
    EXPECT_TRUE(c.Speak[p]->isHidden());
    EXPECT_TRUE(c.Du[p]->isHidden());
    EXPECT_TRUE(c.btnJiaofen[p]->isHidden());
    EXPECT_FALSE(c.btnJiaofen[p]->isEnabled());
    // After the reset each seat has finishing place 4 and a card count of 0.
    EXPECT_EQ(t.state.SeatBlocks[p].FinishPlace, 4);
    EXPECT_EQ(t.state.SeatBlocks[p].CardCount, 0);
    EXPECT_EQ(t.state.CurrentTrick[p], TrickRecord{});
    EXPECT_EQ(t.state.PreviousTrick[p], TrickRecord{});
  }
  // Play, hint, pass and give up go away; sort, last round and restore stay, greyed.
  for (int i = 0; i < kActionButtons; ++i) {
    EXPECT_EQ(c.Operation[i]->isHidden(), i < 4) << i;
    EXPECT_FALSE(c.Operation[i]->isEnabled()) << i;
  }
  EXPECT_TRUE(c.Time_Img->isHidden());
  EXPECT_TRUE(c.Number->isHidden());
  EXPECT_EQ(t.state.DeclarerPos, kNobody);
  EXPECT_EQ(t.state.CounterDeclarerPos, kNobody);
  // The reset puts the declaration timer at 8 seconds, not zero.
  EXPECT_EQ(t.state.DeclareSeconds, 8);
  // Only seat 0 keeps its played count of 6; seats 1 to 3 go back to 0.
  EXPECT_EQ(t.state.PlayedCount, (std::array<std::int16_t, 4>{6, 0, 0, 0}));
  EXPECT_EQ(t.state.SpeakingSeat, 0);
  EXPECT_FALSE(t.state.MustLeadHeart7 || t.state.HoldsHeart7 || t.state.GaveUp ||
               t.state.DeclarePhase);
}

// Test names come out as Screen1024x768 and Screen800x600.
INSTANTIATE_TEST_SUITE_P(BothScales, TableResetAtBothScales,
                         ::testing::Values(QSize(1024, 768), QSize(800, 600)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return "Screen" + std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

// Checks the reduced-scale play areas, hand row and card size after a reset.
TEST(TableResetTest, ReducedTablePlayAreasHandRowAndCardSize) {
  LaidOutTable t(800, 600);
  PlayAGame(t);
  ResetTable(t.state, t.form.View(), t.c);
  EXPECT_EQ(t.state.SeatBlocks[0].PlayAreaX, 391);
  EXPECT_EQ(t.state.SeatBlocks[0].PlayAreaY, 340);
  EXPECT_EQ(t.state.SeatBlocks[2].PlayAreaX, 312);
  EXPECT_EQ(t.form.View().HandTop, 441);
  // A card a game had shrunk is 90 x 120 scaled again, where it stood.
  EXPECT_EQ(ExactRect(t.c.cardImage0[4]), (ControlRect{500.5f, 435, 70.3125f, 93.75f}));
  // Shown as 70 x 94 once 70.3125 and 93.75 are rounded.
  EXPECT_EQ(t.c.cardImage0[4]->size(), QSize(70, 94));
}

// Sets player details before the game, then expects the reset to leave all of them as they were.
TEST(TableResetTest, LeavesPlayersReadyMarksAndTheConnectionAlone) {
  LaidOutTable t(1024, 768);
  t.c.Nid[1]->setText(QStringLiteral("[新手] 小明"));
  t.c.Cash[1]->setText(QStringLiteral("1200金币"));
  t.c.OK[1]->show();
  t.c.Tou[1]->setPixmap(QPixmap(70, 62));
  t.state.Online = true;
  t.state.SeatBlocks[1].SeatMask = 4;
  t.state.SeatBlocks[1].AccountId = u"ming";
  PlayAGame(t);
  ResetTable(t.state, t.form.View(), t.c);
  EXPECT_EQ(t.c.Nid[1]->text(), QStringLiteral("[新手] 小明"));
  EXPECT_EQ(t.c.Cash[1]->text(), QStringLiteral("1200金币"));
  EXPECT_FALSE(t.c.OK[1]->isHidden());
  EXPECT_FALSE(t.c.Tou[1]->pixmap().isNull());
  EXPECT_TRUE(t.state.Online);
  EXPECT_EQ(t.state.SeatBlocks[1].SeatMask, 4);
  EXPECT_EQ(t.state.SeatBlocks[1].AccountId, u"ming");
}

}  // namespace
}  // namespace heming
