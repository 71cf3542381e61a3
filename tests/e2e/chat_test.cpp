// Two table clients and a protocol client at one real game server talk to each other:
// a public message reaches every seat, a directed one only its addressee.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "chat/talk_window.h"
#include "shell/main_form.h"
#include "tests/e2e/server_fixture.h"
#include "tests/server/test_client.h"

namespace heming {
namespace {

using testing::PumpUntil;

class ChatE2eTest : public testing::ServerTableTest {
 protected:
  void SetUp() override {
    ServerTableTest::SetUp();
    // Three people and one computer player; no deal while they talk.
    StartServer({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--bot-delay"),
                 QStringLiteral("50"), QStringLiteral("--start-seconds"), QStringLiteral("255")});
  }

  void TearDown() override {
    second.reset();
    ServerTableTest::TearDown();
  }

  // The chat log of a client, empty before its first line.
  static QStringList ChatLog(TableApplication& app) {
    QStringList lines;
    auto* talk = static_cast<TalkWindow*>(app.Form().Controls().Talk);
    if (talk == nullptr) return lines;
    for (int i = 0; i < talk->Text1->count(); ++i) lines << talk->Text1->item(i)->text();
    return lines;
  }

  static void Say(TableApplication& app, const QString& text) {
    QLineEdit* box = app.Form().Controls().Chat;
    box->insert(text);  // typed: key clicks reach only the ASCII keys
    QTest::keyClick(box, Qt::Key_Return);
  }

  // The second client lives in a window directory of its own with its own lobby: one
  // client per directory.
  QTemporaryDir second_runtime;
  testing::RemoteWindow second_lobby{kLobbyTitle};
  std::unique_ptr<TableApplication> second;
  server::TestClient third;
};

TEST_F(ChatE2eTest, PublicReachesAllDirectedOnlyTheAddressee) {
  table = std::make_unique<TableApplication>(observed.hooks);
  ASSERT_TRUE(table->Start({LaunchLine(), 1024, 768}));

  ASSERT_TRUE(second_runtime.isValid());
  ::chmod(second_runtime.path().toUtf8().constData(), 0700);
  ::setenv("XDG_RUNTIME_DIR", second_runtime.path().toUtf8().constData(), 1);
  ASSERT_TRUE(second_lobby.Start());
  second = std::make_unique<TableApplication>(observed.hooks);
  std::u16string line = LaunchLine();
  line.replace(line.find(u"player1"), 7, u"player2");
  ASSERT_TRUE(second->Start({line, 1024, 768}));

  ASSERT_TRUE(third.Connect(static_cast<std::uint16_t>(port)));
  third.Send(server::LoginPacket("player3", "k"));
  ASSERT_TRUE(PumpUntil(
      [&] { return table->State().SeatedCount == 4 && second->State().SeatedCount == 4; }, 15000));

  Say(*table, QStringLiteral("大家好 hello"));
  ASSERT_TRUE(PumpUntil([&] { return !ChatLog(*second).isEmpty(); }, 5000));
  EXPECT_EQ(ChatLog(*second), QStringList{QStringLiteral("player1说道： 大家好 hello")});
  ASSERT_TRUE(PumpUntil([&] { return !ChatLog(*table).isEmpty(); }, 5000));
  EXPECT_EQ(ChatLog(*table), QStringList{QStringLiteral("你说道： 大家好 hello")});
  EXPECT_TRUE(third.Next(command::kChat, 5000)) << "a public message reaches every seat";

  // Past the flood gate of the first Enter, player1 clicks player2's avatar.
  testing::Pump(900);
  int position = 0;
  while (position < kSeats && table->State().Players[position].NickName != u"player2") ++position;
  ASSERT_LT(position, kSeats);
  QTest::mouseClick(table->Form().Controls().Tou[position], Qt::LeftButton);
  Say(*table, QStringLiteral("secret"));
  ASSERT_TRUE(PumpUntil([&] { return ChatLog(*second).size() == 2; }, 5000));
  EXPECT_EQ(ChatLog(*second).last(), QStringLiteral("player1对你说道： secret"));
  ASSERT_TRUE(PumpUntil([&] { return ChatLog(*table).size() == 2; }, 5000));
  EXPECT_EQ(ChatLog(*table).last(), QStringLiteral("你对player2说道： secret"));
  EXPECT_FALSE(third.Next(command::kChat, 1500)) << "the third seat hears nothing of it";
  EXPECT_TRUE(observed.ends.empty());
}

}  // namespace
}  // namespace heming
