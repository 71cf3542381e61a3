/*
 * A small tool window for switching the background music, system sounds, function sounds and table
 * colour, opened and closed by AnNiu button 3 through SettingsButton. Each option's Command2
 * button applies its change at once through Toggle and marks it in SettingChanged. Confirm hides
 * the window and keeps the changes; cancel hides it and toggles each marked option back. Buttons
 * are labels with pictures from the dialog button set, and a left-button release caught by
 * eventFilter counts as a click. The sound switches are the SoundSwitches from Switches(), and the
 * table colour is TableColourBlue, drawn as Pic1's background.
 */
#include "sound/vos_set.h"

#include <QMouseEvent>

#include "platform/sound.h"
#include "shell/main_form.h"
#include "table/picture_resources.h"

namespace heming {

namespace {

constexpr int kWidth = 208;
constexpr int kHeight = 312;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 30;
constexpr int kConfirmLeft = 28;
constexpr int kConfirmTop = 264;
constexpr double kCancelOffset = 1.4;  // confirm-button widths from its Left
constexpr int kLabelLeft = 16;
constexpr std::array<int, 4> kLabelTops = {40, 96, 152, 208};
constexpr int kLabelWidth = 91;
constexpr int kLabelHeight = 35;
constexpr int kLabelGap = 20;

// Entries of the dialog button pictures (170 + entry).
constexpr int kConfirmPicture = 0;
constexpr int kCancelPicture = 2;
constexpr int kTurnOffPicture = 4;  // 关闭: the option is on
constexpr int kTurnOnPicture = 5;   // 开启: the option is off
constexpr int kBluePicture = 6;     // 蓝底: the table is green
constexpr int kGreenPicture = 7;    // 绿底: the table is blue

constexpr int kMusicOption = 0;
constexpr int kSystemSoundOption = 1;
constexpr int kFunctionSoundOption = 2;
constexpr int kTableColourOption = 3;

constexpr int kSettingsButton = 3;
constexpr double kPlaceHeights = 1.35;  // the window's heights above the table's bottom
constexpr double kPlaceWidths = 1.1;    // the window's widths left of the table's right

const std::array<QString, 4> kOptionNames = {QStringLiteral("背景音乐"), QStringLiteral("系统声音"),
                                             QStringLiteral("功能声音"),
                                             QStringLiteral("牌桌颜色")};

QLabel* MakeButton(QWidget* parent, const QString& name, int left, int top) {
  auto* button = new QLabel(parent);
  button->setObjectName(name);
  button->setAlignment(Qt::AlignCenter);
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

bool IsLeftRelease(QEvent* event) {
  return event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

VosSet::VosSet(TableViewState& view, TableControls& controls, QWidget* parent)
    : QWidget(parent, Qt::Tool), view_(view), controls_(controls) {
  setObjectName(QStringLiteral("VosSet"));
  setWindowTitle(QStringLiteral("音效设置"));
  setFixedSize(kWidth, kHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xf6, 0xec, 0xd4));
  palette.setColor(QPalette::WindowText, QColor(0x4a, 0x20, 0x08));
  setPalette(palette);
  setAutoFillBackground(true);

  Command1[0] = MakeButton(this, QStringLiteral("Command1_0"), kConfirmLeft, kConfirmTop);
  // Cancel sits about 1.4 button widths (about 91 pixels) to the right of confirm's left edge.
  Command1[1] =
      MakeButton(this, QStringLiteral("Command1_1"),
                 kConfirmLeft + static_cast<int>(kCancelOffset * kButtonWidth), kConfirmTop);
  LoadButtonPicture(view_.Pictures.DialogButtonPictures[kConfirmPicture], *Command1[0]);
  LoadButtonPicture(view_.Pictures.DialogButtonPictures[kCancelPicture], *Command1[1]);
  // Label and button i belong to option i, in the order of the k...Option constants.
  for (int i = 0; i < 4; ++i) {
    Image1[i] = new QLabel(kOptionNames[i], this);
    Image1[i]->setObjectName(QStringLiteral("Image1_%1").arg(i));
    Image1[i]->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    QFont font = Image1[i]->font();
    font.setPointSizeF(11);
    font.setBold(true);
    Image1[i]->setFont(font);
    Image1[i]->setGeometry(kLabelLeft, kLabelTops[i], kLabelWidth, kLabelHeight);
    // Each option's button sits 20 pixels right of its label and 3 lower: left 16 + 91 + 20 = 127.
    Command2[i] = MakeButton(this, QStringLiteral("Command2_%1").arg(i),
                             kLabelLeft + kLabelWidth + kLabelGap, kLabelTops[i] + 3);
    // The sound options show 关闭 at first, whatever the switches say.
    ShowButtonPicture(i, i == kTableColourOption ? kBluePicture : kTurnOffPicture);
    Command2[i]->installEventFilter(this);
  }
  for (QLabel* button : Command1) button->installEventFilter(this);
}

void VosSet::Command1Click(int index) {
  // Hidden first for either button; cancel (index 1) then toggles each marked option once more to
  // undo it, and the marks are cleared either way, so the next opening starts fresh.
  hide();
  if (index == 1) {
    for (int i = 0; i < 4; ++i) {
      // An option clicked twice is unmarked again and is left as it is.
      if (SettingChanged[i]) Toggle(i);
    }
  }
  SettingChanged = {};
}

void VosSet::Command2Click(int index) {
  if (index < 0 || index >= 4) return;
  // The mark flips with each click, so it records whether an odd number of clicks changed the
  // option.
  SettingChanged[index] = !SettingChanged[index];
  Toggle(index);
}

void VosSet::Toggle(int index) {
  // A reference, so the changes stay after the window closes.
  SoundSwitches& switches = Switches();
  switch (index) {
    case kMusicOption:
      switches.MusicOn = !switches.MusicOn;
      if (switches.MusicOn) {
        // Turning the music on starts the music file and sets full volume; turning it off stops
        // the wave that plays.
        PlayWave(SoundFiles().Music, true);
        SetWaveVolume(kFullVolume);
      } else {
        StopWave();
      }
      // The button shows the action it offers: 关闭 while on, 开启 while off.
      ShowButtonPicture(index, switches.MusicOn ? kTurnOffPicture : kTurnOnPicture);
      break;
    case kSystemSoundOption:
      switches.SystemSoundOn = !switches.SystemSoundOn;
      ShowButtonPicture(index, switches.SystemSoundOn ? kTurnOffPicture : kTurnOnPicture);
      break;
    case kFunctionSoundOption:
      switches.FunctionSoundOn = !switches.FunctionSoundOn;
      ShowButtonPicture(index, switches.FunctionSoundOn ? kTurnOffPicture : kTurnOnPicture);
      break;
    case kTableColourOption: {
      // The colour pictures are of the full-size table only.
      if (view_.ScaleX != 1.0f) return;
      TableColourBlue = !TableColourBlue;
      // Only the colour shown keeps its picture; each is 3 MB decoded.
      QLabel* source = TableColourBlue ? controls_.pic4 : controls_.pic3;
      // The chosen colour's picture goes into its label (pic4 for blue, pic3 for green), the other
      // label is cleared, and the loaded picture then becomes Pic1's window brush.
      LoadButtonPicture(TableColourBlue ? kBlueTablePicture : kGreenTablePicture, *source);
      (TableColourBlue ? controls_.pic3 : controls_.pic4)->clear();
      QPalette palette = controls_.Pic1->palette();
      palette.setBrush(QPalette::Window, QBrush(source->pixmap()));
      controls_.Pic1->setPalette(palette);
      controls_.Pic1->lower();
      // The button then offers the other colour.
      ShowButtonPicture(index, TableColourBlue ? kGreenPicture : kBluePicture);
      break;
    }
  }
}

void VosSet::ShowButtonPicture(int index, int dialog_picture) {
  LoadButtonPicture(view_.Pictures.DialogButtonPictures[dialog_picture], *Command2[index]);
}

bool VosSet::eventFilter(QObject* watched, QEvent* event) {
  // Only left-button releases count as clicks; presses and other buttons go on to Qt.
  if (IsLeftRelease(event)) {
    for (int i = 0; i < 4; ++i) {
      if (watched == Command2[i]) {
        Command2Click(i);
        return true;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (watched == Command1[i]) {
        Command1Click(i);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

SettingsButton::SettingsButton(MainForm& form, QObject* parent) : QObject(parent), form_(form) {
  form_.Controls().AnNiu[kSettingsButton]->installEventFilter(this);
}

SettingsButton::~SettingsButton() = default;

void SettingsButton::Click() {
  // Created on the first click and kept, so its marks and TableColourBlue carry over to later
  // openings; the Qt::Tool flag makes it a window of its own above the form.
  if (!window_) window_ = std::make_unique<VosSet>(form_.View(), form_.Controls(), &form_);
  if (window_->isVisible()) {
    window_->hide();
    return;
  }
  const QRect table = form_.geometry();
  // Placed near the table's lower right: a form at (0, 0) sized 1040 x 796 puts the 208 x 312
  // window at 1040 - int(1.1 × 208) = 812 and 796 - int(1.35 × 312) = 375.
  window_->move(table.left() + table.width() - static_cast<int>(kPlaceWidths * window_->width()),
                table.top() + table.height() - static_cast<int>(kPlaceHeights * window_->height()));
  window_->show();
  window_->raise();
}

bool SettingsButton::eventFilter(QObject* watched, QEvent* event) {
  // Only a left release on AnNiu button 3 is consumed; every other event goes on.
  if (watched == form_.Controls().AnNiu[kSettingsButton] && IsLeftRelease(event)) {
    Click();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace heming
