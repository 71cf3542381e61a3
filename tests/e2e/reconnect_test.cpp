// A game that survives a network cut: the client plays against the real server
// through a small TCP relay that the test cuts in the middle of the game.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

#include "model/hand_play.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "tests/e2e/server_fixture.h"

namespace heming {
namespace {

using testing::PumpUntil;

// Passes bytes both ways between each client and the game server until cut.
class Relay : public QObject {
 public:
  explicit Relay(quint16 server_port) : server_port_(server_port) {
    listener_.listen(QHostAddress::LocalHost);
    QObject::connect(&listener_, &QTcpServer::newConnection, this, [this] { Accept(); });
  }

  quint16 Port() const { return listener_.serverPort(); }
  int Connections() const { return connections_; }

  // Drops every link; with `refuse`, new connections are refused from now on.
  void Cut(bool refuse) {
    if (refuse) listener_.close();
    for (auto& [client, server] : links_) {
      client->abort();
      server->abort();
    }
    links_.clear();
  }

 private:
  void Accept() {
    while (QTcpSocket* client = listener_.nextPendingConnection()) {
      ++connections_;
      auto* server = new QTcpSocket(this);
      client->setParent(this);
      server->connectToHost(QHostAddress::LocalHost, server_port_);
      QObject::connect(client, &QTcpSocket::readyRead, server,
                       [client, server] { server->write(client->readAll()); });
      QObject::connect(server, &QTcpSocket::readyRead, client,
                       [client, server] { client->write(server->readAll()); });
      QObject::connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::abort);
      QObject::connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::abort);
      links_.emplace_back(client, server);
    }
  }

  QTcpServer listener_;
  quint16 server_port_;
  int connections_ = 0;
  std::vector<std::pair<QTcpSocket*, QTcpSocket*>> links_;
};

class ReconnectTest : public testing::ServerTableTest {
 protected:
  void SetUp() override {
    ServerTableTest::SetUp();
    StartServer({QStringLiteral("--bot-delay"), QStringLiteral("20"),
                 QStringLiteral("--start-seconds"), QStringLiteral("60"), QStringLiteral("--seed"),
                 QStringLiteral("7")});
    relay = std::make_unique<Relay>(static_cast<quint16>(port));
    observed.hooks.WaitMilliseconds = [](int ms) { QTest::qWait(std::min(ms, 2)); };
    table = std::make_unique<TableApplication>(observed.hooks);
    table->Connection().Reconnect.AttemptIntervalMs = 100;
    const std::u16string line = u"player1$k$127.0.0.1$" +
                                QString::number(relay->Port()).toStdU16String() +
                                u"$一号桌$0$$0$$$";
    ASSERT_TRUE(table->Start({line, 1024, 768}));
    ASSERT_TRUE(OpenTrafficLog());
    ASSERT_TRUE(PumpUntil([&] { return table->State().SeatedCount == 4; }, 15000));
  }

  void TearDown() override {
    table.reset();
    relay.reset();
    ServerTableTest::TearDown();
  }

  // Starts a game and plays until some cards have gone.
  void PlayIntoAGame() {
    TableState& state = table->State();
    Click(table->Form().Controls().AnNiu[2]);
    ASSERT_TRUE(PumpUntil(
        [&] {
          Act();
          return state.InGame && Log().contains(QStringLiteral("接收指令：0 0 0 1 "));
        },
        30000));
    // A few plays go by before the cut.
    PumpUntil(
        [&] {
          Act();
          return false;
        },
        500);
    ASSERT_TRUE(state.InGame && state.Online);
  }

  std::unique_ptr<Relay> relay;
};

TEST_F(ReconnectTest, CutMidGameReconnectsSilentlyAndTheGameIsSettled) {
  TableState& state = table->State();
  ASSERT_NO_FATAL_FAILURE(PlayIntoAGame());
  ASSERT_EQ(relay->Connections(), 1);
  relay->Cut(false);

  ASSERT_TRUE(PumpUntil([&] { return !state.Online; }, 5000)) << "the link watch sees the cut";
  const QListWidget* line = table->Form().Controls().Sysmsg[0];
  EXPECT_TRUE(PumpUntil(
      [&] {
        return line->count() > 0 &&
               line->item(0)->text() == QStringLiteral("正在重新连接服务器...");
      },
      5000));
  ASSERT_TRUE(PumpUntil([&] { return state.Online; }, 15000)) << "the server takes the token";
  EXPECT_GE(relay->Connections(), 2);
  EXPECT_EQ(table->Connection().LoginPacket[3], 28);

  ASSERT_TRUE(PumpUntil(
      [&] {
        Act();
        return state.GameNumber == 1;
      },
      60000))
      << "the game goes on to its settlement";
  EXPECT_TRUE(observed.messages.empty()) << "no dialog at any time";
  EXPECT_FALSE(table->Form().OtherExit().isVisible());
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(ReconnectTest, ServerThatNeverComesBackGivesUpWithTheNotice) {
  TableState& state = table->State();
  ASSERT_NO_FATAL_FAILURE(PlayIntoAGame());
  relay->Cut(true);
  ASSERT_TRUE(PumpUntil([&] { return !state.Online; }, 5000));
  // 21 attempts 100 ms apart, then the give-up.
  ASSERT_TRUE(PumpUntil([&] { return table->Form().OtherExit().isVisible(); }, 10000));
  EXPECT_EQ(state.ReconnectAttempts, 0) << "the table reset clears the count";
  EXPECT_EQ(table->Form().OtherExit().Label1->text(),
            QStringLiteral("网络已断开,请退出大厅重新登陆游戏"));
  EXPECT_TRUE(table->Form().isMinimized());
  EXPECT_EQ(state.SeatedCount, 0);
  EXPECT_TRUE(observed.messages.empty());
}

TEST_F(ReconnectTest, LinkLostBetweenGamesHandsBackAtOnce) {
  TableState& state = table->State();
  ASSERT_FALSE(state.InGame);
  relay->Cut(false);
  ASSERT_TRUE(PumpUntil([&] { return table->Form().isMinimized(); }, 5000));
  EXPECT_EQ(state.SeatedCount, 0);
  EXPECT_EQ(relay->Connections(), 1) << "no reconnect between games";
  EXPECT_FALSE(table->Form().OtherExit().isVisible());
}

}  // namespace
}  // namespace heming
