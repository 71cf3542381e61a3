#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/table_state.h"

// What the apply step of the game-flow messages tells the table window, step by step in
// the order the table shows it. Each call comes after the model has been changed as far
// as the step says, so a handler that waits (the deal's slides) lets clicks see the
// state as far as it has been set.
namespace heming {

// The score board, hero-list row and labels of one settled game, ready to show.
struct SettlementBoard {
  // Per table position: the detail list Score.State(p) and the summary list
  // Score.State(p + 4).
  std::array<std::vector<std::u16string>, kSeats> Details;
  std::array<std::vector<std::u16string>, kSeats> Summaries;
  std::array<std::u16string, kSeats> HeroGrades;     // one row of Hero.Grade(p)
  std::array<std::u16string, kSeats> RunningTotals;  // Hero.sunScore(p)
  std::u16string HeroNumber;                         // the row of Hero.Num
  // Per position: the level title to show, or empty to keep the label; the coin label.
  std::array<std::u16string, kSeats> LevelTitles;
  std::array<std::u16string, kSeats> CoinLabels;
  // Positions whose remaining cards are now face up (their SeatBlocks hold them sorted).
  std::array<bool, kSeats> Revealed{};
  bool OwnWon = false;  // picks the result sound
};

class GameListener {
 public:
  virtual ~GameListener() = default;

  // The deal begins: the game's part of the table was reset and the ready marks and
  // latch cleared. Clear the table, tell the lobby a hand was dealt (1127), stop the
  // keep-alive, the start and turn countdowns, close the exit question, hide the marks.
  virtual void DealStarted() = 0;
  // Own Cards(k) holds the k-th dealt card, picture slot k. Slide it into the hand row,
  // play the dealing sound and show k + 1 backs on the other seats' stacks. Every
  // seat's CardCount is still k while this runs.
  virtual void CardDealt(int k) = 0;
  // The own hand was sorted: redraw slots 0..7; then show the sort, last-round and
  // restore buttons, the declaration buttons (宣 and 过) and the countdown of
  // CountdownSeconds with the clock at the deal position.
  virtual void DealFinished() = 0;

  // A counted declaration notice: hide the bubbles and the declaration buttons and
  // stop the start countdown; then show the bubble and label of `position` (宣, or 反宣
  // when `counter`). When `offer_counter` the player may counter-declare: show 反宣 and
  // 过. When `countdown`, show CountdownSeconds at the deal position.
  virtual void DeclarationShown(int position, bool counter, bool offer_counter, bool countdown) = 0;
  // A notice of another kind: only hide the bubbles and buttons, stop the start countdown.
  virtual void DeclarationCleared() = 0;

  // A turn notice begins: hide the bubbles, the declaration buttons and the give-up
  // button. When `new_trick`, hide every seat's pictures listed in CurrentTrick.
  virtual void TurnCleared(bool new_trick) = 0;
  // `position` passed (or opens the game): hide its CurrentTrick pictures; show the
  // pass bubble when `bubble`.
  virtual void SeatPassed(int position, bool bubble) = 0;
  // The own seat acts next: hide the pictures of PreviousTrick(0) and CurrentTrick(0)
  // (the model then makes the current record the previous one).
  virtual void OwnTrickCleared() = 0;
  // The own turn's buttons: play, hint, pass and give up, each shown or not.
  virtual void OwnButtonsShown(bool play, bool hint, bool pass, bool give_up) = 0;
  // The clock goes to the seat at `position`.
  virtual void ClockMoved(int position) = 0;
  // Another seat's play is about to be shown: hide the pictures of its PreviousTrick
  // and CurrentTrick (the model then moves the current record to the previous one).
  virtual void SeatPlayStarting(int position) = 0;
  // A play was shown for `position` (the sound plays for every seat). For another seat:
  // hide the bubble of `silenced_bubble` when it is 0..3, draw CurrentTrick(position)
  // face up with the codes of its SeatBlock entries, then its stack of CardCount backs,
  // or its finishing badge (FinishPlace 1..3) and no stack when it has emptied its hand.
  virtual void SeatPlayShown(int position, int silenced_bubble) = 0;
  // The turn countdown restarts with CountdownSeconds.
  virtual void TurnCountdownStarted() = 0;

  // One of the four settlement messages arrived: hide the clock, stop the turn
  // countdown, empty the score board's eight lists.
  virtual void SettlementArrived() = 0;
  // The fourth arrived and the game is settled: hide stacks, badges and declaration
  // labels; fill the board, the hero row and the labels; show the revealed hands; show
  // the board unless HiddenMode; the two system lines; unless IsSpectator the start
  // countdown of 15; the result sound; store the game's record.
  virtual void SettlementShown(const SettlementBoard& board) = 0;
};

}  // namespace heming
