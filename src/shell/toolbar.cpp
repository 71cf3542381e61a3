#include "shell/toolbar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "net/commands.h"
#include "net/transport.h"
#include "shell/table_reset.h"
#include "table/picture_resources.h"

namespace heming {

namespace {
constexpr int kStartPicture = 4;
constexpr int kStartHoverPicture = 5;
constexpr int kContinuePicture = 6;
constexpr int kContinueHoverPicture = 7;
}  // namespace

void ShowToolbarPicture(const TableState& state, TableControls& controls, int button, int picture) {
  if (button < 0 || button >= kToolbarButtons) return;
  if (picture < 0 || picture >= static_cast<int>(state.Pictures.ToolbarPictures.size())) return;
  LoadButtonPicture(state.Pictures.ToolbarPictures[picture], *controls.AnNiu[button]);
}

ReadyButton::ReadyButton(TableState& state, TableControls& controls, QObject* parent)
    : QObject(parent), state_(state), controls_(controls) {
  controls_.AnNiu[kReadyButton]->installEventFilter(this);
  controls_.AnNiu[kReadyButton]->setMouseTracking(true);
  controls_.Pic1->installEventFilter(this);
  controls_.Pic1->setMouseTracking(true);
}

bool ReadyButton::FirstGamePictures() const {
  return state_.GameNumber < 1 && state_.ReadyPictureFresh;
}

void ReadyButton::Click() {
  state_.ReadyPictureFresh = false;
  if (state_.ToolbarLatch[kReadyButton]) return;
  ShowToolbarPicture(state_, controls_, kReadyButton, kContinuePicture);
  controls_.OK[0]->show();
  controls_.OK[0]->raise();
  state_.ContinuePressed = true;
  state_.Tasks.StartCountdownTask.Flag = false;
  controls_.Time_Img->hide();
  controls_.Number->hide();
  state_.ToolbarLatch[kReadyButton] = true;
  if (!state_.TableResetDone) {
    ResetTable(state_, controls_);
    ResetSeatStateFull(state_);
    state_.TableResetDone = true;
  }
  if (!state_.InGame) {
    Packet ready = MakePacket(command::kSeatChange);
    ready[Packet::kSeat] = state_.SeatBlocks[0].SeatMask;
    ready[Packet::kSubCommand] = command::kContinue;
    SendPacket(state_, ready);
  }
}

void ReadyButton::Hover() {
  if (state_.HoverShown[kReadyButton]) return;
  state_.HoverShown[kReadyButton] = true;
  ShowToolbarPicture(state_, controls_, kReadyButton,
                     FirstGamePictures() ? kStartHoverPicture : kContinueHoverPicture);
}

void ReadyButton::Restore() {
  if (!state_.HoverShown[kReadyButton]) return;
  state_.HoverShown[kReadyButton] = false;
  ShowToolbarPicture(state_, controls_, kReadyButton,
                     FirstGamePictures() ? kStartPicture : kContinuePicture);
}

bool ReadyButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.AnNiu[kReadyButton]) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      Click();
      return true;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) Hover();
  } else if (watched == controls_.Pic1 && event->type() == QEvent::MouseMove) {
    Restore();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace heming
