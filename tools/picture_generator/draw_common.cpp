/*
 * Holds the shared drawing helpers of the picture generator and the dispatcher that routes each
 * PictureSpec to its per-kind painter. Suit and crane shapes are built as paths in the unit square
 * and mapped onto a target box with a QTransform only when drawn. Fonts all come from one CJK
 * family through CaptionFont, and FitFont searches sizes downward from it. DrawCaption and
 * DrawSuit save and restore the painter, so the caller's pen, brush and font are unchanged
 * afterwards.
 */
#include "draw_common.h"

#include <QFontMetricsF>
#include <QTransform>

namespace heming::picgen {

QImage NewCanvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

void PreparePainter(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont CaptionFont(int pixel_size, bool bold) {
  QFont font(kCjkFamily);
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QFont FitFont(const QString& text, int width, int height, int max_pixels, bool bold) {
  // Counts down from max_pixels and returns the first size that fits, allowing the line height two
  // pixels over height. For example, with max_pixels 20, if only 18 and below fit, the font at 18
  // is returned. If max_pixels is 6 or less the loop never runs.
  for (int size = max_pixels; size > 6; --size) {
    QFont font = CaptionFont(size, bold);
    QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width && metrics.height() <= height + 2) return font;
  }
  // Size 6 is a floor: it is returned even when the text still overflows.
  return CaptionFont(6, bold);
}

void DrawCaption(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 QColor colour, QColor shadow) {
  painter.save();
  painter.setFont(font);
  // The shadow goes first, one pixel down and right, so the main text covers all but its offset
  // edge. A fully transparent shadow skips the extra pass.
  if (shadow.alpha() > 0) {
    painter.setPen(shadow);
    painter.drawText(rect.translated(1, 1), Qt::AlignCenter, text);
  }
  painter.setPen(colour);
  painter.drawText(rect, Qt::AlignCenter, text);
  painter.restore();
}

QPainterPath SuitPath(int suit) {
  QPainterPath path;
  // Winding fill makes the club's three ellipses and stem rectangle merge where they overlap
  // instead of cancelling out.
  path.setFillRule(Qt::WindingFill);
  switch (suit) {
    case 0:  // diamond
      path.moveTo(0.5, 0.0);
      path.quadTo(0.68, 0.28, 0.92, 0.5);
      path.quadTo(0.68, 0.72, 0.5, 1.0);
      path.quadTo(0.32, 0.72, 0.08, 0.5);
      path.quadTo(0.32, 0.28, 0.5, 0.0);
      break;
    case 1:  // club
      path.addEllipse(QPointF(0.5, 0.26), 0.23, 0.23);
      path.addEllipse(QPointF(0.24, 0.58), 0.23, 0.23);
      path.addEllipse(QPointF(0.76, 0.58), 0.23, 0.23);
      path.addRect(QRectF(0.4, 0.35, 0.2, 0.3));
      path.moveTo(0.5, 0.55);
      path.quadTo(0.52, 0.85, 0.3, 1.0);
      path.lineTo(0.7, 1.0);
      path.quadTo(0.48, 0.85, 0.5, 0.55);
      break;
    case 2:  // heart
      path.moveTo(0.5, 0.28);
      path.cubicTo(0.45, 0.02, 0.02, 0.0, 0.02, 0.32);
      path.cubicTo(0.02, 0.6, 0.35, 0.75, 0.5, 1.0);
      path.cubicTo(0.65, 0.75, 0.98, 0.6, 0.98, 0.32);
      path.cubicTo(0.98, 0.0, 0.55, 0.02, 0.5, 0.28);
      break;
    // Any value other than 0, 1 or 2, including negatives, draws a spade.
    default:  // spade
      path.moveTo(0.5, 0.0);
      path.cubicTo(0.36, 0.24, 0.02, 0.4, 0.02, 0.62);
      path.cubicTo(0.02, 0.86, 0.32, 0.9, 0.47, 0.72);
      path.quadTo(0.46, 0.88, 0.3, 1.0);
      path.lineTo(0.7, 1.0);
      path.quadTo(0.54, 0.88, 0.53, 0.72);
      path.cubicTo(0.68, 0.9, 0.98, 0.86, 0.98, 0.62);
      path.cubicTo(0.98, 0.4, 0.64, 0.24, 0.5, 0.0);
      break;
  }
  return path;
}

QColor SuitColour(int suit) {
  // Diamonds and hearts are red. Every other value, matching SuitPath's default, is near-black.
  return suit == 0 || suit == 2 ? QColor(0xd0, 0x10, 0x1c) : QColor(0x14, 0x14, 0x18);
}

void DrawSuit(QPainter& painter, int suit, const QRectF& box, bool upside_down) {
  QTransform transform;
  if (upside_down) {
    transform.translate(box.right(), box.bottom());
    // Negative scales anchored at the bottom-right corner turn the shape half a turn. Unit point
    // (0,0) lands on (right, bottom) and (1,1) on (left, top).
    transform.scale(-box.width(), -box.height());
  } else {
    transform.translate(box.left(), box.top());
    transform.scale(box.width(), box.height());
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(SuitColour(suit));
  // The path is mapped before drawing, so the painter's own transform still applies on top of the
  // box placement.
  painter.drawPath(transform.map(SuitPath(suit)));
  painter.restore();
}

QPainterPath CranePath() {
  // Wings raised, long neck forward, legs trailing: the bird of the product's name.
  QPainterPath path;
  // Winding fill lets the overlapping body, wings, neck and legs fill as one silhouette.
  path.setFillRule(Qt::WindingFill);
  // body
  path.addEllipse(QPointF(0.48, 0.55), 0.17, 0.08);
  // near wing
  path.moveTo(0.4, 0.52);
  path.cubicTo(0.35, 0.3, 0.25, 0.15, 0.08, 0.08);
  path.cubicTo(0.22, 0.25, 0.3, 0.4, 0.3, 0.5);
  path.closeSubpath();
  // far wing
  path.moveTo(0.52, 0.5);
  path.cubicTo(0.55, 0.3, 0.62, 0.15, 0.78, 0.05);
  path.cubicTo(0.7, 0.25, 0.65, 0.42, 0.6, 0.52);
  path.closeSubpath();
  // neck and head
  path.moveTo(0.6, 0.52);
  path.cubicTo(0.75, 0.5, 0.82, 0.44, 0.9, 0.42);
  path.lineTo(1.0, 0.44);
  path.lineTo(0.9, 0.46);
  path.cubicTo(0.82, 0.5, 0.75, 0.56, 0.62, 0.6);
  path.closeSubpath();
  // legs
  path.moveTo(0.34, 0.57);
  path.lineTo(0.05, 0.7);
  path.lineTo(0.05, 0.72);
  path.lineTo(0.36, 0.6);
  path.closeSubpath();
  return path;
}

QColor Mix(QColor a, QColor b, double t) {
  // Each channel, alpha included, moves linearly from a to b. With t 0 the result is a, with t 1
  // it is b, and with t 0.5 each channel is the average.
  return QColor::fromRgbF(
      a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
      a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QImage DrawPicture(const PictureSpec& picture) {
  switch (picture.Kind) {
    case PictureKind::Card:
      return DrawCard(picture);
    case PictureKind::Joker:
      return DrawJoker(picture);
    case PictureKind::CardBack:
      return DrawCardBack(picture);
    case PictureKind::Stack:
    // Both stack kinds go to the same painter.
    case PictureKind::OldStack:
      return DrawStack(picture);
    case PictureKind::Button:
      return DrawButton(picture);
    case PictureKind::Avatar:
      return DrawAvatar(picture);
    case PictureKind::ReadyMark:
      return DrawReadyMark(picture);
    case PictureKind::PlaceBadge:
      return DrawPlaceBadge(picture);
    case PictureKind::Bubble:
      return DrawBubble(picture);
    case PictureKind::TableBackground:
      return DrawTableBackground(picture);
    case PictureKind::Banner:
      return DrawBanner(picture);
    case PictureKind::Clock:
      return DrawClock(picture);
    case PictureKind::WebFrame:
      return DrawWebFrame(picture);
    case PictureKind::LocationPanel:
      return DrawLocationPanel(picture);
    case PictureKind::FrameSkin:
      return DrawFrameSkin(picture);
    case PictureKind::ChromeButton:
      return DrawChromeButton(picture);
    case PictureKind::WindowBackground:
      return DrawWindowBackground(picture);
    case PictureKind::WindowIcon:
      return DrawWindowIcon(picture);
  }
  // A kind matched by no case yields a transparent canvas of the picture's size.
  return NewCanvas(picture.Width, picture.Height);
}

}  // namespace heming::picgen
