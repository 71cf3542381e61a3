// Backgrounds of the score board, the hero list and the player card. The windows put
// their controls on top; the boxes drawn here frame the spots those controls take.
#include <QLinearGradient>
#include <QRadialGradient>

#include "draw_common.h"

namespace heming::picgen {

namespace {

const QColor kGold(0xd4, 0xa6, 0x40);
const QColor kPaleGold(0xf4, 0xd4, 0x80);

// A lacquered panel filling the picture: dark centre light, gold double rim.
void PaintPanel(QPainter& p, const QRectF& area, QColor centre, QColor edge) {
  QRadialGradient light(area.center(), std::max(area.width(), area.height()) * 0.7);
  light.setColorAt(0, centre);
  light.setColorAt(1, edge);
  p.fillRect(area, light);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x20, 0x0c, 0x04), 2));
  p.drawRect(area.adjusted(1, 1, -1, -1));
  p.setPen(QPen(kGold, 1.5));
  p.drawRoundedRect(area.adjusted(3.5, 3.5, -3.5, -3.5), 6, 6);
}

// A recessed box that a list or a group of captions stands in.
void PaintWell(QPainter& p, const QRectF& box, QColor fill) {
  p.setPen(QPen(QColor(0, 0, 0, 120), 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 4, 4);
  p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 150), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
}

// The spot of an avatar: a gold frame around a dark field.
void PaintAvatarFrame(QPainter& p, const QRectF& avatar) {
  p.setPen(QPen(kPaleGold, 1.5));
  p.setBrush(QColor(0x10, 0x08, 0x04));
  p.drawRoundedRect(avatar.adjusted(-2, -2, 2, 2), 3, 3);
}

// The close button that the windows' two transparent close spots lie over.
void PaintClosePlaque(QPainter& p, const QRectF& box) {
  QLinearGradient fill(0, box.top(), 0, box.bottom());
  fill.setColorAt(0, QColor(0xd0, 0x50, 0x38));
  fill.setColorAt(1, QColor(0x80, 0x18, 0x10));
  p.setPen(QPen(kPaleGold, 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 5, 5);
  const QPointF c = box.center();
  const double r = std::min(box.width(), box.height()) * 0.25;
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
  p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

void PaintTitle(QPainter& p, const QRectF& box, const QString& text, int pixels) {
  DrawCaption(p, box, text, CaptionFont(pixels), kPaleGold, QColor(0, 0, 0, 200));
}

// Score: four seat columns 160 wide from x 8: avatar (45 × 41) and name at the top,
// the detail list at y 88 (145 × 326), the summary list at y 424 (145 × 50).
QImage DrawScoreBoard(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height, Qt::black);
  QPainter p(&image);
  PreparePainter(p);
  PaintPanel(p, QRectF(0, 0, picture.Width, picture.Height), QColor(0x7a, 0x24, 0x18),
             QColor(0x36, 0x0c, 0x06));
  PaintTitle(p, QRectF(200, 4, 240, 24), QStringLiteral("战 绩 板"), 18);
  PaintClosePlaque(p, QRectF(594, 8, 40, 24));
  for (int i = 0; i < 4; ++i) {
    const double left = 8 + 160 * i;
    PaintWell(p, QRectF(left - 3, 29, 151, 54), QColor(0x2a, 0x0a, 0x04, 200));
    PaintAvatarFrame(p, QRectF(left, 32, 45, 41));
    PaintWell(p, QRectF(left - 3, 85, 151, 332), QColor(0x2a, 0x0a, 0x04, 200));
    PaintWell(p, QRectF(left - 3, 421, 151, 56), QColor(0x2a, 0x0a, 0x04, 200));
  }
  return image;
}

// Hero: the game-number column at x 8 (121 wide), four seat columns at x 136, 264,
// 392, 528 with avatar (41 × 41) and name at the top and their lists at y 72
// (310 high); the totals line at y 408 on a light band so its red figures read well.
QImage DrawHeroList(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height, Qt::black);
  QPainter p(&image);
  PreparePainter(p);
  PaintPanel(p, QRectF(0, 0, picture.Width, picture.Height), QColor(0x1c, 0x4a, 0x5e),
             QColor(0x08, 0x18, 0x22));
  PaintTitle(p, QRectF(200, 2, 256, 20), QStringLiteral("英 雄 榜"), 16);
  PaintClosePlaque(p, QRectF(602, 7, 44, 19));
  const QColor well(0x04, 0x10, 0x18, 200);
  PaintWell(p, QRectF(5, 24, 127, 44), well);
  PaintWell(p, QRectF(5, 69, 127, 316), well);
  constexpr double kColumns[4] = {136, 264, 392, 528};
  constexpr double kWidths[4] = {121, 121, 129, 121};
  for (int i = 0; i < 4; ++i) {
    PaintWell(p, QRectF(kColumns[i] - 3, 20, kWidths[i] + 6, 48), well);
    PaintAvatarFrame(p, QRectF(kColumns[i], 24, 41, 41));
    PaintWell(p, QRectF(kColumns[i] - 3, 69, kWidths[i] + 6, 316), well);
  }
  QLinearGradient band(0, 398, 0, 440);
  band.setColorAt(0, QColor(0xfb, 0xf0, 0xd4));
  band.setColorAt(1, QColor(0xe8, 0xd2, 0xa0));
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(band);
  p.drawRoundedRect(QRectF(8, 398, picture.Width - 16, 42), 5, 5);
  return image;
}

// Information: captions from x 22 and values from x 128 on nine rows 32 apart from
// y 40; the name of the card stands above them.
QImage DrawPlayerCard(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height, Qt::black);
  QPainter p(&image);
  PreparePainter(p);
  PaintPanel(p, QRectF(0, 0, picture.Width, picture.Height), QColor(0x24, 0x3a, 0x5a),
             QColor(0x0a, 0x12, 0x22));
  PaintTitle(p, QRectF(10, 8, picture.Width - 20, 24), QStringLiteral("玩家信息"), 16);
  p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 110), 1));
  for (int row = 0; row < 9; ++row) {
    const double y = 40 + 32 * row + 25.5;
    p.drawLine(QPointF(16, y), QPointF(picture.Width - 16, y));
  }
  p.drawLine(QPointF(120.5, 40), QPointF(120.5, 40 + 32 * 9 - 6));
  return image;
}

}  // namespace

QImage DrawWindowBackground(const PictureSpec& picture) {
  switch (picture.Variant) {
    case 1:
      return DrawHeroList(picture);
    case 2:
      return DrawPlayerCard(picture);
    default:
      return DrawScoreBoard(picture);
  }
}

}  // namespace heming::picgen
