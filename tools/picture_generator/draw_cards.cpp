// Card faces, jokers, the back and face-down stacks. Faces are drawn on the big
// card's 92 × 122 grid and scaled to the picture's size, so both sets match.
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "draw_common.h"

namespace heming::picgen {

namespace {

// Draws playing-card pictures. BeginFace scales the painter to the face grid, and DrawCard then
// adds the corner indices plus, by rank, a court panel, one large suit mark or a pip layout.
// BothCorners repeats a corner piece rotated at the opposite corner. PaintBack draws one back on a
// 78 × 103 grid. DrawCardBack scales that back to the picture, while DrawStack paints several
// unscaled backs spread across the picture.
constexpr double kFaceWidth = 92;
constexpr double kFaceHeight = 122;
constexpr double kBackWidth = 78;
constexpr double kBackHeight = 103;

// Ranks 11–15 print as letters, with 15 printing as 2. Any other value prints its number, so 10
// gives a two-character index.
QString RankText(int rank) {
  switch (rank) {
    case 11:
      return QStringLiteral("J");
    case 12:
      return QStringLiteral("Q");
    case 13:
      return QStringLiteral("K");
    case 14:
      return QStringLiteral("A");
    case 15:
      return QStringLiteral("2");
    default:
      return QString::number(rank);
  }
}

// The scale stays on the painter, so this must run before any other face drawing, and everything
// after it is in grid units.
void BeginFace(QPainter& painter, const PictureSpec& picture) {
  painter.scale(picture.Width / kFaceWidth, picture.Height / kFaceHeight);
  QLinearGradient paper(0, 0, 0, kFaceHeight);
  paper.setColorAt(0, QColor(0xff, 0xff, 0xff));
  paper.setColorAt(1, QColor(0xf0, 0xee, 0xe4));
  painter.setPen(QPen(QColor(0x6a, 0x6a, 0x6a), 1.2));
  painter.setBrush(paper);
  // Inset by half the 1.2 pen so the outline stays inside the grid.
  painter.drawRoundedRect(QRectF(0.6, 0.6, kFaceWidth - 1.2, kFaceHeight - 1.2), 6, 6);
}

// Draws f twice: as given in the top-left corner, and turned half round in the
// bottom-right one.
template <typename F>
void BothCorners(QPainter& painter, F f) {
  painter.save();
  f();
  // Translate then rotate 180° maps grid point (x, y) to (92 − x, 122 − y). So the index box at
  // (0, 2) lands upside down at the bottom right.
  painter.translate(kFaceWidth, kFaceHeight);
  painter.rotate(180);
  f();
  // Undoes the rotation so later drawing is upright again.
  painter.restore();
}

void DrawIndex(QPainter& painter, int suit, int rank) {
  const QString text = RankText(rank);
  // A two-character index such as 10 gets a smaller font and 85% letter spacing to fit its 24-wide
  // box.
  QFont font = CaptionFont(text.size() > 1 ? 19 : 22);
  if (text.size() > 1) font.setLetterSpacing(QFont::PercentageSpacing, 85);
  BothCorners(painter, [&] {
    painter.setFont(font);
    painter.setPen(SuitColour(suit));
    painter.drawText(QRectF(0, 2, 24, 24), Qt::AlignCenter, text);
    DrawSuit(painter, suit, QRectF(5, 27, 14, 15));
  });
}

// count indexes kLayouts, so it must be 0–10; 0 and 1 have empty layouts.
void DrawPips(QPainter& painter, int suit, int count) {
  // Pips go in three columns at x 32, 46 and 60. Rows are given as t from 0, at y 22, to 1, at y
  // 100.
  constexpr double kLeft = 32, kMiddle = 46, kRight = 60;
  constexpr double kTop = 22, kSpan = 78;
  struct Pip {
    double x;
    double t;
  };
  static const std::array<std::vector<Pip>, 11> kLayouts = {{
      {},
      {},
      {{kMiddle, 0}, {kMiddle, 1}},
      {{kMiddle, 0}, {kMiddle, 0.5}, {kMiddle, 1}},
      {{kLeft, 0}, {kRight, 0}, {kLeft, 1}, {kRight, 1}},
      {{kLeft, 0}, {kRight, 0}, {kMiddle, 0.5}, {kLeft, 1}, {kRight, 1}},
      {{kLeft, 0}, {kRight, 0}, {kLeft, 0.5}, {kRight, 0.5}, {kLeft, 1}, {kRight, 1}},
      {{kLeft, 0},
       {kRight, 0},
       {kMiddle, 0.25},
       {kLeft, 0.5},
       {kRight, 0.5},
       {kLeft, 1},
       {kRight, 1}},
      {{kLeft, 0},
       {kRight, 0},
       {kMiddle, 0.25},
       {kLeft, 0.5},
       {kRight, 0.5},
       {kMiddle, 0.75},
       {kLeft, 1},
       {kRight, 1}},
      {{kLeft, 0},
       {kRight, 0},
       {kLeft, 1.0 / 3},
       {kRight, 1.0 / 3},
       {kMiddle, 0.5},
       {kLeft, 2.0 / 3},
       {kRight, 2.0 / 3},
       {kLeft, 1},
       {kRight, 1}},
      {{kLeft, 0},
       {kRight, 0},
       {kMiddle, 1.0 / 6},
       {kLeft, 1.0 / 3},
       {kRight, 1.0 / 3},
       {kLeft, 2.0 / 3},
       {kRight, 2.0 / 3},
       {kMiddle, 5.0 / 6},
       {kLeft, 1},
       {kRight, 1}},
  }};
  // Nine and ten pips need a smaller pip to keep clear of each other.
  const double pip_width = count >= 9 ? 13.5 : 16;
  const double pip_height = count >= 9 ? 15 : 18;
  for (const Pip& pip : kLayouts[count]) {
    // For example, t = 0.5 gives y = 22 + 39 = 61, the card's vertical centre.
    const double y = kTop + kSpan * pip.t;
    // Pips below the middle pass true as DrawSuit's last argument, while a middle pip at t = 0.5
    // passes false.
    DrawSuit(painter, suit,
             QRectF(pip.x - pip_width / 2, y - pip_height / 2, pip_width, pip_height), pip.t > 0.5);
  }
}

void DrawCourt(QPainter& painter, int suit, int rank) {
  // Suits 0 and 2 get a warm panel and the others a cool one; the ink still comes from SuitColour.
  const bool red = suit == 0 || suit == 2;
  const QColor ink = SuitColour(suit);
  // The panel spans x 23–69, centred on the 92-wide grid, and y 13–109.
  const QRectF panel(23, 13, 46, 96);
  QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
  fill.setColorAt(0, red ? QColor(0xfd, 0xe6, 0xd8) : QColor(0xe2, 0xe8, 0xf6));
  fill.setColorAt(1, red ? QColor(0xf6, 0xc9, 0xb0) : QColor(0xc5, 0xd0, 0xea));
  painter.setPen(QPen(ink, 1.4));
  painter.setBrush(fill);
  painter.drawRoundedRect(panel, 4, 4);
  painter.setPen(QPen(QColor(0xc9, 0x9a, 0x2e), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(panel.adjusted(3, 3, -3, -3), 3, 3);

  // A gold crown for the king, a flower for the queen, a plume for the jack.
  painter.setPen(QPen(QColor(0x8a, 0x60, 0x10), 0.8));
  painter.setBrush(QColor(0xf2, 0xc2, 0x3a));
  if (rank == 13) {
    QPainterPath crown;
    crown.moveTo(35, 34);
    crown.lineTo(33, 21);
    crown.lineTo(39.5, 28);
    crown.lineTo(46, 18);
    crown.lineTo(52.5, 28);
    crown.lineTo(59, 21);
    crown.lineTo(57, 34);
    crown.closeSubpath();
    painter.drawPath(crown);
  } else if (rank == 12) {
    for (int i = 0; i < 5; ++i) {
      // Five petals sit 72° apart at radius 6 around (46, 26), the first straight above the
      // centre.
      const double a = i * 2 * M_PI / 5 - M_PI / 2;
      painter.drawEllipse(QPointF(46 + 6 * std::cos(a), 26 + 6 * std::sin(a)), 4.2, 4.2);
    }
    painter.setBrush(QColor(0xd0, 0x30, 0x30));
    painter.drawEllipse(QPointF(46, 26), 3, 3);
  } else {
    QPainterPath plume;
    plume.moveTo(40, 35);
    plume.cubicTo(38, 24, 48, 18, 56, 17);
    plume.cubicTo(51, 22, 50, 30, 46, 35);
    plume.closeSubpath();
    painter.drawPath(plume);
  }

  QFont font = CaptionFont(38);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRectF(23, 33, 46, 44), Qt::AlignCenter, RankText(rank));
  DrawSuit(painter, suit, QRectF(36, 80, 20, 22));
}

}  // namespace

QImage DrawCard(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  BeginFace(painter, picture);
  DrawIndex(painter, picture.Suit, picture.Rank);
  // Ranks 11–13 get a court panel and 14 one large suit mark. Anything else gets pips, with rank
  // 15 drawn as two pips to match its 2 index.
  if (picture.Rank >= 11 && picture.Rank <= 13) {
    DrawCourt(painter, picture.Suit, picture.Rank);
  } else if (picture.Rank == 14) {
    // Suit 3's ace also gets a gold ring around the grid's centre, (46, 61).
    if (picture.Suit == 3) {
      painter.setPen(QPen(QColor(0xc9, 0x9a, 0x2e), 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(QPointF(46, 61), 29, 29);
    }
    DrawSuit(painter, picture.Suit, QRectF(25, 38, 42, 46));
  } else {
    DrawPips(painter, picture.Suit, picture.Rank == 15 ? 2 : picture.Rank);
  }
  return image;
}

QImage DrawJoker(const PictureSpec& picture) {
  // Variant 1 is the red joker; any other value gives the dark one.
  const bool big = picture.Variant == 1;
  const QColor ink = big ? QColor(0xc8, 0x10, 0x1c) : QColor(0x20, 0x20, 0x24);
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  BeginFace(painter, picture);

  const QString name = big ? QStringLiteral("大王") : QStringLiteral("小王");
  BothCorners(painter, [&] {
    painter.setFont(CaptionFont(16));
    painter.setPen(ink);
    // The two-character name is stacked in the corner, one character per line.
    painter.drawText(QRectF(2, 3, 20, 20), Qt::AlignCenter, name.left(1));
    painter.drawText(QRectF(2, 21, 20, 20), Qt::AlignCenter, name.mid(1));
  });

  // A five-pointed star: black and grey for the small joker, red and gold for the big.
  QPainterPath star;
  const QPointF centre(46, 48);
  // Ten points 36° apart, starting straight up and alternating radius 24 and 10, give five tips
  // and five notches.
  for (int i = 0; i < 10; ++i) {
    const double a = i * M_PI / 5 - M_PI / 2;
    const double r = i % 2 == 0 ? 24 : 10;
    const QPointF p(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0) {
      star.moveTo(p);
    } else {
      star.lineTo(p);
    }
  }
  star.closeSubpath();
  QRadialGradient glow(centre, 26);
  glow.setColorAt(0, big ? QColor(0xff, 0xe0, 0x50) : QColor(0xb0, 0xb0, 0xb0));
  glow.setColorAt(1, big ? QColor(0xe0, 0x20, 0x20) : QColor(0x30, 0x30, 0x34));
  painter.setPen(QPen(big ? QColor(0xb0, 0x80, 0x10) : QColor(0x10, 0x10, 0x10), 1.2));
  painter.setBrush(glow);
  painter.drawPath(star);

  painter.setFont(CaptionFont(24));
  painter.setPen(ink);
  painter.drawText(QRectF(18, 74, 56, 30), Qt::AlignCenter, name);
  painter.setFont(CaptionFont(9));
  painter.drawText(QRectF(18, 100, 56, 12), Qt::AlignCenter, QStringLiteral("JOKER"));
  return image;
}

namespace {

// One back on the 78 × 103 grid at the painter's origin.
void PaintBack(QPainter& painter) {
  const QRectF outer(0.6, 0.6, kBackWidth - 1.2, kBackHeight - 1.2);
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
  painter.setBrush(QColor(0xfb, 0xf8, 0xf0));
  painter.drawRoundedRect(outer, 5, 5);

  const QRectF inner(4.5, 4.5, kBackWidth - 9, kBackHeight - 9);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x8c, 0x16, 0x1e));
  painter.drawRoundedRect(inner, 3, 3);

  // Diagonal lattice in a lighter red, clipped to the inner field.
  painter.save();
  QPainterPath clip;
  clip.addRoundedRect(inner, 3, 3);
  painter.setClipPath(clip);
  painter.setPen(QPen(QColor(0xc0, 0x3a, 0x40), 1.1));
  // Lines run at 45°, 103 across for 103 down. Starting 103 left of the grid and stepping 7 until
  // past the right edge covers every corner of the field before clipping.
  for (double d = -kBackHeight; d < kBackWidth + kBackHeight; d += 7) {
    painter.drawLine(QPointF(d, 0), QPointF(d + kBackHeight, kBackHeight));
    painter.drawLine(QPointF(d, kBackHeight), QPointF(d + kBackHeight, 0));
  }
  // Dropping the clip here keeps it from cutting the gold border and the medallion.
  painter.restore();

  painter.setPen(QPen(QColor(0xe8, 0xc0, 0x5a), 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(inner.adjusted(2, 2, -2, -2), 2, 2);

  // Gold medallion with the crane's character.
  const QPointF centre(kBackWidth / 2, kBackHeight / 2);
  painter.setPen(QPen(QColor(0x7a, 0x10, 0x14), 1.5));
  QRadialGradient gold(centre, 17);
  gold.setColorAt(0, QColor(0xff, 0xe9, 0xa8));
  gold.setColorAt(1, QColor(0xd9, 0xa5, 0x38));
  painter.setBrush(gold);
  painter.drawEllipse(centre, 16, 16);
  painter.setFont(CaptionFont(19));
  painter.setPen(QColor(0x8c, 0x16, 0x1e));
  painter.drawText(QRectF(centre.x() - 16, centre.y() - 16, 32, 32), Qt::AlignCenter,
                   QStringLiteral("鹤"));
}

}  // namespace

QImage DrawCardBack(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  // Scales the back to any picture size; DrawStack leaves its backs unscaled.
  painter.scale(picture.Width / kBackWidth, picture.Height / kBackHeight);
  PaintBack(painter);
  return image;
}

QImage DrawStack(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  // Variant is the number of backs, so 0 draws nothing.
  const int n = picture.Variant;
  // The room left after one back, over which the backs are spread.
  const double spare_x = picture.Width - kBackWidth;
  const double spare_y = picture.Height - kBackHeight;
  for (int i = 0; i < n; ++i) {
    // t runs evenly from 0 to 1; a single back gets t = 0 and sits at the left end.
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    // The fanned stack rises from its left end; the old one lies flat.
    const double lift = picture.Kind == PictureKind::Stack ? std::max(std::sin(M_PI * t), t) : 0.0;
    painter.save();
    // Later backs paint over earlier ones, so the rightmost back ends up on top.
    painter.translate(spare_x * t, spare_y * (1 - lift));
    PaintBack(painter);
    painter.restore();
  }
  return image;
}

}  // namespace heming::picgen
