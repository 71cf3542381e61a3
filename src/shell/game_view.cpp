/*
 * Turns game events into what the table shows: dealing and sliding own cards, the other seats'
 * stacks, the declaration prompt and bubbles, plays by every seat, the clock and countdown, and
 * the settlement. Each GameView method handles one event: it reads TableState and the form's view
 * state, then loads, places, shows or hides controls from TableControls, and it arms or stops the
 * tick tasks that the event concerns. Card pictures are indexed by slot, so tricks and hands are
 * drawn through each entry's Slot, and slots outside 0..kCardSlots-1 are skipped.
 */
#include "shell/game_view.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <algorithm>

#include "lobby/lobby_window.h"
#include "platform/sound.h"
#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "shell/exit_flows.h"
#include "shell/main_form.h"
#include "shell/table_reset.h"
#include "shell/toolbar.h"
#include "table/picture_resources.h"

namespace heming {

namespace {

constexpr int kFormerDelayMs = 3000;
constexpr int kPassPicture = 6;            // ActionButtonPictures: 过, normal
constexpr int kDeclarePicture = 0;         // DeclareButtonPictures: 宣
constexpr int kCounterDeclarePicture = 2;  // DeclareButtonPictures: 反宣
constexpr int kDeclareButtonLeft = 440;
constexpr int kPassButtonLeft = 520;
constexpr int kFirstIdleButton = 4;  // sort, last round and restore stay up during a game
constexpr int kGiveUpButton = 3;
constexpr int kPassButton = 2;
// Give up's Left is the pass button's Left plus 1.5 of its widths: a pass button at 520 and 60
// wide puts give up at 610.
constexpr float kGiveUpSpacing = 1.5f;  // pass-button widths from the pass button's Left

bool IsPosition(int position) { return position >= 0 && position < kSeats; }
bool IsSlot(int slot) { return slot >= 0 && slot < kCardSlots; }

// A seat's card count limited to 0..kSeatCards, so it can index card and stack arrays.
int CardsHeld(const SeatBlock& seat) { return std::clamp<int>(seat.CardCount, 0, kSeatCards); }

QString ToQ(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

// Nothing plays while system sounds are off; the wave is looked up under common beside the
// application directory, and the volume is set to full after each start.
void PlayEffect(const QString& name) {
  if (!Switches().SystemSoundOn) return;
  PlayWave(QCoreApplication::applicationDirPath() + QStringLiteral("/../common/") + name, false);
  SetWaveVolume(kFullVolume);
}

GameView::GameView(TableState& state, MainForm& form, AppHooks& hooks)
    : state_(state), form_(form), hooks_(hooks) {
  // Once after start-up: the older plays go, the latest come to the front.
  timer_former_.setSingleShot(true);
  timer_former_.setInterval(kFormerDelayMs);
  // The timer is its own context object, so the connection goes away with it. On timeout each
  // seat's previous trick hides and the cards of its current trick are raised above the rest.
  QObject::connect(&timer_former_, &QTimer::timeout, &timer_former_, [this] {
    for (int p = 0; p < kSeats; ++p) {
      HidePictures(p, state_.PreviousTrick[p]);
      const TrickRecord& current = state_.CurrentTrick[p];
      for (int k = 0; k < std::clamp<int>(current.Count, 0, kMaxPlayCards); ++k) {
        if (IsSlot(current.Slots[k])) form_.Controls().CardImages(p)[current.Slots[k]]->raise();
      }
    }
  });
  timer_former_.start();
}

// Resets the table before anything is drawn, then stops the keep-alive timer and both countdown
// tasks and hides every OK mark.
void GameView::DealStarted() {
  TableControls& c = form_.Controls();
  ResetTable(state_, form_.View(), c);
  PostToLobby(LobbyMsg1127);
  form_.TimerKeepAlive().stop();
  TickTasks& tasks = form_.Connection().Tasks;
  tasks.StartCountdownTask.Flag = false;
  tasks.StartCountdownTask.Counter = 0;
  tasks.TurnCountdownTask.Flag = false;
  for (QLabel* mark : c.OK) mark->hide();
}

// Card k takes its code from own entry k, starts at the deal source and slides along the hand row
// to DealtCardLeft, measured with picture 0's width. Each dealt card also plays a sound and grows
// the three stacks by one step.
void GameView::CardDealt(int k) {
  if (!IsSlot(k)) return;
  TableControls& c = form_.Controls();
  const TableViewState& view = form_.View();
  QLabel* card = c.cardImage0[k];
  card->setScaledContents(true);
  LoadCard(*card, state_.SeatBlocks[0].Cards[k].Code);
  Place(card, {view.DealSourceLeft, view.HandTop, {}, {}});
  card->show();
  card->raise();
  const std::int16_t target =
      DealtCardLeft(view.DealLeft, k, view.ScaleX, ExactRect(c.cardImage0[0]).Width);
  SlideCard(state_.DealSlotBase + k, view.DealSourceLeft, view.HandTop, target, view.HandTop);
  PlayEffect(QStringLiteral("voices/sys010.wav"));
  GrowStacks(k);
}

// Blocks for the whole slide: 11 positions with a 20 ms wait after each, about 220 ms per card.
void GameView::SlideCard(int slot, std::int16_t from_left, std::int16_t from_top,
                         std::int16_t to_left, std::int16_t to_top) {
  if (!IsSlot(slot)) return;
  QLabel* card = form_.Controls().cardImage0[slot];
  for (int step = 0; step < kSlideSteps; ++step) {
    Place(card,
          {SlidePosition(from_left, to_left, step), SlidePosition(from_top, to_top, step), {}, {}});
    hooks_.WaitMilliseconds(kSlidePauseMs);
  }
}

// Stack j after card n of the deal: the reduced table sizes it by entry n - 1, or 0 for the first
// card, and loads picture n; card 5 gives size entry 4 and picture 5.
void GameView::GrowStacks(int n) {
  const TableViewState& view = form_.View();
  for (int j = 0; j < 3; ++j) {
    QLabel* stack = form_.Controls().shanImage[j];
    // The full table shows the stacks at their pictures' own size.
    const bool stretch = view.ScaleY != 1.0f;
    stack->setScaledContents(stretch);
    if (stretch) Place(stack, ScaledStackSize(std::max(n - 1, 0), view.ScaleX, view.ScaleY));
    stack->raise();
    stack->show();
    LoadButtonPicture(view.Pictures.StackPictures[j][n], *stack);
  }
}

// Every own picture hides first, then each hand entry shows its code in its own slot, so slots
// without an entry stay hidden. Operations from 4 on become usable, the prompt comes up with state
// 1, and the clock moves to its deal spot.
void GameView::DealFinished() {
  TableControls& c = form_.Controls();
  for (QLabel* card : c.cardImage0) card->hide();
  for (const HandEntry& entry : OwnHand(state_)) {
    if (!IsSlot(entry.Slot)) continue;
    QLabel* card = c.cardImage0[entry.Slot];
    LoadCard(*card, entry.Code);
    card->raise();
    card->show();
  }
  for (int b = kFirstIdleButton; b < kActionButtons; ++b) {
    c.Operation[b]->setEnabled(true);
    c.Operation[b]->show();
  }
  ShowDeclarationButtons(form_.View().Pictures.DeclareButtonPictures[kDeclarePicture], 1);
  const TableViewState& view = form_.View();
  PlaceClock(DealClockSpot(view.ScaleX, view.ScaleY));
  ShowCountdown();
}

// Fills DeclareState with 0..3 and copies button 0's top and size to button 1. Button 1 then gets
// `picture` and `state` at 440, and button 0 gets the pass picture at 520, both scaled by ScaleX
// and rounded half to even; at ScaleX 0.5 they land at 220 and 260. Only buttons 0 and 1 end up
// visible and enabled.
void GameView::ShowDeclarationButtons(int picture, std::int16_t state) {
  TableControls& c = form_.Controls();
  TableViewState& view = form_.View();
  for (int i = 0; i < 4; ++i) view.DeclareState[i] = static_cast<std::int16_t>(i);
  // The buttons after the first take its size and height when they are first shown.
  const ControlRect first = ExactRect(c.btnJiaofen[0]);
  Place(c.btnJiaofen[1], {{}, first.Top, first.Width, first.Height});
  LoadButtonPicture(picture, *c.btnJiaofen[1], view.DeclareState[1], state,
                    RoundHalfEven(kDeclareButtonLeft * view.ScaleX));
  LoadButtonPicture(view.Pictures.ActionButtonPictures[kPassPicture], *c.btnJiaofen[0],
                    view.DeclareState[0], 0, RoundHalfEven(kPassButtonLeft * view.ScaleX));
  view.DeclareHoverReady = true;
  for (int i = 0; i < 4; ++i) {
    c.btnJiaofen[i]->setEnabled(i < 2);
    c.btnJiaofen[i]->setVisible(i < 2);
    if (i < 2) c.btnJiaofen[i]->raise();
  }
}

// Hides every bubble and declaration button and stops the start countdown with its counter at 0.
void GameView::HideDeclarationPrompt() {
  TableControls& c = form_.Controls();
  for (QLabel* bubble : c.Speak) bubble->hide();
  for (QLabel* button : c.btnJiaofen) {
    button->hide();
    button->setEnabled(false);
  }
  TickTask& start = form_.Connection().Tasks.StartCountdownTask;
  start.Flag = false;
  start.Counter = 0;
  form_.View().DeclareHoverReady = false;
}

void GameView::DeclarationShown(int position, bool counter, bool offer_counter, bool countdown) {
  HideDeclarationPrompt();
  if (!IsPosition(position)) return;
  TableControls& c = form_.Controls();
  const TableViewState& view = form_.View();
  // The right seat's bubbles are mirrored; the own seat uses the left one's.
  const int bubble = (counter ? 2 : 0) + (position == 3 ? 1 : 0);
  LoadButtonPicture(view.Pictures.DeclareBubblePictures[bubble], *c.Speak[position]);
  c.Speak[position]->show();
  c.Speak[position]->raise();
  ShowDeclarationLabel(position, counter ? QStringLiteral("反宣") : QStringLiteral("宣"));
  // The prompt returns, with the counter picture and state 2, only when the caller offers it.
  if (offer_counter) {
    ShowDeclarationButtons(view.Pictures.DeclareButtonPictures[kCounterDeclarePicture], 2);
  }
  if (countdown) {
    PlaceClock(DealClockSpot(view.ScaleX, view.ScaleY));
    ShowCountdown();
  }
}

void GameView::DeclarationCleared() { HideDeclarationPrompt(); }

void GameView::ShowDeclarationLabel(int position, const QString& text) {
  QLabel* label = form_.Controls().Du[position];
  QFont font(QStringLiteral("隶书"));
  font.setPointSize(form_.View().ScaleX == 1.0f ? 28 : 24);
  label->setFont(font);
  label->setText(text);
  label->show();
  label->raise();
}

// The bubbles, declaration buttons and give-up button always hide; the seats' current tricks hide
// only when a new trick starts.
void GameView::TurnCleared(bool new_trick) {
  TableControls& c = form_.Controls();
  for (QLabel* bubble : c.Speak) bubble->hide();
  for (QLabel* button : c.btnJiaofen) {
    button->hide();
    button->setEnabled(false);
  }
  c.Operation[kGiveUpButton]->hide();
  c.Operation[kGiveUpButton]->setEnabled(false);
  if (!new_trick) return;
  for (int p = 0; p < kSeats; ++p) HidePictures(p, state_.CurrentTrick[p]);
}

void GameView::SeatPassed(int position, bool bubble) {
  if (!IsPosition(position)) return;
  HidePictures(position, state_.CurrentTrick[position]);
  // The own seat never gets a pass bubble; position 3 uses the mirrored picture.
  if (!bubble || position == 0) return;
  QLabel* speak = form_.Controls().Speak[position];
  LoadButtonPicture(position == 3 ? kPassBubbleRightPicture : kPassBubblePicture, *speak);
  speak->show();
  speak->raise();
}

void GameView::OwnTrickCleared() {
  HidePictures(0, state_.PreviousTrick[0]);
  HidePictures(0, state_.CurrentTrick[0]);
}

// Buttons 0..3 are play, hint, pass and give up; each is enabled, shown and raised exactly when
// its flag is set.
void GameView::OwnButtonsShown(bool play, bool hint, bool pass, bool give_up) {
  TableControls& c = form_.Controls();
  if (give_up) {
    const ControlRect pass_button = ExactRect(c.Operation[kPassButton]);
    Place(c.Operation[kGiveUpButton],
          {pass_button.Left + kGiveUpSpacing * pass_button.Width, pass_button.Top, {}, {}});
  }
  const std::array<bool, 4> shown{play, hint, pass, give_up};
  for (int b = 0; b < 4; ++b) {
    c.Operation[b]->setEnabled(shown[b]);
    c.Operation[b]->setVisible(shown[b]);
    if (shown[b]) c.Operation[b]->raise();
  }
}

void GameView::ClockMoved(int position) {
  if (!IsPosition(position)) return;
  const TableViewState& view = form_.View();
  PlaceClock(TurnClockSpot(position, view.ScaleX, view.ScaleY,
                           ExactRect(form_.Controls().Time_Img).Width));
}

// The digits keep an offset of 48 by 5, scaled: at scale 1, a clock at (750, 600) puts them at
// (798, 605).
void GameView::PlaceClock(const ClockSpot& spot) {
  TableControls& c = form_.Controls();
  const TableViewState& view = form_.View();
  Place(c.Time_Img, {spot.Left, spot.Top, {}, {}});
  const ClockSpot digits = NumberSpot(spot, view.ScaleX, view.ScaleY);
  Place(c.Number, {digits.Left, digits.Top, {}, {}});
}

// The text is CountdownSeconds at the time of the call, drawn in green.
void GameView::ShowCountdown() {
  TableControls& c = form_.Controls();
  c.Number->setText(QString::number(state_.CountdownSeconds));
  QPalette palette = c.Number->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
  c.Number->setPalette(palette);
  c.Time_Img->show();
  c.Number->show();
  c.Time_Img->raise();
  c.Number->raise();
}

void GameView::HideCountdown() {
  form_.Controls().Time_Img->hide();
  form_.Controls().Number->hide();
}

void GameView::SeatPlayStarting(int position) {
  if (!IsPosition(position)) return;
  HidePictures(position, state_.PreviousTrick[position]);
  HidePictures(position, state_.CurrentTrick[position]);
}

// The play sound comes on every call, even for the own seat or a bad position, which draw nothing
// else. Each trick slot must match an entry in the seat's Cards, and slots without one are
// skipped; the cards are drawn 80 by 108, scaled.
void GameView::SeatPlayShown(int position, int silenced_bubble) {
  PlayEffect(QStringLiteral("pk/sys070.wav"));
  if (!IsPosition(position) || position == 0) return;
  TableControls& c = form_.Controls();
  const TableViewState& view = form_.View();
  if (IsPosition(silenced_bubble)) c.Speak[silenced_bubble]->hide();

  const SeatBlock& seat = state_.SeatBlocks[position];
  const TrickRecord& trick = state_.CurrentTrick[position];
  CardImageArray& pictures = c.CardImages(position);
  const int count = std::clamp<int>(trick.Count, 0, kSeatCards);
  const float width = ExactRect(pictures[0]).Width;
  for (int k = 0; k < count; ++k) {
    const std::int16_t slot = trick.Slots[k];
    if (!IsSlot(slot)) continue;
    const auto entry = std::find_if(seat.Cards.begin(), seat.Cards.end(),
                                    [slot](const HandEntry& e) { return e.Slot == slot; });
    if (entry == seat.Cards.end()) continue;
    QLabel* card = pictures[slot];
    LoadCard(*card, entry->Code);
    Place(card, {SeatPlayCardLeft(seat.PlayAreaX, count, k, view.ScaleX, width), seat.PlayAreaY,
                 80 * view.ScaleX, 108 * view.ScaleY});
    card->setScaledContents(true);
    card->show();
    card->raise();
  }
  // A seat with cards left shows its stack; a seat that has played out shows its finish badge
  // instead, and its stack, index position - 1, hides.
  if (seat.CardCount > 0) {
    ShowStack(position);
  } else {
    ShowBadge(position);
    c.shanImage[position - 1]->hide();
  }
}

// Stack entries are the cards held minus one, so a seat with no cards shows nothing; only the
// reduced table resizes the stack.
void GameView::ShowStack(int position) {
  const TableViewState& view = form_.View();
  QLabel* stack = form_.Controls().shanImage[position - 1];
  const int entry = CardsHeld(state_.SeatBlocks[position]) - 1;
  if (entry < 0) return;
  const bool stretch = view.ScaleY != 1.0f;
  stack->setScaledContents(stretch);
  if (stretch) Place(stack, ScaledStackSize(entry, view.ScaleX, view.ScaleY));
  LoadButtonPicture(view.Pictures.StackPictures[position - 1][entry], *stack);
  // The side stacks go behind the plays beside them; the one across stays in front.
  if (position == 2) {
    stack->raise();
  } else {
    stack->lower();
  }
  stack->show();
}

// FinishPlace counts from 1: place 1 takes PlacePictures[0]. Places outside 1..size show no badge.
void GameView::ShowBadge(int position) {
  const int place = state_.SeatBlocks[position].FinishPlace;
  if (place < 1 || place > static_cast<int>(form_.View().Pictures.PlacePictures.size())) return;
  QLabel* badge = form_.Controls().first[position];
  LoadButtonPicture(form_.View().Pictures.PlacePictures[place - 1], *badge);
  badge->show();
  badge->raise();
}

void GameView::TurnCountdownStarted() {
  form_.Connection().Tasks.TurnCountdownTask.Arm();
  ShowCountdown();
}

// The played slots move to the own play area and take the size of cardImage1[0], each hidden while
// it moves. The remaining entries are then laid out again by their index in the hand, so the gaps
// close; only their Left changes.
void GameView::ShowOwnPlay(const PlayOutcome& outcome) {
  TableControls& c = form_.Controls();
  const TableViewState& view = form_.View();
  const SeatBlock& own = state_.SeatBlocks[0];
  const ControlRect size = ExactRect(c.cardImage1[0]);
  const int count = static_cast<int>(outcome.Slots.size());
  for (int i = 0; i < count; ++i) {
    if (!IsSlot(outcome.Slots[i])) continue;
    QLabel* card = c.cardImage0[outcome.Slots[i]];
    card->hide();
    Place(card, {OwnPlayCardLeft(own.PlayAreaX, count, i, view.ScaleX, size.Width), own.PlayAreaY,
                 size.Width, size.Height});
    card->show();
    card->raise();
  }
  const std::span<const HandEntry> hand = OwnHand(state_);
  for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
    if (!IsSlot(hand[i].Slot)) continue;
    QLabel* card = c.cardImage0[hand[i].Slot];
    card->hide();
    Place(card, {RemainingCardLeft(i, view.ScaleX), {}, {}, {}});
    card->show();
  }
  if (outcome.Finished) ShowBadge(0);
}

// Stops the turn countdown and empties the score lists so that SettlementShown fills them afresh.
void GameView::SettlementArrived() {
  HideCountdown();
  TickTask& turn = form_.Connection().Tasks.TurnCountdownTask;
  turn.Flag = false;
  turn.Counter = 0;
  for (QListWidget* list : form_.Score().State) list->clear();
}

void GameView::SettlementShown(const SettlementBoard& board) {
  TableControls& c = form_.Controls();
  for (QLabel* stack : c.shanImage) stack->hide();
  for (QLabel* badge : c.first) badge->hide();
  for (QLabel* label : c.Du) label->hide();

  ScoreWindow& score = form_.Score();
  HeroWindow& hero = form_.Hero();
  for (int p = 0; p < kSeats; ++p) {
    // Lists p hold seat p's details and lists p + 4 its summaries; a level title replaces the
    // shown one only when it is not empty.
    for (const std::u16string& line : board.Details[p]) score.State[p]->addItem(ToQ(line));
    for (const std::u16string& line : board.Summaries[p]) score.State[p + 4]->addItem(ToQ(line));
    hero.Grade[p]->addItem(ToQ(board.HeroGrades[p]));
    hero.sunScore[p]->setText(ToQ(board.RunningTotals[p]));
    if (!board.LevelTitles[p].empty()) {
      c.Level[p]->setText(ToQ(board.LevelTitles[p]));
      c.Level[p]->raise();
    }
    c.Cash[p]->setText(ToQ(board.CoinLabels[p]));
    // Only other seats reveal their hands, and only when the board flags them.
    if (p > 0 && board.Revealed[p]) RevealHand(p);
  }
  hero.Num->addItem(ToQ(board.HeroNumber));
  // In hidden mode the score window stays hidden, although its lists are filled.
  if (!state_.HiddenMode) {
    score.show();
    score.raise();
  }

  ShowSystemLine(c, QStringLiteral("请点击【继续】按钮继续游戏！"));
  RefreshReadyPicture(state_, form_.View(), c);
  c.Sysmsg[1]->clear();
  c.Sysmsg[1]->addItem(QStringLiteral("游戏将在15秒内开始"));
  // Spectators get no start countdown.
  if (!state_.IsSpectator) {
    form_.Connection().Tasks.StartCountdownTask.Arm();
    ShowCountdown();
  }
  PlayEffect(board.OwnWon ? QStringLiteral("pk/sys121.wav") : QStringLiteral("pk/sys150.wav"));
  form_.Records().SaveGameRecord(score.State, state_.GameNumber);
}

void GameView::RevealHand(int position) {
  TableControls& c = form_.Controls();
  const SeatBlock& seat = state_.SeatBlocks[position];
  CardImageArray& pictures = c.CardImages(position);
  // The count is limited to kSeatCards; an entry with a bad slot is skipped but keeps its index i,
  // so its place stays empty.
  const int count = CardsHeld(seat);
  const float width = ExactRect(pictures[0]).Width;
  for (int i = 0; i < count; ++i) {
    const std::int16_t slot = seat.Cards[i].Slot;
    if (!IsSlot(slot)) continue;
    QLabel* card = pictures[slot];
    LoadCard(*card, seat.Cards[i].Code);
    Place(card, {RevealedCardLeft(position, seat.PlayAreaX, count, i, form_.View().ScaleX, width),
                 seat.PlayAreaY,
                 {},
                 {}});
    card->raise();
    card->show();
  }
}

void GameView::HidePictures(int position, const TrickRecord& record) {
  CardImageArray& pictures = form_.Controls().CardImages(position);
  for (int k = 0; k < std::clamp<int>(record.Count, 0, kMaxPlayCards); ++k) {
    if (IsSlot(record.Slots[k])) pictures[record.Slots[k]]->hide();
  }
}

// Passes a callback that runs HandBackToLobby; LoadCardPicture decides when it is called.
void GameView::LoadCard(QLabel& image, CardCode code) {
  LoadCardPicture(form_.View().Pictures, image, CardPictureIndex(code),
                  [this] { HandBackToLobby(state_, form_, hooks_); });
}

}  // namespace heming
