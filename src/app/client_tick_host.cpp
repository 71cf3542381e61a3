#include "app/client_tick_host.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <cstdio>

#include "app/message_dispatcher.h"
#include "lobby/lobby_window.h"
#include "net/transport.h"
#include "shell/exit_flows.h"
#include "shell/main_form.h"
#include "shell/play_actions.h"
#include "shell/table_reset.h"
#include "shell/toolbar.h"

namespace heming {

namespace {
constexpr int kRaiseFraction = 5;  // a raised card stands a fifth of its height higher
}  // namespace

ClientTickHost::ClientTickHost(TableState& state, MainForm& form, AppHooks& hooks,
                               MessageDispatcher& dispatcher, PlayActions& actions)
    : state_(state), form_(form), hooks_(hooks), dispatcher_(dispatcher), actions_(actions) {
  Winsock& socket = form_.Winsock1();
  QObject::connect(&socket, &Winsock::DataArrival, &form_, [this] { OnDataArrival(); });
  // The peer's close only closes our side; the link watch notices the loss.
  QObject::connect(&socket, &Winsock::CloseEvent, &form_, [&socket] { socket.Close(); });
  QObject::connect(&form_.TimerBong(), &QTimer::timeout, &form_,
                   [this] { Tick(state_, form_.Connection(), *this); });
  QObject::connect(&form_.TimerKeepAlive(), &QTimer::timeout, &form_,
                   [this] { KeepAlive(state_, form_.Connection()); });
}

void ClientTickHost::OnDataArrival() {
  const QByteArray bytes = form_.Winsock1().GetData();
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
  switch (DataArrival(form_.Connection(), data)) {
    case ArrivalResult::kStored:
    case ArrivalResult::kProxyBytes:
      // The proxy handshake reads its replies from the proxy buffer itself.
      break;
    case ArrivalResult::kReceiveRingFull:
    case ArrivalResult::kProxyBufferFull:
      std::fprintf(stderr, "heming: the server sends faster than the table reads; ending\n");
      if (heming::RestoreLobby(hooks_)) hooks_.EndProgram(1);
      break;
  }
}

int ClientTickHost::SocketState() { return form_.Winsock1().SocketState(); }

void ClientTickHost::SendToSocket(const Packet& packet) { form_.Winsock1().SendData(packet.Bytes); }

bool ClientTickHost::WaitForConnection(int limit_ms) {
  Winsock& socket = form_.Winsock1();
  const QDeadlineTimer deadline(limit_ms);
  // Sleeps in the event loop until the socket reports, the limit passes or a check
  // every 100 ms sees it connected by another path.
  while (socket.SocketState() != Winsock::kConnected && !deadline.hasExpired()) {
    QEventLoop loop;
    QObject::connect(&socket, &Winsock::ConnectEvent, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::min<qint64>(100, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
  }
  return socket.SocketState() == Winsock::kConnected;
}

void ClientTickHost::StopTick() { form_.TimerBong().stop(); }
void ClientTickHost::StartTick() { form_.TimerBong().start(); }
void ClientTickHost::StartKeepAlive() { form_.TimerKeepAlive().start(); }

bool ClientTickHost::LobbyExists() { return LobbyWindow().has_value(); }
void ClientTickHost::RestoreLobby() { heming::RestoreLobby(hooks_); }
void ClientTickHost::PostToLobby(int number) {
  heming::PostToLobby(static_cast<std::uint32_t>(number));
}
void ClientTickHost::MinimizeTable() { form_.showMinimized(); }
void ClientTickHost::EndProgram() { hooks_.EndProgram(0); }

void ClientTickHost::ShowSystemMessage(const std::u16string& line) {
  ShowSystemLine(form_.Controls(), QString::fromStdU16String(line));
}

void ClientTickHost::HandBackToLobby() { heming::HandBackToLobby(state_, form_, hooks_); }

void ClientTickHost::LoadReconnectForm() {
  // The reconnect window arrives with the reconnect attempts; until then a lost
  // connection during a game leaves the table offline with its countdowns frozen.
}

void ClientTickHost::DispatchPacket(const Packet& packet) { dispatcher_.DispatchPacket(packet); }

void ClientTickHost::ResetTable() { heming::ResetTable(state_, form_.View(), form_.Controls()); }

void ClientTickHost::Declare(std::int16_t choice) { actions_.ClickDeclaration(choice); }

void ClientTickHost::SubmitPlay() { actions_.SubmitPlay(); }

void ClientTickHost::PressHideKey() {
  // The hide key arrives with the chat input.
}

void ClientTickHost::ShowCountdown(std::int16_t seconds, bool warning) {
  QLabel* number = form_.Controls().Number;
  number->setText(QString::number(seconds));
  QPalette palette = number->palette();
  palette.setColor(QPalette::WindowText, warning ? QColor(255, 0, 0) : QColor(0, 255, 0));
  number->setPalette(palette);
}

void ClientTickHost::HideCountdown() {
  form_.Controls().Time_Img->hide();
  form_.Controls().Number->hide();
}

void ClientTickHost::HideDeclareButtons() {
  for (QLabel* button : form_.Controls().btnJiaofen) {
    button->hide();
    button->setEnabled(false);
  }
}

void ClientTickHost::HideActionButtons() {
  for (int b = 0; b < 4; ++b) {
    form_.Controls().Operation[b]->setEnabled(false);
    form_.Controls().Operation[b]->hide();
  }
}

void ClientTickHost::LowerRaisedCards() {
  for (QLabel* card : form_.Controls().cardImage0) {
    if (card->y() < form_.View().HandTop) card->move(card->x(), form_.View().HandTop);
  }
}

void ClientTickHost::RaiseOwnCard(std::int16_t slot) {
  if (slot < 0 || slot >= static_cast<int>(form_.Controls().cardImage0.size())) return;
  QLabel* card = form_.Controls().cardImage0[slot];
  card->move(card->x(), form_.View().HandTop - card->height() / kRaiseFraction);
}

void ClientTickHost::ShowChatButtonPicture(int toolbar_picture) {
  ShowToolbarPicture(form_.View(), form_.Controls(), 1, toolbar_picture);
}

void ClientTickHost::ShowReadyButtonPicture(int toolbar_picture) {
  ShowToolbarPicture(form_.View(), form_.Controls(), 2, toolbar_picture);
}

void ClientTickHost::PlayCountdownWarning() {
  // The countdown warning sound arrives with the sound effects.
}

}  // namespace heming
