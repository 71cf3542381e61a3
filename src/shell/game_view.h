#pragma once

#include <QString>
#include <QTimer>

#include "model/game_flow.h"
#include "model/game_listener.h"
#include "model/table_state.h"
#include "platform/app_hooks.h"
#include "shell/card_geometry.h"

class QLabel;

namespace heming {

class MainForm;

// Plays a sound of the shared sound folders ("pk/sys020.wav") once at full volume.
void PlayEffect(const QString& name);

// Draws a game on the table window as the game flow applies it: the deal and its
// slides, the declarations, the turns with the other seats' plays, the settlement.
// The own plays are drawn here too, when the play action has sent them.
class GameView : public GameListener {
 public:
  GameView(TableState& state, MainForm& form, AppHooks& hooks);

  void DealStarted() override;
  void CardDealt(int k) override;
  void DealFinished() override;
  void DeclarationShown(int position, bool counter, bool offer_counter, bool countdown) override;
  void DeclarationCleared() override;
  void TurnCleared(bool new_trick) override;
  void SeatPassed(int position, bool bubble) override;
  void OwnTrickCleared() override;
  void OwnButtonsShown(bool play, bool hint, bool pass, bool give_up) override;
  void ClockMoved(int position) override;
  void SeatPlayStarting(int position) override;
  void SeatPlayShown(int position, int silenced_bubble) override;
  void TurnCountdownStarted() override;
  void SettlementArrived() override;
  void SettlementShown(const SettlementBoard& board) override;

  // A play the play action sent: its pictures go to the own play area, the hand closes
  // up, and the badge shows when the hand is now empty.
  void ShowOwnPlay(const PlayOutcome& outcome);
  // Shows CountdownSeconds in green with the clock, both in front.
  void ShowCountdown();
  void HideCountdown();

 private:
  // Moves the picture of own slot `slot` in kSlideSteps steps, kSlidePauseMs apart.
  void SlideCard(int slot, std::int16_t from_left, std::int16_t from_top, std::int16_t to_left,
                 std::int16_t to_top);
  void GrowStacks(int n);
  void ShowStack(int position);
  void ShowBadge(int position);
  // The 宣 / 反宣 prompt: `picture` on button 1 with `state`, 过 on button 0.
  void ShowDeclarationButtons(int picture, std::int16_t state);
  void HideDeclarationPrompt();
  void ShowDeclarationLabel(int position, const QString& text);
  void PlaceClock(const ClockSpot& spot);
  // Hides the pictures a trick record lists for `position`.
  void HidePictures(int position, const TrickRecord& record);
  // Another seat's remaining cards, face up in its play area.
  void RevealHand(int position);
  void LoadCard(QLabel& image, CardCode code);

  TableState& state_;
  MainForm& form_;
  AppHooks& hooks_;
  QTimer timer_former_;
};

}  // namespace heming
