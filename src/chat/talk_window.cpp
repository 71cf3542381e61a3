/*
 * Builds the chat log tool window and the Alt-then-C detector it shares with the chat view. A
 * click on the title strip, or Alt and C pressed in the log, hides the window. AddLines appends
 * lines and scrolls to the newest.
 */
#include "chat/talk_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include "results/window_look.h"

namespace heming {
namespace {
const QColor kLogBackground(255, 255, 224);
const QColor kStripColour(0, 64, 128);
}  // namespace

// Trace: half 0, Alt sets half to Alt and returns false; C then differs from half, so half resets
// to 0 and it returns true. Alt, Alt keeps half at Alt. Any other key sets half to 0.
bool AltThenC(int& half, int key) {
  if (key != Qt::Key_Alt && key != Qt::Key_C) {
    half = 0;
    return false;
  }
  if (half != 0 && half != key) {
    half = 0;
    return true;
  }
  half = key;
  return false;
}

TalkWindow::TalkWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Talk"));
  setWindowTitle(QStringLiteral("聊天"));
  setFixedSize(300, 176);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kStripColour);
  setPalette(palette);

  Label1 = MakeWindowLabel(this, QStringLiteral("Label1"), QStringLiteral("聊天"), 9, Qt::white);
  Label1->setGeometry(4, 0, 292, 18);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->setToolTip(QStringLiteral("点击关闭"));
  Label1->installEventFilter(this);

  Text1 = MakeWindowList(this, QStringLiteral("Text1"), 9, kLogBackground);
  Text1->setGeometry(2, 18, 296, 156);
  Text1->installEventFilter(this);
}

// The last line is scrolled to the top of the view. An empty log is left unscrolled.
void TalkWindow::AddLines(const std::vector<std::u16string>& lines) {
  for (const std::u16string& line : lines) Text1->addItem(QString::fromStdU16String(line));
  if (Text1->count() > 0) {
    Text1->scrollToItem(Text1->item(Text1->count() - 1), QAbstractItemView::PositionAtTop);
  }
}

bool TalkWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    hide();
    return true;
  }
  // The key that completes the pair is consumed; other keys reach the list.
  if (watched == Text1 && event->type() == QEvent::KeyPress &&
      AltThenC(alt_c_half_, static_cast<QKeyEvent*>(event)->key())) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace heming
