#include "shell/other_exit_window.h"

#include <QLabel>

#include "results/window_look.h"
#include "table/picture_resources.h"

namespace heming {

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 150;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 30;
constexpr int kButtonTop = 104;

QLabel* MakeButton(QWidget* parent, const QString& name, int picture, int left) {
  auto* button = new QLabel(parent);
  button->setObjectName(name);
  LoadButtonPicture(picture, *button);
  // The pictures are 65 wide; the button is 70, with its picture in the middle.
  button->setAlignment(Qt::AlignCenter);
  button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}
}  // namespace

OtherExitWindow::OtherExitWindow(const PictureTables& pictures, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frmOtherExit"));
  setWindowTitle(QStringLiteral("退出"));
  setFixedSize(kWidth, kHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xf6, 0xec, 0xd4));
  palette.setColor(QPalette::WindowText, QColor(0x4a, 0x20, 0x08));
  setPalette(palette);
  setAutoFillBackground(true);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);  // the texts carry names and server notices
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignCenter);
  QFont font = Label1->font();
  font.setPointSizeF(10.5);
  Label1->setFont(font);
  Label1->setGeometry(16, 12, kWidth - 32, kButtonTop - 20);

  imgOK = MakeButton(this, QStringLiteral("imgOK"), pictures.DialogButtonPictures[0], 60);
  imgCancel = MakeButton(this, QStringLiteral("imgCancel"), pictures.DialogButtonPictures[2], 190);
  imgOK->installEventFilter(this);
  imgCancel->installEventFilter(this);
}

void OtherExitWindow::ShowNotice(const QString& text, const QWidget& table) {
  Label1->setText(text);
  // Changing the window's flags hides it; the notice is shown again below.
  if (!(windowFlags() & Qt::WindowStaysOnTopHint)) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  CentreOver(table);
  show();
  // The frame's size is known once the window is shown: centre the frame, not the
  // inside, as the notice is seen with its frame.
  CentreOver(table);
  raise();
}

void OtherExitWindow::CentreOver(const QWidget& table) { CentreWindowOver(*this, table); }

bool OtherExitWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == imgOK || watched == imgCancel) && IsLeftClick(watched, event)) {
    if (watched == imgCancel) {
      hide();
    } else if (OnOk) {
      OnOk();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace heming
