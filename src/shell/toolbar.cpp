#include "shell/toolbar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "net/transport.h"
#include "shell/table_reset.h"
#include "table/picture_resources.h"
#include "wire/protocol.h"

namespace heming {

namespace {
constexpr int kStartPicture = 4;
constexpr int kStartHoverPicture = 5;
constexpr int kContinuePicture = 6;
constexpr int kContinueHoverPicture = 7;
}  // namespace

void ShowToolbarPicture(const TableViewState& view, TableControls& controls, int button,
                        int picture) {
  if (button < 0 || button >= kToolbarButtons) return;
  if (picture < 0 || picture >= static_cast<int>(view.Pictures.ToolbarPictures.size())) return;
  LoadButtonPicture(view.Pictures.ToolbarPictures[picture], *controls.AnNiu[button]);
}

ReadyButton::ReadyButton(TableState& state, ConnectionState& connection, TableViewState& view,
                         TableControls& controls, QObject* parent)
    : QObject(parent), state_(state), connection_(connection), view_(view), controls_(controls) {
  controls_.AnNiu[kReadyButton]->installEventFilter(this);
  controls_.AnNiu[kReadyButton]->setMouseTracking(true);
  controls_.Pic1->installEventFilter(this);
  controls_.Pic1->setMouseTracking(true);
}

bool ReadyButton::FirstGamePictures() const {
  return state_.GameNumber < 1 && view_.ReadyPictureFresh;
}

void ReadyButton::Click() {
  view_.ReadyPictureFresh = false;
  if (state_.ReadyLatched) return;
  ShowToolbarPicture(view_, controls_, kReadyButton, kContinuePicture);
  controls_.OK[0]->show();
  controls_.OK[0]->raise();
  state_.ContinuePressed = true;
  state_.Ready[0] = true;
  connection_.Tasks.StartCountdownTask.Flag = false;
  controls_.Time_Img->hide();
  controls_.Number->hide();
  state_.ReadyLatched = true;
  if (!state_.TableResetDone) {
    ResetTable(state_, view_, controls_);
    ResetSeatStateFull(state_, connection_);
    state_.TableResetDone = true;
  }
  if (!state_.InGame) {
    Packet ready = MakePacket(command::kSeatChange);
    ready[Packet::kSeat] = state_.SeatBlocks[0].SeatMask;
    ready[Packet::kSubCommand] = command::kContinue;
    SendPacket(connection_, ready);
  }
}

void ReadyButton::Hover() {
  if (view_.HoverShown[kReadyButton]) return;
  view_.HoverShown[kReadyButton] = true;
  ShowToolbarPicture(view_, controls_, kReadyButton,
                     FirstGamePictures() ? kStartHoverPicture : kContinueHoverPicture);
}

void ReadyButton::Restore() {
  if (!view_.HoverShown[kReadyButton]) return;
  view_.HoverShown[kReadyButton] = false;
  ShowToolbarPicture(view_, controls_, kReadyButton,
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
