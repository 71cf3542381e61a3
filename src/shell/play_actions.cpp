/*
 * Turns mouse input on the table into game actions. One event filter sits on the hand's card
 * pictures, the action buttons, the declaration buttons and both table surfaces, and it routes
 * each press, move or enter to a click or hover handler. Whether a card is selected is not kept in
 * a flag: it is read back from the card's top compared with HandTop. Turn actions call into the
 * game flow, send any packet it returns through the form's connection, and then hide buttons, stop
 * the countdown and lower the cards. Button hover state lives in TableViewState and is undone when
 * the mouse moves over Pic1.
 */
#include "shell/play_actions.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "model/game_flow.h"
#include "net/transport.h"
#include "results/hero_window.h"
#include "results/score_window.h"
#include "results/window_look.h"
#include "shell/game_view.h"
#include "shell/main_form.h"
#include "shell/play_notice_window.h"
#include "table/picture_resources.h"

namespace heming {

namespace {

enum Action { kPlay = 0, kHint = 1, kPass = 2, kGiveUp = 3, kRestore = 6 };
constexpr int kTurnButtons = 4;          // play, hint, pass, give up
constexpr int kHintRaise = 20;           // a hint raises by a fixed distance, not a fifth of a card
constexpr int kPassHoverPicture = 7;     // ActionButtonPictures: 过, hover
constexpr int kDeclareHoverPicture = 1;  // DeclareButtonPictures: 宣, hover
constexpr int kCounterHoverPicture = 3;  // DeclareButtonPictures: 反宣, hover

// Guards every index into cardImage0.
bool IsSlot(int slot) { return slot >= 0 && slot < kCardSlots; }

// Entries of ActionButtonPictures: normal and hover of button b.
int NormalPicture(int b) { return b < kTurnButtons ? 3 * b : 2 * (b - 4) + 12; }
// Turn buttons take three entries each and the rest take two from entry 12 on. So pass (2) maps to
// 6 normal and 7 hover, and restore (6) maps to 2·2+12 = 16 normal and 17 hover.
int HoverPicture(int b) { return NormalPicture(b) + 1; }

void SendToServer(MainForm& form, Packet packet) { SendPacket(form.Connection(), packet); }

}  // namespace

// Mouse tracking delivers move events without a held button, which the hover handlers and
// RestoreHovers need. Pic2 is only used for presses.
PlayActions::PlayActions(TableState& state, MainForm& form, GameView& view, QObject* parent)
    : QObject(parent), state_(state), form_(form), view_(view) {
  TableControls& c = form_.Controls();
  for (QLabel* card : c.cardImage0) card->installEventFilter(this);
  for (QLabel* button : c.Operation) {
    button->installEventFilter(this);
    button->setMouseTracking(true);
  }
  for (QLabel* button : c.btnJiaofen) {
    button->installEventFilter(this);
    button->setMouseTracking(true);
  }
  c.Pic1->installEventFilter(this);
  c.Pic1->setMouseTracking(true);
  c.Pic2->installEventFilter(this);
}

// Any card above the hand line counts as selected, so a card raised by a click or by a hint both
// qualify.
bool PlayActions::IsSelected(std::int16_t slot) const {
  if (!IsSlot(slot)) return false;
  return ExactRect(form_.Controls().cardImage0[slot]).Top < form_.View().HandTop;
}

// Raises the card by a fixed 20 whatever its height: with a hand top of 500 the card's top becomes
// 480. Only the top is given to Place.
void PlayActions::RaiseForHint(std::int16_t slot) {
  if (!IsSlot(slot)) return;
  Place(form_.Controls().cardImage0[slot],
        {{}, static_cast<float>(form_.View().HandTop - kHintRaise), {}, {}});
}

// Toggles the card. A card at HandTop goes up to RaisedCardTop for its height with one sound, and
// a raised card drops back with another. Slots outside the own hand are ignored.
void PlayActions::ClickCard(int slot) {
  if (!IsSlot(slot) || !IsHandSlot(state_, slot)) return;
  QLabel* card = form_.Controls().cardImage0[slot];
  const std::int16_t hand_top = form_.View().HandTop;
  if (!IsSelected(static_cast<std::int16_t>(slot))) {
    Place(card, {{}, RaisedCardTop(hand_top, ExactRect(card).Height), {}, {}});
    PlayEffect(QStringLiteral("pk/sys020.wav"));
  } else {
    Place(card, {{}, static_cast<float>(hand_top), {}, {}});
    PlayEffect(QStringLiteral("pk/sys030.wav"));
  }
}

void PlayActions::RightClickCard() {
  if (!state_.PlayByRightClick || !state_.TurnActive || !state_.Online) return;
  state_.TimeoutCount = 0;
  SubmitPlay();
}

// The early return when offline comes before the score and hero windows are hidden. In every other
// case both are hidden.
void PlayActions::RightClickTable() {
  if (form_.Controls().Talk != nullptr) form_.Controls().Talk->hide();
  if (state_.PlayByRightClick && state_.TurnActive) {
    if (!state_.Online) return;
    state_.TimeoutCount = 0;
    SubmitPlay();
  }
  form_.Score().hide();
  form_.Hero().hide();
}

void PlayActions::RightClickReducedTable() {
  if (state_.PlayByRightClick && state_.TurnActive) SubmitPlay();
}

// A refusal only shows the notice and leaves the countdown, buttons and raised cards as they are.
// Any other outcome hides play, hint and pass. Only a kSent outcome sends the packet and draws the
// own play.
void PlayActions::SubmitPlay() {
  const PlayOutcome outcome = heming::SubmitPlay(state_, *this);
  if (outcome.Outcome == PlayOutcome::kRefused) {
    form_.ChuPai().ShowNotice(form_);
    return;
  }
  StopTurnCountdown();
  HideTurnButtons(kPass);
  if (outcome.Outcome == PlayOutcome::kSent) {
    SendToServer(form_, outcome.Play);
    view_.ShowOwnPlay(outcome);
  }
  form_.HidePlayNotice();
}

// Pass refills CountdownSeconds from TurnSeconds before stopping the countdown. Play, hint and
// pass need an active turn and reset TimeoutCount; give up and higher indices do not need a turn.
// Every button needs Online.
void PlayActions::ClickOperation(int button) {
  if (!state_.Online || button < 0 || button >= kActionButtons) return;
  if (button == kPass) {
    state_.CountdownSeconds = state_.TurnSeconds;
    StopTurnCountdown();
  }
  form_.HidePlayNotice();
  if (button < kGiveUp) {
    if (!state_.TurnActive) return;
    state_.TimeoutCount = 0;
  }
  TableControls& c = form_.Controls();
  switch (button) {
    case kPlay:
      state_.TurnActed = true;
      SubmitPlay();
      break;
    case kHint:
      PlayEffect(QStringLiteral("pk/sys110.wav"));
      LowerAllCards();
      // A last play of type 0 takes the leading hint. Any other type looks for a follow, which may
      // come back as a pass packet.
      if (state_.LastPlay.Type == 0) {
        HintLead(state_, *this);
      } else if (std::optional<Packet> pass = HintFollow(state_, *this)) {
        // Nothing beats the last play: the hint passes, and the countdown runs on.
        HideTurnButtons(kGiveUp);
        SendToServer(form_, *pass);
      }
      break;
    case kPass:
      state_.TurnActed = true;
      // kGiveUp as the bound hides all four turn buttons: indices 0 to 3.
      HideTurnButtons(kGiveUp);
      PlayEffect(QStringLiteral("pk/sys080.wav"));
      if (std::optional<Packet> pass = PassTurn(state_)) SendToServer(form_, *pass);
      state_.PlayByRightClick = false;
      LowerAllCards();
      // Puts the four turn buttons back to their normal pictures.
      for (int b = 0; b < kTurnButtons; ++b) {
        LoadButtonPicture(form_.View().Pictures.ActionButtonPictures[NormalPicture(b)],
                          *c.Operation[b]);
      }
      break;
    case kGiveUp:
      HideTurnButtons(kGiveUp);
      if (std::optional<Packet> give_up = GiveUp(state_)) SendToServer(form_, *give_up);
      StopTurnCountdown();
      // The cards stay on show but take no more clicks this game.
      for (const HandEntry& entry : OwnHand(state_)) {
        if (!IsSlot(entry.Slot)) continue;
        c.cardImage0[entry.Slot]->setEnabled(false);
      }
      LowerAllCards();
      break;
    case kRestore:
      LowerAllCards();
      break;
    default:
      // Sort and last round only show their hover pictures.
      break;
  }
}

void PlayActions::HoverOperation(int button) {
  if (button < 0 || button >= kActionButtons) return;
  TableViewState& view = form_.View();
  // Reloads the picture only on the first move over a button. RestoreHovers clears the flag once
  // the mouse reaches Pic1.
  if (view.ActionHover[button]) return;
  view.ActionHover[button] = true;
  LoadButtonPicture(view.Pictures.ActionButtonPictures[HoverPicture(button)],
                    *form_.Controls().Operation[button]);
}

void PlayActions::RestoreHovers() {
  TableViewState& view = form_.View();
  TableControls& c = form_.Controls();
  for (int b = 0; b < kActionButtons; ++b) {
    if (!view.ActionHover[b]) continue;
    view.ActionHover[b] = false;
    LoadButtonPicture(view.Pictures.ActionButtonPictures[NormalPicture(b)], *c.Operation[b]);
  }
  // Only one declaration button is in hover at a time. HoverDeclaration records which button and
  // picture, and this restores it once, then re-arms the hover.
  if (view.DeclareHoverReady) return;
  view.DeclareHoverReady = true;
  // Each hover picture directly follows its normal one.
  if (view.DeclareHoverPicture != 0 && view.DeclareHoverButton >= 0 &&
      view.DeclareHoverButton < static_cast<int>(c.btnJiaofen.size())) {
    LoadButtonPicture(view.DeclareHoverPicture - 1, *c.btnJiaofen[view.DeclareHoverButton]);
  }
}

// Any click hides and disables every declaration button. It then sends the choice for that
// button's DeclareState when ChooseDeclaration returns a packet.
void PlayActions::ClickDeclaration(int button) {
  if (!state_.Online || button < 0 || button >= static_cast<int>(form_.View().DeclareState.size()))
    return;
  for (QLabel* b : form_.Controls().btnJiaofen) {
    b->hide();
    b->setEnabled(false);
  }
  if (std::optional<Packet> choice = ChooseDeclaration(state_, form_.View().DeclareState[button])) {
    SendToServer(form_, *choice);
  }
  view_.HideCountdown();
}

void PlayActions::HoverDeclaration(int button) {
  TableViewState& view = form_.View();
  if (!view.DeclareHoverReady || button < 0 || button >= static_cast<int>(view.DeclareState.size()))
    return;
  int picture = kNoPicture;
  // State 0 uses 过's hover picture from the action set, 1 uses the 宣 hover and 2 the 反宣 hover. Any
  // other state returns while hover stays ready.
  switch (view.DeclareState[button]) {
    case 0:
      picture = view.Pictures.ActionButtonPictures[kPassHoverPicture];
      break;
    case 1:
      picture = view.Pictures.DeclareButtonPictures[kDeclareHoverPicture];
      break;
    case 2:
      picture = view.Pictures.DeclareButtonPictures[kCounterHoverPicture];
      break;
    default:
      return;
  }
  view.DeclareHoverReady = false;
  view.DeclareHoverButton = static_cast<std::int16_t>(button);
  LoadButtonPicture(picture, *form_.Controls().btnJiaofen[button]);
  view.DeclareHoverPicture = static_cast<std::int16_t>(picture);
}

// Only raised cards are moved, so unselected cards are never touched.
void PlayActions::LowerAllCards() {
  const std::int16_t hand_top = form_.View().HandTop;
  for (const HandEntry& entry : OwnHand(state_)) {
    if (!IsSelected(entry.Slot)) continue;
    Place(form_.Controls().cardImage0[entry.Slot], {{}, static_cast<float>(hand_top), {}, {}});
  }
}

// Hides and disables buttons 0 through last, inclusive.
void PlayActions::HideTurnButtons(int last) {
  for (int b = 0; b <= last; ++b) {
    form_.Controls().Operation[b]->hide();
    form_.Controls().Operation[b]->setEnabled(false);
  }
}

// Clears the countdown task's flag and hides the countdown display, in that order.
void PlayActions::StopTurnCountdown() {
  form_.Connection().Tasks.TurnCountdownTask.Flag = false;
  view_.HideCountdown();
}

bool PlayActions::eventFilter(QObject* watched, QEvent* event) {
  TableControls& c = form_.Controls();
  const QEvent::Type type = event->type();
  auto* widget = qobject_cast<QWidget*>(watched);
  // Disabled controls take no clicks; the table under them does.
  if (widget == nullptr || !widget->isEnabled()) return QObject::eventFilter(watched, event);

  // Events on the table surfaces always pass on. A right press on Pic1 also closes windows, and a
  // move over Pic1 undoes hovers.
  if (widget == c.Pic1 || widget == c.Pic2) {
    if (type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      if (widget == c.Pic1) {
        RightClickTable();
      } else {
        RightClickReducedTable();
      }
    } else if (type == QEvent::MouseMove && widget == c.Pic1) {
      RestoreHovers();
    }
    return QObject::eventFilter(watched, event);
  }

  // A press on a card is consumed whatever the button, so it never reaches the table beneath. Left
  // toggles the card and right submits the play.
  for (int slot = 0; slot < kCardSlots; ++slot) {
    if (widget != c.cardImage0[slot] || type != QEvent::MouseButtonPress) continue;
    const Qt::MouseButton pressed = static_cast<QMouseEvent*>(event)->button();
    if (pressed == Qt::LeftButton) ClickCard(slot);
    if (pressed == Qt::RightButton) RightClickCard();
    return true;
  }

  // Returns whether the event is consumed. A left click runs the click handler. Enter runs the
  // hover handler but passes the event on, while MouseMove runs it and is consumed.
  auto handle_button = [&](int index, auto click, auto hover) {
    if (IsLeftClick(watched, event)) {
      (this->*click)(index);
      return true;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
      (this->*hover)(index);
      return type == QEvent::MouseMove;
    }
    // The press stays on the button instead of reaching the table under it.
    return type == QEvent::MouseButtonPress;
  };
  for (int b = 0; b < kActionButtons; ++b) {
    if (widget == c.Operation[b]) {
      return handle_button(b, &PlayActions::ClickOperation, &PlayActions::HoverOperation);
    }
  }
  for (int b = 0; b < static_cast<int>(c.btnJiaofen.size()); ++b) {
    if (widget == c.btnJiaofen[b]) {
      return handle_button(b, &PlayActions::ClickDeclaration, &PlayActions::HoverDeclaration);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace heming
