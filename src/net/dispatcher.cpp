/*
 * Routes each received packet by its command. Deal, declaration, turn, settlement and chat packets
 * go to the GameMessage callback; login, seating, ready, departure, abort and reconnect packets
 * are applied here to the shared TableState and the table window's controls. Seat arrivals are
 * counted in SeatedCount, the fourth one minimizing the lobby and resetting the table, while
 * EmptySeat lowers the count and re-arms that reset.
 */
#include "net/dispatcher.h"

#include <QLabel>
#include <QListWidget>
#include <QTime>
#include <array>
#include <chrono>
#include <cstdio>

#include "app/main_form.h"
#include "lobby/exit_flows.h"
#include "lobby/lobby_window.h"
#include "lobby/other_exit_window.h"
#include "net/commands.h"
#include "net/packet_text.h"
#include "net/player_record.h"
#include "net/transport.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/table_reset.h"
#include "shell/web_panel.h"
#include "table/picture_resources.h"

namespace heming {

namespace {

constexpr int kMaleVoices = 0;
constexpr int kFemaleVoices = 1;
constexpr int kVoiceVariants = 4;
constexpr float kNoticeDelaySeconds = 2.0f;
constexpr int kRefused = 1;

const QString kWarningCaption = QStringLiteral("警告");
const QString kSpectatingOver = QStringLiteral("有用户退出，旁观结束！");

QString ToQ(const std::u16string& text) { return QString::fromStdU16String(text); }

QString NowText() {
  const QTime now = QTime::currentTime();
  return ToQ(ClockText(now.hour(), now.minute(), now.second()));
}

}  // namespace

MessageDispatcher::MessageDispatcher(TableState& state, MainForm& form, AppHooks& hooks)
    : state_(state), form_(form), hooks_(hooks) {}

void MessageDispatcher::DispatchPacket(const Packet& packet) {
  // Every packet is noted first, including ones whose command is then ignored.
  NoteReceivedPacket(state_, packet);
  switch (packet.Command()) {
    case command::kDeal:
    case command::kDeclaration:
    case command::kTurnNotice:
    case command::kSettlement:
    case command::kChat:
      // Game-flow packets are dropped while no GameMessage handler is set.
      if (GameMessage) GameMessage(packet);
      break;
    case command::kSeatChange:
      OnDeparture(packet);
      break;
    case command::kLogin:
      OnLoginReply(packet);
      break;
    case command::kPlayerInfo:
      OnPlayerInfo(packet);
      break;
    case command::kLeftBeforeGame:
      OnPlayerLeftBeforeGame(packet);
      break;
    case command::kGameAborted:
      OnGameAborted(packet);
      break;
    case command::kReadyNotice:
      OnReadyNotice(packet);
      break;
    case command::kReconnectReply:
      OnReconnectReply(packet);
      break;
    default:
      break;
  }
}

bool MessageDispatcher::ShowsPlayer(int position) const {
  // A position counts as showing a player while its name label has text; EmptySeat clears that
  // label.
  return !form_.Controls().Nid[position]->text().isEmpty();
}

void MessageDispatcher::Refuse(const QString& line) {
  PostToLobby(LobbyMsg22);
  ShowSystemLine(form_.Controls(), line);
  // The program ends with kRefused only when the lobby was restored; otherwise the client stays
  // up.
  if (RestoreLobby(hooks_)) hooks_.EndProgram(kRefused);
}

void MessageDispatcher::OnLoginReply(const Packet& packet) {
  // The keep-alive timer starts and the connecting flag drops for every reply, before the
  // sub-command decides between accepted, launch failure and verification error.
  form_.TimerKeepAlive().start();
  state_.Connecting = false;
  switch (packet.SubCommand()) {
    case 1:
      break;
    case 2:
      Refuse(QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！"));
      return;
    default:
      Refuse(QStringLiteral("验证错误，请重新在大厅就座后进入游戏！"));
      return;
  }
  state_.Online = true;
  PostToLobby(LobbyMsg771);
  // Bytes 9 and 11 of the accepted reply carry the timeout limit and the turn seconds.
  state_.TimeoutLimit = packet[9];
  TableControls& c = form_.Controls();
  for (QListWidget* list : c.Sysmsg) list->clear();
  c.Sysmsg[0]->addItem(QStringLiteral("连接服务器成功！"));
  c.Sysmsg[1]->addItem(QStringLiteral("欢迎进入") + QString::fromUtf8(HEMING_OPERATOR_ADDRESS));
  for (QLabel* total : form_.Hero().sunScore) total->clear();
  state_.ServerTurnSeconds = packet[11];
  // With the fast hidden timer the turn lasts one second, while ServerTurnSeconds keeps the
  // server's figure.
  state_.TurnSeconds = state_.HiddenFastTimer ? 1 : packet[11];
  state_.AdvertUrl = DecodeSingleByteText(packet.Field(16, 100));
  if (!state_.AdvertUrl.empty()) form_.Web().Navigate(ToQ(state_.AdvertUrl));
}

void MessageDispatcher::OnPlayerInfo(const Packet& packet) {
  TableControls& c = form_.Controls();
  const std::u16string account = PlayerInfoAccount(packet);
  ++state_.PlayerInfoCount;
  // The own seat mask is taken from the first player-info message only; masking with 15 keeps the
  // low four seat bits.
  if (state_.SeatBlocks[0].SeatMask == 0) {
    state_.SeatBlocks[0].SeatMask = packet[player_info::kOwnSeat] & 15;
  }
  const std::uint8_t seat = packet[player_info::kSeat] & 15;
  const int p = RelativePosition(state_, seat);
  if (p == 0) state_.ToolbarLatch[kReadyButton] = false;

  // An account already shown at any position is reported as a duplicate and the message is dropped
  // before it is counted.
  for (int q = 0; q < kSeats; ++q) {
    if (ShowsPlayer(q) && state_.SeatBlocks[q].AccountId == account) {
      hooks_.ShowMessage(QStringLiteral("出现相同的seatid"), kWarningCaption);
      return;
    }
  }

  // The post-increment compares the old count, so this runs on the fourth arrival; if
  // MinimizeLobby fails the seat is not filled in.
  if (state_.SeatedCount++ == 3) {
    form_.setWindowState(form_.windowState() & ~Qt::WindowMinimized);
    if (!MinimizeLobby(hooks_)) return;
    form_.setFocus();
  }
  state_.SeatBlocks[p].AccountId = account;
  if (p != 0) state_.SeatBlocks[p].SeatMask = seat;
  PlayerRecord& player = state_.Players[p];
  DecodePlayerRecord(player, packet);

  LoadButtonPicture(state_.Pictures.OkPictures[ReadyMarkClass(player.Coins)], *c.OK[p]);
  if (packet[player_info::kReady] == 1) {
    c.OK[p]->show();
    c.OK[p]->raise();
  }
  ApplyAllReadyRule();

  QPixmap avatar;
  const int avatar_id = state_.Pictures.AvatarPictures[AvatarPictureNumber(player.AvatarCode)];
  // The avatar is assigned only when the resource picture could be extracted; the score and hero
  // windows reuse it below.
  if (ExtractResourcePicture(avatar_id, avatar)) AssignPicture(*c.Tou[p], avatar);
  c.Nid[p]->setText(QStringLiteral("[") + ToQ(player.Tag) + QStringLiteral("] ") +
                    ToQ(player.NickName));
  c.Cash[p]->setText(QString::number(player.Coins, 'f', 0) + QStringLiteral("金币"));
  c.Level[p]->setText(ToQ(player.LevelTitle));
  for (QLabel* label : {c.Nid[p], c.Cash[p], c.Level[p]}) label->raise();
  ScoreWindow& score = form_.Score();
  HeroWindow& hero = form_.Hero();
  score.ID[p]->setText(ToQ(player.NickName));
  hero.ID[p]->setText(ToQ(player.NickName));
  if (!avatar.isNull()) {
    AssignPicture(*score.Tou[p], avatar);
    AssignPicture(*hero.Tou[p], avatar);
  }

  // TableResetDone keeps this reset to the first time all four seats are filled; EmptySeat clears
  // it again.
  if (state_.SeatedCount == kSeats && !state_.TableResetDone) {
    ResetTable(state_, c);
    ResetSeatState(state_);
    state_.TableResetDone = true;
    ShowSystemLine(form_.Controls(), QStringLiteral("游戏将在15秒内开始"));
  }
  // ResetSeatState above zeroes PlayerInfoCount, so this reads the count left after any reset;
  // AssignVoices sets it to 4 so the next message does not trigger it.
  if (state_.PlayerInfoCount == 3) AssignVoices();
}

void MessageDispatcher::AssignVoices() {
  state_.PlayerInfoCount = 4;
  state_.ToolbarLatch[5] = state_.ToolbarLatch[6] = false;
  std::array<std::array<bool, kVoiceVariants>, 2> taken{};
  // The generator is reseeded from the system clock each time voices are handed out.
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> pick(0, kVoiceVariants - 1);
  static const std::array<std::u16string, kVoiceVariants> kVariants = {u"10", u"20", u"30", u"40"};
  // Players with Sex 0 get no voice; Sex 1 draws from the male pool and every other value from the
  // female one, each pool holding four variants.
  for (PlayerRecord& player : state_.Players) {
    if (player.Sex == 0) continue;
    auto& set = taken[player.Sex == 1 ? kMaleVoices : kFemaleVoices];
    int j = pick(random_);
    // A variant already taken in the pool is replaced by the lowest free one.
    if (set[j]) {
      for (int free = 0; free < kVoiceVariants; ++free) {
        if (!set[free]) {
          j = free;
          break;
        }
      }
    }
    set[j] = true;
    player.VoicePack = u"27";
    player.VoiceVariant = kVariants[j];
  }
  for (PlayerRecord& player : state_.Players) player.VoiceKind = player.Sex != 0 ? 3 : 2;
}

void MessageDispatcher::ApplyAllReadyRule() {
  TableControls& c = form_.Controls();
  // Only positions 1..3 are checked, each by whether its OK mark would be visible within Pic1; the
  // own mark does not count.
  if (c.OK[1]->isVisibleTo(c.Pic1) && c.OK[2]->isVisibleTo(c.Pic1) &&
      c.OK[3]->isVisibleTo(c.Pic1)) {
    ResetTable(state_, c);
    ResetSeatState(state_);
    state_.TableResetDone = true;
  }
}

void MessageDispatcher::OnReadyNotice(const Packet& packet) {
  const std::u16string account = DecodeSingleByteText(packet.Field(16, 16));
  // Sub-command 1 shows the ready mark of each shown position holding the account; the all-ready
  // check runs for every sub-command.
  if (packet.SubCommand() == 1) {
    for (int q = 0; q < kSeats; ++q) {
      if (ShowsPlayer(q) && state_.SeatBlocks[q].AccountId == account) {
        form_.Controls().OK[q]->show();
        form_.Controls().OK[q]->raise();
      }
    }
  }
  ApplyAllReadyRule();
}

void MessageDispatcher::EmptySeat(int position) {
  TableControls& c = form_.Controls();
  state_.TableResetDone = false;
  --state_.SeatedCount;
  c.OK[position]->hide();
  c.Tou[position]->clear();
  c.Nid[position]->clear();
  c.Cash[position]->clear();
  c.Level[position]->clear();
}

void MessageDispatcher::EndSpectating() {
  // Only a spectator's program ends here; players stay at the table.
  if (!state_.IsSpectator) return;
  hooks_.ShowMessage(kSpectatingOver, kWarningCaption);
  hooks_.EndProgram(0);
}

void MessageDispatcher::OnPlayerLeftBeforeGame(const Packet& packet) {
  const std::u16string account = DecodeSingleByteText(packet.Field(16, 16));
  if (account == state_.SeatBlocks[0].AccountId) {
    hooks_.EndProgram(0);
    return;
  }
  state_.Tasks.StartCountdownTask.Flag = false;
  for (int q = 1; q < kSeats; ++q) {
    if (account.empty() || state_.SeatBlocks[q].AccountId != account) continue;
    EmptySeat(q);
    ShowSystemLine(form_.Controls(),
                   ToQ(state_.Players[q].NickName) + QStringLiteral("退出了游戏 ") + NowText());
    ClearPlayer(state_, q);
  }
  EndSpectating();
}

void MessageDispatcher::OnDeparture(const Packet& packet) {
  // Sub-commands 0 and 2 are ignored; 1 is a player leaving the table and every other value is a
  // coin shortage.
  switch (packet.SubCommand()) {
    case 0:
    case 2:
      return;
    case 1:
      OnPlayerLeftTable(packet);
      return;
    default:
      OnCoinShortage(packet);
      return;
  }
}

void MessageDispatcher::OnPlayerLeftTable(const Packet& packet) {
  // Seat bytes above 14 are ignored; otherwise 15 minus the low four bits gives the leaving seat's
  // mask, so a byte of 14 names mask 1.
  if (packet[Packet::kSeat] > 14) return;
  const int p = RelativePosition(state_, 15 - (packet[Packet::kSeat] & 15));
  state_.Tasks.StartCountdownTask.Flag = false;
  state_.InGame = false;
  // The own departure closes the socket, runs the table unload when set and ends with code 0.
  if (p == 0) {
    form_.Winsock1().Close();
    if (UnloadTable) UnloadTable();
    hooks_.EndProgram(0);
    return;
  }
  EmptySeat(p);
  // The name is copied because ClearPlayer empties the record before the notice is built.
  const std::u16string name = state_.Players[p].NickName;
  ShowSystemLine(form_.Controls(), ToQ(name) + QStringLiteral("退出了游戏！ ") + NowText());
  ClearPlayer(state_, p);
  if (!state_.HiddenMode) form_.Hero().show();
  hooks_.SleepSeconds(kNoticeDelaySeconds);
  form_.OtherExit().ShowNotice(
      QStringLiteral("玩家") + ToQ(name) + QStringLiteral("退出了游戏！游戏结束！"), form_);
  EndSpectating();
}

void MessageDispatcher::OnCoinShortage(const Packet& packet) {
  // The short seats are the set bits of 15 minus the low four bits; a byte of 9 gives k = 6, the
  // seats with masks 2 and 4.
  const int k = 15 - (packet[Packet::kSeat] & 15);
  const std::uint8_t own_mask = state_.SeatBlocks[0].SeatMask;
  state_.InGame = false;
  std::u16string names;
  for (int seat = 0; seat < kSeats; ++seat) {
    const int mask = 1 << seat;
    // The own seat is left out of the names and reported through own_short instead.
    if ((k & mask) == 0 || mask == own_mask) continue;
    if (!names.empty()) names += u"，";
    names += state_.Players[RelativePosition(state_, static_cast<std::uint8_t>(mask))].NickName;
  }
  const bool own_short = (k & own_mask) != 0;
  ShowSystemLine(form_.Controls(),
                 ToQ(CoinShortageLine(names, own_short, state_.SeatBlocks[0].AccountId)));
  state_.Tasks.StartCountdownTask.Flag = false;
  // Only positions 1..3 are emptied; the own position keeps its record while the client hands
  // back.
  for (int q = 1; q < kSeats; ++q) {
    if ((state_.SeatBlocks[q].SeatMask & k) == 0) continue;
    EmptySeat(q);
    ClearPlayer(state_, q);
  }
  if (!form_.isMinimized()) form_.Score().show();
  form_.Winsock1().Close();
  hooks_.SleepSeconds(kNoticeDelaySeconds);
  form_.OtherExit().ShowNotice(ToQ(CoinShortageNotice(names, own_short)), form_);
  HandBackToLobby(state_, form_, hooks_);
  EndSpectating();
}

void MessageDispatcher::OnGameAborted(const Packet& packet) {
  state_.InGame = false;
  if (!state_.HiddenMode) form_.Hero().show();
  hooks_.SleepSeconds(kNoticeDelaySeconds);
  form_.OtherExit().ShowNotice(ToQ(DecodeMixedText(packet.Field(16, 200))), form_);
  HandBackToLobby(state_, form_, hooks_);
}

void MessageDispatcher::OnReconnectReply(const Packet& packet) {
  // Sub-command 1 marks the session online and reconnected; any other value warns and, when the
  // lobby is restored, ends with kRefused.
  if (packet.SubCommand() == 1) {
    state_.Online = true;
    state_.Reconnected = true;
    for (QListWidget* list : form_.Controls().Sysmsg) list->clear();
    form_.Controls().Sysmsg[0]->addItem(QStringLiteral("正在重连服务器，请等待...！"));
    return;
  }
  hooks_.ShowMessage(QStringLiteral("重连服务器失败，退出后请重新入座！"), kWarningCaption);
  if (RestoreLobby(hooks_)) hooks_.EndProgram(kRefused);
}

}  // namespace heming
