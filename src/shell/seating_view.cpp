/*
 * Implements the table listener callbacks by updating the table window's controls and by calling
 * the program hooks for messages, pauses, the lobby and exit. Login replies start the keep-alive
 * timer, post a message to the lobby and fill the system lists. Seat updates fill or clear each
 * position's avatar, name, coin and level captions, and copy names and avatars into the score and
 * hero windows. Departures, coin shortages and aborts wait a fixed pause, show an end notice, and
 * then either hand back to the lobby or end the program.
 */
#include "shell/seating_view.h"

#include <QLabel>
#include <QListWidget>
#include <QTime>

#include "lobby/lobby_window.h"
#include "model/player_record.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/exit_flows.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "shell/table_reset.h"
#include "shell/web_panel.h"
#include "table/picture_resources.h"

namespace heming {

namespace {

// Pause in seconds before an end notice appears, passed to SleepSeconds.
constexpr float kNoticeDelaySeconds = 2.0f;
// Exit code for a refused login or reconnect; the other exits in this file end with 0.
constexpr int kRefused = 1;
// Toolbar latch slots that VoicesAssigned resets.
constexpr int kScoreButton = 5;
constexpr int kHistoryButton = 6;

const QString kWarningCaption = QStringLiteral("警告");

QString ToQ(const std::u16string& text) { return QString::fromStdU16String(text); }

// Current local time through ClockText, appended to the departure lines.
QString NowText() {
  const QTime now = QTime::currentTime();
  return ToQ(ClockText(now.hour(), now.minute(), now.second()));
}

}  // namespace

SeatingView::SeatingView(TableState& state, MainForm& form, AppHooks& hooks)
    : state_(state), form_(form), hooks_(hooks) {}

void SeatingView::LoginAnswered() { form_.TimerKeepAlive().start(); }

void SeatingView::LoginRefused(const std::u16string& line) {
  PostToLobby(LobbyMsg22);
  ShowSystemLine(form_.Controls(), ToQ(line));
  // The program ends only when RestoreLobby reports success; on false this method just returns.
  if (RestoreLobby(hooks_)) hooks_.EndProgram(kRefused);
}

void SeatingView::LoginAccepted() {
  PostToLobby(LobbyMsg771);
  TableControls& c = form_.Controls();
  // Both lists are emptied before the two welcome lines go to lists 0 and 1, and the hero window's
  // totals are cleared as well.
  for (QListWidget* list : c.Sysmsg) list->clear();
  c.Sysmsg[0]->addItem(QStringLiteral("连接服务器成功！"));
  c.Sysmsg[1]->addItem(QStringLiteral("欢迎进入") + QString::fromUtf8(HEMING_OPERATOR_ADDRESS));
  for (QLabel* total : form_.Hero().sunScore) total->clear();
  // The web panel navigates only when an advert URL was received.
  if (!state_.AdvertUrl.empty()) form_.Web().Navigate(ToQ(state_.AdvertUrl));
}

void SeatingView::DuplicateSeat() {
  hooks_.ShowMessage(QStringLiteral("出现相同的seatid"), kWarningCaption);
}

bool SeatingView::TableFilled() {
  // Removes only the minimized bit, so other state bits such as maximized are kept.
  form_.setWindowState(form_.windowState() & ~Qt::WindowMinimized);
  // If the lobby can't be minimized, the form doesn't take focus and the caller gets false.
  if (!MinimizeLobby(hooks_)) return false;
  form_.setFocus();
  return true;
}

void SeatingView::PlayerShown(int p) {
  TableControls& c = form_.Controls();
  const TableViewState& view = form_.View();
  const PlayerRecord& player = state_.Players[p];
  // The ready mark's picture depends on the player's coins through ReadyMarkClass; the mark is
  // only shown here if the seat is already ready.
  LoadButtonPicture(view.Pictures.OkPictures[ReadyMarkClass(player.Coins)], *c.OK[p]);
  if (state_.Ready[p]) ReadyMarkShown(p);

  QPixmap avatar;
  const int avatar_id = view.Pictures.AvatarPictures[AvatarPictureNumber(player.AvatarCode)];
  // If extraction fails, the avatar stays null: Tou keeps its old picture and the score and hero
  // windows are left as they were.
  if (ExtractResourcePicture(avatar_id, avatar)) AssignPicture(*c.Tou[p], avatar);
  c.Nid[p]->setText(QStringLiteral("[") + ToQ(player.Tag) + QStringLiteral("] ") +
                    ToQ(player.NickName));
  // No decimals: 1234.6 coins show as 1235金币.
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
}

void SeatingView::ReadyMarkShown(int p) {
  form_.Controls().OK[p]->show();
  form_.Controls().OK[p]->raise();
}

void SeatingView::TableCleared() { ResetTable(state_, form_.View(), form_.Controls()); }

void SeatingView::VoicesAssigned() {
  form_.View().ToolbarLatch[kScoreButton] = false;
  form_.View().ToolbarLatch[kHistoryButton] = false;
}

void SeatingView::SystemLine(const std::u16string& line) {
  ShowSystemLine(form_.Controls(), ToQ(line));
}

void SeatingView::StartCountdownStopped() {
  form_.Connection().Tasks.StartCountdownTask.Flag = false;
}

void SeatingView::SeatEmptied(int p) {
  TableControls& c = form_.Controls();
  c.OK[p]->hide();
  c.Tou[p]->clear();
  c.Nid[p]->clear();
  c.Cash[p]->clear();
  c.Level[p]->clear();
}

void SeatingView::PlayerLeft(const std::u16string& name, bool in_game) {
  // A departure outside a game only logs a line. During a game, the hero window also opens unless
  // HiddenMode is set, and then the end notice follows.
  if (!in_game) {
    ShowSystemLine(form_.Controls(), ToQ(name) + QStringLiteral("退出了游戏 ") + NowText());
    return;
  }
  ShowSystemLine(form_.Controls(), ToQ(name) + QStringLiteral("退出了游戏！ ") + NowText());
  if (!state_.HiddenMode) form_.Hero().show();
  ShowEndNotice(u"玩家" + name + u"退出了游戏！游戏结束！");
}

void SeatingView::OwnSeatLeft(bool during_game) {
  // Only a departure during a game closes the socket and runs UnloadTable, if one is set; both
  // paths end the program with 0.
  if (during_game) {
    form_.Winsock1().Close();
    if (UnloadTable) UnloadTable();
  }
  hooks_.EndProgram(0);
}

void SeatingView::SpectatingOver() {
  hooks_.ShowMessage(QStringLiteral("有用户退出，旁观结束！"), kWarningCaption);
  hooks_.EndProgram(0);
}

void SeatingView::CoinShortage(const std::u16string& notice) {
  // The score window opens only while the form isn't minimized. The connection closes before the
  // pause and the notice, and the table then hands back to the lobby.
  if (!form_.isMinimized()) form_.Score().show();
  form_.Winsock1().Close();
  ShowEndNotice(notice);
  HandBackToLobby(state_, form_, hooks_);
}

void SeatingView::GameAborted(const std::u16string& notice) {
  if (!state_.HiddenMode) form_.Hero().show();
  ShowEndNotice(notice);
  HandBackToLobby(state_, form_, hooks_);
}

void SeatingView::ReconnectAccepted() {
  for (QListWidget* list : form_.Controls().Sysmsg) list->clear();
  form_.Controls().Sysmsg[0]->addItem(QStringLiteral("正在重连服务器，请等待...！"));
}

void SeatingView::ReconnectRefused() {
  hooks_.ShowMessage(QStringLiteral("重连服务器失败，退出后请重新入座！"), kWarningCaption);
  if (RestoreLobby(hooks_)) hooks_.EndProgram(kRefused);
}

void SeatingView::ShowEndNotice(const std::u16string& notice) {
  // Blocks for kNoticeDelaySeconds through the hooks, then shows the notice with the form passed
  // along.
  hooks_.SleepSeconds(kNoticeDelaySeconds);
  form_.OtherExit().ShowNotice(ToQ(notice), form_);
}

}  // namespace heming
