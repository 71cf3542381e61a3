#include "results/score_window.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>

#include "results/window_look.h"
#include "table/picture_tables.h"

namespace heming {

namespace {
const QColor kLightYellow(255, 255, 192);
const QColor kListBackground(255, 192, 128);
constexpr int kColumnTwips = 2400;
// A name label reaches the right edge of its column's list: at the design's width
// (570 twips) a name of more than two characters would be cut off.
constexpr int kNameWidthTwips = 120 + 2175 - 840;
}  // namespace

ScoreWindow::ScoreWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Score"));
  setWindowTitle(QStringLiteral("战绩板"));
  resize(640, 480);
  SetWindowBackground(*this, kScoreBoardPicture);

  for (int i = 0; i < 4; ++i) {
    const int column = kColumnTwips * i;
    Tou[i] = MakeWindowPicture(this, QStringLiteral("Tou(%1)").arg(i), true);
    PlaceTwips(Tou[i], 120 + column, 480, 675, 615);
    ID[i] = MakeWindowLabel(this, QStringLiteral("ID(%1)").arg(i), QStringLiteral("玩家%1").arg(i),
                            10.5, kLightYellow);
    PlaceTwips(ID[i], 840 + column, 600, kNameWidthTwips, 210);
    State[i] = MakeWindowList(this, QStringLiteral("State(%1)").arg(i), 9, kListBackground);
    PlaceTwips(State[i], 120 + column, 1320, 2175, 4890);
    State[i + 4] = MakeWindowList(this, QStringLiteral("State(%1)").arg(i + 4), 9, kListBackground);
    PlaceTwips(State[i + 4], 120 + column, 6360, 2175, 750);
  }
  for (int i = 0; i < 2; ++i) {
    Image1[i] = MakeWindowPicture(this, QStringLiteral("Image1(%1)").arg(i), true);
    PlaceTwips(Image1[i], i == 0 ? 8880 : 9240, 120, 375, 375);
    Image1[i]->setCursor(Qt::PointingHandCursor);
    Image1[i]->installEventFilter(this);
  }
}

void ScoreWindow::CentreOver(const QWidget& table) { CentreWindowOver(*this, table); }

bool ScoreWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* spot = qobject_cast<QLabel*>(watched);
  const bool left_button =
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (spot != nullptr && left_button) {
    // The press stays on the close spot, so it does not start a drag of the window.
    if (event->type() == QEvent::MouseButtonRelease &&
        spot->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      hide();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ScoreWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The window system moves the window with the mouse when it can; otherwise the
  // window follows the mouse itself until the button is released.
  if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
  grab_ = event->position().toPoint();
}

void ScoreWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!grab_) return QWidget::mouseMoveEvent(event);
  move(event->globalPosition().toPoint() - *grab_);
}

void ScoreWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grab_.reset();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace heming
