/*
 * Serves the tick scheduler's TickHost calls on the table window: socket state and sends, the 50
 * ms tick and keep-alive timers, lobby posts, and the hand, countdown and button controls. The
 * constructor ties the socket's events and both form timers to handlers here, so arriving bytes go
 * through DataArrival and each tick runs Tick over the shared TableState and connection with this
 * host as its callback. A proxy connection is a chain: OpenProxyConnection connects and sends the
 * greeting, OnDataArrival passes each proxy reply to OnProxyReply, and that sends the next request
 * until the relay stands, then sends the login. Reconnects run on timer_count_, ticked by
 * ReconnectTimerTick until ReconnectTick says done, stop or give up.
 */
#include "app/client_tick_host.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/message_dispatcher.h"
#include "lobby/lobby_window.h"
#include "net/proxy_negotiation.h"
#include "net/reconnect_driver.h"
#include "net/server_connection.h"
#include "net/transport.h"
#include "platform/sound.h"
#include "shell/exit_flows.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "shell/play_actions.h"
#include "shell/table_reset.h"
#include "shell/toolbar.h"

namespace heming {

namespace {
// Used by RaiseOwnCard: a card 100 px tall rises 100 / 5 = 20 px above HandTop.
constexpr int kRaiseFraction = 5;  // a raised card stands a fifth of its height higher
// The proxy's connect wait is bounded like the direct one.
constexpr int kProxyConnectWaitMs = 30000;
// ConnectViaProxy shows this when the proxy wait ran out, and the next line when the proxy
// refused.
const std::u16string kProxyTimeoutMessage = u"连接代理服务器超时，请重新入座！";
const std::u16string kRefusedMessage = u"无法连接服务器，请重新入座！";
const QString kProxyReadyLine = QStringLiteral("连接代理服务器成功！");
const QString kProxyCaption = QStringLiteral("鹤鸣牌局");
const QString kReconnectingLine = QStringLiteral("正在重新连接服务器...");
const QString kGiveUpNotice = QStringLiteral("网络已断开,请退出大厅重新登陆游戏");
}  // namespace

ClientTickHost::ClientTickHost(TableState& state, MainForm& form, AppHooks& hooks,
                               MessageDispatcher& dispatcher, PlayActions& actions)
    : state_(state), form_(form), hooks_(hooks), dispatcher_(dispatcher), actions_(actions) {
  Winsock& socket = form_.Winsock1();
  // The form is the context of every connection here, so these lambdas, which capture this, are no
  // longer called once the form is destroyed.
  QObject::connect(&socket, &Winsock::DataArrival, &form_, [this] { OnDataArrival(); });
  // The peer's close only closes our side; the link watch notices the loss.
  QObject::connect(&socket, &Winsock::CloseEvent, &form_, [&socket] { socket.Close(); });
  QObject::connect(&form_.TimerBong(), &QTimer::timeout, &form_,
                   [this] { Tick(state_, form_.Connection(), *this); });
  QObject::connect(&form_.TimerKeepAlive(), &QTimer::timeout, &form_,
                   [this] { KeepAlive(state_, form_.Connection()); });
  QObject::connect(&timer_count_, &QTimer::timeout, &form_, [this] { ReconnectTimerTick(); });
}

void ClientTickHost::OnDataArrival() {
  const QByteArray bytes = form_.Winsock1().GetData();
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
  // Stored bytes wait for the tick to read them; proxy bytes move the handshake on; either full
  // buffer ends the client.
  switch (DataArrival(form_.Connection(), data)) {
    case ArrivalResult::kStored:
      break;
    case ArrivalResult::kProxyBytes:
      OnProxyReply();
      break;
    case ArrivalResult::kReceiveRingFull:
    case ArrivalResult::kProxyBufferFull:
      std::fprintf(stderr, "heming: the server sends faster than the table reads; ending\n");
      // The program ends with code 1 only when the lobby could be restored; otherwise it keeps
      // running.
      if (heming::RestoreLobby(hooks_)) hooks_.EndProgram(1);
      break;
  }
}

int ClientTickHost::SocketState() { return form_.Winsock1().SocketState(); }

void ClientTickHost::SendToSocket(const Packet& packet) { form_.Winsock1().SendData(packet.Bytes); }

ConnectionWait ClientTickHost::WaitForConnection(int limit_ms) {
  Winsock& socket = form_.Winsock1();
  const QDeadlineTimer deadline(limit_ms);
  // Sleeps in the event loop while the connection is under way, until the limit
  // passes; a check every 100 ms sees it end by another path. A socket that stops
  // trying before the limit was refused (its close event has already closed it).
  const auto trying = [&socket] {
    const int state = socket.SocketState();
    return state == Winsock::kResolvingHost || state == Winsock::kConnecting;
  };
  while (trying() && !deadline.hasExpired()) {
    QEventLoop loop;
    QObject::connect(&socket, &Winsock::ConnectEvent, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &Winsock::CloseEvent, &loop, &QEventLoop::quit);
    // The last slice is cut to what remains: a 250 ms limit waits at most 100, 100 and 50 ms.
    QTimer::singleShot(std::min<qint64>(100, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (socket.SocketState() == Winsock::kConnected) return ConnectionWait::kConnected;
  // Connected wins; a socket still resolving or connecting means the limit passed; any other state
  // means it stopped trying and counts as refused.
  return trying() ? ConnectionWait::kTimedOut : ConnectionWait::kRefused;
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
  // The driver has no window: the player sees only the system line and the end.
  state_.ReconnectAttempts = 0;
  // Each reconnect run counts attempts from zero, at the interval set in the connection's
  // reconnect settings.
  state_.ReconnectCountdown = 0;
  timer_count_.setInterval(form_.Connection().Reconnect.AttemptIntervalMs);
  timer_count_.start();
}

void ClientTickHost::ReconnectTimerTick() {
  const bool connected = form_.Winsock1().SocketState() == Winsock::kConnected;
  switch (ReconnectTick(connected, state_.InGame, state_.ReconnectAttempts,
                        form_.Connection().Reconnect)) {
    case ReconnectAction::kDone:
    case ReconnectAction::kStop:
      timer_count_.stop();
      return;
    // The table goes back to the lobby before the notice is shown over the form.
    case ReconnectAction::kGiveUp:
      timer_count_.stop();
      HandBackToLobby();
      form_.OtherExit().ShowNotice(kGiveUpNotice, form_);
      return;
    case ReconnectAction::kAttempt:
      ReconnectServer();
      return;
  }
}

void ClientTickHost::ReconnectServer() {
  ConnectionState& connection = form_.Connection();
  // Every system list is emptied, so only the reconnect line stands, in the first.
  for (QListWidget* list : form_.Controls().Sysmsg) list->clear();
  form_.Controls().Sysmsg[0]->addItem(kReconnectingLine);
  MakeReconnectLogin(connection.LoginPacket, connection.EchoBytes);
  connection.PacketPhase = true;
  // The old socket is closed before either route opens a new one; a ProxyKind that is neither
  // route leaves it closed until the next attempt.
  form_.Winsock1().Close();
  if (connection.Launch.ProxyKind == kDirectConnection) {
    StartDirectConnection(connection, form_.Winsock1(), form_.TimerBong());
  } else if (connection.Launch.ProxyKind == kProxyConnection) {
    connection.Tasks.LoginTask.Flag = false;
    // A proxy that does not answer now gets the next attempt.
    bool timed_out = false;
    OpenProxyConnection(timed_out);
  }
}

void ClientTickHost::DispatchPacket(const Packet& packet) { dispatcher_.DispatchPacket(packet); }

void ClientTickHost::ResetTable() { heming::ResetTable(state_, form_.View(), form_.Controls()); }

void ClientTickHost::Declare(std::int16_t choice) { actions_.ClickDeclaration(choice); }

void ClientTickHost::SubmitPlay() { actions_.SubmitPlay(); }

void ClientTickHost::PressHideKey() { heming::PressHideKey(state_, form_, hooks_); }

void ClientTickHost::ConnectViaProxy() {
  bool timed_out = false;
  // On failure the table goes back to the lobby, and the system line tells a time-out from a
  // refusal.
  if (OpenProxyConnection(timed_out)) return;
  HandBackToLobby();
  ShowSystemMessage(timed_out ? kProxyTimeoutMessage : kRefusedMessage);
}

bool ClientTickHost::OpenProxyConnection(bool& timed_out) {
  ConnectionState& connection = form_.Connection();
  Winsock& socket = form_.Winsock1();
  // Clears the PacketPhase that ReconnectServer sets, for the length of the handshake.
  connection.PacketPhase = false;
  socket.RemoteHost = QString::fromStdU16String(connection.Launch.ProxyHost);
  socket.RemotePort = connection.Launch.ProxyPort;
  socket.Connect();
  const QDeadlineTimer deadline(kProxyConnectWaitMs);
  // A refused connection ends the wait at once instead of running into the time-out.
  while ((socket.SocketState() == Winsock::kConnecting ||
          socket.SocketState() == Winsock::kResolvingHost) &&
         !deadline.hasExpired()) {
    QEventLoop loop;
    QObject::connect(&socket, &Winsock::ConnectEvent, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::min<qint64>(50, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (socket.SocketState() != Winsock::kConnected) {
    // Only a spent deadline counts as a time-out; a socket that stopped trying sooner is a
    // refusal.
    timed_out = deadline.hasExpired();
    socket.Close();
    return false;
  }
  state_.Connecting = true;
  connection.ProxyStep = proxy_step::kIdle;
  connection.ProxyBuffer.Clear();
  connection.ProxyStep = proxy_step::kGreeting;
  SendProxyRequest();
  // The link watch is armed once the greeting is out, so a loss during the handshake is noticed.
  connection.Tasks.LinkWatchTask.Arm();
  return true;
}

void ClientTickHost::SendProxyRequest() {
  // When NextProxyRequest yields nothing, nothing is sent.
  if (const std::optional<std::vector<std::uint8_t>> request =
          NextProxyRequest(form_.Connection())) {
    form_.Winsock1().SendData(*request);
  }
}

void ClientTickHost::OnProxyReply() {
  ConnectionState& connection = form_.Connection();
  Winsock& socket = form_.Winsock1();
  const ProxyProgress progress = TakeProxyReply(connection);
  switch (progress.Result) {
    case ProxyProgress::Outcome::kWait:
      return;
    case ProxyProgress::Outcome::kFailed:
      // A failed step shows a modal box and closes the socket; the table is not handed back here.
      hooks_.ShowMessage(QString::fromStdU16String(progress.FailureText), kProxyCaption);
      socket.Close();
      return;
    case ProxyProgress::Outcome::kSend:
      socket.SendData(progress.Request);
      return;
    case ProxyProgress::Outcome::kRelayStands:
      break;
  }
  // With the relay standing, the lobby is told, the system line replaced, the stored login sent
  // through the relay, and the tick started to read the answers.
  heming::PostToLobby(LobbyMsg771);
  form_.Controls().Sysmsg[0]->clear();
  form_.Controls().Sysmsg[0]->addItem(kProxyReadyLine);
  socket.SendData(connection.LoginPacket.Bytes);
  form_.TimerBong().start();
}

void ClientTickHost::ShowCountdown(std::int16_t seconds, bool warning) {
  QLabel* number = form_.Controls().Number;
  number->setText(QString::number(seconds));
  QPalette palette = number->palette();
  // Red while warning, green otherwise.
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
  // All four action buttons are disabled as well as hidden, so none can be clicked.
  for (int b = 0; b < 4; ++b) {
    form_.Controls().Operation[b]->setEnabled(false);
    form_.Controls().Operation[b]->hide();
  }
}

void ClientTickHost::LowerRaisedCards() {
  for (QLabel* card : form_.Controls().cardImage0) {
    // Only raised cards, whose y is above HandTop, are moved back; the rest stay.
    if (card->y() < form_.View().HandTop) card->move(card->x(), form_.View().HandTop);
  }
}

void ClientTickHost::RaiseOwnCard(std::int16_t slot) {
  // A slot outside the hand's card list is ignored.
  if (slot < 0 || slot >= static_cast<int>(form_.Controls().cardImage0.size())) return;
  QLabel* card = form_.Controls().cardImage0[slot];
  card->move(card->x(), form_.View().HandTop - card->height() / kRaiseFraction);
}

void ClientTickHost::ShowChatButtonPicture(int toolbar_picture) {
  // Toolbar slot 1 holds the chat button, slot 2 the ready button below.
  ShowToolbarPicture(form_.View(), form_.Controls(), 1, toolbar_picture);
}

void ClientTickHost::ShowReadyButtonPicture(int toolbar_picture) {
  ShowToolbarPicture(form_.View(), form_.Controls(), 2, toolbar_picture);
}

void ClientTickHost::PlayCountdownWarning() { heming::PlayCountdownWarning(); }

}  // namespace heming
