#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/table_application.h"
#include "lobby/lobby_window.h"
#include "model/hand_play.h"
#include "shell/main_form.h"
#include "tests/support/program_output.h"
#include "tests/support/window_fixture.h"
#include "wire/gbk.h"

namespace heming::testing {

// A real heming-server on a free loopback port with three computer players, a stand-in
// lobby, and the client's traffic log in this test's folder.
class ServerTableTest : public RuntimeDirTest {
 protected:
  // Starts the server with `options` after the listen address and the computer players.
  void StartServer(const QStringList& options) {
    ASSERT_TRUE(lobby.Start());
    server.start(QStringLiteral(HEMING_SERVER_PATH),
                 QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                             QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--db"),
                             QStringLiteral(":memory:")} +
                     options);
    ASSERT_TRUE(server.waitForStarted(5000));
    QString output;
    port = AwaitListeningPort(server, &output);
    ASSERT_GT(port, 0) << output.toStdString();
  }

  void TearDown() override {
    table.reset();
    server.terminate();
    server.waitForFinished(5000);
    RuntimeDirTest::TearDown();
  }

  // The launch line the lobby gives the player "player1" at this server.
  std::u16string LaunchLine() const {
    return u"player1$k$127.0.0.1$" + QString::number(port).toStdU16String() + u"$一号桌$0$$0$$$";
  }

  // Switched on after start-up, so that it goes to this test's file.
  bool OpenTrafficLog() {
    if (!table->Connection().TrafficLog.Open(log_path.toStdString())) return false;
    table->Connection().TrafficLog.On = true;
    return true;
  }

  static bool Shown(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

  static void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, {}, QPoint(widget->width() / 2, widget->height() / 2));
  }

  // One look at the table: acts where a player would. It passes the declarations, lets
  // the hint choose the cards, and raises the hearts 7 by hand for the opening lead
  // when the hint did not.
  void Act() {
    TableControls& c = table->Form().Controls();
    TableState& state = table->State();
    if (Shown(c.btnJiaofen[0])) {
      Click(c.btnJiaofen[0]);  // 过: no declaration
      return;
    }
    if (!state.TurnActive || !Shown(c.Operation[0])) return;
    Click(c.Operation[1]);          // 提示
    if (!state.TurnActive) return;  // the hint found nothing and passed
    Click(c.Operation[0]);          // 出牌
    if (!state.TurnActive) return;
    if (state.MustLeadHeart7) {
      Click(c.Operation[6]);  // 恢复: lower them again
      for (const HandEntry& entry : OwnHand(state)) {
        if (IsHeart7(entry.Code)) Click(c.cardImage0[entry.Slot]);
      }
      Click(c.Operation[0]);
    }
    if (state.TurnActive && Shown(c.Operation[2])) Click(c.Operation[2]);  // 过
  }

  QString Log() {
    QFile file(log_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromStdU16String(gbk::Decode(file.readAll().toStdString()));
  }

  RemoteWindow lobby{kLobbyTitle};
  ObservedHooks observed;
  QProcess server;
  int port = 0;
  QString log_path = runtime_.path() + QStringLiteral("/traffic.txt");
  std::unique_ptr<TableApplication> table;
};

}  // namespace heming::testing
