/*
 * Creates every control of the table window and keeps fractional design rectangles alongside Qt's
 * integer geometry. CreateTableControls builds the chrome on the form and pushes it under the
 * surface Pic1. It then builds the surface's pictures, captions, buttons and lists from back to
 * front through MakePicture and MakeCaption. Each control is placed with Place, which applies a
 * Placement to the control's exact rectangle, stores the result in a dynamic property and sets the
 * pixel geometry from ToPixels. ExactRect reads the property back only while the pixel geometry
 * still matches it, so repeated placing doesn't pile up rounding.
 */
#include "shell/table_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QVariant>

#include "table/picture_resources.h"

namespace heming {

// Numbers 1..3 pick the play areas of the other seats; 0 and any other value, negatives included,
// fall back to the own hand.
CardImageArray& TableControls::CardImages(int array) {
  switch (array) {
    case 1:
      return cardImage1;
    case 2:
      return cardImage2;
    case 3:
      return cardImage3;
    default:
      return cardImage0;
  }
}

namespace {

// Dynamic property holding a control's last exact rectangle as a QRectF.
constexpr char kExactRectProperty[] = "exactRect";

// Gives indexed controls design names such as "Tou(2)".
QString Indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A picture control, with the picture `picture_id` when the design gives it one.
// Stretched pictures fill the control; the others keep their own size and stand in
// the top-left corner, as an unstretched image control shows them.
QLabel* MakePicture(QWidget* parent, const QString& name, bool stretch, bool visible,
                    ControlRect rect, int picture_id = kNoPicture) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(name);
  picture->setScaledContents(stretch);
  // Top-left alignment only affects unstretched pictures, which keep their own size; with
  // scaledContents the picture fills the label anyway.
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(picture, {rect.Left, rect.Top, rect.Width, rect.Height});
  // With kNoPicture the label is left empty here.
  if (picture_id != kNoPicture) LoadButtonPicture(picture_id, *picture);
  picture->setVisible(visible);
  return picture;
}

QFont DesignFont(QWidget* widget, double points, bool bold = false) {
  QFont font = widget->font();
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A caption on the table: transparent background, design font and colour.
QLabel* MakeCaption(QWidget* parent, const QString& name, const QString& text, double points,
                    const QColor& colour, bool visible, ControlRect rect, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);  // captions carry names from the network
  label->setFont(DesignFont(label, points, bold));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, {rect.Left, rect.Top, rect.Width, rect.Height});
  label->setVisible(visible);
  return label;
}

QListWidget* MakeMessageList(QWidget* parent, const QString& name, const QColor& text) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFocusPolicy(Qt::NoFocus);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setFont(DesignFont(list, 9));
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, QColor(0x10, 0x2a, 0x1c));
  palette.setColor(QPalette::Text, text);
  list->setPalette(palette);
  return list;
}

}  // namespace

ControlRect ExactRect(const QWidget* control) {
  const QRect pixels = control->geometry();
  // With no property yet, for instance on a control's first Place, the pixel geometry is used.
  const QVariant stored = control->property(kExactRectProperty);
  if (stored.isValid()) {
    const QRectF r = stored.toRectF();
    const ControlRect exact{static_cast<float>(r.x()), static_cast<float>(r.y()),
                            static_cast<float>(r.width()), static_cast<float>(r.height())};
    const PixelRect shown = ToPixels(exact);
    // The stored rectangle counts only if ToPixels still yields the live geometry; a control moved
    // by setGeometry elsewhere fails this test and reports its integer rectangle instead.
    if (shown == PixelRect{pixels.x(), pixels.y(), pixels.width(), pixels.height()}) return exact;
  }
  return {static_cast<float>(pixels.x()), static_cast<float>(pixels.y()),
          static_cast<float>(pixels.width()), static_cast<float>(pixels.height())};
}

void Place(QWidget* control, const Placement& placement) {
  // Starts from the stored exact rectangle, not the rounded pixels, so fractional parts carry over
  // from one placement to the next.
  const ControlRect exact = Apply(ExactRect(control), placement);
  // Stored before setGeometry, so ExactRect's later comparison checks these pixels against this
  // rectangle.
  control->setProperty(kExactRectProperty,
                       QRectF(exact.Left, exact.Top, exact.Width, exact.Height));
  const PixelRect pixels = ToPixels(exact);
  control->setGeometry(pixels.Left, pixels.Top, pixels.Width, pixels.Height);
}

void PaintSurface(QWidget* pic1, const QPixmap& picture) {
  // The pixmap takes the surface's size and its current window colour, so parts the picture
  // doesn't cover keep that colour. The picture is drawn unscaled, and anything beyond the surface
  // is cut off.
  QPixmap surface(pic1->size());
  surface.fill(pic1->palette().color(QPalette::Window));
  QPainter painter(&surface);
  painter.drawPixmap(0, 0, picture);
  painter.end();
  QPalette palette = pic1->palette();
  palette.setBrush(QPalette::Window, QBrush(surface));
  pic1->setPalette(palette);
  // The brush only shows once the widget fills its own background.
  pic1->setAutoFillBackground(true);
}

void CreateTableControls(TableControls& c, QWidget* form, QWidget* pic1) {
  c.Pic1 = pic1;
  QPixmap table;
  // If the background can't be extracted, the surface keeps its plain palette colour.
  if (ExtractResourcePicture(kTableBackgroundPicture, table)) PaintSurface(pic1, table);

  // The chrome lies under the surface; on a screen of the table's size it stays covered.
  // The other table backgrounds are 2 to 3 MB each decoded: they are loaded when the
  // reduced table or the table colour asks for them, not here.
  c.Pic2 = MakePicture(form, QStringLiteral("Pic2"), false, false, {0, 0, 800, 600});
  c.pic3 = MakePicture(form, QStringLiteral("pic3"), false, false, {0, 0, 1024, 768});
  c.pic4 = MakePicture(form, QStringLiteral("pic4"), false, false, {0, 0, 1024, 768});
  c.Skin =
      MakePicture(form, QStringLiteral("Skin"), false, false, {0, 0, 46, 220}, kFrameSkinPicture);
  c.ImgIcon = MakePicture(form, QStringLiteral("ImgIcon"), true, true, {3, 3, 16, 16});
  c.lcaption = MakeCaption(form, QStringLiteral("lcaption"), QStringLiteral("鹤鸣牌局"), 9,
                           Qt::white, true, {20, 2, 120, 16});
  c.LbMove = new QLabel(form);
  c.LbMove->setObjectName(QStringLiteral("LbMove"));
  Place(c.LbMove, {19, 0, 960, 20});
  // Item 0 is the button, with the normal picture; items 1..3 hold its normal, hover
  // and pressed pictures.
  for (int i = 0; i < 4; ++i) {
    // Items 0 and 1 both use offset 0, the normal picture; items 2 and 3 use offsets 1 and 2,
    // hover and pressed.
    const int picture = i == 0 ? 0 : i - 1;
    c.ImgClose[i] = MakePicture(form, Indexed("ImgClose", i), false, i == 0, {1015, 2, 16, 16},
                                kCloseNormalPicture + picture);
    c.ImgMin[i] = MakePicture(form, Indexed("ImgMin", i), false, i == 0, {997, 2, 16, 16},
                              kMinimizeNormalPicture + picture);
  }
  // Runs after all the chrome exists. Only direct children of the form are moved, and each one
  // except pic1 goes under it; the surface's own children made below are not touched.
  for (QWidget* chrome : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (chrome != pic1) chrome->stackUnder(pic1);
  }

  // The surface, from the back to the front: banners and panels, stacks and cards,
  // seats, buttons; the lists and the chat line are edit controls and stay on top.
  c.imgDinglan = MakePicture(pic1, QStringLiteral("imgDinglan"), false, true, {0, 0, 1024, 96},
                             kTopBannerPicture);
  c.imgDilan = MakePicture(pic1, QStringLiteral("imgDilan"), false, true, {0, 651, 1024, 117},
                           kBottomBannerPicture);
  c.imgLocation = MakePicture(pic1, QStringLiteral("imgLocation"), true, true, {632, 654, 394, 39},
                              kLocationPanelPicture);
  c.Bird =
      MakePicture(pic1, QStringLiteral("Bird"), true, true, {936, 680, 82, 80}, kWebFramePicture);
  c.Time_Img =
      MakePicture(pic1, QStringLiteral("Time_Img"), true, true, {920, 778, 81, 38}, kClockPicture);

  // The left and across stacks sit at fixed design spots; the right stack's left edge is
  // kRightStackDesignLeft.
  constexpr std::array<ControlRect, 3> kStacks{
      {{0, 240, 200, 200}, {400, 80, 200, 200}, {kRightStackDesignLeft, 240, 200, 200}}};
  for (int i = 0; i < 3; ++i) {
    c.shanImage[i] = MakePicture(pic1, Indexed("shanImage", i), false, false, kStacks[i]);
  }
  // Each slot of arrays 1..3 starts hidden at the origin, 80 x 108. CardImages maps the array
  // number to the member, and the name follows the same number.
  for (int array = 1; array <= 3; ++array) {
    const char* name = array == 1 ? "cardImage1" : array == 2 ? "cardImage2" : "cardImage3";
    for (int slot = 0; slot < kCardSlots; ++slot) {
      c.CardImages(array)[slot] =
          MakePicture(pic1, Indexed(name, slot), true, false, {0, 0, 80, 108});
    }
  }
  // Own-hand slots are larger (90 x 120) and all start hidden at one shared design spot.
  for (int slot = 0; slot < kCardSlots; ++slot) {
    c.cardImage0[slot] =
        MakePicture(pic1, Indexed("cardImage0", slot), true, false, {300, 565, 90, 120});
  }

  const QColor name_colour(Qt::white);
  const QColor coins_colour(0xff, 0xe0, 0x40);
  const QColor level_colour(0x90, 0xf0, 0xa0);
  // All four seats share the same starting rectangles; captions start empty apart from Du, which
  // starts hidden.
  for (int p = 0; p < 4; ++p) {
    c.Tou[p] = MakePicture(pic1, Indexed("Tou", p), true, true, {10, 668, 85, 90});
    c.Nid[p] = MakeCaption(pic1, Indexed("Nid", p), {}, 9, name_colour, true, {0, 0, 160, 20});
    c.Cash[p] = MakeCaption(pic1, Indexed("Cash", p), {}, 9, coins_colour, true, {0, 0, 160, 20});
    c.Level[p] = MakeCaption(pic1, Indexed("Level", p), {}, 9, level_colour, true, {0, 0, 160, 20});
    c.Du[p] = MakeCaption(pic1, Indexed("Du", p), QStringLiteral("宣"), 28,
                          QColor(0xff, 0x30, 0x30), false, {0, 0, 80, 40});
    // Replaces the font MakeCaption set with a named face at the same size.
    c.Du[p]->setFont(QFont(QStringLiteral("隶书"), 28));
  }
  c.Location =
      MakeCaption(pic1, QStringLiteral("Location"), {}, 12, Qt::white, true, {760, 668, 260, 24});
  for (int p = 0; p < 4; ++p) {
    c.OK[p] = MakePicture(pic1, Indexed("OK", p), false, false, {0, 0, 56, 40});
    c.first[p] = MakePicture(pic1, Indexed("first", p), false, false, {0, 0, 84, 34});
    c.Speak[p] = MakePicture(pic1, Indexed("Speak", p), false, false, {0, 0, 70, 50});
  }
  c.imgword1 = MakePicture(pic1, QStringLiteral("imgword1"), true, true, {640, 659, 57, 13},
                           kPhrase1Picture);
  c.imgword2 = MakePicture(pic1, QStringLiteral("imgword2"), true, true, {640, 675, 57, 13},
                           kPhrase2Picture);

  // Toolbar buttons start visible, while action and declaration buttons start hidden at one spot
  // each.
  for (int i = 0; i < kToolbarButtons; ++i) {
    c.AnNiu[i] = MakePicture(pic1, Indexed("AnNiu", i), true, true, {0, 0, 60, 30});
  }
  for (int i = 0; i < kActionButtons; ++i) {
    c.Operation[i] = MakePicture(pic1, Indexed("Operation", i), true, false, {400, 470, 60, 40});
  }
  for (int i = 0; i < 4; ++i) {
    c.btnJiaofen[i] = MakePicture(pic1, Indexed("btnJiaofen", i), true, false, {520, 470, 66, 38});
  }

  c.Number = MakeCaption(pic1, QStringLiteral("Number"), {}, 15, QColor(0, 0xff, 0), true,
                         {968, 783, 24, 24}, true);
  c.Number->setAlignment(Qt::AlignCenter);
  // The newline stacks the two characters in the narrow 25 x 33 box.
  c.Lbchat = MakeCaption(pic1, QStringLiteral("Lbchat"), QStringLiteral("记\n录"), 8, Qt::white,
                         true, {594, 695, 25, 33});
  c.Lbchat->setAlignment(Qt::AlignCenter);
  c.Lbchat->setFrameShape(QFrame::Box);
  c.Lbchat->setCursor(Qt::PointingHandCursor);

  // List 0 is the one ShowSystemLine writes to, with yellowish text; list 1 has white text. Both
  // use the dark base from MakeMessageList.
  c.Sysmsg[0] = MakeMessageList(pic1, QStringLiteral("Sysmsg(0)"), QColor(0xff, 0xff, 0x80));
  c.Sysmsg[1] = MakeMessageList(pic1, QStringLiteral("Sysmsg(1)"), Qt::white);
  // Made last among the surface's children, so Qt stacks it above all of them.
  c.Chat = new QLineEdit(pic1);
  c.Chat->setObjectName(QStringLiteral("Chat"));
  c.Chat->setFont(DesignFont(c.Chat, 10));
  Place(c.Chat, {312, 732, 250, 33});
}

void ShowSystemLine(TableControls& controls, const QString& line) {
  // The list holds one line at a time: each call drops the previous message.
  controls.Sysmsg[0]->clear();
  controls.Sysmsg[0]->addItem(line);
}

}  // namespace heming
