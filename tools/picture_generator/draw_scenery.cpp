// The table surfaces, the banners and the window's furniture.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "draw_common.h"

namespace heming::picgen {

namespace {

constexpr double kTableWidth = 1024;
constexpr double kTableHeight = 768;
const QColor kTrimGold(0xd4, 0xa6, 0x40);

struct Felt {
  QColor centre, middle, edge, rail;
};

Felt FeltFor(int variant) {
  if (variant == 2) {
    return {QColor(0x3a, 0x72, 0xc0), QColor(0x1e, 0x4e, 0x96), QColor(0x0a, 0x1e, 0x46),
            QColor(0x10, 0x22, 0x3c)};
  }
  return {QColor(0x36, 0x9c, 0x5a), QColor(0x1d, 0x70, 0x3c), QColor(0x08, 0x34, 0x1c),
          QColor(0x3a, 0x24, 0x14)};
}

void PaintCloud(QPainter& p, QPointF at, double size, QColor colour) {
  // A curl of auspicious cloud: two spirals joined by a lobe.
  p.save();
  p.translate(at);
  p.scale(size, size);
  p.setPen(QPen(colour, 0.09, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(-1.0, -0.5, 1.0, 1.0), 0, 270 * 16);
  p.drawArc(QRectF(-0.75, -0.25, 0.5, 0.5), 90 * 16, 270 * 16);
  p.drawArc(QRectF(0.0, -0.5, 1.0, 1.0), -90 * 16, 270 * 16);
  p.drawArc(QRectF(0.25, -0.25, 0.5, 0.5), 180 * 16, -270 * 16);
  p.drawLine(QPointF(-0.5, 0.5), QPointF(0.5, 0.5));
  p.restore();
}

}  // namespace

QImage DrawTableBackground(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height, Qt::black);
  QPainter p(&image);
  PreparePainter(p);
  p.scale(picture.Width / kTableWidth, picture.Height / kTableHeight);
  const Felt felt = FeltFor(picture.Variant);

  // The room around the table, then the wooden rail, then the cloth.
  QRadialGradient room(QPointF(512, 384), 700);
  room.setColorAt(0, felt.middle);
  room.setColorAt(1, felt.edge);
  p.fillRect(QRectF(0, 0, kTableWidth, kTableHeight), room);

  const QRectF rail(18, 92, 988, 566);
  QLinearGradient wood(0, rail.top(), 0, rail.bottom());
  wood.setColorAt(0, felt.rail.lighter(170));
  wood.setColorAt(0.5, felt.rail);
  wood.setColorAt(1, felt.rail.lighter(140));
  p.setPen(QPen(felt.rail.darker(200), 2));
  p.setBrush(wood);
  p.drawRoundedRect(rail, 140, 140);

  const QRectF cloth = rail.adjusted(16, 16, -16, -16);
  QRadialGradient cloth_light(QPointF(512, 360), 560);
  cloth_light.setColorAt(0, felt.centre);
  cloth_light.setColorAt(0.65, felt.middle);
  cloth_light.setColorAt(1, felt.middle.darker(135));
  p.setPen(QPen(felt.edge, 2));
  p.setBrush(cloth_light);
  p.drawRoundedRect(cloth, 126, 126);

  // The felt's weave: a faint regular cross-hatch.
  p.save();
  QPainterPath cloth_path;
  cloth_path.addRoundedRect(cloth, 126, 126);
  p.setClipPath(cloth_path);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(255, 255, 255, 10), 1));
  for (double d = -kTableHeight; d < kTableWidth; d += 6) {
    p.drawLine(QPointF(d, 0), QPointF(d + kTableHeight, kTableHeight));
  }
  p.setPen(QPen(QColor(0, 0, 0, 14), 1));
  for (double d = 0; d < kTableWidth + kTableHeight; d += 6) {
    p.drawLine(QPointF(d, 0), QPointF(d - kTableHeight, kTableHeight));
  }
  p.restore();

  p.setPen(QPen(kTrimGold, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(cloth.adjusted(10, 10, -10, -10), 116, 116);
  p.setPen(QPen(QColor(kTrimGold.red(), kTrimGold.green(), kTrimGold.blue(), 90), 1));
  p.drawRoundedRect(cloth.adjusted(16, 16, -16, -16), 110, 110);

  if (picture.Variant == 0) {
    // The product's emblem woven into the cloth.
    const QColor woven = QColor(255, 255, 255, 34);
    QTransform place;
    place.translate(412, 250);
    place.scale(200, 130);
    p.setPen(Qt::NoPen);
    p.setBrush(woven);
    p.drawPath(place.map(CranePath()));
    p.setFont(CaptionFont(44));
    p.setPen(woven);
    p.drawText(QRectF(312, 386, 400, 60), Qt::AlignCenter, QStringLiteral("鹤鸣牌局"));
  }
  return image;
}

QImage DrawBanner(const PictureSpec& picture) {
  const bool top = picture.Variant == 1;
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter p(&image);
  PreparePainter(p);
  const double w = picture.Width;
  const double h = picture.Height;

  QLinearGradient wood(0, 0, 0, h);
  wood.setColorAt(0, top ? QColor(0x2e, 0x1a, 0x0e) : QColor(0x5a, 0x36, 0x1e));
  wood.setColorAt(1, top ? QColor(0x5a, 0x36, 0x1e) : QColor(0x2a, 0x18, 0x0c));
  p.fillRect(QRectF(0, 0, w, h), wood);

  // Grain: long, gently waving lines.
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 9; ++i) {
    const double y0 = h * (i + 0.5) / 9;
    QPainterPath grain;
    grain.moveTo(0, y0);
    for (double x = 0; x <= w; x += 32) {
      grain.lineTo(x, y0 + 2.5 * std::sin(x / 90.0 + i * 1.7));
    }
    p.setPen(QPen(QColor(0, 0, 0, 30 + (i % 3) * 10), 1));
    p.drawPath(grain);
  }

  // Gold trim on the edge that meets the table, clouds along the band.
  const double trim_y = top ? h - 5 : 1;
  p.fillRect(QRectF(0, trim_y, w, 3), kTrimGold);
  p.fillRect(QRectF(0, top ? trim_y - 2 : trim_y + 3, w, 1), kTrimGold.darker(160));
  p.fillRect(QRectF(0, top ? h - 1 : 0, w, 1), QColor(0x20, 0x10, 0x04));
  // The clouds sit only in the gaps between each seat's avatar and its captions, so
  // that no name, coin or level caption and no chat box lies over one. The banners
  // are drawn in table units and stretched with the table, so the gaps hold at both
  // scales.
  const QColor cloud(kTrimGold.red(), kTrimGold.green(), kTrimGold.blue(), 70);
  const double scale_x = w / kTableWidth;
  if (top) {
    // Avatars end at x 77, 420 and 763; their captions start at 165, 509 and 852.
    for (const double x : {121.0, 464.5, 807.5}) {
      PaintCloud(p, QPointF(x * scale_x, h * 0.45), 14 * scale_x, cloud);
    }
  } else {
    // The own avatar ends at x 95, its captions start at 181.
    PaintCloud(p, QPointF(138 * scale_x, h * 0.53), 14 * scale_x, cloud);
  }
  return image;
}

QImage DrawClock(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter p(&image);
  PreparePainter(p);
  p.setPen(QPen(kTrimGold, 1.2));
  p.setBrush(QColor(0x1a, 0x14, 0x10, 220));
  p.drawRoundedRect(QRectF(0.6, 0.6, picture.Width - 1.2, picture.Height - 1.2), 8, 8);

  // Alarm clock: bells, face, hands at ten past ten.
  const QPointF centre(21, 20);
  p.setPen(QPen(QColor(0x70, 0x10, 0x10), 1));
  p.setBrush(QColor(0xe0, 0x30, 0x30));
  p.drawChord(QRectF(6, 3, 12, 12), 30 * 16, 180 * 16);
  p.drawChord(QRectF(24, 3, 12, 12), -30 * 16, 180 * 16);
  p.drawEllipse(centre, 14, 14);
  p.setBrush(QColor(0xff, 0xfc, 0xf0));
  p.drawEllipse(centre, 11, 11);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    p.drawLine(centre + QPointF(9 * std::cos(a), 9 * std::sin(a)),
               centre + QPointF(10.5 * std::cos(a), 10.5 * std::sin(a)));
  }
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre, centre + QPointF(-5, -3));
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre, centre + QPointF(6, -6));

  // Dark window for the countdown digits, which stand at (48, 5), 24 × 24.
  p.setPen(QPen(QColor(0x60, 0x50, 0x30), 1));
  p.setBrush(QColor(0x05, 0x05, 0x05));
  p.drawRoundedRect(QRectF(45.5, 3.5, 31, 31), 5, 5);
  return image;
}

QImage DrawWebFrame(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter p(&image);
  PreparePainter(p);
  const QRectF outer(0.5, 0.5, picture.Width - 1, picture.Height - 1);
  QLinearGradient gold(0, 0, picture.Width, picture.Height);
  gold.setColorAt(0, QColor(0xf4, 0xd4, 0x80));
  gold.setColorAt(1, QColor(0x9a, 0x6a, 0x20));
  p.setPen(QPen(QColor(0x50, 0x30, 0x08), 1));
  p.setBrush(gold);
  p.drawRoundedRect(outer, 6, 6);
  const QRectF inner = outer.adjusted(4, 4, -4, -4);
  QLinearGradient sky(0, inner.top(), 0, inner.bottom());
  sky.setColorAt(0, QColor(0x1e, 0x5a, 0x6e));
  sky.setColorAt(1, QColor(0x0c, 0x2a, 0x34));
  p.setBrush(sky);
  p.drawRoundedRect(inner, 3, 3);

  // A crane crossing a red sun.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe0, 0x40, 0x30));
  p.drawEllipse(QPointF(inner.right() - 20, inner.top() + 18), 10, 10);
  QTransform place;
  place.translate(inner.left() + 6, inner.top() + 14);
  place.scale(inner.width() - 12, 46);
  p.setBrush(QColor(0xff, 0xff, 0xff, 230));
  p.drawPath(place.map(CranePath()));
  p.setFont(CaptionFont(12));
  p.setPen(QColor(0xf4, 0xd4, 0x80));
  p.drawText(QRectF(inner.left(), inner.bottom() - 18, inner.width(), 16), Qt::AlignCenter,
             QStringLiteral("鹤鸣"));
  return image;
}

QImage DrawLocationPanel(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter p(&image);
  PreparePainter(p);
  const QRectF body(0.5, 0.5, picture.Width - 1, picture.Height - 1);
  QLinearGradient fill(0, 0, 0, picture.Height);
  fill.setColorAt(0, QColor(0x14, 0x0c, 0x06, 200));
  fill.setColorAt(1, QColor(0x30, 0x1c, 0x0c, 220));
  p.setPen(QPen(kTrimGold, 1));
  p.setBrush(fill);
  p.drawRoundedRect(body, 8, 8);
  // The phrase buttons stand in the left bay, the room's name from x 128 on.
  p.setPen(QPen(QColor(kTrimGold.red(), kTrimGold.green(), kTrimGold.blue(), 150), 1));
  p.drawLine(QPointF(72.5, 5), QPointF(72.5, picture.Height - 5));
  for (int suit = 0; suit < 4; ++suit) {
    const QRectF box(80 + suit * 11, picture.Height / 2.0 - 5, 9, 10);
    QTransform place;
    place.translate(box.left(), box.top());
    place.scale(box.width(), box.height());
    p.setPen(Qt::NoPen);
    p.setBrush(suit % 2 == 0 ? QColor(0xe8, 0x50, 0x50) : QColor(0xf0, 0xe0, 0xc0));
    p.drawPath(place.map(SuitPath(suit)));
  }
  return image;
}

QImage DrawFrameSkin(const PictureSpec& picture) {
  // Cut at x 8, 16, 38 and y 20, 212: the corner pieces are copied, the edge pieces
  // stretched, so every edge piece is uniform along its length.
  const int w = picture.Width;
  const int h = picture.Height;
  QImage image = NewCanvas(w, h, QColor(0x12, 0x46, 0x3e));
  QPainter p(&image);

  QLinearGradient caption(0, 0, 0, 20);
  caption.setColorAt(0, QColor(0x3a, 0xa8, 0x94));
  caption.setColorAt(1, QColor(0x10, 0x40, 0x38));
  p.fillRect(QRect(0, 0, w, 20), caption);

  QLinearGradient left(0, 0, 8, 0);
  left.setColorAt(0, QColor(0x0c, 0x34, 0x2e));
  left.setColorAt(0.4, QColor(0x2a, 0x80, 0x70));
  left.setColorAt(1, QColor(0x0c, 0x34, 0x2e));
  p.fillRect(QRect(0, 20, 8, h - 20), left);
  QLinearGradient right(38, 0, 46, 0);
  right.setColorAt(0, QColor(0x0c, 0x34, 0x2e));
  right.setColorAt(0.6, QColor(0x2a, 0x80, 0x70));
  right.setColorAt(1, QColor(0x0c, 0x34, 0x2e));
  p.fillRect(QRect(38, 20, 8, h - 20), right);
  QLinearGradient bottom(0, 212, 0, 220);
  bottom.setColorAt(0, QColor(0x0c, 0x34, 0x2e));
  bottom.setColorAt(0.5, QColor(0x2a, 0x80, 0x70));
  bottom.setColorAt(1, QColor(0x06, 0x20, 0x1c));
  p.fillRect(QRect(0, 212, w, 8), bottom);

  // Outer dark line and a gold line under the caption.
  p.setPen(QColor(0x04, 0x18, 0x14));
  p.drawRect(QRect(0, 0, w - 1, h - 1));
  p.setPen(kTrimGold);
  p.drawLine(QPoint(0, 19), QPoint(w - 1, 19));
  return image;
}

QImage DrawWindowIcon(const PictureSpec& picture) {
  // The frame's teal under a red sun and the white crane, drawn large enough to read
  // at the 16 px of the caption strip.
  const double w = picture.Width;
  const double h = picture.Height;
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter p(&image);
  PreparePainter(p);
  const QRectF tile(0.5, 0.5, w - 1, h - 1);
  QLinearGradient teal(0, 0, 0, h);
  teal.setColorAt(0, QColor(0x3a, 0xa8, 0x94));
  teal.setColorAt(1, QColor(0x10, 0x40, 0x38));
  p.setPen(QPen(kTrimGold, 1.5));
  p.setBrush(teal);
  p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), w / 6, h / 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe0, 0x40, 0x30));
  p.drawEllipse(QPointF(w * 0.70, h * 0.32), w * 0.16, h * 0.16);
  QTransform place;
  place.translate(w * 0.08, h * 0.22);
  place.scale(w * 0.84, h * 0.60);
  // Outlined as well as filled, so that the thin wings survive halving.
  p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(place.map(CranePath()));
  return image;
}

}  // namespace heming::picgen
