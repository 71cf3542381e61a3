/*
 * Checks the picture decoder against the catalogue and the tables. Every entry decodes at its
 * listed size, and unknown ids leave the output untouched. Small pictures are shared through one
 * cache key, while the large design pictures are decoded afresh. The card and button loaders size,
 * move and fill their labels. A second group compares pixel statistics so that suits, button
 * states, avatars, place pictures and the window icon stay visibly distinct. Each look test reads
 * pixels through PictureImage, which converts to ARGB32 so that alpha is always present.
 */
#include "table/picture_resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <cmath>
#include <vector>

#include "resources/picture_catalogue.h"
#include "table/picture_tables.h"

namespace heming {
namespace {

// A failed extraction only adds a test failure; the empty pixmap it leaves converts to an empty
// image, so the counting loops then run zero times.
QImage PictureImage(int id) {
  QPixmap pixmap;
  EXPECT_TRUE(ExtractResourcePicture(id, pixmap)) << "id " << id;
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute difference per channel, 0..255, of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
  // The loops take their size from `a` alone, so `b` must be at least as large.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  // Summing four channels per pixel and dividing by four times the pixel count gives the mean per
  // channel. For example, one channel off by 40 on every pixel gives 10.
  return sum / (4.0 * a.width() * a.height());
}

int RedPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // Only opaque, clearly red pixels count, so antialiased edges do not push a black suit above
      // the exact 0 the tests expect.
      if (qAlpha(p) > 200 && qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90) ++count;
    }
  }
  return count;
}

TEST(PictureResourcesTest, EveryPictureOfTheSetDecodesAtItsSize) {
  for (const PictureSpec& picture : PictureCatalogue()) {
    QPixmap pixmap;
    ASSERT_TRUE(ExtractResourcePicture(picture.Id, pixmap)) << "id " << picture.Id;
    EXPECT_EQ(pixmap.size(), QSize(picture.Width, picture.Height)) << "id " << picture.Id;
  }
}

TEST(PictureResourcesTest, MissingIdLeavesThePictureAndRepeatsAreShared) {
  QPixmap out;
  ASSERT_TRUE(ExtractResourcePicture(62, out));
  // The cache key names the shared pixmap data, so an unchanged key after each failed call shows
  // the output was left as it was.
  const qint64 key = out.cacheKey();
  for (int id : {0, -1, 1, 500, 520, 999, 9999}) {
    EXPECT_FALSE(ExtractResourcePicture(id, out)) << id;
    EXPECT_EQ(out.cacheKey(), key) << id;
  }
  QPixmap again;
  ASSERT_TRUE(ExtractResourcePicture(62, again));
  EXPECT_EQ(again.cacheKey(), key);
}

// A design picture is shown by one control and the table backgrounds are 3 MB
// each: none is kept once its control lets it go, and a later ask decodes it again
// to the same picture.
TEST(PictureResourcesTest, DesignPicturesAreDecodedAgainOnEachAsk) {
  for (int id : {kTableBackgroundPicture, kReducedTableBackgroundPicture, kGreenTablePicture,
                 kBlueTablePicture, kScoreBoardPicture}) {
    QPixmap first;
    QPixmap again;
    ASSERT_TRUE(ExtractResourcePicture(id, first)) << id;
    ASSERT_TRUE(ExtractResourcePicture(id, again)) << id;
    // Different keys with equal images show a fresh decode each time, not a shared copy.
    EXPECT_NE(again.cacheKey(), first.cacheKey()) << id;
    EXPECT_EQ(again.toImage(), first.toImage()) << id;
  }
}

TEST(PictureResourcesTest, CardPictureFollowsTheScaleAndTheControlsStretch) {
  const PictureTables big = BuildPictureTables(1.0f);
  const PictureTables small = BuildPictureTables(0.78125f);
  int abandoned = 0;
  auto abandon = [&] { ++abandoned; };

  QLabel stretched;
  stretched.setScaledContents(true);
  stretched.resize(90, 120);
  ASSERT_TRUE(LoadCardPicture(big, stretched, 62, abandon));
  EXPECT_EQ(stretched.size(), QSize(90, 120));
  // With scaled contents the label keeps its own 90x120 size, while the pixmap stays the
  // catalogue's full 92x122 card.
  EXPECT_EQ(stretched.pixmap().size(), QSize(92, 122));

  QLabel plain;
  ASSERT_TRUE(LoadCardPicture(small, plain, 62, abandon));
  // Without scaled contents the label is resized to its picture: at scale 0.78125, index 62 maps
  // to id 340, which is 72x95.
  EXPECT_EQ(plain.size(), QSize(72, 95));
  QPixmap expected;
  ASSERT_TRUE(ExtractResourcePicture(340, expected));
  // The same key as a direct extraction shows the card loader hands out the shared decoded pixmap.
  EXPECT_EQ(plain.pixmap().cacheKey(), expected.cacheKey());

  ASSERT_TRUE(LoadCardPicture(small, plain, 18, abandon));
  // Index 18 maps to the big picture in the small set too, so the label grows to 78x103.
  EXPECT_EQ(plain.size(), QSize(78, 103));
  EXPECT_EQ(abandoned, 0);
}

TEST(PictureResourcesTest, InvalidCardIndexAbandonsTheTableAndDrawsNothing) {
  const PictureTables tables = BuildPictureTables(1.0f);
  QLabel image;
  // A valid index needs no abandon callback, so an empty one is accepted here.
  ASSERT_TRUE(LoadCardPicture(tables, image, 3, {}));
  const qint64 before = image.pixmap().cacheKey();
  for (int index : {32, 130, 0, 64}) {
    int abandoned = 0;
    // Each rejected index must call the abandon callback exactly once and keep the pixmap shown
    // before.
    EXPECT_FALSE(LoadCardPicture(tables, image, index, [&] { ++abandoned; })) << index;
    EXPECT_EQ(abandoned, 1) << index;
    EXPECT_EQ(image.pixmap().cacheKey(), before) << index;
  }
}

TEST(PictureResourcesTest, ButtonPictureMovesAndRecordsStateEvenWhenMissing) {
  QLabel button;
  button.move(5, 470);
  std::int16_t state = 0;
  // The label takes the new x and the 66x38 size of the picture while its y of 470 stays, and the
  // state value is written back.
  ASSERT_TRUE(LoadButtonPicture(433, button, state, 2, 440));
  EXPECT_EQ(state, 2);
  EXPECT_EQ(button.pos(), QPoint(440, 470));
  EXPECT_EQ(button.size(), QSize(66, 38));
  const qint64 shown = button.pixmap().cacheKey();

  // When the picture cannot be loaded, the state and the x still change, but the old pixmap stays
  // shown.
  EXPECT_FALSE(LoadButtonPicture(440, button, state, 1, 520));
  EXPECT_EQ(state, 1);
  EXPECT_EQ(button.pos(), QPoint(520, 470));
  EXPECT_EQ(button.pixmap().cacheKey(), shown);

  // Called with the id and label alone, the loader leaves the position as it was.
  EXPECT_TRUE(LoadButtonPicture(kPassBubbleRightPicture, button));
  EXPECT_EQ(button.pos(), QPoint(520, 470));
}

TEST(PictureLooksTest, SuitsAreRedOrBlackAndTheJokersDiffer) {
  // Card picture ids are suit offset plus rank: diamonds 0, clubs 16, hearts 32, spades 48. Id 16
  // must then be a black picture and id 17 a red one.
  for (int rank : {3, 7, 10, 14, 15}) {
    EXPECT_GT(RedPixels(PictureImage(rank)), 100) << "diamonds " << rank;
    EXPECT_GT(RedPixels(PictureImage(32 + rank)), 100) << "hearts " << rank;
    EXPECT_EQ(RedPixels(PictureImage(16 + rank)), 0) << "clubs " << rank;
    EXPECT_EQ(RedPixels(PictureImage(48 + rank)), 0) << "spades " << rank;
  }
  EXPECT_EQ(RedPixels(PictureImage(16)), 0);
  EXPECT_GT(RedPixels(PictureImage(17)), 100);
  // Ids 353 and 354 are the small-set jokers in the tables test, and they must differ by more than
  // 10 per channel.
  EXPECT_GT(MeanDifference(PictureImage(353), PictureImage(354)), 10);
}

TEST(PictureLooksTest, ButtonStatesDifferVisibly) {
  const std::vector<std::vector<int>> groups = {
      {150, 151},      {152, 153}, {154, 155},        {168, 169}, {283, 284},      {299, 300},
      {170, 171},      {172, 173}, {174, 175},        {176, 177}, {178, 179, 180}, {181, 182, 183},
      {184, 185, 186}, {187, 188}, {191, 192},        {430, 431}, {432, 433},      {434, 435},
      {516, 518},      {517, 519}, {1010, 1011, 1012}};
  for (const auto& group : groups) {
    for (size_t i = 0; i < group.size(); ++i) {
      for (size_t j = i + 1; j < group.size(); ++j) {
        // Every pair in a group is compared, so the three-picture groups give three pairs each.
        EXPECT_GT(MeanDifference(PictureImage(group[i]), PictureImage(group[j])), 6)
            << group[i] << " vs " << group[j];
      }
    }
  }
}

TEST(PictureLooksTest, AvatarsAndBadgesCanBeToldApart) {
  for (int a = 240; a < 260; ++a) {
    for (int b = a + 1; b < 260; ++b) {
      // Ids 240 to 259 give 20 pictures, so 190 pairs are compared.
      EXPECT_GT(MeanDifference(PictureImage(a), PictureImage(b)), 8) << a << " vs " << b;
    }
  }
  // The place pictures 360 to 362 are compared only with their neighbours.
  EXPECT_GT(MeanDifference(PictureImage(360), PictureImage(361)), 8);
  EXPECT_GT(MeanDifference(PictureImage(361), PictureImage(362)), 8);
}

// The frame shows the icon at 16 px: the crane must still stand out from its tile there,
// and the rounded corners stay see-through.
TEST(PictureLooksTest, WindowIconKeepsItsCraneAtTheCaptionSize) {
  const QImage icon = PictureImage(kWindowIconPicture)
                          .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int white = 0, teal = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb p = icon.pixel(x, y);
      // White counts the crane's pixels, and teal counts the tile's pixels, whose green leads red
      // by more than 30.
      if (qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) ++white;
      if (qAlpha(p) > 200 && qGreen(p) > qRed(p) + 30) ++teal;
    }
  }
  EXPECT_GT(white, 8);
  EXPECT_GT(teal, 60);
  // Smooth scaling blends the corners, so these checks only ask for less than half opacity.
  EXPECT_LT(qAlpha(icon.pixel(0, 0)), 128);
  EXPECT_LT(qAlpha(icon.pixel(15, 15)), 128);
}

}  // namespace
}  // namespace heming
