#include "shell/table_reset.h"

#include <QLabel>

namespace heming {

void ResetTable(TableState& state, TableControls& c) {
  for (QLabel* bubble : c.Speak) bubble->hide();
  if (c.Talk != nullptr) c.Talk->hide();

  const std::array<PlayArea, kSeats> areas = ComputePlayAreas(state.ScaleX, state.ScaleY);
  for (int p = 0; p < kSeats; ++p) {
    state.SeatBlocks[p].PlayAreaX = areas[p].X;
    state.SeatBlocks[p].PlayAreaY = areas[p].Y;
    state.SeatBlocks[p].FinishPlace = 4;
  }

  state.HandTop = ComputeHandTop(state.ScaleY);

  const Placement hand_card{{}, {}, 90 * state.ScaleX, 120 * state.ScaleY};
  for (int slot = 0; slot < kCardSlots; ++slot) {
    c.cardImage0[slot]->hide();
    c.cardImage0[slot]->setEnabled(true);
    Place(c.cardImage0[slot], hand_card);
    c.cardImage1[slot]->hide();
    c.cardImage2[slot]->hide();
    c.cardImage3[slot]->hide();
  }

  for (QLabel* stack : c.shanImage) stack->hide();
  for (SeatBlock& seat : state.SeatBlocks) seat.CardCount = 0;

  c.Time_Img->hide();
  c.Number->hide();
  for (QLabel* badge : c.first) badge->hide();

  state.CurrentTrick.fill({});
  state.PreviousTrick.fill({});

  state.DeclarePhase = false;
  state.DeclareTicks = 0;
  state.DeclareSeconds = 8;
  for (int p = 1; p < kSeats; ++p) state.PlayedCount[p] = 0;
  state.SpeakingSeat = 0;
  state.ReconnectAttempts = 0;
  state.ReconnectCountdown = 0;
  state.MustLeadHeart7 = false;
  state.TurnNoticeCount = 0;

  for (QLabel* marker : c.Du) marker->hide();
  state.DeclarerPos = kNobody;
  state.CounterDeclarerPos = kNobody;

  for (QLabel* button : c.btnJiaofen) {
    button->setEnabled(false);
    button->hide();
  }
  state.GaveUp = false;

  for (int i = 0; i < kActionButtons; ++i) {
    c.Operation[i]->setEnabled(false);
    c.Operation[i]->setVisible(i >= 4);
  }

  state.HoldsHeart7 = false;
}

}  // namespace heming
