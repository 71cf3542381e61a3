// Ten male and ten female faces: each differs in hair style and colour, skin,
// clothes, background and accessories, so players can be told apart at a glance.
#include <QLinearGradient>
#include <QRadialGradient>
#include <array>

#include "draw_common.h"

namespace heming::picgen {

namespace {

// Draws one of twenty fixed cartoon portraits. DrawAvatar picks a Face from kFaces by Variant,
// scales an 85 × 90 design grid to the picture, paints a gradient backdrop and clips to its frame.
// It then calls the painters back to front: hair behind the head, the body, the head and features,
// the hair over the crown, and the accessories. All geometry is measured from the head ellipse at
// kCx, kCy with half-axes kRx, kRy. The order of the Hair values matters, because IsFemale treats
// Long and every later value as female, and that changes the eyes, brows, cheeks and mouth.
enum class Hair {
  Short,
  Spiky,
  SidePart,
  Bald,
  Curly,
  Cap,
  Shaggy,
  Crew,
  Mohawk,
  Slick,
  Long,
  Ponytail,
  Bun,
  Bob,
  Braids,
  LongCurly,
  Pixie,
  SideSwept,
  TwinBuns,
  HairBand,
};

// One portrait's settings. kFaces fills these by position, so trailing bools in an initializer
// land in declaration order: a lone true after the backdrop sets glasses, a true in second place
// sets beard, and so on. Any that are left out stay false.
struct Face {
  Hair hair;
  QColor hair_colour;
  QColor skin;
  QColor clothes;
  QColor backdrop;
  bool glasses = false;
  bool beard = false;
  bool moustache = false;
  bool earrings = false;
  bool bow = false;
};

// Hair colours shared by several faces. The same colour also tints the eyebrows (darkened) and any
// beard or moustache.
const QColor kBlack(0x1c, 0x1a, 0x1a), kDarkBrown(0x4a, 0x2c, 0x18), kBrown(0x7a, 0x4a, 0x22),
    kGrey(0x9a, 0x9a, 0x9e), kAuburn(0x9a, 0x3a, 0x1a), kBlond(0xd8, 0xb0, 0x50),
    kWhite(0xe4, 0xe4, 0xe8);
// Skin tones. Darker shades of the skin are reused for the neck, the collar V, the ear and face
// outline, and the nose line.
const QColor kFair(0xfc, 0xdc, 0xc0), kMedium(0xf0, 0xc4, 0x98), kTan(0xd8, 0xa0, 0x70),
    kDeep(0xb0, 0x78, 0x50);

// Entries follow the Hair enum order, so the first ten use styles IsFemale reports as male and the
// last ten the rest. For example, {Hair::Curly, …, false, false, true} sets only moustache.
const std::array<Face, 20> kFaces = {{
    {Hair::Short, kBlack, kFair, QColor(0x2a, 0x5d, 0xb0), QColor(0x9c, 0xc8, 0xf0)},
    {Hair::Spiky, kDarkBrown, kMedium, QColor(0xd0, 0x50, 0x20), QColor(0xa8, 0xdc, 0xc0)},
    {Hair::SidePart, kBlack, kTan, QColor(0x30, 0x30, 0x38), QColor(0xb8, 0xc4, 0xe8), true},
    {Hair::Bald, kGrey, kMedium, QColor(0x6a, 0x3a, 0x20), QColor(0xc8, 0xd8, 0xb0), false, true},
    {Hair::Curly, kBrown, kFair, QColor(0x2a, 0x8a, 0x4a), QColor(0x9a, 0xd4, 0xe0), false, false,
     true},
    {Hair::Cap, kBlack, kDeep, QColor(0xe0, 0xe0, 0xe0), QColor(0x8c, 0xb4, 0xe8)},
    {Hair::Shaggy, kAuburn, kFair, QColor(0x5a, 0x2a, 0x7a), QColor(0xb4, 0xe4, 0xd0)},
    {Hair::Crew, kBlack, kTan, QColor(0xb0, 0x20, 0x20), QColor(0xa0, 0xb8, 0xd8)},
    {Hair::Mohawk, kDarkBrown, kMedium, QColor(0x20, 0x60, 0x70), QColor(0xc0, 0xe0, 0x9c), false,
     true},
    {Hair::Slick, kWhite, kFair, QColor(0x1c, 0x2c, 0x50), QColor(0xa4, 0xc0, 0xc8), true},
    {Hair::Long, kBlack, kFair, QColor(0xe0, 0x4a, 0x7a), QColor(0xf8, 0xc8, 0xd8), false, false,
     false, true},
    {Hair::Ponytail, kDarkBrown, kMedium, QColor(0x30, 0x90, 0xa0), QColor(0xfc, 0xd8, 0xb0), false,
     false, false, false, true},
    {Hair::Bun, kBlack, kTan, QColor(0xa0, 0x20, 0x30), QColor(0xe8, 0xc8, 0xf0)},
    {Hair::Bob, kBrown, kFair, QColor(0xf0, 0xb0, 0x20), QColor(0xf4, 0xb8, 0xb8), false, false,
     false, true},
    {Hair::Braids, kBlack, kMedium, QColor(0x40, 0x70, 0xd0), QColor(0xfc, 0xe4, 0xa8)},
    {Hair::LongCurly, kAuburn, kFair, QColor(0x2a, 0x8a, 0x5a), QColor(0xf0, 0xc0, 0xe4)},
    {Hair::Pixie, kDarkBrown, kDeep, QColor(0xe8, 0x6a, 0x30), QColor(0xf8, 0xd0, 0xc0), true,
     false, false, true},
    {Hair::SideSwept, kBlond, kFair, QColor(0x7a, 0x3a, 0xa0), QColor(0xd8, 0xc8, 0xf4), false,
     false, false, true},
    {Hair::TwinBuns, kBlack, kMedium, QColor(0xf0, 0x60, 0x90), QColor(0xfc, 0xe0, 0xe8), false,
     false, false, false, true},
    {Hair::HairBand, kBrown, kTan, QColor(0x20, 0x6a, 0x6a), QColor(0xf4, 0xd4, 0xa0)},
}};

// The head centre on the 85 × 90 grid; 42.5 is half of 85, so the head sits midway across.
constexpr double kCx = 42.5;
constexpr double kCy = 42;
// Half-axes of the head. Sides sit at x 24.5 and 60.5 and the top at y 21; ears, sideburns, braids
// and hair shapes hang off these edges.
constexpr double kRx = 18;
constexpr double kRy = 21;

// Relies on enum order: moving a style to either side of Hair::Long changes how its face is drawn.
bool IsFemale(Hair hair) { return hair >= Hair::Long; }

// Hair that falls behind the head and shoulders.
void PaintBackHair(QPainter& p, const Face& f) {
  p.setPen(Qt::NoPen);
  p.setBrush(f.hair_colour);
  // Styles without a case draw nothing here. Only hair that shows beside or below the head gets a
  // back layer, and the head painted later covers its middle.
  switch (f.hair) {
    case Hair::Long:
    case Hair::HairBand:
      // HairBand shares the long slab. It starts at the head top (y 21) and runs 58 down to y 79,
      // 5 wider than the head on each side.
      p.drawRoundedRect(QRectF(kCx - kRx - 5, kCy - kRy, 2 * kRx + 10, 58), 14, 14);
      break;
    case Hair::SideSwept:
      p.drawRoundedRect(QRectF(kCx - kRx - 4, kCy - kRy, 2 * kRx + 12, 56), 14, 14);
      break;
    case Hair::LongCurly:
      // Six puffs per side sit at y 36, 45 … 81 and make a curly mane. The large ellipse then
      // fills the space behind the head so no gap shows between the puffs and the crown.
      for (int i = 0; i < 6; ++i) {
        p.drawEllipse(QPointF(kCx - kRx - 2, kCy - 6 + i * 9), 8, 7);
        p.drawEllipse(QPointF(kCx + kRx + 2, kCy - 6 + i * 9), 8, 7);
      }
      p.drawEllipse(QPointF(kCx, kCy - 4), kRx + 7, kRy + 6);
      break;
    case Hair::Ponytail: {
      QPainterPath tail;
      // The tail leaves the upper right of the head and curves outward to end at (68.5, 74). It
      // then returns along an inner curve to close.
      tail.moveTo(kCx + kRx - 4, kCy - kRy + 4);
      tail.cubicTo(kCx + kRx + 20, kCy - kRy + 4, kCx + kRx + 16, kCy + 20, kCx + kRx + 8,
                   kCy + 32);
      tail.cubicTo(kCx + kRx + 4, kCy + 16, kCx + kRx + 4, kCy, kCx + kRx - 4, kCy - 6);
      tail.closeSubpath();
      p.drawPath(tail);
      break;
    }
    case Hair::Braids:
      // Five beads per side, 8 apart from y 44 to 76, are centred 3 outside the head edge so they
      // peek out beside the face.
      for (int side : {-1, 1}) {
        for (int i = 0; i < 5; ++i) {
          p.drawEllipse(QPointF(kCx + side * (kRx + 3), kCy + 2 + i * 8), 5, 5);
        }
      }
      break;
    case Hair::Bob:
      // Starts 2 above the head top and ends at y 67, 4 below the chin, so the hair frames the
      // whole face.
      p.drawRoundedRect(QRectF(kCx - kRx - 5, kCy - kRy - 2, 2 * kRx + 10, 2 * kRy + 6), 12, 12);
      break;
    default:
      break;
  }
}

// Painted after the back hair so the clothes cover the lower end of a long slab. Painted before
// the head so the head overlaps the top of the neck.
void PaintBody(QPainter& p, const Face& f) {
  p.setPen(Qt::NoPen);
  p.setBrush(f.skin.darker(108));
  // The neck runs from 6 above the chin (y 57) down to y 71, a little into the shoulders. It uses
  // a slightly darker skin so it reads as shadow under the head.
  p.drawRect(QRectF(kCx - 7, kCy + kRy - 6, 14, 14));
  QLinearGradient cloth(0, 68, 0, 90);
  cloth.setColorAt(0, f.clothes.lighter(120));
  cloth.setColorAt(1, f.clothes.darker(120));
  p.setBrush(cloth);
  // The shoulder ellipse reaches y 118, past the 90-unit grid. DrawAvatar's clip cuts it at the
  // frame, leaving only the rounded top.
  p.drawEllipse(QRectF(6, 68, 73, 50));
  // Collar.
  p.setBrush(f.skin.darker(108));
  // A skin-coloured V from y 69 to 78 forms the open neckline over the shirt.
  QPainterPath collar;
  collar.moveTo(kCx - 8, 69);
  collar.lineTo(kCx, 78);
  collar.lineTo(kCx + 8, 69);
  collar.closeSubpath();
  p.drawPath(collar);
}

// Ears come first, so the face ellipse drawn next covers their inner halves and leaves only lobes
// outside kCx ± kRx.
void PaintHead(QPainter& p, const Face& f) {
  p.setPen(QPen(f.skin.darker(140), 0.8));
  p.setBrush(f.skin);
  p.drawEllipse(QPointF(kCx - kRx, kCy + 2), 3.5, 5);
  p.drawEllipse(QPointF(kCx + kRx, kCy + 2), 3.5, 5);
  // The gradient centre sits 5 left of and 6 above the head centre, so the face is lit from the
  // upper left and darkens toward its lower right edge.
  QRadialGradient shade(QPointF(kCx - 5, kCy - 6), kRy + 6);
  shade.setColorAt(0, f.skin.lighter(108));
  shade.setColorAt(1, f.skin.darker(110));
  p.setBrush(shade);
  p.drawEllipse(QPointF(kCx, kCy), kRx, kRy);

  const bool female = IsFemale(f.hair);
  // Eyes, brows, nose, mouth.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x18, 0x18));
  // Female faces get taller eyes, 2.8 against 2.3.
  p.drawEllipse(QPointF(kCx - 7, kCy + 1), 2.2, female ? 2.8 : 2.3);
  p.drawEllipse(QPointF(kCx + 7, kCy + 1), 2.2, female ? 2.8 : 2.3);
  p.setBrush(Qt::white);
  // Catch-lights sit 0.7 right of and 0.8 above each eye centre, on the same side for both eyes.
  p.drawEllipse(QPointF(kCx - 6.3, kCy + 0.2), 0.8, 0.8);
  p.drawEllipse(QPointF(kCx + 7.7, kCy + 0.2), 0.8, 0.8);
  // Brows take the hair colour so they match the hair; female brows are 1.2 wide and male brows
  // 2.0.
  p.setPen(QPen(f.hair_colour.darker(110), female ? 1.2 : 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(kCx - 10, kCy - 5), QPointF(kCx - 4, kCy - 6));
  p.drawLine(QPointF(kCx + 4, kCy - 6), QPointF(kCx + 10, kCy - 5));
  p.setPen(QPen(f.skin.darker(150), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(kCx, kCy + 3), QPointF(kCx - 1.5, kCy + 8));
  // Female faces get translucent blush (alpha 90) and filled lips. The lips path runs out along a
  // deeper lower curve and back along a flatter upper one.
  if (female) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x80, 0x90, 90));
    p.drawEllipse(QPointF(kCx - 11, kCy + 8), 4, 2.5);
    p.drawEllipse(QPointF(kCx + 11, kCy + 8), 4, 2.5);
    p.setBrush(QColor(0xd0, 0x30, 0x48));
    QPainterPath lips;
    lips.moveTo(kCx - 5, kCy + 12);
    lips.quadTo(kCx, kCy + 17, kCx + 5, kCy + 12);
    lips.quadTo(kCx, kCy + 13.5, kCx - 5, kCy + 12);
    p.drawPath(lips);
  } else {
    p.setPen(QPen(QColor(0x80, 0x30, 0x30), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are sixteenths of a degree, counted counter-clockwise from three o'clock. 200°
    // to 340° is the lower part of the ellipse, which gives a smile.
    p.drawArc(QRectF(kCx - 6, kCy + 7, 12, 7), 200 * 16, 140 * 16);
  }
}

// Each Hair value has its own case here; a value added without one would get no front hair.
void PaintFrontHair(QPainter& p, const Face& f) {
  p.setPen(Qt::NoPen);
  p.setBrush(f.hair_colour);
  // The crown spans x 22.5–62.5 and y 17–55. A chord from 0 to 180° fills only its upper half,
  // down to y 36, which serves as the usual hairline.
  const QRectF crown(kCx - kRx - 2, kCy - kRy - 4, 2 * kRx + 4, 2 * kRy - 4);
  switch (f.hair) {
    case Hair::Short:
    case Hair::Crew:
      p.drawChord(crown, 0, 180 * 16);
      // Sideburns 5 wide run from y 30 to 40 down each side of the face.
      p.drawRect(QRectF(kCx - kRx - 2, kCy - 12, 5, 10));
      p.drawRect(QRectF(kCx + kRx - 3, kCy - 12, 5, 10));
      if (f.hair == Hair::Crew) {
        p.setBrush(QColor(0xe0, 0x20, 0x20));
        // Crew adds a red band across the brow at y 28–32.
        p.drawRect(QRectF(kCx - kRx - 1, kCy - 14, 2 * kRx + 2, 4));
      }
      break;
    case Hair::Spiky: {
      // The chord starts 4 lower, so the spikes rising from y 30 supply the height.
      p.drawChord(crown.adjusted(0, 4, 0, 0), 0, 180 * 16);
      QPainterPath spikes;
      for (int i = 0; i < 6; ++i) {
        const double x = kCx - kRx + i * 7.2;
        spikes.moveTo(x - 2, kCy - 12);
        // Six triangles stand 7.2 apart. Even ones peak at y 12 and odd ones 3 higher at y 9,
        // which gives an uneven crest.
        spikes.lineTo(x + 3, kCy - kRy - 9 - (i % 2) * 3);
        spikes.lineTo(x + 8, kCy - 12);
        spikes.closeSubpath();
      }
      p.drawPath(spikes);
      break;
    }
    case Hair::SidePart: {
      p.drawChord(crown, 0, 180 * 16);
      QPainterPath sweep;
      sweep.moveTo(kCx - kRx - 2, kCy - 8);
      // One curve sweeps from the left temple over to the right to make the fringe. The lighter
      // line near x 35 marks the parting.
      sweep.quadTo(kCx - 6, kCy - 20, kCx + kRx + 2, kCy - 10);
      sweep.lineTo(kCx + kRx + 2, kCy - 16);
      sweep.lineTo(kCx - kRx - 2, kCy - 16);
      sweep.closeSubpath();
      p.drawPath(sweep);
      p.setPen(QPen(f.hair_colour.lighter(160), 1));
      p.drawLine(QPointF(kCx - 6, kCy - kRy - 2), QPointF(kCx - 8, kCy - 14));
      break;
    }
    case Hair::Bald:
      // Side tufts in the hair colour, then a translucent white oval as shine on the bare scalp.
      p.drawEllipse(QPointF(kCx - kRx + 1, kCy - 4), 4, 7);
      p.drawEllipse(QPointF(kCx + kRx - 1, kCy - 4), 4, 7);
      p.setBrush(QColor(255, 255, 255, 70));
      p.drawEllipse(QPointF(kCx - 6, kCy - 15), 5, 3);
      break;
    case Hair::Curly:
      for (int i = 0; i < 7; ++i) {
        p.drawEllipse(QPointF(kCx - kRx + 1 + i * 5.8, kCy - kRy + 2 + (i % 2) * 2), 6, 6);
      }
      p.drawEllipse(QPointF(kCx - kRx, kCy - 8), 5, 6);
      p.drawEllipse(QPointF(kCx + kRx, kCy - 8), 5, 6);
      break;
    case Hair::Cap:
      // The cap uses its own blue in place of hair_colour, which still colours the brows.
      p.setBrush(QColor(0x20, 0x50, 0xa0));
      p.drawChord(crown.adjusted(-1, -2, 1, 0), 0, 180 * 16);
      // The peak starts at kCx − 4 and runs 42 wide to x 80.5, so it juts out past the right of
      // the head.
      p.drawRoundedRect(QRectF(kCx - 4, kCy - 15, 2 * kRx + 6, 5), 2, 2);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(kCx, kCy - kRy - 2), 2, 2);
      break;
    case Hair::Shaggy:
      p.drawChord(crown, 0, 180 * 16);
      // Five locks 8 apart hang from y 28, reaching y 38 and, for the odd ones, y 35.
      for (int i = 0; i < 5; ++i) {
        QPainterPath lock;
        const double x = kCx - kRx + 2 + i * 8;
        lock.moveTo(x - 4, kCy - 14);
        lock.lineTo(x + 1, kCy - 4 - (i % 2) * 3);
        lock.lineTo(x + 6, kCy - 14);
        lock.closeSubpath();
        p.drawPath(lock);
      }
      break;
    case Hair::Mohawk:
      // The strip is drawn, then the lighter shaved scalp is laid over the head. The strip is
      // drawn again so it stays in front of the scalp.
      p.drawRoundedRect(QRectF(kCx - 5, kCy - kRy - 10, 10, 18), 4, 4);
      p.setBrush(f.hair_colour.lighter(150));
      p.drawChord(crown.adjusted(3, 4, -3, 0), 0, 180 * 16);
      p.setBrush(f.hair_colour);
      p.drawRoundedRect(QRectF(kCx - 5, kCy - kRy - 10, 10, 18), 4, 4);
      break;
    case Hair::Slick: {
      p.drawChord(crown.adjusted(0, 2, 0, 0), 0, 180 * 16);
      p.setPen(QPen(f.hair_colour.darker(130), 1));
      // Four arcs, each shifted 2 right and 2 down, in a darker shade act as comb lines.
      for (int i = 0; i < 4; ++i) {
        p.drawArc(QRectF(kCx - 14 + i * 2, kCy - kRy - 1 + i * 2, 28, 16), 20 * 16, 140 * 16);
      }
      break;
    }
    case Hair::Long:
    case Hair::HairBand:
    case Hair::Bob: {
      QPainterPath fringe;
      // The outer edge is a cubic from the left side over the top to the right side at eye level.
      // The inner edge returns at y 34 and arches upward in the middle, leaving the face open
      // below the fringe.
      fringe.moveTo(kCx - kRx - 3, kCy);
      fringe.cubicTo(kCx - kRx - 3, kCy - kRy - 8, kCx + kRx + 3, kCy - kRy - 8, kCx + kRx + 3,
                     kCy);
      fringe.lineTo(kCx + kRx - 2, kCy - 8);
      fringe.quadTo(kCx, kCy - 12, kCx - kRx + 2, kCy - 8);
      fringe.closeSubpath();
      p.drawPath(fringe);
      if (f.hair == Hair::HairBand) {
        p.setPen(QPen(QColor(0xf0, 0x40, 0x60), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // A thick arc from 15° to 165° lies over the top of the head and leaves the low ends at
        // the sides clear.
        p.drawArc(QRectF(kCx - kRx - 1, kCy - kRy - 3, 2 * kRx + 2, 2 * kRy), 15 * 16, 150 * 16);
      }
      break;
    }
    case Hair::SideSwept: {
      QPainterPath fringe;
      fringe.moveTo(kCx - kRx - 3, kCy + 4);
      fringe.cubicTo(kCx - kRx - 3, kCy - kRy - 8, kCx + kRx + 3, kCy - kRy - 8, kCx + kRx + 3,
                     kCy);
      // The inner edge curves from the right side down to y 44 on the left, so the fringe covers
      // more of the left forehead.
      fringe.quadTo(kCx + 4, kCy - 14, kCx - kRx + 4, kCy + 2);
      fringe.closeSubpath();
      p.drawPath(fringe);
      break;
    }
    case Hair::Ponytail:
    case Hair::Bun:
    case Hair::Braids:
    case Hair::TwinBuns:
      // A close cap shared by the tied-back styles. Ponytail and Braids get their visible hair
      // from PaintBackHair, while Bun and TwinBuns add their buns here.
      p.drawChord(crown.adjusted(-1, 0, 1, 2), 0, 180 * 16);
      p.drawRect(QRectF(kCx - kRx - 3, kCy - 12, 5, 12));
      p.drawRect(QRectF(kCx + kRx - 2, kCy - 12, 5, 12));
      if (f.hair == Hair::Bun) p.drawEllipse(QPointF(kCx, kCy - kRy - 7), 9, 8);
      if (f.hair == Hair::TwinBuns) {
        p.drawEllipse(QPointF(kCx - kRx + 1, kCy - kRy), 8, 8);
        p.drawEllipse(QPointF(kCx + kRx - 1, kCy - kRy), 8, 8);
      }
      break;
    case Hair::LongCurly:
      // Only the curls along the hairline are drawn in front; the mane comes from PaintBackHair.
      for (int i = 0; i < 6; ++i) {
        p.drawEllipse(QPointF(kCx - kRx + 4 + i * 6, kCy - kRy + 1 + (i % 2) * 2), 6, 6);
      }
      break;
    case Hair::Pixie: {
      p.drawChord(crown.adjusted(-1, 0, 1, 2), 0, 180 * 16);
      QPainterPath fringe;
      // A slanted fringe rises from the left side to the upper right.
      fringe.moveTo(kCx - kRx - 2, kCy - 10);
      fringe.lineTo(kCx + 6, kCy - 9);
      fringe.lineTo(kCx + kRx + 2, kCy - 16);
      fringe.lineTo(kCx - kRx - 2, kCy - 18);
      fringe.closeSubpath();
      p.drawPath(fringe);
      break;
    }
  }
}

// Drawn last so the accessories lie over the face and hair. Each flag is tested on its own, so any
// mix can appear.
void PaintExtras(QPainter& p, const Face& f) {
  if (f.beard) {
    p.setPen(Qt::NoPen);
    p.setBrush(f.hair_colour);
    QPainterPath beard;
    // The beard runs from the left cheek past the chin to y 68 and up the right cheek. It then
    // closes along a curve just above the mouth, leaving the upper face bare.
    beard.moveTo(kCx - kRx + 1, kCy + 2);
    beard.quadTo(kCx - kRx + 2, kCy + kRy + 4, kCx, kCy + kRy + 5);
    beard.quadTo(kCx + kRx - 2, kCy + kRy + 4, kCx + kRx - 1, kCy + 2);
    beard.lineTo(kCx + 9, kCy + 8);
    beard.quadTo(kCx, kCy + 6, kCx - 9, kCy + 8);
    beard.closeSubpath();
    p.drawPath(beard);
    // The beard hides the mouth PaintHead drew, so a dark oval mouth is painted again on top.
    p.setBrush(QColor(0x80, 0x30, 0x30));
    p.drawEllipse(QPointF(kCx, kCy + 12), 4, 1.6);
  }
  if (f.moustache) {
    p.setPen(Qt::NoPen);
    p.setBrush(f.hair_colour);
    p.drawEllipse(QPointF(kCx - 4, kCy + 9), 5, 2);
    p.drawEllipse(QPointF(kCx + 4, kCy + 9), 5, 2);
  }
  if (f.glasses) {
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.4));
    // Lenses share the eye centres and are filled with faint white (alpha 50) so the eyes show
    // through.
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QPointF(kCx - 7, kCy + 1), 5.5, 4.5);
    p.drawEllipse(QPointF(kCx + 7, kCy + 1), 5.5, 4.5);
    p.drawLine(QPointF(kCx - 1.5, kCy), QPointF(kCx + 1.5, kCy));
  }
  if (f.earrings) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd0, 0x40));
    // Studs sit at y 51, just below the ear lobes, which end at y 49.
    p.drawEllipse(QPointF(kCx - kRx, kCy + 9), 2.2, 2.2);
    p.drawEllipse(QPointF(kCx + kRx, kCy + 9), 2.2, 2.2);
  }
  if (f.bow) {
    p.setPen(QPen(QColor(0x90, 0x10, 0x30), 0.8));
    p.setBrush(QColor(0xf0, 0x30, 0x60));
    // The knot sits 12 right of centre on the head's top edge, with two triangles fanning 8 out to
    // either side.
    const QPointF knot(kCx + 12, kCy - kRy - 1);
    QPainterPath bow;
    bow.moveTo(knot);
    bow.lineTo(knot + QPointF(-8, -5));
    bow.lineTo(knot + QPointF(-8, 5));
    bow.closeSubpath();
    bow.moveTo(knot);
    bow.lineTo(knot + QPointF(8, -5));
    bow.lineTo(knot + QPointF(8, 5));
    bow.closeSubpath();
    p.drawPath(bow);
    p.drawEllipse(knot, 2.2, 2.2);
  }
}

}  // namespace

QImage DrawAvatar(const PictureSpec& picture) {
  // Variant wraps every 20; for example, Variant 23 gives the face at index 3.
  const Face& face = kFaces[picture.Variant % 20];
  QImage image = NewCanvas(picture.Width, picture.Height);
  QPainter p(&image);
  PreparePainter(p);
  // From here on all drawing is in 85 × 90 grid units. A picture with a different aspect ratio
  // stretches the face.
  p.scale(picture.Width / 85.0, picture.Height / 90.0);

  QLinearGradient backdrop(0, 0, 0, 90);
  backdrop.setColorAt(0, face.backdrop.lighter(115));
  backdrop.setColorAt(1, face.backdrop.darker(112));
  // The rect is inset 0.75, half of the 1.5 pen, so the border stays inside the grid.
  p.setPen(QPen(face.backdrop.darker(160), 1.5));
  p.setBrush(backdrop);
  p.drawRoundedRect(QRectF(0.75, 0.75, 83.5, 88.5), 8, 8);

  QPainterPath frame;
  // The clip follows the inner edge of that border, so hair and shoulders that reach past the
  // frame are trimmed to it.
  frame.addRoundedRect(QRectF(1.5, 1.5, 82, 87), 7, 7);
  p.setClipPath(frame);
  // Back to front: each step paints over the ones before it.
  PaintBackHair(p, face);
  PaintBody(p, face);
  PaintHead(p, face);
  PaintFrontHair(p, face);
  PaintExtras(p, face);
  return image;
}

}  // namespace heming::picgen
