#include "table/picture_tables.h"

namespace heming {

namespace {

constexpr int kSmallCardBase = 300;
constexpr int kSmallJoker = 353;
constexpr int kBigJoker = 354;

void FillCardPictures(PictureTables& tables, bool big) {
  for (int s = 0; s < 4; ++s) {
    if (big) {
      // Only the first suit carries the jokers and the back after its 2.
      const int last_rank = s == 0 ? 18 : 15;
      for (int r = 3; r <= last_rank; ++r) tables.CardPictures[16 * s + r] = 16 * s + r;
    } else {
      // The small set runs A, 2, 3 … K per suit.
      for (int r = 3; r <= 15; ++r) {
        const int rank_in_set = r <= 13 ? r : r - 13;
        tables.CardPictures[16 * s + r] = kSmallCardBase + 13 * s + rank_in_set;
      }
    }
  }
  if (!big) {
    tables.CardPictures[16] = kSmallJoker;
    tables.CardPictures[17] = kBigJoker;
    tables.CardPictures[18] = kCardBackPicture;
  }
}

}  // namespace

PictureTables BuildPictureTables(float scale_x) {
  const bool big = scale_x == 1.0f;
  PictureTables tables;
  FillCardPictures(tables, big);

  for (auto& stack : tables.StackPictures) {
    for (int k = 0; k < 8; ++k) stack[k] = 260 + k;
  }
  for (int i = 0; i < 20; ++i) {
    tables.ToolbarPictures[i] = big || i < 2 ? 150 + i : 281 + i;
  }
  for (int i = 0; i < 8; ++i) tables.DialogButtonPictures[i] = 170 + i;
  for (int i = 0; i <= 8; ++i) tables.ActionButtonPictures[i] = 178 + i;
  // Give up has no greyed picture of its own: the hover one stands in.
  tables.ActionButtonPictures[9] = 434;
  tables.ActionButtonPictures[10] = 435;
  tables.ActionButtonPictures[11] = 435;
  for (int i = 12; i < 18; ++i) tables.ActionButtonPictures[i] = 175 + i;
  for (int i = 0; i < 4; ++i) {
    tables.DeclareButtonPictures[i] = 430 + i;
    tables.DeclareBubblePictures[i] = 436 + i;
  }
  for (int i = 0; i < 20; ++i) tables.AvatarPictures[i] = 240 + i;
  tables.OkPictures = {280, 281, 282, 280};
  for (int i = 0; i < 3; ++i) tables.PlacePictures[i] = 360 + i;
  return tables;
}

bool IsValidCardPictureIndex(const PictureTables& tables, int index) {
  if (index < 0 || index >= static_cast<int>(tables.CardPictures.size())) return false;
  // Below rank 3 only the jokers and the back (16, 17, 18) name a picture.
  if ((index & 15) < 3 && index / 16 != 1) return false;
  return tables.CardPictures[index] != kNoPicture;
}

}  // namespace heming
