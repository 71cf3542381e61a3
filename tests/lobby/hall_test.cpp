/*
 * Tests the hall program's command-line parsing, the launch line it builds and the hall window.
 * Parse puts a program name in front of each argument list and hands it to ParseHallOptions; the
 * filled HallSettings then go through BuildLaunchLine, a line of $-separated fields that is
 * shorter for a spectator. The window tests run on the fixture's private runtime folder and check
 * four things: the collapsible debug panel, the link between the proxy radio buttons and the raw
 * kind spin box, the reporting of seating faults without the proxy password, and the hall's
 * message log. The log is fed from another thread through FindWindow, SendMessage and PostMessage.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QValidator>
#include <functional>
#include <thread>

#include "hall/hall_options.h"
#include "hall/hall_window.h"
#include "lobby/lobby_window.h"
#include "tests/support/window_fixture.h"

namespace heming::hall {
namespace {

using heming::testing::PumpUntil;
using heming::testing::RemoteWindow;

// The first argument is taken as the program's name, so the test lists hold only options. The list
// is taken by value, so the prepend leaves the caller's list as it was.
ParseOutcome Parse(QStringList arguments, HallSettings& settings) {
  arguments.prepend(QStringLiteral("heming-hall"));
  return ParseHallOptions(arguments, settings);
}

TEST(HallOptionsTest, FillsTheFormAndTheRunSwitches) {
  HallSettings settings;
  // The values land in the launch line in this order: account, login key, host, port, location,
  // proxy kind, proxy host, proxy port, proxy user and password, followed by a trailing $. --seat
  // and --hidden only set switches. The host "::1" passes even though it holds colons, because
  // only $ is a separator.
  const ParseOutcome outcome =
      Parse({"--account",        "alice",    "--login-key",  "k3y",     "--server-host", "::1",
             "--server-port",    "40000",    "--location",   "二号桌",  "--proxy-kind",  "5",
             "--proxy-host",     "10.0.0.1", "--proxy-port", "1080",    "--proxy-user",  "u",
             "--proxy-password", "p",        "--seat",       "--hidden"},
            settings);
  ASSERT_EQ(outcome.Status, ParseStatus::kRun) << outcome.Message.toStdString();
  EXPECT_EQ(BuildLaunchLine(settings, settings.LoginKey),
            QStringLiteral("alice$k3y$::1$40000$二号桌$5$10.0.0.1$1080$u$p$"));
  EXPECT_TRUE(settings.SeatAtOnce);
  EXPECT_TRUE(settings.Hidden);
  EXPECT_FALSE(settings.Spectator);
}

TEST(HallOptionsTest, BadOptionsAreErrorsThatSayWhat) {
  // Each case pairs bad arguments with text that the error must contain, so every error names the
  // option or value at fault. The cases cover ports of 0, 65536 or with letters, proxy kinds other
  // than 0 and 5 (including 05 and 40000), both kind options given together, a $ inside a field,
  // an option without its value and a bare word.
  const std::vector<std::pair<QStringList, QString>> cases = {
      {{"--bogus"}, "bogus"},
      {{"--server-port", "0"}, "--server-port"},
      {{"--server-port", "65536"}, "--server-port"},
      {{"--server-port", "12ab"}, "12ab"},
      {{"--proxy-kind", "40000"}, "--proxy-kind"},
      {{"--proxy-kind", "3"}, "0 (direct) or 5"},
      {{"--proxy-kind", "05"}, "05"},
      {{"--proxy-kind", "socks5"}, "socks5"},
      {{"--proxy-kind", "0", "--raw-proxy-kind", "3"}, "not both"},
      {{"--raw-proxy-kind", "40000"}, "--raw-proxy-kind"},
      {{"--proxy-port", "-1"}, "--proxy-port"},
      {{"--location", "a$b"}, "location"},
      {{"--proxy-password", "$"}, "proxy-password"},
      {{"--account"}, "account"},
      {{"stray"}, "stray"},
  };
  // SCOPED_TRACE prints the arguments of a failing case, because the loop otherwise reports every
  // case at the same line.
  for (const auto& [arguments, mention] : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    HallSettings settings;
    const ParseOutcome outcome = Parse(arguments, settings);
    EXPECT_EQ(outcome.Status, ParseStatus::kError);
    EXPECT_TRUE(outcome.Message.contains(mention)) << outcome.Message.toStdString();
  }
}

TEST(HallOptionsTest, ProxyKindIsDirectOrSocks5AndTheRawKindIsForEngineers) {
  // With no proxy options, the kind and the proxy port are 0 and the host, user and password are
  // empty. --raw-proxy-kind writes its number unchanged, so 3 and -32768 pass here even though
  // --proxy-kind refuses 3, and 40000 is refused above.
  const std::vector<std::pair<QStringList, QString>> cases = {
      {{}, "$0$$0$$$"},
      {{"--proxy-kind", "0"}, "$0$$0$$$"},
      {{"--proxy-kind", "5"}, "$5$$0$$$"},
      {{"--raw-proxy-kind", "3"}, "$3$$0$$$"},
      {{"--raw-proxy-kind", "-32768"}, "$-32768$$0$$$"},
  };
  for (const auto& [arguments, ending] : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    HallSettings settings;
    ASSERT_EQ(Parse(arguments, settings).Status, ParseStatus::kRun);
    EXPECT_EQ(BuildLaunchLine(settings, QStringLiteral("k")),
              QStringLiteral("player1$k$127.0.0.1$7000$一号桌") + ending);
  }
}

TEST(HallOptionsTest, HelpListsEveryOption) {
  HallSettings settings;
  const ParseOutcome outcome = Parse({"--help"}, settings);
  ASSERT_EQ(outcome.Status, ParseStatus::kHelpShown);
  // Each option must appear in the help text, so an option added to the parser but left out of the
  // help fails here.
  for (const char* option :
       {"--account", "--login-key", "--server-host", "--server-port", "--location", "--proxy-kind",
        "--raw-proxy-kind", "--proxy-host", "--proxy-port", "--proxy-user", "--proxy-password",
        "--spectator", "--seat", "--hidden"}) {
    EXPECT_TRUE(outcome.Message.contains(QLatin1String(option))) << option;
  }
}

TEST(LaunchLineTest, SpectatorLineHasFiveFieldsAndAnEndingNumber) {
  HallSettings settings;
  settings.Spectator = true;
  // A spectator's line stops after the location and ends in 0, whatever the proxy settings say,
  // while the key still fills the second field.
  settings.ProxyKind = 5;  // not on a spectator's line
  EXPECT_EQ(BuildLaunchLine(settings, QStringLiteral("key")),
            QStringLiteral("player1$key$127.0.0.1$7000$一号桌$0"));
}

TEST(LaunchLineTest, FreshLoginKeysAreNewEachTime) {
  // A key must be exactly 32 lowercase hex digits, and two calls in a row must give different
  // keys.
  const QString first = FreshLoginKey();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch())
      << first.toStdString();
  EXPECT_NE(first, FreshLoginKey());
}

class HallWindowTest : public heming::testing::RuntimeDirTest {
 protected:
  // The log is the window's only QPlainTextEdit. Its text is split into lines with the blank ones
  // dropped, so last() is the newest entry.
  QStringList LogLines(HallWindow& hall) {
    return hall.findChild<QPlainTextEdit*>()->toPlainText().split(QLatin1Char('\n'),
                                                                  Qt::SkipEmptyParts);
  }
};

TEST_F(HallWindowTest, PlayerMeetsASmallLobbyWithTheEngineeringPanelClosed) {
  HallSettings settings;
  settings.Hidden = true;
  HallWindow hall(settings);
  hall.show();
  EXPECT_EQ(hall.windowTitle(), kLobbyTitle);
  auto* panel = hall.findChild<QWidget*>(QStringLiteral("debugPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(panel->isAncestorOf(hall.findChild<QPlainTextEdit*>()));
  EXPECT_TRUE(panel->isAncestorOf(hall.findChild<QSpinBox*>(QStringLiteral("proxyKind"))));
  // The closed height is kept so the test can check two things: opening the panel grows the
  // window, and closing it brings the window back to exactly this height.
  const int small_height = hall.height();

  auto* toggle = hall.findChild<QToolButton*>(QStringLiteral("debugToggle"));
  toggle->click();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_GT(hall.height(), small_height);
  toggle->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(hall.height(), small_height);

  EXPECT_EQ(hall.findChild<QLineEdit*>(QStringLiteral("proxyPassword"))->echoMode(),
            QLineEdit::Password);
  // A "$" would end the field early in the launch line.
  QString typed = QStringLiteral("ali$ce");
  int at = 0;
  // validate must call the whole typed text Invalid, not Intermediate, so the field cannot hold a
  // $ even for a moment.
  EXPECT_EQ(hall.findChild<QLineEdit*>(QStringLiteral("account"))->validator()->validate(typed, at),
            QValidator::Invalid);
}

TEST_F(HallWindowTest, ProxyChoiceAndRawKindAgree) {
  HallSettings settings;
  settings.Hidden = true;
  // Kind 3 matches neither radio button, so both start unchecked.
  settings.ProxyKind = 3;
  HallWindow hall(settings);
  auto* direct = hall.findChild<QRadioButton*>(QStringLiteral("direct"));
  auto* socks5 = hall.findChild<QRadioButton*>(QStringLiteral("socks5"));
  auto* raw = hall.findChild<QSpinBox*>(QStringLiteral("proxyKind"));
  auto* host = hall.findChild<QLineEdit*>(QStringLiteral("proxyHost"));
  EXPECT_FALSE(direct->isChecked());
  EXPECT_FALSE(socks5->isChecked());

  // Choosing a button writes its kind, 5 or 0, into the spin box, and the proxy host is enabled
  // only for SOCKS5. Setting the spin box works the other way round: a value of neither kind, such
  // as -1, unchecks both buttons.
  socks5->click();
  EXPECT_EQ(raw->value(), 5);
  EXPECT_TRUE(host->isEnabled());
  direct->click();
  EXPECT_EQ(raw->value(), 0);
  EXPECT_FALSE(host->isEnabled());
  raw->setValue(5);
  EXPECT_TRUE(socks5->isChecked());
  raw->setValue(-1);
  EXPECT_FALSE(direct->isChecked());
  EXPECT_FALSE(socks5->isChecked());
}

TEST_F(HallWindowTest, SeatingFaultsReachThePlayerAndThePasswordNeverTheLog) {
  HallSettings settings;
  settings.Hidden = true;
  // Kind 5 with a user and a password but with no host and no port is the first fault the seat
  // must catch.
  settings.ProxyKind = 5;
  settings.ProxyUser = QStringLiteral("u");
  settings.ProxyPassword = QStringLiteral("s3cret-pw");
  HallWindow hall(settings);
  auto* status = hall.findChild<QLabel*>(QStringLiteral("status"));

  // A proxy without an address would keep the table waiting for ever.
  EXPECT_FALSE(hall.Seat());
  // The log gets the English cause, while the status label gets its own wording for the player.
  EXPECT_TRUE(LogLines(hall).last().endsWith(
      QStringLiteral("not seated: the SOCKS5 proxy needs a host and a port")));
  EXPECT_TRUE(status->text().contains(QStringLiteral("代理地址"))) << status->text().toStdString();

  hall.findChild<QLineEdit*>(QStringLiteral("proxyHost"))->setText(QStringLiteral("10.0.0.1"));
  hall.findChild<QSpinBox*>(QStringLiteral("proxyPort"))->setValue(1080);
  // The tests' folder holds no client program, so the start itself fails.
  EXPECT_FALSE(hall.Seat());
  // The log reports that the start failed, and the status label's text starts with its own failure
  // wording.
  EXPECT_TRUE(LogLines(hall).last().contains(QStringLiteral("cannot start")));
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("未能入座")));
  // The password got as far as a failed start, yet no log line may contain it.
  for (const QString& line : LogLines(hall)) {
    EXPECT_FALSE(line.contains(QStringLiteral("s3cret-pw"))) << line.toStdString();
  }
}

TEST_F(HallWindowTest, LogsEveryMessageWithItsTimeAndObeysRestoreAndMinimise) {
  HallSettings settings;
  HallWindow hall(settings);
  // Listen must succeed before FindWindow on the client thread can find the hall under
  // kLobbyTitle.
  ASSERT_TRUE(hall.Listen());
  hall.show();

  // Another program talks to the lobby; this thread keeps the hall's loop running.
  std::vector<std::optional<std::int32_t>> answers;
  // from_elsewhere runs talk on a new thread while this thread pumps events until the log holds at
  // least lines_after lines. SendMessage waits for the hall's answer, so without this pumping the
  // client thread would not return. If the hall cannot be found, talk never runs and the wait
  // fails.
  const auto from_elsewhere = [&](std::function<void(const WindowHandle&)> talk,
                                  qsizetype lines_after) {
    std::thread client([&] {
      if (const std::optional<WindowHandle> lobby = FindWindow(kLobbyTitle)) talk(*lobby);
    });
    EXPECT_TRUE(PumpUntil([&] { return LogLines(hall).size() >= lines_after; }));
    client.join();
  };
  from_elsewhere(
      [&](const WindowHandle& lobby) {
        answers.push_back(SendMessage(lobby, kWmSysCommand, kScMinimize, 0));
      },
      1);
  EXPECT_TRUE(hall.isMinimized());
  from_elsewhere(
      [&](const WindowHandle& lobby) {
        PostMessage(lobby, LobbyMsg771);
        answers.push_back(SendMessage(lobby, kWmSysCommand, kScRestore, 0));
      },
      3);
  // Both system commands were answered with 0. The post in between adds no answer of its own.
  EXPECT_EQ(answers, (std::vector<std::optional<std::int32_t>>{0, 0}));

  const QStringList lines = LogLines(hall);
  // Every line starts with a time in the form hh:mm:ss.mmm followed by a space.
  const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
  for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
  // The log writes numbers in decimal: 274 is 0x0112, and 61472 and 61728 are 0xF020 and 0xF120.
  // These are the values the lobby test expects for minimise and restore.
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" send 274 61472 0")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" post 771")));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" send 274 61728 0")));
  EXPECT_FALSE(hall.isMinimized()) << "restored after the minimise";
}

TEST_F(HallWindowTest, PostsToTheTableWindowAndSaysWhenItIsAbsent) {
  HallSettings settings;
  settings.Hidden = true;
  HallWindow hall(settings);
  ASSERT_TRUE(hall.Listen());
  // With no table window present, the post is dropped and the log names rvt as absent.
  hall.PostToTable(LobbyMsg1125);
  EXPECT_TRUE(LogLines(hall).last().endsWith(QStringLiteral("rvt absent, 1125 not posted")));

  RemoteWindow table(kTableWindowTitle);
  // Once a window with the table's title is listening, the post arrives as a kPost of 22 with both
  // parameters set to 0.
  ASSERT_TRUE(table.Start());
  hall.PostToTable(LobbyMsg22);
  ASSERT_TRUE(table.WaitFor(1));
  EXPECT_EQ(table.Received()[0], (WindowMessage{MessageKind::kPost, 22, 0, 0}));
  EXPECT_TRUE(LogLines(hall).last().endsWith(QStringLiteral("posted 22 to rvt")));
}

TEST_F(HallWindowTest, SecondHallIsRefused) {
  HallSettings settings;
  settings.Hidden = true;
  HallWindow first(settings);
  ASSERT_TRUE(first.Listen());
  HallWindow second(settings);
  // The first hall still holds the listening place, so a second hall with the same settings cannot
  // listen.
  EXPECT_FALSE(second.Listen());
}

}  // namespace
}  // namespace heming::hall
