// Buttons in their looks, bubbles, ready marks, place badges and the chrome buttons.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "draw_common.h"

namespace heming::picgen {

namespace {

// Draws button-like pictures from a PictureSpec: captioned buttons, speech bubbles, place badges,
// the ready stamp and small window buttons. Each function makes its own canvas and painter and
// works in the picture's pixel coordinates, placing text with DrawCaption and sizing it with
// FitFont or CaptionFont. DrawButton takes a base colour from ButtonColour, keyed on family and
// caption, and derives the gradient, border and caption colours from the look.
const QColor kGold(0xff, 0xd5, 0x4a);

// Chooses the colour by family, then by exact caption text. Captions not listed get the family's
// last colour, and Toolbar and None fall through to the teal after the switch.
QColor ButtonColour(const PictureSpec& picture) {
  const QString caption = QString::fromUtf8(picture.Caption);
  auto is = [&](const char* text) { return caption == QString::fromUtf8(text); };
  switch (picture.Family) {
    case ButtonFamily::Dialog:
      if (is("取消")) return QColor(0xa0, 0x52, 0x2d);
      if (is("关闭")) return QColor(0xb0, 0x30, 0x30);
      if (is("蓝底")) return QColor(0x2a, 0x5d, 0xb0);
      return QColor(0x2f, 0x8f, 0x3a);
    case ButtonFamily::Action:
      if (is("出牌")) return QColor(0xd2, 0x46, 0x1e);
      if (is("提示")) return QColor(0x2a, 0x6f, 0xc0);
      if (is("过")) return QColor(0xc0, 0x8a, 0x08);
      if (is("放弃")) return QColor(0x7a, 0x3f, 0xa0);
      return QColor(0x1f, 0x7a, 0x8c);
    case ButtonFamily::Declare:
      // One caption gets red and every other caption the purple.
      return is("宣") ? QColor(0xc8, 0x1e, 0x1e) : QColor(0x8a, 0x1e, 0xc8);
    case ButtonFamily::Phrase:
      return QColor(0x2b, 0x4a, 0x6f);
    case ButtonFamily::Toolbar:
    case ButtonFamily::None:
      break;
  }
  return QColor(0x1f, 0x7a, 0x6e);
}

}  // namespace

QImage DrawButton(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  const QColor base = ButtonColour(picture);
  // Buttons under 20 pixels high count as tiny. They get a thinner hover border, no gloss, less
  // padding and a font argument of 11.
  const bool tiny = picture.Height < 20;
  // The radius is a third of the height, capped at 8: 18 high gives 6 and 30 high gives 8.
  const double radius = std::min(picture.Height / 3.0, 8.0);

  QColor top, bottom, border, caption_colour = Qt::white;
  QColor shadow(0, 0, 0, 150);
  double border_width = 1.0;
  int caption_shift = 0;
  // Greyed ignores the family colour. Pressed reverses the gradient, darker on top, and moves the
  // caption 1 pixel down and right.
  switch (picture.Look) {
    case ButtonLook::Normal:
      top = base.lighter(140);
      bottom = base.darker(115);
      border = base.darker(180);
      break;
    case ButtonLook::Hover:
      top = base.lighter(165);
      bottom = base.lighter(102);
      border = kGold;
      // Hover also thickens the border to 2 and darkens the caption shadow to alpha 210.
      border_width = tiny ? 1.0 : 2.0;
      caption_colour = QColor(0xff, 0xff, 0x9a);
      shadow = QColor(0, 0, 0, 210);
      break;
    case ButtonLook::Greyed:
      top = QColor(0xc4, 0xc4, 0xc4);
      bottom = QColor(0x92, 0x92, 0x92);
      border = QColor(0x6e, 0x6e, 0x6e);
      caption_colour = QColor(0xee, 0xee, 0xee);
      shadow = QColor(0x60, 0x60, 0x60, 110);
      break;
    case ButtonLook::Pressed:
      top = base.darker(130);
      bottom = base.lighter(105);
      border = base.darker(200);
      caption_shift = 1;
      break;
  }

  // Inset by half the border width, so the stroke, centred on the outline, stays inside the image.
  const QRectF body =
      QRectF(0, 0, picture.Width, picture.Height)
          .adjusted(border_width / 2, border_width / 2, -border_width / 2, -border_width / 2);
  QLinearGradient fill(0, 0, 0, picture.Height);
  fill.setColorAt(0, top);
  fill.setColorAt(0.5, Mix(top, bottom, 0.6));
  fill.setColorAt(1, bottom);
  painter.setPen(QPen(border, border_width));
  painter.setBrush(fill);
  painter.drawRoundedRect(body, radius, radius);

  if (!tiny && picture.Look != ButtonLook::Greyed) {
    // A soft gloss over the upper half.
    QLinearGradient gloss(0, 0, 0, picture.Height / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    // The gloss runs from 2 inside the top down to mid-height. For a 30-high Normal button the
    // body spans 0.5–29.5, so the gloss covers y 2.5 to 14.5.
    painter.drawRoundedRect(body.adjusted(2, 2, -2, -picture.Height / 2.0), radius - 1, radius - 1);
  }

  const QString caption = QString::fromUtf8(picture.Caption);
  const int pad = tiny ? 2 : 6;
  // The width for text is the picture width less padding on both sides. The last argument is 11
  // for tiny buttons, otherwise 60% of the height, for example 18 for a 30-pixel button.
  const QFont font = FitFont(caption, picture.Width - 2 * pad, picture.Height - 2,
                             tiny ? 11 : static_cast<int>(picture.Height * 0.6));
  // The rect keeps the picture's size but moves by caption_shift, so a pressed caption drops 1
  // pixel.
  DrawCaption(painter, QRectF(caption_shift, caption_shift, picture.Width, picture.Height), caption,
              font, caption_colour, shadow);
  return image;
}

QImage DrawBubble(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  const double w = picture.Width;
  const double h = picture.Height;
  // The top 76% is the body that holds the text; the remainder leaves room for the tail.
  const double body_height = h * 0.76;

  QPainterPath shape;
  // Winding fill makes the overlapping cloud ellipses fill solid instead of cancelling where they
  // overlap.
  shape.setFillRule(Qt::WindingFill);
  QColor paper_top(0xff, 0xff, 0xff);
  QColor paper_bottom(0xe8, 0xf0, 0xfa);
  // Variant 2 is the yellowish cloud. Variant 1 puts the tail at the right, and any other value
  // puts it at the left.
  if (picture.Variant == 2) {
    // The older cloud: overlapping puffs with two small ones for a tail.
    paper_top = QColor(0xff, 0xfb, 0xe0);
    paper_bottom = QColor(0xf6, 0xe6, 0xa8);
    shape.addEllipse(QRectF(w * 0.05, h * 0.12, w * 0.5, body_height * 0.75));
    shape.addEllipse(QRectF(w * 0.3, h * 0.02, w * 0.45, body_height * 0.75));
    shape.addEllipse(QRectF(w * 0.45, h * 0.18, w * 0.5, body_height * 0.75));
    shape.addEllipse(QRectF(w * 0.2, h * 0.3, w * 0.55, body_height * 0.7));
    // Two small fixed-size puffs below the body near the left edge act as the tail.
    shape.addEllipse(QRectF(w * 0.1, h * 0.8, 7, 6));
    shape.addEllipse(QRectF(w * 0.03, h * 0.9, 4, 4));
  } else {
    const bool right = picture.Variant == 1;
    shape.addRoundedRect(QRectF(1, 1, w - 2, body_height), 10, 10);
    QPainterPath tail;
    // The tail's 12-wide base sits 2 inside the body's bottom edge, so the union joins the two
    // into one outline. The tip reaches the bottom corner, 4 from the side.
    const double base_x = right ? w - 26 : 14;
    tail.moveTo(base_x, body_height - 2);
    tail.lineTo(base_x + 12, body_height - 2);
    tail.lineTo(right ? w - 4 : 4, h - 1.5);
    tail.closeSubpath();
    shape = shape.united(tail);
  }
  QLinearGradient paper(0, 0, 0, h);
  paper.setColorAt(0, paper_top);
  paper.setColorAt(1, paper_bottom);
  painter.setPen(QPen(QColor(0x40, 0x40, 0x48), 1.5));
  painter.setBrush(paper);
  // simplified() merges the overlapping subpaths into one outline, so the border is stroked only
  // around the outside and not across inner overlaps.
  painter.drawPath(shape.simplified());

  const QString caption = QString::fromUtf8(picture.Caption);
  QColor ink(0x1a, 0x4f, 0x9c);
  // These two captions get their own ink; the red matches the colour DrawButton gives a Declare
  // button with the same caption.
  if (caption == QStringLiteral("宣")) ink = QColor(0xc8, 0x1e, 0x1e);
  if (caption == QStringLiteral("反宣")) ink = QColor(0x7a, 0x1e, 0xc8);
  // Keeps the text inside the body, 4 from each side and clear of the tail.
  const QRectF text_box(4, 2, w - 8, body_height - 2);
  DrawCaption(painter, text_box, caption, FitFont(caption, text_box.width(), text_box.height(), 30),
              ink, QColor(0, 0, 0, 40));
  return image;
}

QImage DrawPlaceBadge(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  const double w = picture.Width;
  const double h = picture.Height;

  struct Metal {
    QColor light, dark, ink;
  };
  // Variants 1 and 2 each have their own palette, and any other value gets the third. The same
  // number is printed on the medal.
  const Metal metal =
      picture.Variant == 1
          ? Metal{QColor(0xff, 0xee, 0x8a), QColor(0xd4, 0x9a, 0x10), QColor(0x8a, 0x10, 0x10)}
      : picture.Variant == 2
          ? Metal{QColor(0xf4, 0xf6, 0xfa), QColor(0x9a, 0xa4, 0xb4), QColor(0x20, 0x30, 0x50)}
          : Metal{QColor(0xf6, 0xc8, 0x9a), QColor(0xb0, 0x68, 0x30), QColor(0x4a, 0x20, 0x08)};

  // Ribbon with notched ends behind a medal.
  QPainterPath ribbon;
  // The ribbon starts at x 14, hidden under the medal. It ends in a notch, running out to w − 1,
  // in to w − 7 at mid-height, and back out.
  ribbon.moveTo(14, 5);
  ribbon.lineTo(w - 1, 5);
  ribbon.lineTo(w - 7, h / 2);
  ribbon.lineTo(w - 1, h - 5);
  ribbon.lineTo(14, h - 5);
  ribbon.closeSubpath();
  QLinearGradient band(0, 5, 0, h - 5);
  band.setColorAt(0, QColor(0xe0, 0x30, 0x30));
  band.setColorAt(1, QColor(0x9a, 0x10, 0x14));
  painter.setPen(QPen(QColor(0x60, 0x08, 0x08), 1));
  painter.setBrush(band);
  painter.drawPath(ribbon);

  // The medal fills the left h × h square, with its highlight 4 up and left of centre.
  const QPointF centre(h / 2, h / 2);
  QRadialGradient medal(centre - QPointF(4, 4), h / 2);
  medal.setColorAt(0, metal.light);
  medal.setColorAt(1, metal.dark);
  painter.setPen(QPen(metal.dark.darker(150), 1.2));
  painter.setBrush(medal);
  painter.drawEllipse(centre, h / 2 - 1, h / 2 - 1);
  DrawCaption(painter, QRectF(0, 0, h, h), QString::number(picture.Variant), CaptionFont(18),
              metal.ink, QColor(255, 255, 255, 120));

  const QString caption = QString::fromUtf8(picture.Caption);
  // The caption sits right of the medal and stops 7 short of the end, before the notch.
  const QRectF text_box(h, 5, w - h - 7, h - 10);
  DrawCaption(painter, text_box, caption, FitFont(caption, text_box.width(), text_box.height(), 18),
              QColor(0xff, 0xf2, 0xb0), QColor(0x40, 0x00, 0x00, 200));
  return image;
}

QImage DrawReadyMark(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  const double w = picture.Width;
  const double h = picture.Height;
  // Three stamps of the same mark, each set at its own slant.
  const double angle = picture.Variant == 1 ? -8 : picture.Variant == 2 ? 8 : 0;
  // Rotating between the two translates turns the drawing about the picture's centre instead of
  // its top-left corner.
  painter.translate(w / 2, h / 2);
  painter.rotate(angle);
  painter.translate(-w / 2, -h / 2);
  const QRectF body(5, 5, w - 10, h - 10);
  QLinearGradient fill(0, body.top(), 0, body.bottom());
  fill.setColorAt(0, QColor(0x7e, 0xe0, 0x5a));
  fill.setColorAt(1, QColor(0x1e, 0x8a, 0x2a));
  painter.setPen(QPen(QColor(0xff, 0xf0, 0xa0), 2));
  painter.setBrush(fill);
  painter.drawRoundedRect(body, 9, 9);

  QPainterPath tick;
  // The tick starts at mid-height near the left, dips 6 lower and rises to 6 below the top.
  tick.moveTo(body.left() + 5, body.center().y());
  tick.lineTo(body.left() + 10, body.center().y() + 6);
  tick.lineTo(body.left() + 18, body.top() + 6);
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tick);
  // The caption box starts 16 right of the body's left edge to clear the tick.
  DrawCaption(painter, body.adjusted(16, 0, 0, 0), QStringLiteral("OK"), CaptionFont(19), Qt::white,
              QColor(0, 0x40, 0, 180));
  return image;
}

QImage DrawChromeButton(const PictureSpec& picture) {
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter painter(&image);
  PreparePainter(painter);
  // Variant 0 draws a cross; any other value draws a single bar near the bottom.
  const bool close = picture.Variant == 0;
  QColor base = close ? QColor(0xc0, 0x39, 0x2b) : QColor(0x2d, 0x6f, 0x8f);
  QColor edge = base.darker(160);
  int shift = 0;
  // Normal and Greyed keep the base colours. Hover lightens the fill and edges it in white, while
  // Pressed darkens it and moves the glyph.
  if (picture.Look == ButtonLook::Hover) {
    base = base.lighter(135);
    edge = QColor(Qt::white);
  } else if (picture.Look == ButtonLook::Pressed) {
    base = base.darker(140);
    shift = 1;
  }
  painter.setPen(QPen(edge, 1));
  painter.setBrush(base);
  painter.drawRoundedRect(QRectF(0.5, 0.5, picture.Width - 1, picture.Height - 1), 3, 3);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  // The translate comes after the frame is drawn, so only the glyph shifts 1 pixel when pressed.
  painter.translate(shift, shift);
  if (close) {
    // Glyph coordinates are fixed pixels and are not scaled to the picture size; the cross spans
    // 4.5 to 11.5.
    painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
  } else {
    painter.drawLine(QPointF(4, 11), QPointF(12, 11));
  }
  return image;
}

}  // namespace heming::picgen
