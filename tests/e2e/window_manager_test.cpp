// The seated table under a real window manager on a private X display: it is dragged
// by its top strip with the mouse and minimised by its own button. Skipped, with the
// reason, where Xvfb, openbox, xdotool or xprop is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <cstdio>
#include <string>

#include "shell/main_form.h"
#include "tests/e2e/server_fixture.h"
#include "tests/support/xvfb.h"

namespace heming {
namespace {

using testing::PumpUntil;

// Why the display could not be set up; empty when it was.
std::string g_no_display;

// Runs a helper program to its end, the event loop turning meanwhile, so that the
// table answers the X events the helper causes. False on a failure or after 15 s.
bool RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
  QProcess tool;
  tool.start(program, arguments);
  if (!tool.waitForStarted(5000)) return false;
  // PumpUntil keeps the Qt event loop running while the tool runs, so the table takes the pointer
  // and window-manager events that xdotool causes as they happen.
  const bool ended = PumpUntil([&] { return tool.state() == QProcess::NotRunning; }, 15000);
  if (!ended) {
    // On the 15 s timeout the tool is killed and reaped, so it does not outlive the call, and the
    // result is false whatever it printed.
    tool.kill();
    tool.waitForFinished(2000);
    return false;
  }
  // The output is read only after the tool has ended, so it holds everything written to standard
  // output. Standard error is not kept.
  if (output != nullptr) *output = QString::fromUtf8(tool.readAllStandardOutput());
  // A crash or a non-zero exit code fails the call, just as the timeout does.
  return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Gives xprop's printout of the window's WM_STATE, or an empty string if xprop does not start or
// times out. The callers only look for "Iconic" in it.
QString WindowState(WId window) {
  QString output;
  RunTool(QStringLiteral("xprop"),
          {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")}, &output);
  return output;
}

class WindowManagerTest : public testing::ServerTableTest {
 protected:
  void SetUp() override {
    // When main found no usable display, each test skips with the reason before any server is
    // started.
    if (!g_no_display.empty()) GTEST_SKIP() << g_no_display;
    ServerTableTest::SetUp();
    StartServer({QStringLiteral("--bot-delay"), QStringLiteral("50")});
  }

  // Where a point of a control is on the screen, for xdotool.
  static QStringList ScreenPoint(const QWidget* control, QPoint at) {
    const QPoint global = control->mapToGlobal(at);
    return {QString::number(global.x()), QString::number(global.y())};
  }
};

TEST_F(WindowManagerTest, TableDragsByItsTopStripAndMinimisesWithItsOwnButton) {
  table = std::make_unique<TableApplication>(observed.hooks);
  ASSERT_TRUE(table->Start({LaunchLine(), 1280, 1024}));
  ASSERT_TRUE(PumpUntil([&] { return table->State().SeatedCount == 4; }, 15000));
  MainForm& form = table->Form();
  ASSERT_EQ(form.size(), QSize(1040, 796));
  // Exposure is awaited so that the window manager has mapped the frame and mapToGlobal matches
  // where xdotool will press.
  ASSERT_TRUE(PumpUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }));
  TableControls& c = form.Controls();

  const QPoint before = form.geometry().topLeft();
  // The drag starts 300 px in and 8 px down on LbMove and ends 120 px to the right and 70 px
  // lower. The halfway point makes the motion arrive as more than one move, and the 0.3 s pauses
  // give each event time to land.
  const QStringList grab = ScreenPoint(c.LbMove, {300, 8});
  const QStringList drop = ScreenPoint(c.LbMove, {300 + 120, 8 + 70});
  const QStringList halfway = ScreenPoint(c.LbMove, {300 + 60, 8 + 35});
  const QString pause = QStringLiteral("0.3");
  ASSERT_TRUE(RunTool(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("mousemove")} + grab +
                          QStringList{QStringLiteral("sleep"), pause, QStringLiteral("mousedown"),
                                      QStringLiteral("1"), QStringLiteral("sleep"), pause,
                                      QStringLiteral("mousemove")} +
                          halfway +
                          QStringList{QStringLiteral("sleep"), pause, QStringLiteral("mousemove")} +
                          drop +
                          QStringList{QStringLiteral("sleep"), pause, QStringLiteral("mouseup"),
                                      QStringLiteral("1")}));
  // The top-left corner must move by exactly the drag: a table standing at 100,50 must end at
  // 220,120.
  EXPECT_TRUE(
      PumpUntil([&] { return form.geometry().topLeft() == before + QPoint(120, 70); }, 5000))
      << "the table stands at " << form.geometry().x() << "," << form.geometry().y()
      << ", it stood at " << before.x() << "," << before.y();

  // The table must not be Iconic before the click, so the later check shows the button caused the
  // change.
  EXPECT_FALSE(WindowState(form.winId()).contains(QStringLiteral("Iconic")));
  const QStringList minimise = ScreenPoint(c.ImgMin[0], {8, 8});
  ASSERT_TRUE(RunTool(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("mousemove")} + minimise +
                          QStringList{QStringLiteral("sleep"), pause, QStringLiteral("click"),
                                      QStringLiteral("1")}));
  // Qt's own state and the window manager's WM_STATE must both report the table as minimised.
  EXPECT_TRUE(PumpUntil([&] { return form.isMinimized(); }, 5000));
  EXPECT_TRUE(
      PumpUntil([&] { return WindowState(form.winId()).contains(QStringLiteral("Iconic")); }, 5000))
      << WindowState(form.winId()).toStdString();
  // Neither the drag nor the minimise may request an end of the program through the hooks.
  EXPECT_TRUE(observed.ends.empty());
}

pid_t StartWindowManager() {
  const pid_t pid = ::fork();
  // The child asks for SIGTERM when its parent dies, so openbox does not outlive a crashed run. If
  // exec fails, _exit(127) ends the child without running the parent's atexit handlers.
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The result is -1 when fork fails, and Stop ignores that value.
  return pid;
}

// The window manager has taken the display: it names its check window on the root.
// Gives up after 10 s.
bool WindowManagerRunning() {
  // Polls xprop on the root window about every 100 ms, and counts openbox as running once
  // _NET_SUPPORTING_WM_CHECK holds a window id.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (xprop.waitForFinished(2000) && xprop.readAllStandardOutput().contains("window id")) {
      return true;
    }
    // An xprop still running after 2 s is killed and reaped before the next try.
    if (xprop.state() != QProcess::NotRunning) xprop.kill();
    xprop.waitForFinished(1000);
    ::usleep(100 * 1000);
  }
  return false;
}

void Stop(pid_t pid) {
  // Pids of zero or less come from a start that was skipped or failed, so there is nothing to
  // stop. Otherwise the waitpid after SIGTERM reaps the child.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace heming

int main(int argc, char** argv) {
  using heming::g_no_display;
  ::testing::InitGoogleTest(&argc, argv);
  // -1 marks a program that was not started.
  pid_t xvfb = -1;
  pid_t window_manager = -1;
  // Listing the tests starts no display, so --gtest_list_tests works without the tools.
  if (!GTEST_FLAG_GET(list_tests)) {
    QStringList missing;
    // All four tools are looked up on PATH first, so a single message names every tool that is
    // missing.
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
        missing << QString::fromLatin1(tool);
      }
    }
    std::string display;
    if (!missing.isEmpty()) {
      g_no_display = "needs " + missing.join(QStringLiteral(", ")).toStdString() +
                     " (bash scripts/setup installs them)";
    } else if ((xvfb = heming::testing::StartXvfb(display)) < 0) {
      g_no_display = "Xvfb did not start";
    } else {
      ::setenv("DISPLAY", display.c_str(), 1);
      window_manager = heming::StartWindowManager();
      // Xvfb and openbox are still stopped at the end even when openbox did not take the display.
      if (!heming::WindowManagerRunning()) g_no_display = "openbox did not take the display";
    }
  }
  ::setenv("QT_QPA_PLATFORM", g_no_display.empty() && xvfb > 0 ? "xcb" : "offscreen", 1);
  int result = 1;
  {
    // The QApplication is built only after DISPLAY and QT_QPA_PLATFORM are set, because Qt reads
    // them when it starts.
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  // The inner scope has already destroyed the QApplication. The window manager is then stopped
  // before the X server it runs on.
  heming::Stop(window_manager);
  heming::Stop(xvfb);
  return result;
}
