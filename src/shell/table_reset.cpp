/*
 * Resets the per-game model state, then recomputes the scale-dependent play areas and hand row. It
 * then puts every game control back into its idle, hidden state.
 */
#include "shell/table_reset.h"

#include <QLabel>

namespace heming {

void ResetTable(TableState& state, TableViewState& view, TableControls& c) {
  ResetTableState(state);
  for (QLabel* bubble : c.Speak) bubble->hide();
  if (c.Talk != nullptr) c.Talk->hide();

  const std::array<PlayArea, kSeats> areas = ComputePlayAreas(view.ScaleX, view.ScaleY);
  for (int p = 0; p < kSeats; ++p) {
    state.SeatBlocks[p].PlayAreaX = areas[p].X;
    state.SeatBlocks[p].PlayAreaY = areas[p].Y;
  }

  view.HandTop = ComputeHandTop(view.ScaleY);

  // Only the size is set; the hand pictures keep their positions.
  const Placement hand_card{{}, {}, 90 * view.ScaleX, 120 * view.ScaleY};
  for (int slot = 0; slot < kCardSlots; ++slot) {
    c.cardImage0[slot]->hide();
    c.cardImage0[slot]->setEnabled(true);
    Place(c.cardImage0[slot], hand_card);
    c.cardImage1[slot]->hide();
    c.cardImage2[slot]->hide();
    c.cardImage3[slot]->hide();
  }

  for (QLabel* stack : c.shanImage) stack->hide();
  c.Time_Img->hide();
  c.Number->hide();
  for (QLabel* badge : c.first) badge->hide();
  for (QLabel* marker : c.Du) marker->hide();
  for (QLabel* button : c.btnJiaofen) {
    button->setEnabled(false);
    button->hide();
  }
  // All action buttons are disabled, but only the small buttons 4 to 6 stay visible.
  for (int i = 0; i < kActionButtons; ++i) {
    c.Operation[i]->setEnabled(false);
    c.Operation[i]->setVisible(i >= 4);
  }
}

}  // namespace heming
