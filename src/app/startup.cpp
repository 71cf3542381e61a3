#include "app/startup.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <cstdio>

#include "lobby/lobby_window.h"
#include "lobby/table_window_proc.h"
#include "net/login_packet.h"
#include "net/proxy_negotiation.h"
#include "net/server_connection.h"
#include "platform/single_instance.h"
#include "platform/sound.h"
#include "shell/main_form.h"
#include "shell/table_layout.h"
#include "shell/window_geometry.h"
#include "table/picture_tables.h"

namespace heming {

namespace {

constexpr int kStartupFault = 2;
constexpr int kNoCommandLine = 3;

const QString kWarningCaption = QStringLiteral("警告");
const QString kNotFromLobby = QStringLiteral("本游戏需从游戏大厅中启动！");
const QString kConnectingLine = QStringLiteral("正在连接服务器...");

// A fault while reading the lobby's line: no message for the player, the lobby comes
// back and the client ends. The reason goes to standard error without field texts.
bool FailStartup(AppHooks& hooks, const std::string& reason) {
  std::fprintf(stderr, "heming: cannot start: %s\n", reason.c_str());
  if (RestoreLobby(hooks)) hooks.EndProgram(kStartupFault);
  return false;
}

void SizeWindow(MainForm& form, const WindowGeometry& g) {
  form.setGeometry(g.WindowTwips.Left / kTwipsPerPixel, g.WindowTwips.Top / kTwipsPerPixel,
                   g.WindowTwips.Width / kTwipsPerPixel, g.WindowTwips.Height / kTwipsPerPixel);
  form.Pic1()->setGeometry(g.Pic1.Left, g.Pic1.Top, g.Pic1.Width, g.Pic1.Height);
  if (g.SkinFrame) form.PaintSkin();
  form.View().ScaleX = form.View().ScaleY = g.Scale;
  ArrangeSurface(form.View(), form.Controls());
}

}  // namespace

bool FormLoad(const StartupInputs& inputs, TableState& state, MainForm& form, AppHooks& hooks,
              SingleInstanceLock& instance_lock, TableWindowProcedure& window_procedure) {
  if (RefuseSecondInstance(instance_lock, hooks)) return false;
  if (!LobbyWindow()) {
    std::fprintf(
        stderr,
        "heming: the lobby window 青柏游苑 is not running; start the table from the lobby\n");
  }
  if (!RestoreLobby(hooks)) return false;

  ConnectionState& connection = form.Connection();
  TableViewState& view = form.View();
  if (connection.TrafficLog.On) {
    const std::string path =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/log.txt")).toStdString();
    if (!connection.TrafficLog.Open(path))
      std::fprintf(stderr, "heming: cannot write %s\n", path.c_str());
  }

  // The lobby's line is read and the login packet built before the table is set up,
  // so that a direct connection is under way while the sound starts and the table is
  // laid out: nothing of it shows before the window does, and the login waits for
  // its ticks in the event loop all the same. A faulty line is answered where the
  // table reads it, after the sound, as before.
  LaunchLineResult line = ParseLaunchLine(inputs.CommandLine);
  LaunchParameters& launch = line.Parameters;
  std::string fault;
  if (line.Status == LaunchLineStatus::kOk) {
    const std::optional<Packet> login = BuildLoginPacket(launch.AccountId, launch.LoginKey);
    launch.WipeLoginKey();
    if (!login) {
      fault = "the account or key has a character outside one byte";
    } else if (launch.ProxyKind == kProxyConnection && !ProxyCredentialsFit(launch)) {
      fault = "the proxy user or password has a character outside one byte";
    } else if (launch.ProxyKind == kDirectConnection && launch.ServerPort == 0) {
      fault = "the server port is not a port number";
    } else {
      connection.LoginPacket = *login;
    }
  }
  const bool line_fits = line.Status == LaunchLineStatus::kOk && fault.empty();

  connection.Tasks = TickTasks();
  connection.IdleTicks = 0;
  form.TimerBong().stop();
  if (line_fits) {
    connection.PacketPhase = true;
    connection.Launch = std::move(launch);
    if (connection.Launch.ProxyKind == kDirectConnection) {
      StartDirectConnection(connection, form.Winsock1(), form.TimerBong());
    }
  }

  SizeWindow(form, ComputeWindowGeometry(inputs.ScreenWidth, inputs.ScreenHeight));

  SoundSwitches& switches = Switches();
  switches = SoundSwitches();
  if (switches.MusicOn) SetUpSoundPaths(QCoreApplication::applicationDirPath());
  if (switches.FunctionSoundOn) {
    OpenSoundDevice();
    StopWave();
    PlayWave(SoundFiles().Music, true);
    SetWaveVolume(kFullVolume);
  }

  state.TurnActive = state.Connecting = false;
  state.HideKeyUsed = state.HiddenMode = state.HiddenFastTimer = false;
  state.TableResetDone = false;
  state.BlinkCount = 0;
  state.SeatedCount = 0;
  state.ContinuePressed = false;
  view.ReadyPictureFresh = true;

  view.Pictures = BuildPictureTables(view.ScaleX);
  LayoutSeats(state, view, form.Controls());

  if (line.Status == LaunchLineStatus::kEmpty) {
    std::fprintf(stderr, "heming: no command line; the lobby starts the table\n");
    hooks.ShowMessage(kNotFromLobby, kWarningCaption);
    hooks.EndProgram(kNoCommandLine);
    return false;
  }
  if (line.Status != LaunchLineStatus::kOk) return FailStartup(hooks, line.Error);
  const LaunchParameters& read = line_fits ? connection.Launch : launch;
  state.IsSpectator = read.IsSpectator;
  state.SeatBlocks[0].AccountId = read.AccountId;

  QLabel* location = form.Controls().Location;
  QFont font = location->font();
  font.setPointSize(LocationFontSize(font.pointSize(), view.ScaleX, read.LocationText));
  location->setFont(font);
  location->setText(QString::fromStdU16String(read.LocationText));

  ShowSystemLine(form.Controls(), kConnectingLine);
  if (!line_fits) return FailStartup(hooks, fault);
  form.TimerKeepAlive().start();

  form.show();
  LayoutTable(state, view, form.Controls(), form.Pic1()->width());
  state.SeatBlocks[0].SeatMask = 0;
  state.Reconnected = false;

  window_procedure.Install();
  // The handshake waits in the event loop, so the table and its lobby link stand first.
  if (connection.Launch.ProxyKind == kProxyConnection && window_procedure.Steps.ConnectViaProxy) {
    window_procedure.Steps.ConnectViaProxy();
  }
  return true;
}

}  // namespace heming
