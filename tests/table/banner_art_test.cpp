#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <vector>

#include "resources/picture_catalogue.h"
#include "table/picture_resources.h"

namespace heming {
namespace {

// Table units: the top banner stands at y 0, the bottom one ends at the table's
// bottom (768), and the reduced table stretches banners and controls alike.
constexpr int kBottomBannerTop = 768 - 117;

QImage PictureImage(int id) {
  QPixmap pixmap;
  EXPECT_TRUE(ExtractResourcePicture(id, pixmap)) << "id " << id;
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The wood is brown (green about 0.6 of red, or less); the gold of the ornaments
// lifts the green above two thirds of the red.
int GoldenPixels(const QImage& image, const QRect& box) {
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qGreen(p) * 3 > qRed(p) * 2) ++count;
    }
  }
  return count;
}

TEST(BannerArtTest, OrnamentsLeaveTheCaptionsAndTheChatBoxClear) {
  const QImage top = PictureImage(kTopBannerPicture);
  const QImage bottom = PictureImage(kBottomBannerPicture);
  ASSERT_EQ(top.size(), QSize(1024, 96));
  ASSERT_EQ(bottom.size(), QSize(1024, 117));
  struct Area {
    const char* What;
    const QImage& Banner;
    QRect Box;  // in table units
  };
  const auto below = [](int left, int top, int width, int height) {
    return QRect(left, top - kBottomBannerTop, width, height);
  };
  // Name, coins and level stand from y 15 (top seats) or 700 (own seat), 20 apart,
  // and run up to 160 wide.
  const std::vector<Area> clear = {
      {"left seat's captions", top, QRect(165, 15, 160, 69)},
      {"opposite seat's captions", top, QRect(509, 15, 160, 69)},
      {"right seat's captions", top, QRect(852, 15, 160, 69)},
      {"own captions", bottom, below(181, 700, 160, 64)},
      {"message lines", bottom, below(312, 696, 281, 26)},
      {"chat line", bottom, below(312, 732, 250, 33)},
      {"chat log button", bottom, below(594, 695, 25, 33)},
  };
  for (const Area& area : clear) {
    EXPECT_EQ(GoldenPixels(area.Banner, area.Box), 0) << area.What;
  }
  // The ornaments are still drawn, between each avatar and its captions.
  for (const Area& area : std::vector<Area>{{"left gap", top, QRect(77, 15, 88, 62)},
                                            {"opposite gap", top, QRect(420, 15, 89, 62)},
                                            {"right gap", top, QRect(763, 15, 89, 62)},
                                            {"own gap", bottom, below(95, 668, 86, 90)}}) {
    EXPECT_GT(GoldenPixels(area.Banner, area.Box), 30) << area.What;
  }
}

}  // namespace
}  // namespace heming
