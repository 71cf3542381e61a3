/*
 * Answers the lobby's commands on the table window. Install puts TableWindowProc in front of the
 * window's ordinary handling, which then gets every message this code does not answer, and
 * Uninstall puts that handling back. Each reply goes to the lobby window as it is found at that
 * moment. The leave and connect flows run the Steps that start-up fills in.
 */
#include "lobby/table_window_proc.h"

#include "lobby/lobby_window.h"
#include "net/server_connection.h"

namespace heming {

namespace {

// Calls a step only when one has been set, so an empty TableSteps member is skipped instead of
// throwing std::bad_function_call.
void Run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

TableWindowProcedure::TableWindowProcedure(TableState& state, ConnectionState& connection,
                                           Winsock& socket, QTimer& tick, QWidget& window)
    : state_(state), connection_(connection), socket_(socket), tick_(tick), window_(window) {}

TableWindowProcedure::~TableWindowProcedure() = default;

bool TableWindowProcedure::Install() {
  // The listener is made only once; a later Install only listens again.
  if (!listener_) {
    listener_ = std::make_unique<WindowListener>(kTableWindowTitle, OrdinaryWindowProc(&window_));
  }
  if (!listener_->Listen()) return false;
  // PrevWindowProc is taken only on the first successful Install, so a second call does not store
  // this handler as its own predecessor.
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
      // The reply is LobbyMsg1125 while a game runs and LobbyMsg1024 otherwise; with no lobby
      // there is no reply.
      if (lobby) PostMessage(*lobby, state_.InGame ? LobbyMsg1125 : LobbyMsg1024);
      return 0;
    }
    case LobbyMsg771: {
      const std::optional<WindowHandle> lobby = LobbyWindow();
      if (!lobby) return 0;
      // Leaving is refused while connecting or in a game; only an idle table leaves the table
      // before LobbyMsg1024 is posted.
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
  // The link watch is stopped and its counter reset before the leave packet goes out, and this
  // happens only over a live connection; the table is left either way.
  if (socket_.SocketState() == Winsock::kConnected) {
    connection_.Tasks.LinkWatchTask.Flag = false;
    connection_.Tasks.LinkWatchTask.Counter = 0;
    Run(Steps.SendLeavePacket);
  }
  Run(Steps.LeaveTable);
}

void TableWindowProcedure::ConnectToServer() {
  connection_.PacketPhase = true;
  // A proxy kind other than these two connects nothing, yet the ready button and countdown are
  // still reset.
  if (connection_.Launch.ProxyKind == kDirectConnection) {
    // Connecting drops a connection that is still there.
    StartDirectConnection(connection_, socket_, tick_);
  } else if (connection_.Launch.ProxyKind == kProxyConnection) {
    connection_.Tasks.LoginTask.Flag = false;
    Run(Steps.ConnectViaProxy);
  }
  state_.ReadyLatched = false;
  Run(Steps.ShowReadyButton);
  Run(Steps.HideCountdown);
}

}  // namespace heming
