/*
 * Builds the exit question as a fixed 300 by 150 tool window with two centred text lines and two
 * picture buttons, and handles clicks on those buttons in its own event filter. Ask sets the
 * warning line, then centres and shows the window; a confirm click calls OnConfirm, and a cancel
 * click hides the window.
 */
#include "shell/exit_window.h"

#include <QLabel>

#include "results/window_look.h"
#include "table/picture_resources.h"

namespace heming {

namespace {
constexpr int kWidth = 300;
constexpr int kHeight = 150;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 30;
constexpr int kButtonTop = 104;

QLabel* MakeLine(QWidget* parent, const QString& name, const QString& text, int top) {
  auto* line = new QLabel(text, parent);
  line->setObjectName(name);
  line->setAlignment(Qt::AlignCenter);
  QFont font = line->font();
  font.setPointSizeF(10.5);
  line->setFont(font);
  line->setGeometry(12, top, kWidth - 24, 28);
  return line;
}

QLabel* MakeButton(QWidget* parent, const QString& name, int picture, int left) {
  auto* button = new QLabel(parent);
  button->setObjectName(name);
  LoadButtonPicture(picture, *button);
  button->setAlignment(Qt::AlignCenter);
  // All buttons sit in one row at top 104; with lefts 60 and 175 and width 65, each side keeps a
  // 60-wide margin.
  button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}
}  // namespace

ExitWindow::ExitWindow(const PictureTables& pictures, QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frmExit"));
  setWindowTitle(QStringLiteral("退出"));
  setFixedSize(kWidth, kHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xf6, 0xec, 0xd4));
  palette.setColor(QPalette::WindowText, QColor(0x4a, 0x20, 0x08));
  setPalette(palette);
  setAutoFillBackground(true);

  Label1 = MakeLine(this, QStringLiteral("Label1"), QStringLiteral("您真的要退出吗？"), 22);
  Label2 =
      MakeLine(this, QStringLiteral("Label2"), QStringLiteral("游戏正在进行，逃跑会扣分！"), 56);
  QPalette warning = Label2->palette();
  warning.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
  Label2->setPalette(warning);

  // Confirm takes entry 0 of the dialog button pictures and cancel takes entry 2.
  pbCloseMe = MakeButton(this, QStringLiteral("pbCloseMe"), pictures.DialogButtonPictures[0], 60);
  pbCancel = MakeButton(this, QStringLiteral("pbCancel"), pictures.DialogButtonPictures[2], 175);
  pbCloseMe->installEventFilter(this);
  pbCancel->installEventFilter(this);
}

void ExitWindow::Ask(bool warn, const QWidget& table) {
  Label2->setVisible(warn);
  CentreOver(table);
  show();
  // The frame is known once shown: centre the question as it is seen, frame and all.
  CentreOver(table);
  raise();
  activateWindow();
}

void ExitWindow::CentreOver(const QWidget& table) { CentreWindowOver(*this, table); }

bool ExitWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on either button is consumed, even when OnConfirm is empty.
  if ((watched == pbCloseMe || watched == pbCancel) && IsLeftClick(watched, event)) {
    if (watched == pbCancel) {
      hide();
    } else if (OnConfirm) {
      OnConfirm();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace heming
