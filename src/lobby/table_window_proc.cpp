#include "lobby/table_window_proc.h"

#include "app/main_form.h"
#include "lobby/lobby_window.h"

namespace heming {

namespace {

void Run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

void StartDirectConnection(TableState& state, MainForm& form) {
  Winsock& socket = form.Winsock1();
  socket.RemoteHost = QString::fromStdU16String(state.Launch.ServerHost);
  socket.RemotePort = state.Launch.ServerPort;
  socket.Connect();
  form.TimerBong().start();
  state.Tasks.LoginTask.Arm();
}

TableWindowProcedure::TableWindowProcedure(TableState& state, MainForm& form)
    : state_(state), form_(form) {}

TableWindowProcedure::~TableWindowProcedure() = default;

bool TableWindowProcedure::Install() {
  if (!listener_) {
    listener_ = std::make_unique<WindowListener>(kTableWindowTitle, OrdinaryWindowProc(&form_));
  }
  if (!listener_->Listen()) return false;
  if (!PrevWindowProc) {
    PrevWindowProc = listener_->SetWindowProc(
        [this](const WindowMessage& message) { return TableWindowProc(message); });
  }
  return true;
}

void TableWindowProcedure::Uninstall() {
  if (listener_ && PrevWindowProc) listener_->SetWindowProc(std::move(PrevWindowProc));
  PrevWindowProc = nullptr;
}

std::int32_t TableWindowProcedure::TableWindowProc(const WindowMessage& message) {
  switch (message.Number) {
    case LobbyMsg1125: {
      const std::optional<WindowHandle> lobby = LobbyWindow();
      if (lobby) PostMessage(*lobby, state_.InGame ? LobbyMsg1125 : LobbyMsg1024);
      return 0;
    }
    case LobbyMsg771: {
      const std::optional<WindowHandle> lobby = LobbyWindow();
      if (!lobby) return 0;
      if (state_.Connecting) {
        PostMessage(*lobby, LobbyMsg1126);
      } else if (state_.InGame) {
        PostMessage(*lobby, LobbyMsg1125);
      } else {
        LeaveForLobby();
        PostMessage(*lobby, LobbyMsg1024);
      }
      return 0;
    }
    case LobbyMsg1024:
      LeaveForLobby();
      return 0;
    case LobbyMsg22:
      ConnectToServer();
      return 0;
    default:
      return PrevWindowProc ? PrevWindowProc(message) : 0;
  }
}

void TableWindowProcedure::LeaveForLobby() {
  if (form_.Winsock1().SocketState() == Winsock::kConnected) {
    state_.Tasks.LinkWatchTask.Flag = false;
    state_.Tasks.LinkWatchTask.Counter = 0;
    Run(Steps.SendLeavePacket);
  }
  Run(Steps.LeaveTable);
}

void TableWindowProcedure::ConnectToServer() {
  state_.PacketPhase = true;
  if (state_.Launch.ProxyKind == kDirectConnection) {
    // Connecting drops a connection that is still there.
    StartDirectConnection(state_, form_);
  } else if (state_.Launch.ProxyKind == kProxyConnection) {
    state_.Tasks.LoginTask.Flag = false;
    Run(Steps.ConnectViaProxy);
  }
  state_.ToolbarLatch[kReadyButton] = false;
  Run(Steps.ShowReadyButton);
  Run(Steps.HideCountdown);
}

}  // namespace heming
