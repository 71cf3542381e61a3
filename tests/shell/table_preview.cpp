// Shows a full table for looking at the layout: a hand of eight cards, the three
// stacks, the action and declaration buttons, the toolbar and sample captions.
// With --declare the declaration buttons stand where the action buttons would.
//   table_preview [WIDTHxHEIGHT] [--declare] [--grab FILE.png]
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "model/table_state.h"
#include "platform/app_hooks.h"
#include "shell/main_form.h"
#include "shell/table_layout.h"
#include "shell/table_reset.h"
#include "shell/window_geometry.h"
#include "table/picture_resources.h"
#include "table/picture_tables.h"

namespace {

using namespace heming;

// A label with no picture gets a box frame, so its place is still visible in the preview.
void Outline(QLabel* picture) {
  if (picture->pixmap().isNull()) picture->setFrameShape(QFrame::Box);
}

// Fills the laid-out, reset table with sample content: seat names, coins, avatars, ready marks for
// seats 1 to 3, a fanned hand, three stacks and either the action or the declaration buttons. It
// positions controls with sx and sy so the same code serves both scales.
void FillTable(const TableViewState& st, TableControls& c, bool declare) {
  const float sx = st.ScaleX;
  const float sy = st.ScaleY;
  const char16_t* names[] = {u"[新手] 自己", u"[高手] 左家", u"[大师] 对家", u"[新手] 右家"};
  for (int p = 0; p < 4; ++p) {
    c.Nid[p]->setText(QString::fromStdU16String(names[p]));
    c.Cash[p]->setText(QStringLiteral("%1金币").arg(12000 + 3500 * p));
    c.Level[p]->setText(QStringLiteral("棋圣"));
    LoadButtonPicture(st.Pictures.AvatarPictures[p * 6], *c.Tou[p]);
    LoadButtonPicture(st.Pictures.OkPictures[p % 3], *c.OK[p]);
    Outline(c.Tou[p]);
    // Seat 0 gets no ready mark; the other three show theirs.
    c.OK[p]->setVisible(p != 0);
    Outline(c.OK[p]);
  }
  c.Location->setText(QStringLiteral("鹤鸣一号桌"));
  c.Sysmsg[0]->addItem(QStringLiteral("游戏将在15秒内开始"));
  c.Sysmsg[1]->addItem(QStringLiteral("欢迎进入"));

  // The fan step is a share of the card width, 0.22 at full scale and 0.3 when scaled. With
  // DealLeft 300 and 90-pixel cards, card 1 sits at 300 + 19.8 = 319.8 and is rounded to 320.
  const float step = (sx == 1.0f ? 0.22f : 0.3f) * ExactRect(c.cardImage0[0]).Width;
  // 9 of diamonds, 8 of clubs, 7 and jack of hearts, queen of clubs, 10 and ace of
  // spades, the big joker (picture indices: 16 x suit + rank).
  const int hand[kCardSlots] = {9, 24, 39, 58, 43, 28, 62, 17};
  for (int k = 0; k < kCardSlots; ++k) {
    QLabel* card = c.cardImage0[k];
    LoadCardPicture(st.Pictures, *card, hand[k], nullptr);
    // RoundHalfEven gives whole-pixel left edges, so the fan spacing does not drift as the exact
    // step accumulates.
    Place(card, {static_cast<float>(RoundHalfEven(st.DealLeft + k * step)),
                 static_cast<float>(st.HandTop),
                 {},
                 {}});
    Outline(card);
    card->show();
    card->raise();
  }
  for (int j = 0; j < 3; ++j) {
    QLabel* stack = c.shanImage[j];
    // Only a scaled table stretches the stack picture; at scale 1 the picture keeps its natural
    // size and no Place call is made.
    stack->setScaledContents(sy != 1.0f);
    if (sy != 1.0f) {
      Place(stack, {{}, {}, kStackSizes[6].Width * sx, kStackSizes[6].Height * sy});
    }
    LoadButtonPicture(st.Pictures.StackPictures[j][7], *stack);
    Outline(stack);
    stack->show();
  }
  // Without --declare the first three action buttons are shown enabled and raised above the cards.
  for (int i = 0; i < 3 && !declare; ++i) {
    Outline(c.Operation[i]);
    c.Operation[i]->setEnabled(true);
    c.Operation[i]->show();
    c.Operation[i]->raise();
  }
  // Buttons 4 and up get only outlines and keep whatever visibility the reset left them.
  for (int i = 4; i < kActionButtons; ++i) Outline(c.Operation[i]);
  LoadButtonPicture(st.Pictures.DeclareButtonPictures[0], *c.btnJiaofen[1]);
  LoadButtonPicture(st.Pictures.ActionButtonPictures[6], *c.btnJiaofen[0]);
  // The two declaration buttons get left edges of 440 and 520 design pixels, scaled by sx.
  Place(c.btnJiaofen[1], {440 * sx, {}, {}, {}});
  Place(c.btnJiaofen[0], {520 * sx, {}, {}, {}});
  // btnJiaofen[1] copies its partner's top, width and height, so the pair lines up even though
  // their pictures differ.
  Place(c.btnJiaofen[1], {{},
                          ExactRect(c.btnJiaofen[0]).Top,
                          ExactRect(c.btnJiaofen[0]).Width,
                          ExactRect(c.btnJiaofen[0]).Height});
  for (int i = 0; i < 2 && declare; ++i) {
    Outline(c.btnJiaofen[i]);
    c.btnJiaofen[i]->setEnabled(true);
    c.btnJiaofen[i]->show();
  }
  for (QLabel* button : c.AnNiu) Outline(button);
  // The clock where the deal or the own turn puts it.
  Place(c.Time_Img, {(declare ? 800 : 750) * sx, (declare ? 550 : 600) * sy, {}, {}});
  // The number is offset 48 × sx and 5 × sy from the clock's exact corner, so it follows the clock
  // to either spot.
  Place(c.Number,
        {ExactRect(c.Time_Img).Left + 48 * sx, ExactRect(c.Time_Img).Top + 5 * sy, {}, {}});
  Outline(c.Time_Img);
  c.Number->setText(QStringLiteral("15"));
  c.Time_Img->show();
  c.Number->show();
  c.Time_Img->raise();
  c.Number->raise();
}

}  // namespace

// Builds a single main form at the requested screen size and shows it with sample content. With
// --grab it saves a screenshot of the form and exits.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int width = 1024;
  int height = 768;
  const char* grab_file = nullptr;
  bool declare = false;
  for (int i = 1; i < argc; ++i) {
    // --grab uses the next argument as the file name; a trailing --grab with no file falls through
    // to the size parsing and prints the usage.
    if (std::strcmp(argv[i], "--grab") == 0 && i + 1 < argc) {
      grab_file = argv[++i];
    } else if (std::strcmp(argv[i], "--declare") == 0) {
      declare = true;
    } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width < 640 || height < 480 ||
               width > 4096 || height > 4096) {
      std::fprintf(stderr, "usage: table_preview [WIDTHxHEIGHT] [--declare] [--grab FILE.png]\n");
      return 2;
    }
  }

  TableState state;
  ConnectionState connection;
  AppHooks hooks = AppHooks::Plain();
  MainForm form(state, connection, hooks);
  TableControls& c = form.Controls();
  // One scale from the computed geometry is used for both axes, and the picture tables are built
  // for that scale.
  const WindowGeometry geometry = ComputeWindowGeometry(width, height);
  form.View().ScaleX = form.View().ScaleY = geometry.Scale;
  form.View().Pictures = BuildPictureTables(form.View().ScaleX);
  // The window size is given in twips and converted to pixels by kTwipsPerPixel.
  form.resize(geometry.WindowTwips.Width / kTwipsPerPixel,
              geometry.WindowTwips.Height / kTwipsPerPixel);
  form.move(0, 0);
  form.Pic1()->setGeometry(geometry.Pic1.Left, geometry.Pic1.Top, geometry.Pic1.Width,
                           geometry.Pic1.Height);
  // The skin frame is painted only when the geometry asks for one.
  if (geometry.SkinFrame) form.PaintSkin();
  ArrangeSurface(form.View(), c);
  LayoutSeats(state, form.View(), c);
  form.show();
  // LayoutTable receives the screen width and runs after the form is shown.
  LayoutTable(state, form.View(), c, width);
  ResetTable(state, form.View(), c);
  // FillTable runs after ResetTable because the reset hides the cards, clock and number, which
  // FillTable shows again.
  FillTable(form.View(), c, declare);

  if (grab_file != nullptr) {
    // After 300 ms of event processing the form is grabbed. The exit code is 0 if the PNG was
    // saved and 1 if not. The reference captures stay valid because app and form outlive exec.
    QTimer::singleShot(300, [&] {
      const bool saved = form.grab().save(QString::fromLocal8Bit(grab_file));
      app.exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
