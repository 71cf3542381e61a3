/*
 * Pins what BuildPictureTables gives for scales 1.0 and 0.78125. It covers card indexes mapped to
 * picture ids, the toolbar, action, stack, avatar and place arrays, and the card-index guard. It
 * also requires that every id the tables hold, or the table code uses directly, has a catalogue
 * entry with positive sizes. Both tables are built once at namespace scope and only read by the
 * tests.
 */
#include "table/picture_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "resources/picture_catalogue.h"

namespace heming {
namespace {

// These are built during static initialization, before any test runs, and no test changes them.
const PictureTables kBig = BuildPictureTables(1.0f);
const PictureTables kSmall = BuildPictureTables(0.78125f);

TEST(PictureTablesTest, CardEntriesOfBothSets) {
  struct Case {
    int index;
    int big;
    int small;
  };
  // In the big set each card index is its own picture id. The small set maps to ids from 301 up,
  // except the back at index 18.
  const Case cases[] = {
      {62, 62, 340},  // ace of spades
      {15, 15, 302},  // 2 of diamonds
      {13, 13, 313},  // K of diamonds
      {14, 14, 301},  // ace of diamonds opens the small suit
      {3, 3, 303},   {19, 19, 316}, {31, 31, 315},
      {47, 47, 328}, {51, 51, 342}, {16, 16, 353},  // small joker
      {17, 17, 354},                                // big joker
      {18, 18, 18},                                 // the back is big in both sets
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kBig.CardPictures[c.index], c.big) << "index " << c.index;
    EXPECT_EQ(kSmall.CardPictures[c.index], c.small) << "index " << c.index;
  }
  // kNoPicture marks the slots the guard must reject; the same slots are empty in both sets.
  for (int empty : {0, 1, 2, 32, 33, 34, 48, 49, 50}) {
    EXPECT_EQ(kBig.CardPictures[empty], kNoPicture) << empty;
    EXPECT_EQ(kSmall.CardPictures[empty], kNoPicture) << empty;
  }
  // Only the first suit row carries entries past the 2.
  EXPECT_EQ(kBig.CardPictures[34], kNoPicture);
  EXPECT_EQ(kBig.CardPictures[50], kNoPicture);
}

TEST(PictureTablesTest, ButtonAndSeatTables) {
  // The small toolbar shares the big one's first two slots, then runs from 283 at slot 2 to 300 at
  // slot 19.
  EXPECT_EQ(kBig.ToolbarPictures[0], 150);
  EXPECT_EQ(kBig.ToolbarPictures[19], 169);
  EXPECT_EQ(kSmall.ToolbarPictures[0], 150);
  EXPECT_EQ(kSmall.ToolbarPictures[1], 151);
  EXPECT_EQ(kSmall.ToolbarPictures[2], 283);
  EXPECT_EQ(kSmall.ToolbarPictures[19], 300);

  // Both sets hold the same action buttons, with 435 at both slot 10 and slot 11.
  const std::array<int, 18> actions = {178, 179, 180, 181, 182, 183, 184, 185, 186,
                                       434, 435, 435, 187, 188, 189, 190, 191, 192};
  EXPECT_EQ(kBig.ActionButtonPictures, actions);
  EXPECT_EQ(kSmall.ActionButtonPictures, actions);

  // Each small stack row starts at 260 and ends at 267.
  for (const auto& stack : kSmall.StackPictures) {
    EXPECT_EQ(stack[0], 260);
    EXPECT_EQ(stack[7], 267);
  }
  EXPECT_EQ(kBig.DialogButtonPictures[7], 177);
  EXPECT_EQ(kBig.DeclareButtonPictures[3], 433);
  EXPECT_EQ(kBig.DeclareBubblePictures[0], 436);
  EXPECT_EQ(kBig.AvatarPictures[19], 259);
  EXPECT_EQ(kBig.OkPictures, (std::array<int, 4>{280, 281, 282, 280}));
  EXPECT_EQ(kBig.PlacePictures, (std::array<int, 3>{360, 361, 362}));
}

// Both sets must reject every empty slot, every index at or past 64 and every negative index, and
// accept each slot that holds a picture.
TEST(PictureTablesTest, GuardRejectsIndexesWithoutCardPicture) {
  for (const PictureTables* tables : {&kBig, &kSmall}) {
    for (int index : {32, 130, 0, 2, 34, 48, 50, 64, 66, 80, 127, 128, -1, -16}) {
      EXPECT_FALSE(IsValidCardPictureIndex(*tables, index)) << index;
    }
    for (int index : {3, 15, 16, 17, 18, 19, 31, 35, 47, 51, 62, 63}) {
      EXPECT_TRUE(IsValidCardPictureIndex(*tables, index)) << index;
    }
  }
}

// Gathers every id from both tables, the named constants, three ids used without a table, and the
// whole range between the background and the pressed minimize picture. It then asks the catalogue
// for each one, so any gap in that range fails.
TEST(PictureTablesTest, EveryTableEntryAndDirectIdIsInTheSet) {
  std::vector<int> ids;
  for (const PictureTables* t : {&kBig, &kSmall}) {
    for (int id : t->CardPictures) {
      if (id != kNoPicture) ids.push_back(id);
    }
    for (const auto& stack : t->StackPictures) ids.insert(ids.end(), stack.begin(), stack.end());
    ids.insert(ids.end(), t->ToolbarPictures.begin(), t->ToolbarPictures.end());
    ids.insert(ids.end(), t->DialogButtonPictures.begin(), t->DialogButtonPictures.end());
    ids.insert(ids.end(), t->ActionButtonPictures.begin(), t->ActionButtonPictures.end());
    ids.insert(ids.end(), t->DeclareButtonPictures.begin(), t->DeclareButtonPictures.end());
    ids.insert(ids.end(), t->DeclareBubblePictures.begin(), t->DeclareBubblePictures.end());
    ids.insert(ids.end(), t->AvatarPictures.begin(), t->AvatarPictures.end());
    ids.insert(ids.end(), t->OkPictures.begin(), t->OkPictures.end());
    ids.insert(ids.end(), t->PlacePictures.begin(), t->PlacePictures.end());
  }
  for (int id : {kPassBubblePicture, kPassBubbleRightPicture, kPhrase1Picture, kPhrase2Picture,
                 kPhrase1HoverPicture, kPhrase2HoverPicture, 130, 135, 232}) {
    ids.push_back(id);
  }
  // The loop adds nothing if kTableBackgroundPicture is greater than kMinimizePressedPicture.
  for (int id = kTableBackgroundPicture; id <= kMinimizePressedPicture; ++id) ids.push_back(id);
  for (int id : ids) EXPECT_NE(FindPictureSpec(id), nullptr) << "id " << id;
}

TEST(PictureCatalogueTest, IdsAreUniqueAndSizesFitTheirControls) {
  std::set<int> seen;
  for (const PictureSpec& picture : PictureCatalogue()) {
    // The insert gives false in its second member for an id already seen.
    EXPECT_TRUE(seen.insert(picture.Id).second) << "duplicate id " << picture.Id;
    EXPECT_GT(picture.Width, 0);
    EXPECT_GT(picture.Height, 0);
  }
  struct Size {
    int id, width, height;
  };
  // 800x600 is the 1024x768 background at the 0.78125 scale. Big cards are 92x122, small cards
  // 72x95, and the back and the first stack picture are 78x103.
  const Size sizes[] = {{62, 92, 122},
                        {16, 92, 122},
                        {18, 78, 103},
                        {340, 72, 95},
                        {354, 72, 95},
                        {240, 85, 90},
                        {259, 85, 90},
                        {260, 78, 103},
                        {267, 166, 129},
                        {kTableBackgroundPicture, 1024, 768},
                        {kReducedTableBackgroundPicture, 800, 600},
                        {kBottomBannerPicture, 1024, 117},
                        {kTopBannerPicture, 1024, 96},
                        {kClockPicture, 81, 38},
                        {kWebFramePicture, 82, 80},
                        {kLocationPanelPicture, 394, 39},
                        {kFrameSkinPicture, 46, 220},
                        {kCloseHoverPicture, 16, 16},
                        {kPhrase1Picture, 57, 13}};
  for (const Size& s : sizes) {
    const PictureSpec* picture = FindPictureSpec(s.id);
    ASSERT_NE(picture, nullptr) << s.id;
    EXPECT_EQ(picture->Width, s.width) << s.id;
    EXPECT_EQ(picture->Height, s.height) << s.id;
  }
  // Ids 500 and 0 have no entry, matching the ids ExtractResourcePicture refuses.
  EXPECT_EQ(FindPictureSpec(500), nullptr);
  EXPECT_EQ(FindPictureSpec(0), nullptr);
}

}  // namespace
}  // namespace heming
