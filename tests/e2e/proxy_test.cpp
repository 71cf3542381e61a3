// The table client behind a SOCKS5 proxy: a real microsocks with a user and password
// in front of the real game server, and a small fake proxy for what microsocks never
// answers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "shell/main_form.h"
#include "tests/e2e/server_fixture.h"

namespace heming {
namespace {

using testing::PumpUntil;

// The only credentials microsocks accepts; ProxyLine copies them into the launch line.
const QString kUser = QStringLiteral("ann");
const QString kPassword = QStringLiteral("s3cret-pw");

// Binds an ephemeral local port and releases it when probe goes out of scope; returns 0 if nothing
// could be bound. With nothing listening there afterwards, it also serves as an unreachable server
// target.
int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost)) return 0;
  return probe.serverPort();
}

class ProxyTest : public testing::ServerTableTest {
 protected:
  void SetUp() override {
    ServerTableTest::SetUp();
    StartServer({QStringLiteral("--bot-delay"), QStringLiteral("50"),
                 QStringLiteral("--start-seconds"), QStringLiteral("30")});
  }

  void TearDown() override {
    // The client goes first, then the proxy, then the server of the base fixture.
    table.reset();
    if (proxy.state() != QProcess::NotRunning) {
      proxy.terminate();
      proxy.waitForFinished(5000);
    }
    ServerTableTest::TearDown();
  }

  void StartMicrosocks() {
    // A fresh port per start, so each test's microsocks binds its own.
    proxy_port = FreePort();
    ASSERT_GT(proxy_port, 0);
    proxy.start(QStringLiteral("microsocks"),
                {QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(proxy_port), QStringLiteral("-u"), kUser, QStringLiteral("-P"),
                 kPassword});
    ASSERT_TRUE(proxy.waitForStarted(5000)) << "microsocks comes with scripts/setup";
    // Ready once it takes connections.
    ASSERT_TRUE(PumpUntil(
        [&] {
          QTcpSocket probe;
          probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(proxy_port));
          return probe.waitForConnected(100);
        },
        5000));
  }

  // The launch line through the proxy at `proxy_port` to the server at `server_port`.
  std::u16string ProxyLine(int server_port, const QString& password) const {
    return (QStringLiteral("player1$k$127.0.0.1$%1$一号桌$5$127.0.0.1$%2$%3$%4$")
                .arg(server_port)
                .arg(proxy_port)
                .arg(kUser, password))
        .toStdU16String();
  }

  void StartTable(const std::u16string& line) {
    table = std::make_unique<TableApplication>(observed.hooks);
    ASSERT_TRUE(table->Start({line, 1024, 768}));
  }

  QProcess proxy;
  int proxy_port = 0;
};

TEST_F(ProxyTest, ThroughMicrosocksTheClientLogsInAndIsDealt) {
  StartMicrosocks();
  StartTable(ProxyLine(port, kPassword));
  ASSERT_TRUE(OpenTrafficLog());
  TableState& state = table->State();
  ASSERT_TRUE(PumpUntil([&] { return state.SeatedCount == 4; }, 15000)) << state.SeatedCount;
  EXPECT_TRUE(table->Connection().PacketPhase);
  EXPECT_TRUE(state.Online);
  // Waits for at least one lobby message, then checks all received for LobbyMsg771.
  ASSERT_TRUE(lobby.WaitFor(1));
  bool told_lobby = false;
  for (const WindowMessage& m : lobby.Received()) told_lobby |= m.Number == LobbyMsg771;
  EXPECT_TRUE(told_lobby) << "the lobby hears that the relay stands";

  QTest::mouseClick(table->Form().Controls().AnNiu[2], Qt::LeftButton);
  // Matches a received packet whose first four bytes are 0 0 0 1, command 1, which the whole-game
  // test counts as one deal.
  EXPECT_TRUE(
      PumpUntil([&] { return Log().contains(QStringLiteral("接收指令：0 0 0 1 ")); }, 15000))
      << "the server deals through the proxy";
  EXPECT_TRUE(observed.messages.empty());
  EXPECT_TRUE(observed.ends.empty());
}

TEST_F(ProxyTest, ProxyFailuresShowTheirTextAndCloseTheSocket) {
  struct Case {
    const char* name;
    const char* password;
    bool reachable_server;
    QString text;
  };
  // A null password means the right one; an unreachable server gets a fresh FreePort target where
  // nothing listens.
  const Case cases[] = {
      {"wrong password", "wrong", true, QStringLiteral("代理服务器用户验证失败！")},
      {"server out of reach", nullptr, false, QStringLiteral("通过代理连接主站失败！")},
  };
  StartMicrosocks();
  for (const Case& c : cases) {
    observed.messages.clear();
    const int target = c.reachable_server ? port : FreePort();
    StartTable(
        ProxyLine(target, c.password != nullptr ? QString::fromLatin1(c.password) : kPassword));
    ASSERT_TRUE(PumpUntil([&] { return !observed.messages.empty(); }, 10000)) << c.name;
    EXPECT_EQ(observed.messages[0].first, c.text) << c.name;
    EXPECT_NE(table->Form().Winsock1().SocketState(), Winsock::kConnected) << c.name;
    EXPECT_FALSE(table->Connection().PacketPhase) << c.name;
    // No message text or caption may carry the real password, whatever the failure.
    for (const auto& [text, caption] : observed.messages) {
      EXPECT_FALSE(text.contains(kPassword) || caption.contains(kPassword)) << c.name;
    }
    // Each case needs a client of its own, started against the same microsocks.
    table.reset();
  }
}

// A fake proxy that records what it gets and answers each request with the next
// scripted reply, cut into the given pieces.
class FakeProxy : public QObject {
 public:
  // Serves one peer: each readyRead answers with the next scripted reply, whatever arrived; once
  // the script is used up, data is only recorded.
  explicit FakeProxy(std::vector<std::vector<QByteArray>> replies) : replies_(std::move(replies)) {
    listener_.listen(QHostAddress::LocalHost);
    QObject::connect(&listener_, &QTcpServer::newConnection, this, [this] {
      peer_ = listener_.nextPendingConnection();
      QObject::connect(peer_, &QTcpSocket::readyRead, this, [this] {
        received_ += peer_->readAll();
        if (next_ < replies_.size()) {
          // The pieces go out 30 ms apart, each in a read of its own.
          int delay = 0;
          for (const QByteArray& piece : replies_[next_]) {
            // piece is captured by value, as the loop variable is gone when the timer fires.
            QTimer::singleShot(delay, this, [this, piece] { peer_->write(piece); });
            delay += 30;
          }
          ++next_;
        }
      });
    });
  }
  int Port() const { return listener_.serverPort(); }
  QByteArray Received() const { return received_; }
  // False before any client connected.
  bool PeerClosed() const {
    return peer_ != nullptr && peer_->state() != QAbstractSocket::ConnectedState;
  }

 private:
  QTcpServer listener_;
  QTcpSocket* peer_ = nullptr;
  std::vector<std::vector<QByteArray>> replies_;
  std::size_t next_ = 0;
  QByteArray received_;
};

QByteArray Raw(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int b : bytes) out.append(static_cast<char>(b));
  return out;
}

TEST_F(ProxyTest, FakeProxyWithoutAnAcceptableMethodIsRefused) {
  // SOCKS5 version 5 with method 255, meaning no offered method is acceptable.
  FakeProxy fake({{Raw({5, 255})}});
  proxy_port = fake.Port();
  StartTable(ProxyLine(port, kPassword));
  ASSERT_TRUE(PumpUntil([&] { return !observed.messages.empty(); }, 5000));
  EXPECT_EQ(observed.messages[0].first, QStringLiteral("请求代理失败！"));
  // The client's greeting: version 5 offering two methods, no authentication (0) and user/password
  // (2).
  EXPECT_EQ(fake.Received(), Raw({5, 2, 0, 2}));
  EXPECT_TRUE(PumpUntil([&] { return fake.PeerClosed(); }, 3000));
}

TEST_F(ProxyTest, RepliesCutIntoPiecesStillLeadToTheLogin) {
  // No authentication, then a CONNECT reply in three pieces: the client waits for the
  // whole reply and sends the login after it.
  FakeProxy cut({{Raw({5}), Raw({0})}, {Raw({5, 0, 0}), Raw({1, 127, 0}), Raw({0, 1, 0, 80})}});
  proxy_port = cut.Port();
  // Port 4000 only travels inside the CONNECT request; the fake proxy connects nowhere.
  StartTable(ProxyLine(4000, kPassword));
  // 4 greeting bytes, the 10-byte CONNECT request, then the 272-byte login.
  ASSERT_TRUE(PumpUntil([&] { return cut.Received().size() >= 4 + 10 + 272; }, 5000))
      << cut.Received().size();
  EXPECT_EQ(cut.Received().left(14), Raw({5, 2, 0, 2, 5, 1, 0, 1, 127, 0, 0, 1, 15, 160}));
  const Packet& login = table->Connection().LoginPacket;
  // Everything after the 14 handshake bytes must be the login packet itself, unchanged.
  EXPECT_EQ(cut.Received().mid(14),
            QByteArray(reinterpret_cast<const char*>(login.Bytes.data()), Packet::kSize))
      << "the login packet follows the reply";
  EXPECT_TRUE(table->Connection().PacketPhase);
  EXPECT_TRUE(observed.messages.empty());
}

}  // namespace
}  // namespace heming
