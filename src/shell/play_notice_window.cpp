/*
 * Builds a small tool window that warns the raised cards may not be played, centres it over the
 * table on request and hides it on a left click. A text label fills the window, and a transparent
 * label of the same size lies on top of it. The window filters the mouse presses of the top label,
 * so a click anywhere on the notice reaches that filter.
 */
#include "shell/play_notice_window.h"

#include <QLabel>
#include <QMouseEvent>

namespace heming {

namespace {
constexpr int kWidth = 240;
constexpr int kHeight = 90;
}  // namespace

PlayNoticeWindow::PlayNoticeWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("ChuPai"));
  setWindowTitle(QStringLiteral("出牌非法"));
  setFixedSize(kWidth, kHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xf6, 0xec, 0xd4));
  palette.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
  setPalette(palette);
  setAutoFillBackground(true);

  Label2 = new QLabel(QStringLiteral("不符合规则！"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  QFont font = Label2->font();
  font.setPointSizeF(14);
  font.setBold(true);
  Label2->setFont(font);
  Label2->setGeometry(0, 0, kWidth, kHeight);

  // Transparent and on top of the text, so that a click anywhere closes the notice.
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(0, 0, kWidth, kHeight);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);
}

void PlayNoticeWindow::ShowNotice(const QWidget& table) {
  // Changing the window's flags hides it; it is shown again below.
  if (!(windowFlags() & Qt::WindowStaysOnTopHint)) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  show();
  const QRect t = table.frameGeometry();
  const QRect own = frameGeometry();
  // Centres the frames: a 1024 x 768 table at (100, 50) and the 240 x 90 notice give (100 + 392,
  // 50 + 339) = (492, 389).
  move(t.left() + (t.width() - own.width()) / 2, t.top() + (t.height() - own.height()) / 2);
  Label2->setText(QStringLiteral("不符合规则！"));
  Label2->raise();
  // Label1 is raised after the text so it stays on top and keeps taking the clicks.
  Label1->raise();
  raise();
}

bool PlayNoticeWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only a left press on the covering label hides the notice, and returning true consumes it;
  // every other event goes to the base filter.
  if (watched == Label1 && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace heming
