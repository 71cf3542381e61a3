/*
 * Builds the hero list window and keeps its five lists in step. A game-number list and four
 * per-seat grade lists sit on a background picture, placed in twips, with avatars and names above
 * them and running-total labels below. Selecting or clicking a row in any list calls AlignRows,
 * which copies that list's current row and scroll position to the other four; aligning_ stops the
 * signals this raises from recursing. The lists' viewports are watched for double-clicks, which
 * become an OnOpenGame call with a 1-based game number. A left click on either close spot hides
 * the window.
 */
#include "results/hero_window.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include "results/window_look.h"
#include "table/picture_tables.h"

namespace heming {

namespace {
const QColor kLightYellow(255, 255, 192);
const QColor kRed(255, 0, 0);
const QColor kListBackground(255, 240, 208);
// Per-seat twip positions. Seat 2's grade list is 120 twips wider than the others. The name width
// is derived from these: for seat 0 it is 2040 + 1815 − 2640 = 1215 twips, which is 81 pixels.
constexpr int kColumnLeft[4] = {2040, 3960, 5880, 7920};
constexpr int kNameLeft[4] = {2640, 4560, 6480, 8520};
constexpr int kTotalLeft[4] = {2160, 4080, 6000, 8040};
constexpr int kGradeWidth[4] = {1815, 1815, 1935, 1815};
}  // namespace

HeroWindow::HeroWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Hero"));
  setWindowTitle(QStringLiteral("英雄榜"));
  resize(656, 448);
  SetWindowBackground(*this, kHeroListPicture);

  Label1 =
      MakeWindowLabel(this, QStringLiteral("Label1"), QStringLiteral("局 数"), 10.5, kLightYellow);
  PlaceTwips(Label1, 720, 480, 570, 210);
  Num = MakeWindowList(this, QStringLiteral("Num"), 9, kListBackground);
  PlaceTwips(Num, 120, 1080, 1815, 4650);

  for (int i = 0; i < 4; ++i) {
    Tou[i] = MakeWindowPicture(this, QStringLiteral("Tou(%1)").arg(i), true);
    PlaceTwips(Tou[i], kColumnLeft[i], 360, 615, 615);
    ID[i] = MakeWindowLabel(this, QStringLiteral("ID(%1)").arg(i), QStringLiteral("玩家%1").arg(i),
                            10.5, kLightYellow);
    // The name reaches the right edge of its column's list, so that names longer
    // than two characters are not cut off at the design's 570 twips.
    PlaceTwips(ID[i], kNameLeft[i], 480, kColumnLeft[i] + kGradeWidth[i] - kNameLeft[i], 210);
    Grade[i] = MakeWindowList(this, QStringLiteral("Grade(%1)").arg(i), 9, kListBackground);
    PlaceTwips(Grade[i], kColumnLeft[i], 1080, kGradeWidth[i], 4650);
    sunScore[i] = MakeWindowLabel(this, QStringLiteral("sunScore(%1)").arg(i), QString(), 12, kRed);
    PlaceTwips(sunScore[i], kTotalLeft[i], 6120, 1695, 375);
  }
  Label2 = MakeWindowLabel(this, QStringLiteral("Label2"), QStringLiteral("输赢总分："), 12, kRed);
  PlaceTwips(Label2, 480, 6120, 1455, 375);

  for (int i = 0; i < 2; ++i) {
    Image1[i] = MakeWindowPicture(this, QStringLiteral("Image1(%1)").arg(i), true);
    PlaceTwips(Image1[i], i == 0 ? 9000 : 9360, 120, 375, 255);
    Image1[i]->setCursor(Qt::PointingHandCursor);
    Image1[i]->installEventFilter(this);
  }

  std::array<QListWidget*, 5> lists = {Num, Grade[0], Grade[1], Grade[2], Grade[3]};
  for (QListWidget* list : lists) {
    // Both signals are needed. currentRowChanged does not fire when the row clicked is already
    // current, but that click must still re-align the scroll positions.
    connect(list, &QListWidget::currentRowChanged, this, [this, list] { AlignRows(list); });
    connect(list, &QAbstractItemView::clicked, this, [this, list] { AlignRows(list); });
    // Mouse events on an item view arrive at its viewport, not at the list itself, so the
    // double-click is filtered there.
    list->viewport()->installEventFilter(this);
  }
}

void HeroWindow::CentreOver(const QWidget& table) { CentreWindowOver(*this, table); }

void HeroWindow::ScrollToLatest() {
  std::array<QListWidget*, 5> lists = {Num, Grade[0], Grade[1], Grade[2], Grade[3]};
  for (QListWidget* list : lists) {
    // Each list is scrolled on its own, and an empty list is skipped.
    if (list->count() > 0) list->scrollToBottom();
  }
}

void HeroWindow::AlignRows(QListWidget* source) {
  // setCurrentRow on another list emits currentRowChanged, which calls AlignRows again for that
  // list. The flag makes those nested calls return at once, so only `source` drives the change.
  if (aligning_) return;
  aligning_ = true;
  // With no current row in `source`, row is −1 and is passed on to the others as it is.
  const int row = source->currentRow();
  const int top = source->verticalScrollBar()->value();
  std::array<QListWidget*, 5> lists = {Num, Grade[0], Grade[1], Grade[2], Grade[3]};
  for (QListWidget* list : lists) {
    if (list == source) continue;
    list->setCurrentRow(row);
    list->verticalScrollBar()->setValue(top);
  }
  aligning_ = false;
}

// Maps a watched viewport back to its list. It returns nullptr for any other object, such as a
// close spot, so the double-click branch ignores it.
QListWidget* HeroWindow::ListOfViewport(QObject* viewport) const {
  if (viewport == Num->viewport()) return Num;
  for (QListWidget* list : Grade) {
    if (viewport == list->viewport()) return list;
  }
  return nullptr;
}

bool HeroWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (QListWidget* list = ListOfViewport(watched)) {
      // The first click of the two has already chosen the row.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnOpenGame) {
        // Row k becomes game k + 1. A current row of −1 becomes 0.
        OnOpenGame(list->currentRow() + 1);
      }
    }
  }
  // The double-click branch does not consume the event, so it still reaches the list. Only a left
  // click on a close spot is consumed.
  if ((watched == Image1[0] || watched == Image1[1]) && IsLeftClick(watched, event)) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace heming
