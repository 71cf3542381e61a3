/*
 * Drives the nine toolbar buttons' pictures and clicks through Qt event filters. Toolbar watches
 * every button plus the table surface and the bottom banner. Entering or moving over a button
 * swaps in its hover picture, moving over a surface swaps the pictures back, and a left release on
 * the rules button opens the info page. ReadyButton watches only the ready button and turns its
 * left release into the ready declaration. Both read and write the HoverShown and
 * ReadyPictureFresh flags in the shared view state, which decide which picture each button shows.
 */
#include "shell/toolbar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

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
constexpr int kRulesButton = 7;
constexpr int kPlayButtonsWithHover = 4;  // play, hint, pass, give up

const QString kInfoPagePath = QStringLiteral("/gameinfo/rvt/index.php");
const QString kNoInfoHostLine = QStringLiteral("本程序未设置游戏信息网址，无法打开规则页面");
const QString kNoBrowserLine = QStringLiteral("无法打开浏览器，请稍后再试");

// Toolbar entries come in normal/hover pairs: buttons 0 and 1 use 0 and 2, and the ready button
// uses 4 or 6. Later buttons skip past both ready pairs, so button 3 uses 8 and button 8 uses 18.
// The hover entry is one higher.
int NormalPicture(const TableState& state, const TableViewState& view, int button) {
  if (button == kReadyButton) {
    return ReadyShowsStart(state, view) ? kStartPicture : kContinuePicture;
  }
  return button < kReadyButton ? 2 * button : 2 * button + 2;
}

int HoverPicture(const TableState& state, const TableViewState& view, int button) {
  if (button == kReadyButton) {
    return ReadyShowsStart(state, view) ? kStartHoverPicture : kContinueHoverPicture;
  }
  return button < kReadyButton ? 2 * button + 1 : 2 * button + 3;
}

bool IsLeftRelease(QEvent* event) {
  return event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

bool ReadyShowsStart(const TableState& state, const TableViewState& view) {
  // Clicking clears ReadyPictureFresh, so the start pair can show only before the first game and
  // before any click.
  return state.GameNumber < 1 && view.ReadyPictureFresh;
}

void RefreshReadyPicture(const TableState& state, const TableViewState& view,
                         TableControls& controls) {
  const bool hover = view.HoverShown[kReadyButton];
  ShowToolbarPicture(
      view, controls, kReadyButton,
      hover ? HoverPicture(state, view, kReadyButton) : NormalPicture(state, view, kReadyButton));
}

std::optional<QUrl> InfoPageAddress(const QString& host) {
  // Dot-separated labels of letters, digits and inner hyphens, then an optional port:
  // nothing that could carry a scheme, a user, a path or a query into the address.
  static const QString kLabel = QStringLiteral("[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?");
  static const QRegularExpression kPlainHost(
      QStringLiteral("^%1(\\.%1)*(:(?<port>[0-9]{1,5}))?$").arg(kLabel));
  // The port group allows up to five digits, so the numeric range is checked separately below. The
  // host part is everything before the first colon and is limited to 253 characters.
  const QRegularExpressionMatch match = kPlainHost.match(host);
  const QString name = host.section(QLatin1Char(':'), 0, 0);
  if (!match.hasMatch() || name.size() > 253) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  const QString port = match.captured(QStringLiteral("port"));
  if (!port.isEmpty()) {
    const int number = port.toInt();
    if (number < 1 || number > 65535) return std::nullopt;
    url.setPort(number);
  }
  url.setHost(name);
  url.setPath(kInfoPagePath);
  // Any URL that Qt still rejects yields no address rather than a partial one.
  if (!url.isValid()) return std::nullopt;
  return url;
}

QString ConfiguredInfoHost() { return QStringLiteral(HEMING_INFO_HOST); }

void ShowToolbarPicture(const TableViewState& view, TableControls& controls, int button,
                        int picture) {
  // Out-of-range button or picture indices do nothing.
  if (button < 0 || button >= kToolbarButtons) return;
  if (picture < 0 || picture >= static_cast<int>(view.Pictures.ToolbarPictures.size())) return;
  LoadButtonPicture(view.Pictures.ToolbarPictures[picture], *controls.AnNiu[button]);
}

Toolbar::Toolbar(TableState& state, TableViewState& view, TableControls& controls, AppHooks& hooks,
                 QObject* parent)
    : QObject(parent), state_(state), view_(view), controls_(controls), hooks_(hooks) {
  for (QLabel* button : controls_.AnNiu) {
    button->installEventFilter(this);
    // Mouse tracking lets moves arrive without a pressed button, so hover works on plain movement.
    button->setMouseTracking(true);
  }
  for (QWidget* surface : {controls_.Pic1, static_cast<QWidget*>(controls_.imgDilan)}) {
    surface->installEventFilter(this);
    surface->setMouseTracking(true);
  }
}

void Toolbar::Hover(int button) {
  // HoverShown stops repeated moves over the same button from reloading its picture.
  if (button < 0 || button >= kToolbarButtons || view_.HoverShown[button]) return;
  view_.HoverShown[button] = true;
  ShowToolbarPicture(view_, controls_, button, HoverPicture(state_, view_, button));
}

void Toolbar::Restore() {
  for (int button = 0; button < kToolbarButtons; ++button) {
    if (!view_.HoverShown[button]) continue;
    view_.HoverShown[button] = false;
    ShowToolbarPicture(view_, controls_, button, NormalPicture(state_, view_, button));
  }
}

void Toolbar::RestoreFromBottomBanner() {
  Restore();
  for (int b = 0; b < kPlayButtonsWithHover; ++b) {
    if (!view_.ActionHover[b]) continue;
    view_.ActionHover[b] = false;
    // Entry 3 * b is the action button's normal picture, the same mapping LayoutTable uses.
    LoadButtonPicture(view_.Pictures.ActionButtonPictures[3 * b], *controls_.Operation[b]);
  }
}

void Toolbar::OpenInfoPage() {
  const std::optional<QUrl> page = InfoPageAddress(InfoHost);
  if (!page) {
    ShowSystemLine(controls_, kNoInfoHostLine);
    return;
  }
  if (!hooks_.OpenUrl(*page)) ShowSystemLine(controls_, kNoBrowserLine);
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  for (int button = 0; button < kToolbarButtons; ++button) {
    if (watched != controls_.AnNiu[button]) continue;
    if (button == kRulesButton && IsLeftRelease(event)) {
      OpenInfoPage();
      return true;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
      Hover(button);
      // The surface under the button must not see the move and take the hover away.
      return type == QEvent::MouseMove;
    }
    // Any other event of a toolbar button, a release on the ready button included, goes on, so
    // ReadyButton's filter still sees it.
    return QObject::eventFilter(watched, event);
  }
  if (type == QEvent::MouseMove) {
    if (watched == controls_.imgDilan) {
      RestoreFromBottomBanner();
    } else if (watched == controls_.Pic1) {
      Restore();
    }
  }
  return QObject::eventFilter(watched, event);
}

ReadyButton::ReadyButton(TableState& state, ConnectionState& connection, TableViewState& view,
                         TableControls& controls, QObject* parent)
    : QObject(parent), state_(state), connection_(connection), view_(view), controls_(controls) {
  controls_.AnNiu[kReadyButton]->installEventFilter(this);
}

void ReadyButton::Click() {
  view_.ReadyPictureFresh = false;
  // When ReadyLatched is already set, as LayoutSeats leaves it, a click only clears the fresh flag
  // and changes nothing else.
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
  // The table is reset only once per game, guarded by TableResetDone.
  if (!state_.TableResetDone) {
    ResetTable(state_, view_, controls_);
    ResetSeatStateFull(state_, connection_);
    state_.TableResetDone = true;
  }
  // The ready packet is sent only between games; during a game the click only updates the local
  // state.
  if (!state_.InGame) {
    Packet ready = MakePacket(command::kSeatChange);
    ready[Packet::kSeat] = state_.SeatBlocks[0].SeatMask;
    ready[Packet::kSubCommand] = command::kContinue;
    SendPacket(connection_, ready);
  }
}

bool ReadyButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.AnNiu[kReadyButton]) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      Click();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace heming
