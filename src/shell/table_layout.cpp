/*
 * Applies the computed table geometry to the Qt widgets and sets their visibility, fonts and
 * button pictures. ArrangeSurface prepares the surface and banners, LayoutSeats places the seat
 * controls and LayoutTable places the play controls. LayoutTable recomputes the seat layout
 * because its small action buttons and one bubble are placed relative to seat boxes. Both layout
 * steps reset parts of the hover, latch and declaration state in TableViewState and TableState as
 * they place controls. The two window handlers react to resize and activation.
 */
#include "shell/table_layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include "lobby/lobby_window.h"
#include "table/picture_resources.h"

namespace heming {

namespace {

void SetPointSize(QWidget* widget, double points) {
  QFont font = widget->font();
  font.setPointSizeF(points);
  widget->setFont(font);
}

// Message lists are one line high; each row keeps to the list's height.
void FitRowsToHeight(QListWidget* list) { list->setGridSize(QSize(list->width(), list->height())); }

// A message line mixes Chinese, drawn from a fallback font whose line can be taller
// than the main font's, with Latin letters that reach below the baseline.
const QString kLineSample = QStringLiteral("录Ag");

// Shrinks the widget's font, a pixel at a time, until `text` fits `box`: the reduced
// table's rows are smaller than the lines of its 8-point text.
void FitFontToBox(QWidget* widget, const QString& text, const QRect& box, int flags) {
  QFont font = widget->font();
  const auto fits = [&] {
    const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
    return needed.height() <= box.height() && needed.width() <= box.width();
  };
  // Starts from the font's current pixel size and checks before each step, so a font that already
  // fits is left as it is. The loop stops at 1 pixel even if the text still does not fit. From the
  // first step on, setPixelSize makes the font pixel-sized.
  for (int pixels = QFontInfo(font).pixelSize(); pixels > 1 && !fits();) {
    font.setPixelSize(--pixels);
  }
  widget->setFont(font);
}

}  // namespace

void ArrangeSurface(const TableViewState& view, TableControls& c) {
  const bool reduced = view.ScaleX < 1;
  if (reduced) {
    QPixmap background;
    // If the background cannot be extracted, the surface keeps its old picture; the restacking
    // below happens either way.
    if (ExtractResourcePicture(kReducedTableBackgroundPicture, background)) {
      PaintSurface(c.Pic1, background);
    }
    // Behind the other picture boxes of the window, but never behind the frame's
    // captions and buttons, which only show where the surface leaves room.
    c.Pic1->lower();
    for (QWidget* chrome : {static_cast<QWidget*>(c.ImgIcon), static_cast<QWidget*>(c.lcaption),
                            static_cast<QWidget*>(c.LbMove), static_cast<QWidget*>(c.Skin)}) {
      chrome->stackUnder(c.Pic1);
    }
    for (int i = 0; i < 4; ++i) {
      c.ImgClose[i]->stackUnder(c.Pic1);
      c.ImgMin[i]->stackUnder(c.Pic1);
    }
    for (QListWidget* list : c.Sysmsg) SetPointSize(list, 8);
  }
  // The bottom banner's top comes from Pic1's height at this moment.
  const BannerLayout banners = ComputeBanners(view.ScaleX, view.ScaleY, c.Pic1->height());
  c.imgDinglan->setScaledContents(banners.Stretch);
  c.imgDilan->setScaledContents(banners.Stretch);
  Place(c.imgDinglan, banners.imgDinglan);
  Place(c.imgDilan, banners.imgDilan);
}

void LayoutSeats(TableState& state, TableViewState& view, TableControls& c) {
  const SeatLayout layout = ComputeSeatLayout(view.ScaleX, view.ScaleY);

  Place(c.Tou[0], layout.Tou[0]);
  // Seat 0's avatar is raised but not shown here; seats 1 to 3 are both shown and raised.
  c.Tou[0]->raise();
  for (int i = 1; i <= 3; ++i) {
    Place(c.Tou[i], layout.Tou[i]);
    c.Tou[i]->show();
    c.Tou[i]->raise();
  }

  for (int p = 0; p < 4; ++p) {
    Place(c.Du[p], layout.Du[p]);
    c.Du[p]->hide();
  }

  // Button 0 is placed and given its picture below but is not shown here.
  for (int i = 1; i < kToolbarButtons; ++i) {
    c.AnNiu[i]->show();
    c.AnNiu[i]->raise();
  }
  for (int i = 0; i < kToolbarButtons; ++i) {
    view.ToolbarLatch[i] = false;
    view.HoverShown[i] = false;
    Place(c.AnNiu[i], layout.AnNiu[i]);
    // Normal pictures; from button 3 on the entries pass over the continue pair 6, 7.
    LoadButtonPicture(view.Pictures.ToolbarPictures[i < 3 ? 2 * i : 2 * i + 2], *c.AnNiu[i]);
  }
  // The ready button waits for the own player-info message.
  state.ReadyLatched = true;

  for (int p = 1; p <= 3; ++p) {
    c.Nid[p]->show();
    c.Cash[p]->show();
    c.Level[p]->show();
    // On the reduced table only the other seats' cash and level shrink to 8 points. Seat 0 shrinks
    // its level alone, and no seat's name label changes size.
    if (view.ScaleX < 1) {
      SetPointSize(c.Cash[p], 8);
      SetPointSize(c.Level[p], 8);
    }
  }
  if (view.ScaleX < 1) SetPointSize(c.Level[0], 8);
  for (int p = 0; p < 4; ++p) {
    Place(c.Nid[p], layout.Nid[p]);
    Place(c.Cash[p], layout.Cash[p]);
    Place(c.Level[p], layout.Level[p]);
  }

  Place(c.Location, layout.Location);
  c.Location->raise();
  Place(c.imgword1, layout.imgword1);
  Place(c.imgword2, layout.imgword2);
  c.imgLocation->setScaledContents(true);
  Place(c.imgLocation, layout.imgLocation);

  // Seat 0's ready mark is not hidden here; every finishing badge shares its seat's ready-mark
  // spot.
  for (int p = 1; p <= 3; ++p) {
    c.OK[p]->hide();
    c.first[p]->hide();
  }
  for (int p = 0; p < 4; ++p) {
    Place(c.OK[p], layout.OK[p]);
    Place(c.first[p], layout.OK[p]);
  }
}

void LayoutTable(TableState& state, TableViewState& view, TableControls& c, int surface_width) {
  const SeatLayout seats = ComputeSeatLayout(view.ScaleX, view.ScaleY);
  const TableLayout layout = ComputeTableLayout(view.ScaleX, view.ScaleY, surface_width, seats);

  Place(c.Time_Img, layout.Time_Img);
  Place(c.Number, layout.Number);
  if (view.ScaleX < 1) SetPointSize(c.Number, 12);

  for (int i = 0; i < kActionButtons; ++i) {
    view.ActionHover[i] = false;
    Place(c.Operation[i], layout.Operation[i]);
    // Big buttons 0 to 3 use entries 0, 3, 6 and 9, and small buttons 4 to 6 use 12, 14 and 16.
    // Every action button starts disabled and hidden.
    const int normal = i < 4 ? 3 * i : 2 * (i - 4) + 12;
    LoadButtonPicture(view.Pictures.ActionButtonPictures[normal], *c.Operation[i]);
    c.Operation[i]->setEnabled(false);
    c.Operation[i]->hide();
  }

  for (int slot = 0; slot < kCardSlots; ++slot) {
    Place(c.cardImage0[slot], layout.HandCard);
    c.cardImage0[slot]->hide();
    for (int array = 1; array <= 3; ++array) {
      Place(c.CardImages(array)[slot], layout.PlayCard);
      c.CardImages(array)[slot]->hide();
    }
  }

  for (int i = 0; i < 3; ++i) {
    Place(c.shanImage[i], layout.shanImage[i]);
    c.shanImage[i]->hide();
  }

  c.btnJiaofen[0]->setScaledContents(true);
  Place(c.btnJiaofen[0], layout.btnJiaofen);
  for (int i = 0; i < 4; ++i) {
    // Each declaration button's state starts as its own index; only button 0 gets a placement
    // here.
    view.DeclareState[i] = static_cast<std::int16_t>(i);
    c.btnJiaofen[i]->setEnabled(false);
    c.btnJiaofen[i]->hide();
  }

  for (int p = 0; p < 4; ++p) {
    Place(c.Speak[p], layout.Speak[p]);
    c.Speak[p]->hide();
  }

  for (int i = 0; i < 2; ++i) {
    Place(c.Sysmsg[i], layout.Sysmsg[i]);
    // The grid size is set after Place so the row matches the list's new height, and the font fit
    // measures that same size.
    FitRowsToHeight(c.Sysmsg[i]);
    if (view.ScaleX < 1) {
      FitFontToBox(c.Sysmsg[i], kLineSample, QRect(QPoint(), c.Sysmsg[i]->size()),
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    c.Sysmsg[i]->show();
  }
  Place(c.Lbchat, layout.Lbchat);
  if (view.ScaleX < 1) {
    FitFontToBox(c.Lbchat, c.Lbchat->text(), c.Lbchat->contentsRect(), c.Lbchat->alignment());
  }

  Place(c.Chat, layout.Chat);
  c.Chat->show();

  Place(c.Bird, layout.Bird);
  c.Bird->show();
  c.Bird->raise();

  // The web panel's rect is stored even when the panel does not exist yet.
  c.WebBrowser1Rect = Apply({}, layout.WebBrowser1);
  if (c.WebBrowser1 != nullptr) Place(c.WebBrowser1, layout.WebBrowser1);

  view.DealLeft = layout.DealLeft;
  view.DealSourceLeft = layout.DealSourceLeft;
  state.DealSlotBase = 0;
  state.DeclareDefault = 0;
}

void OnTableWindowResized(TableState& state, AppHooks& hooks, QWidget* window) {
  // A minimised window changes nothing. If minimising the lobby fails, the state is left as it
  // was, hidden mode and timeouts included.
  if (window->isMinimized()) return;
  window->raise();
  if (!MinimizeLobby(hooks)) return;  // the lobby has gone: the program is ending
  if (state.HiddenMode) {
    state.HiddenFastTimer = false;
    // Leaving hidden mode restores the turn length the server gave.
    state.TurnSeconds = state.ServerTurnSeconds;
    state.HiddenMode = false;
    state.HideKeyUsed = false;
  }
  state.TimeoutCount = 0;
}

void OnTableWindowActivated(TableControls& controls) {
  if (controls.Chat != nullptr && controls.Chat->isVisible() && controls.Chat->isEnabled()) {
    controls.Chat->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace heming
