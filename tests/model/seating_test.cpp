/*
 * These tests cover ApplySeatingPacket, which applies seating messages to a TableState and reports
 * each change to a TableListener. The messages are login replies (command 18), player info (20),
 * ready notices (23), departures (16), leaving (21), aborts (22) and reconnect replies (29).
 * Packets are built by hand, with the command at byte 3, a seat byte at 6 and a sub-command at 15.
 * RecordingListener logs the callbacks in order, so each test checks both the state fields and the
 * exact sequence of notifications. Commands outside this set make the function return false with
 * no callbacks.
 */
#include "model/seating.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wire/gbk.h"

namespace heming {
namespace {

// Records every change the apply step reports, one line each.
class RecordingListener : public TableListener {
 public:
  // One short name for each callback, in the order they arrived.
  std::vector<std::string> calls;
  // The texts passed to the text-carrying callbacks, in arrival order.
  std::vector<std::u16string> texts;
  // This is the answer TableFilled gives back to the apply step.
  bool lobby_present = true;

  void LoginAnswered() override { calls.push_back("login answered"); }
  void LoginRefused(const std::u16string& line) override {
    calls.push_back("login refused");
    texts.push_back(line);
  }
  void LoginAccepted() override { calls.push_back("login accepted"); }
  void DuplicateSeat() override { calls.push_back("duplicate"); }
  bool TableFilled() override {
    calls.push_back("table filled");
    return lobby_present;
  }
  void PlayerShown(int p) override { calls.push_back("shown " + std::to_string(p)); }
  void ReadyMarkShown(int p) override { calls.push_back("ready mark " + std::to_string(p)); }
  void TableCleared() override { calls.push_back("cleared"); }
  void VoicesAssigned() override { calls.push_back("voices"); }
  void SystemLine(const std::u16string& line) override {
    calls.push_back("line");
    texts.push_back(line);
  }
  void StartCountdownStopped() override { calls.push_back("countdown stopped"); }
  void SeatEmptied(int p) override { calls.push_back("emptied " + std::to_string(p)); }
  void PlayerLeft(const std::u16string& name, bool in_game) override {
    calls.push_back(in_game ? "left in game" : "left before game");
    texts.push_back(name);
  }
  void OwnSeatLeft(bool during_game) override {
    calls.push_back(during_game ? "own departure" : "own leave");
  }
  void SpectatingOver() override { calls.push_back("spectating over"); }
  void CoinShortage(const std::u16string& notice) override {
    calls.push_back("coin shortage");
    texts.push_back(notice);
  }
  void GameAborted(const std::u16string& notice) override {
    calls.push_back("aborted");
    texts.push_back(notice);
  }
  void ReconnectAccepted() override { calls.push_back("reconnected"); }
  void ReconnectRefused() override { calls.push_back("reconnect refused"); }
};

// The text is GBK-encoded and copied in with no terminator. Every packet here starts zero-filled,
// so the zeros after it end the text.
void PutText(Packet& p, std::size_t at, std::u16string_view text) {
  const std::string bytes = gbk::Encode(text);
  std::memcpy(p.Bytes.data() + at, bytes.data(), bytes.size());
}

// Player info laid out by hand from the protocol reference: byte 6 the receiver's
// mask, 226 the described seat, 16 nickname, 48 avatar, 64 sex, 96 coins, 104 the
// level number, 168 account, 208 ready.
Packet PlayerInfo(std::uint8_t own, std::uint8_t seat, std::u16string_view account,
                  std::u16string_view name, bool ready = false) {
  Packet p{};
  // Byte 3 holds the command, and 20 is player info.
  p[3] = 20;
  p[6] = own;
  p[226] = seat;
  PutText(p, 16, name);
  PutText(p, 48, u"w3");
  p[64] = 2;
  p.SetU64LE(96, 30000);
  // The level number sits right after the coins, so a coin read that ran into byte 104 would fail
  // the coin check.
  p.SetU64LE(104, 12);
  PutText(p, 168, account);
  p[208] = ready ? 1 : 0;
  return p;
}

// This builds a bare packet holding only the command, the seat byte and the sub-command.
Packet Command(std::uint8_t command, std::uint8_t seat_byte, std::uint8_t sub) {
  Packet p{};
  p[3] = command;
  p[6] = seat_byte;
  p[15] = sub;
  return p;
}

class SeatingTest : public ::testing::Test {
 protected:
  // Applying asserts that the packet was handled, so a false return stops the test.
  void Apply(const Packet& p) { ASSERT_TRUE(ApplySeatingPacket(state, p, listener, 1)); }

  // The own seat is mask 4; right 8, across 1, left 2.
  void SeatFour(bool others_ready = false) {
    // The own seat is applied first with mask 4, which puts it at position 0. The other masks are
    // placed relative to it, and the calls they cause are then cleared.
    Apply(PlayerInfo(4, 4, u"me", u"我"));
    Apply(PlayerInfo(4, 8, u"right", u"甲", others_ready));
    Apply(PlayerInfo(4, 1, u"across", u"乙", others_ready));
    Apply(PlayerInfo(4, 2, u"left", u"丙", others_ready));
    listener.calls.clear();
    listener.texts.clear();
  }

  TableState state;
  RecordingListener listener;
};

// Result 1 accepts the login and every other value refuses it. In all four cases Connecting is
// cleared and "login answered" comes first.
TEST_F(SeatingTest, LoginReplies) {
  struct Case {
    std::uint8_t result;
    std::vector<std::string> calls;
    bool online;
  };
  const Case cases[] = {
      {1, {"login answered", "login accepted"}, true},
      {2, {"login answered", "login refused"}, false},
      {3, {"login answered", "login refused"}, false},
      {0, {"login answered", "login refused"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // State and listener are reset for each case, so the texts checked after the loop come only
    // from the last case.
    state = {};
    state.Connecting = true;
    listener = {};
    Packet p = Command(18, 0, c.result);
    p[9] = 2;
    // On acceptance, byte 9 becomes TimeoutLimit and byte 11 becomes TurnSeconds.
    p[11] = 15;
    PutText(p, 16, u"http://example.test/ad");
    p[116] = 'x';  // just past the 100-byte address
    Apply(p);
    EXPECT_EQ(listener.calls, c.calls);
    EXPECT_EQ(state.Online, c.online);
    EXPECT_FALSE(state.Connecting);
    if (c.online) {
      EXPECT_EQ(state.TimeoutLimit, 2);
      EXPECT_EQ(state.TurnSeconds, 15);
      EXPECT_EQ(state.AdvertUrl, u"http://example.test/ad");
    }
  }
  // Only the refusal text from the last case (result 0) is left after the resets.
  EXPECT_EQ(listener.texts, std::vector<std::u16string>{u"验证错误，请重新在大厅就座后进入游戏！"});
}

// The own mask 4 takes position 0 and mask 2 lands at position 3. The ready flag comes from byte
// 208, and each seated player raises one "shown" call.
TEST_F(SeatingTest, PlayerInfoSeatsByPositionAndReadsCoinsFromTheirOwnBytes) {
  Apply(PlayerInfo(4, 4, u"me", u"我"));
  Apply(PlayerInfo(4, 2, u"left", u"丙", true));
  EXPECT_EQ(state.SeatBlocks[0].SeatMask, 4);
  EXPECT_EQ(state.SeatBlocks[3].SeatMask, 2) << "mask 2 sits right of mask 4... at position 3";
  EXPECT_EQ(state.SeatBlocks[3].AccountId, u"left");
  EXPECT_EQ(state.Players[3].NickName, u"丙");
  EXPECT_EQ(state.Players[3].Coins, 30000) << "coins are bytes 96..103, not the level at 104";
  EXPECT_EQ(state.Seated, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(state.Ready, (std::array<bool, 4>{false, false, false, true}));
  EXPECT_EQ(state.SeatedCount, 2);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"shown 0", "shown 3"}));
}

// The fourth arrival reports "table filled" before "shown 3", then clears the table and sends the
// start line, which sets TableResetDone.
TEST_F(SeatingTest, TheFourthPlayerFillsTheTableAndStartsTheCountdownLine) {
  Apply(PlayerInfo(4, 4, u"me", u"我"));
  Apply(PlayerInfo(4, 8, u"right", u"甲"));
  Apply(PlayerInfo(4, 1, u"across", u"乙"));
  listener.calls.clear();
  Apply(PlayerInfo(4, 2, u"left", u"丙"));
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"table filled", "shown 3", "cleared", "line"}));
  EXPECT_EQ(listener.texts.back(), u"游戏将在15秒内开始");
  EXPECT_TRUE(state.TableResetDone);
  EXPECT_EQ(state.SeatedCount, 4);
}

// Seating the same account again under mask 1 reports "duplicate" and leaves the second seat
// empty.
TEST_F(SeatingTest, ASecondSeatForTheSameAccountIsIgnored) {
  Apply(PlayerInfo(4, 8, u"right", u"甲"));
  Apply(PlayerInfo(4, 1, u"right", u"甲"));
  EXPECT_EQ(listener.calls.back(), "duplicate");
  EXPECT_FALSE(state.Seated[2]);
  EXPECT_EQ(state.SeatedCount, 1);
}

TEST_F(SeatingTest, ReadyNoticesAndTheAllReadyRule) {
  SeatFour();
  // The flag is cleared here so the test can see the ready rule set it again.
  state.TableResetDone = false;
  Packet ready = Command(23, 0, 1);
  PutText(ready, 16, u"right");
  // A ready notice names the player by the account at byte 16, not by seat.
  Apply(ready);
  EXPECT_TRUE(state.Ready[1]);
  EXPECT_FALSE(state.TableResetDone);
  for (const char16_t* account : {u"across", u"left"}) {
    Packet p = Command(23, 0, 1);
    PutText(p, 16, account);
    Apply(p);
  }
  // After the third notice the table is cleared and TableResetDone is set again, even though the
  // own seat never sent a ready notice.
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"ready mark 1", "ready mark 2", "ready mark 3", "cleared"}));
  EXPECT_TRUE(state.TableResetDone);
}

// Sub-commands 0 and 2 do nothing. Sub 1 is a departure, and subs 3 and 7 are coin shortages. In
// the seat byte, 15 - 8 = 7 names mask 8, which is position 1, and a byte of 15 names no seat.
TEST_F(SeatingTest, Departures) {
  struct Case {
    std::uint8_t sub;
    std::uint8_t seat_byte;
    std::vector<std::string> calls;
  };
  // Byte 6 holds 15 minus the masks concerned; the own mask is 4 (position 0), mask 8
  // is position 1.
  const Case cases[] = {
      {0, 15 - 8, {}},
      {2, 15 - 8, {}},
      {1, 15, {}},  // above 14: names no seat
      {1, 15 - 8, {"countdown stopped", "emptied 1", "left in game"}},
      {1, 15 - 4, {"countdown stopped", "own departure"}},
      {3, 15 - 8, {"line", "countdown stopped", "emptied 1", "coin shortage"}},
      {7, 15 - 8, {"line", "countdown stopped", "emptied 1", "coin shortage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub) + " / " + std::to_string(c.seat_byte));
    state = {};
    SeatFour();
    state.InGame = true;
    Apply(Command(16, c.seat_byte, c.sub));
    EXPECT_EQ(listener.calls, c.calls);
    // The game ends only in the cases that produce callbacks.
    EXPECT_EQ(state.InGame, c.calls.empty()) << "a departure ends the game";
    // Seat 1 is emptied only in the cases with three or more calls. The own departure yields two
    // calls and leaves seat 1 seated.
    EXPECT_EQ(state.Seated[1], c.calls.size() < 3);
  }
}

TEST_F(SeatingTest, CoinShortageTexts) {
  SeatFour();
  // 15 - (8 | 4) = 3 names both the right seat and the own seat. The line uses the own account
  // "me", not the nickname.
  Apply(Command(16, 15 - (8 | 4), 3));
  EXPECT_EQ(listener.texts,
            (std::vector<std::u16string>{u"玩家甲，me金币不够，退出游戏！",
                                         u"甲以及您的金币不够，退出游戏！游戏结束！"}));
}

// Leaving before the game is matched by account. It empties position 2 and clears its nickname,
// but does not reset the table.
TEST_F(SeatingTest, LeavingBeforeTheGame) {
  SeatFour();
  Packet left = Command(21, 0, 0);
  PutText(left, 16, u"across");
  Apply(left);
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"countdown stopped", "emptied 2", "left before game"}));
  EXPECT_EQ(listener.texts, std::vector<std::u16string>{u"乙"});
  EXPECT_TRUE(state.Players[2].NickName.empty());
  EXPECT_FALSE(state.TableResetDone);

  listener.calls.clear();
  // The own account leaving while spectating gives only "own leave".
  state.IsSpectator = true;
  Packet own = Command(21, 0, 0);
  PutText(own, 16, u"me");
  Apply(own);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"own leave"});
}

TEST_F(SeatingTest, AbortAndReconnectReplies) {
  state.InGame = true;
  // The abort text at byte 16 reaches the listener and ends the game.
  Packet abort = Command(22, 0, 0);
  PutText(abort, 16, u"服务器维护");
  Apply(abort);
  EXPECT_FALSE(state.InGame);
  EXPECT_EQ(listener.texts.back(), u"服务器维护");

  // Sub 1 accepts the reconnect, marking the state Online and Reconnected. Sub 0 is then reported
  // as refused.
  Apply(Command(29, 0, 1));
  EXPECT_TRUE(state.Online);
  EXPECT_TRUE(state.Reconnected);
  Apply(Command(29, 0, 0));
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"aborted", "reconnected", "reconnect refused"}));
}

// Commands outside the seating set are not handled: the function returns false and the listener
// gets no calls.
TEST_F(SeatingTest, GameFlowAndUnknownCommandsAreLeftAlone) {
  for (std::uint8_t command : {1, 2, 6, 9, 19, 77}) {
    EXPECT_FALSE(ApplySeatingPacket(state, Command(command, 4, 1), listener, 1)) << +command;
  }
  EXPECT_TRUE(listener.calls.empty());
}

}  // namespace
}  // namespace heming
