/*
 * Drives MessageDispatcher with hand-built packets and checks what each one does to TableState,
 * ConnectionState, the table's widgets, the injected hooks and a remote lobby window.
 * DispatcherTest builds the stack in a fixed order: first the form laid out 1024 pixels wide, then
 * SeatingView, GameView and ChatView over the same state, and last the dispatcher over all of
 * them. Each packet therefore takes the same path a live connection would feed it. PlayerInfo and
 * WithSub compose packets by byte offset, and SeatFour fills all four seats. The tests then read
 * back labels, pictures, hook calls and the message numbers the lobby window received.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <cstring>

#include "app/message_dispatcher.h"
#include "chat/chat_view.h"
#include "lobby/lobby_window.h"
#include "model/player_record.h"
#include "net/transport.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/game_view.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "shell/table_layout.h"
#include "shell/toolbar.h"
#include "shell/web_panel.h"
#include "table/picture_resources.h"
#include "tests/support/window_fixture.h"
#include "wire/gbk.h"

namespace heming {
namespace {

using testing::ObservedHooks;
using testing::RemoteWindow;

// One player's fields for PlayerInfo. mask is the seat's bit (1, 2, 4 or 8). The defaults give
// 30000 coins, avatar "m2", sex 1 and not ready, so most tests name only mask, account and
// nickname.
struct Seat {
  std::uint8_t mask;
  const char16_t* account;
  const char16_t* name;
  std::uint64_t coins = 30000;
  const char16_t* avatar = u"m2";
  std::uint8_t sex = 1;
  bool ready = false;
};

// Copies the GBK bytes of text into the packet starting at offset at. No terminating byte is
// written.
void PutText(Packet& p, std::size_t at, std::u16string_view text) {
  const std::string bytes = gbk::Encode(text);
  std::memcpy(p.Bytes.data() + at, bytes.data(), bytes.size());
}

// Player info laid out by hand from the protocol reference.
Packet PlayerInfo(std::uint8_t own_mask, const Seat& seat) {
  // Builds a command-20 packet. Byte 6 is the receiver's own seat mask and byte 226 is the
  // described seat's mask. The text fields sit at 16 (name), 168 (account), 48 (avatar), 112
  // (level title) and 184 (the tag that appears as "[会员]" before the name). Sex is at 64, coins
  // are a little-endian u32 at 96, and the ready flag is at 208.
  Packet p = MakePacket(20);
  p[6] = own_mask;
  p[226] = seat.mask;
  PutText(p, 16, seat.name);
  PutText(p, 168, seat.account);
  PutText(p, 48, seat.avatar);
  PutText(p, 112, u"新手");
  PutText(p, 184, u"会员");
  p[64] = seat.sex;
  // Only the low 32 bits of coins are sent, so values above 4294967295 would wrap.
  p.SetU32LE(96, static_cast<std::uint32_t>(seat.coins));
  p.SetU32LE(104, 7);  // the level number, never read as coins
  p[208] = seat.ready ? 1 : 0;
  return p;
}

// Builds a packet of the given command with the seat byte and the sub-command byte at the offsets
// Packet names. The tests use it for login replies, ready notices and departures.
Packet WithSub(std::uint8_t command, std::uint8_t seat_byte, std::uint8_t sub) {
  Packet p = MakePacket(command);
  p[Packet::kSeat] = seat_byte;
  p[Packet::kSubCommand] = sub;
  return p;
}

// If extraction fails, the expectation records the id and the null image from the empty pixmap is
// returned, so the comparison that uses it fails too.
QImage PictureOf(int id) {
  QPixmap pixmap;
  EXPECT_TRUE(ExtractResourcePicture(id, pixmap)) << id;
  return pixmap.toImage();
}

QImage Shown(const QLabel* label) { return label->pixmap().toImage(); }

// A laid-out table window with its dispatcher, against a stand-in lobby.
class DispatcherTest : public testing::RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();
    ASSERT_TRUE(lobby.Start());
    // Sleeps are summed into slept rather than waited out, so the departure test can check the 2
    // seconds it asks for without pausing.
    observed.hooks.SleepSeconds = [this](float s) { slept += s; };
    NewTable();
  }

  // Drops the old objects in the reverse of the order they are built. The dispatcher and the views
  // hold references to state, connection and form, so none may outlive what it refers to. The
  // layout calls must run before the views are built over the form.
  void NewTable() {
    dispatcher.reset();
    chat_view.reset();
    game_view.reset();
    view.reset();
    form.reset();
    state = std::make_unique<TableState>();
    connection = std::make_unique<ConnectionState>();
    form = std::make_unique<MainForm>(*state, *connection, observed.hooks);
    form->View().Pictures = BuildPictureTables(1.0f);
    LayoutSeats(*state, form->View(), form->Controls());
    LayoutTable(*state, form->View(), form->Controls(), 1024);
    view = std::make_unique<SeatingView>(*state, *form, observed.hooks);
    game_view = std::make_unique<GameView>(*state, *form, observed.hooks);
    chat_view = std::make_unique<ChatView>(*state, *form);
    dispatcher =
        std::make_unique<MessageDispatcher>(*state, *connection, *view, *game_view, *chat_view);
  }

  TableControls& c() { return form->Controls(); }
  void Dispatch(const Packet& p) { dispatcher->DispatchPacket(p); }
  // Returns the first line of system message list 0 or 1, or an empty string when that list is
  // empty.
  QString Sysmsg(int list) {
    return c().Sysmsg[list]->count() ? c().Sysmsg[list]->item(0)->text() : QString();
  }
  std::vector<std::uint32_t> LobbyNumbers() {
    std::vector<std::uint32_t> numbers;
    for (const WindowMessage& m : lobby.Received()) numbers.push_back(m.Number);
    return numbers;
  }

  // Seats four players; the own seat is mask 4.
  void SeatFour(bool others_ready = false) {
    // The own seat is mask 4. The tests below find 甲 (mask 8) at relative position 1, 乙 (mask 1)
    // at position 2 and 丙 (mask 2) at position 3. Every info is sent as seen from own mask 4.
    const Seat seats[] = {{4, u"me", u"我"},
                          {8, u"right", u"甲", 30000, u"w3", 2, others_ready},
                          {1, u"across", u"乙", 30000, u"m4", 1, others_ready},
                          {2, u"left", u"丙", 30000, u"w5", 2, others_ready}};
    for (const Seat& s : seats) Dispatch(PlayerInfo(4, s));
  }

  RemoteWindow lobby{kLobbyTitle};
  ObservedHooks observed;
  float slept = 0;
  std::unique_ptr<TableState> state;
  std::unique_ptr<ConnectionState> connection;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<SeatingView> view;
  std::unique_ptr<GameView> game_view;
  std::unique_ptr<ChatView> chat_view;
  std::unique_ptr<MessageDispatcher> dispatcher;
};

TEST_F(DispatcherTest, AcceptedLoginWithoutAdvert) {
  // Sub-command 1 accepts the login. Byte 9 becomes TimeoutLimit, byte 11 becomes TurnSeconds, and
  // byte 260 is copied into the echo bytes.
  Packet reply = WithSub(18, 0, 1);
  reply[9] = 2;
  reply[11] = 15;
  reply[260] = 0xAB;
  Dispatch(reply);
  EXPECT_TRUE(state->Online);
  EXPECT_FALSE(state->Connecting);
  EXPECT_EQ(state->TimeoutLimit, 2);
  EXPECT_EQ(state->TurnSeconds, 15);
  EXPECT_EQ(connection->EchoBytes[0], 0xAB);
  EXPECT_EQ(Sysmsg(0), QStringLiteral("连接服务器成功！"));
  EXPECT_TRUE(Sysmsg(1).startsWith(QStringLiteral("欢迎进入")));
  EXPECT_FALSE(form->Web().Created()) << "no address: the web panel stays hidden";
  EXPECT_TRUE(form->TimerKeepAlive().isActive());
  ASSERT_TRUE(lobby.WaitFor(1));
  // An accepted login sends the lobby exactly one message, LobbyMsg771.
  EXPECT_EQ(LobbyNumbers(), std::vector<std::uint32_t>{LobbyMsg771});
}

TEST_F(DispatcherTest, RefusedLoginTellsTheLobbyAndEnds) {
  struct Case {
    std::uint8_t result;
    QString line;
  };
  // Result 2 and result 0 each have their own line. Both call the end hook with 1 and leave the
  // table offline.
  const Case cases[] = {{2, QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")},
                        {0, QStringLiteral("验证错误，请重新在大厅就座后进入游戏！")}};
  for (const Case& c : cases) {
    observed.ends.clear();
    Dispatch(WithSub(18, 0, c.result));
    EXPECT_EQ(Sysmsg(0), c.line);
    EXPECT_EQ(observed.ends, std::vector<int>{1});
    EXPECT_FALSE(state->Online);
  }
  ASSERT_TRUE(lobby.WaitFor(4));
  // Each refusal sends the lobby 22 and then 0x0112, so two refusals yield four messages in that
  // order.
  EXPECT_EQ(LobbyNumbers(), (std::vector<std::uint32_t>{22, 0x0112, 22, 0x0112}));
}

TEST_F(DispatcherTest, FirstPlayerInfoSeatsTheOwnPlayerAndReleasesTheReadyButton) {
  ASSERT_TRUE(state->ReadyLatched) << "the seat layout latches it";
  // The markup in the nickname must come through as literal text on every label that shows it.
  Dispatch(PlayerInfo(4, {4, u"me", u"<b>我</b>", 60000, u"w10"}));
  EXPECT_EQ(state->SeatBlocks[0].SeatMask, 4);
  EXPECT_EQ(state->SeatBlocks[0].AccountId, u"me");
  EXPECT_EQ(state->Players[0].NickName, u"<b>我</b>");
  EXPECT_FALSE(state->ReadyLatched);
  EXPECT_EQ(c().Nid[0]->text(), QStringLiteral("[会员] <b>我</b>"));
  EXPECT_EQ(c().Nid[0]->textFormat(), Qt::PlainText) << "names are never markup";
  EXPECT_EQ(c().Cash[0]->text(), QStringLiteral("60000金币"));
  EXPECT_EQ(c().Level[0]->text(), QStringLiteral("新手"));
  // The test expects avatar "w10" to map to index 19 of AvatarPictures.
  EXPECT_EQ(Shown(c().Tou[0]), PictureOf(form->View().Pictures.AvatarPictures[19])) << "w10";
  EXPECT_EQ(form->Score().ID[0]->text(), QStringLiteral("<b>我</b>"));
  EXPECT_EQ(form->Hero().ID[0]->text(), QStringLiteral("<b>我</b>"));
  EXPECT_EQ(state->SeatedCount, 1);
}

TEST_F(DispatcherTest, DuplicateSeatIsRefusedWithAMessage) {
  Dispatch(PlayerInfo(4, {4, u"me", u"我"}));
  // The second info carries a different seat mask but the same account, and it is refused.
  Dispatch(PlayerInfo(4, {8, u"me", u"冒名"}));
  ASSERT_EQ(observed.messages.size(), 1u);
  EXPECT_EQ(observed.messages[0].first, QStringLiteral("出现相同的seatid"));
  EXPECT_EQ(state->SeatedCount, 1);
  EXPECT_TRUE(c().Nid[1]->text().isEmpty());
}

TEST_F(DispatcherTest, ReadyMarkPictureByCoinClass) {
  // Coins map to the ready-mark class: 60000 gives class 2, 59999 gives class 1 and 19999 gives
  // class 0.
  const std::pair<std::uint64_t, int> cases[] = {{60000, 2}, {59999, 1}, {19999, 0}};
  std::uint8_t mask = 1;
  Dispatch(PlayerInfo(4, {4, u"me", u"我"}));
  for (auto [coins, ready_class] : cases) {
    // mask goes from 1 to 2, then to 8, then stays at 8. The last two cases therefore both fill
    // the seat with mask 8, under accounts "p1" and then "p0", and the picture must follow the
    // newer coins.
    mask = mask == 1 ? 2 : 8;
    // The account is "p" followed by the class digit, for example u"p2" for class 2.
    const std::u16string account = u"p" + std::u16string(1, char16_t(u'0' + ready_class));
    Dispatch(PlayerInfo(4, {mask, account.c_str(), u"某", coins}));
    const int p = RelativePosition(*state, mask);
    EXPECT_EQ(Shown(c().OK[p]), PictureOf(form->View().Pictures.OkPictures[ready_class])) << coins;
  }
}

TEST_F(DispatcherTest, FullTableResetsOnceAndAssignsDistinctVoices) {
  SeatFour();
  EXPECT_EQ(state->SeatedCount, 4);
  EXPECT_TRUE(state->TableResetDone);
  EXPECT_EQ(Sysmsg(0), QStringLiteral("游戏将在15秒内开始"));
  // The first three infos assign voices; both women got different variants.
  EXPECT_EQ(state->Players[1].VoicePack, u"27");
  EXPECT_NE(state->Players[1].VoiceVariant, state->Players[3].VoiceVariant);
  EXPECT_EQ(state->Players[1].VoiceKind, 3);
}

TEST_F(DispatcherTest, ReadyNoticeMarksThePlayerAndAppliesTheAllReadyRule) {
  SeatFour();
  // Clearing the flag shows whether the all-ready rule runs again.
  state->TableResetDone = false;
  Packet ready = WithSub(23, 0, 1);
  // A sub-1 ready notice names the player by account at offset 16. "right" is relative position 1.
  PutText(ready, 16, u"right");
  Dispatch(ready);
  EXPECT_TRUE(c().OK[1]->isVisibleTo(c().Pic1));
  // One player being ready does not satisfy the rule.
  EXPECT_FALSE(state->TableResetDone);

  // Seats 1 to 3 are marked ready directly, so the next notice finds every other seat ready.
  for (int q = 1; q < 4; ++q) state->Ready[q] = true;
  Dispatch(WithSub(23, 0, 0));  // not ready, but the rule still runs
  EXPECT_TRUE(state->TableResetDone);
}

TEST_F(DispatcherTest, DepartureOfAnotherSeatEndsTheGameWithANotice) {
  SeatFour();
  state->InGame = true;
  // Seats 1, 2, 3 remain (mask 14): the seat with mask 1 (across) left.
  Dispatch(WithSub(16, 14, 1));
  const int across = RelativePosition(*state, 1);
  EXPECT_FALSE(state->InGame);
  EXPECT_EQ(state->SeatedCount, 3);
  EXPECT_TRUE(c().Nid[across]->text().isEmpty());
  EXPECT_TRUE(state->Players[across].NickName.empty());
  EXPECT_TRUE(Sysmsg(0).startsWith(QStringLiteral("乙退出了游戏！ ")));
  // The departure notice waits 2 seconds through the sleep hook before the exit window appears.
  EXPECT_EQ(slept, 2.0f);
  EXPECT_TRUE(form->OtherExit().isVisible());
  EXPECT_TRUE(form->Hero().isVisible());
  EXPECT_EQ(form->OtherExit().Label1->text(), QStringLiteral("玩家乙退出了游戏！游戏结束！"));

  // Mask 15: nobody left.
  Dispatch(WithSub(16, 15, 1));
  EXPECT_EQ(state->SeatedCount, 3);

  // Confirming the notice leaves the table and brings the lobby back.
  lobby.Received();
  form->OtherExit().OnOk();
  EXPECT_FALSE(form->OtherExit().isVisible());
  EXPECT_EQ(state->SeatedCount, 0);
  EXPECT_TRUE(c().Nid[1]->text().isEmpty());
  EXPECT_TRUE(state->ReadyLatched) << "the ready button waits for the next connect";
  EXPECT_FALSE(form->Hero().isVisible()) << "the hero list shown for the departure is put away";
  EXPECT_TRUE(form->Hero().ID[0]->text().isEmpty());
  EXPECT_TRUE(form->Score().ID[0]->text().isEmpty());
  ASSERT_TRUE(lobby.WaitFor(1));
  EXPECT_EQ(lobby.Received().back().Number, 0x0112u);
}

TEST_F(DispatcherTest, CoinShortageTexts) {
  struct Case {
    // The seats missing from remaining are the ones that ran out of coins.
    std::uint8_t remaining;  // byte 6: the seats that stay
    QString line;
    QString notice;
  };
  // Own seat is mask 4 ("me"); 8 is 甲, 1 is 乙, 2 is 丙.
  const Case cases[] = {
      {15 - 4, QStringLiteral("玩家，me金币不够，退出游戏！"),
       QStringLiteral("您的金币不够，退出游戏！游戏结束！")},
      {15 - 8 - 1, QStringLiteral("玩家乙，甲金币不够，退出游戏！"),
       QStringLiteral("乙，甲的金币不够，退出游戏！游戏结束！")},
      {15 - 4 - 2, QStringLiteral("玩家丙，me金币不够，退出游戏！"),
       QStringLiteral("丙以及您的金币不够，退出游戏！游戏结束！")},
  };
  for (const Case& k : cases) {
    // A shortage hands the table back to the lobby and empties it, so each case needs a fresh
    // table.
    NewTable();
    SeatFour();
    Dispatch(WithSub(16, k.remaining, 3));
    EXPECT_EQ(form->OtherExit().Label1->text(), k.notice);
    EXPECT_TRUE(c().Sysmsg[0]->count() == 0 || Sysmsg(0) == k.line)
        << "the hand-back clears the list after the line was shown";
    EXPECT_EQ(form->Winsock1().SocketState(), Winsock::kClosed);
    EXPECT_EQ(state->SeatedCount, 0) << "handed back to the lobby: the table is empty";
  }
}

TEST_F(DispatcherTest, ReadyButtonSendsOncePerGame) {
  // ReadyLatched is still set by the layout, so the first click must not send even though the seat
  // mask was set by hand.
  ReadyButton ready(*state, *connection, form->View(), c());
  state->SeatBlocks[0].SeatMask = 4;
  ready.Click();  // latched before the own seat is known: nothing
  EXPECT_EQ(connection->SendRing.QueuedBytes(), 0u);
  EXPECT_FALSE(form->View().ReadyPictureFresh);

  // The player info clears the latch. After that, only the first click queues a packet: byte 3 is
  // 16, byte 6 is the own mask 4, and byte 15 is 1.
  Dispatch(PlayerInfo(4, {4, u"me", u"我"}));
  ready.Click();
  ready.Click();
  Packet out;
  ASSERT_TRUE(RemovePacketToSend(*connection, out));
  EXPECT_EQ(out[3], 16);
  EXPECT_EQ(out[6], 4);
  EXPECT_EQ(out[15], 1);
  EXPECT_FALSE(RemovePacketToSend(*connection, out)) << "the second click does nothing";
  EXPECT_TRUE(c().OK[0]->isVisibleTo(c().Pic1));
  EXPECT_TRUE(state->ContinuePressed);
  // After the click, toolbar button 2 shows ToolbarPictures[6].
  EXPECT_EQ(Shown(c().AnNiu[2]), PictureOf(form->View().Pictures.ToolbarPictures[6]));
}

}  // namespace
}  // namespace heming
