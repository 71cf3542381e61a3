#pragma once

#include <QObject>
#include <cstdint>

#include "model/hand_play.h"
#include "model/table_state.h"

namespace heming {

class GameView;
class MainForm;

// The player's hand on the table: raising and lowering cards with the mouse, the
// action buttons (play, hint, pass, give up, restore) and the declaration buttons,
// right-click play. Each action asks the game flow for the packet, queues it and lets
// the game view draw the result. A card counts as selected while its picture stands
// above the hand row.
class PlayActions : public QObject, public CardSelection {
  Q_OBJECT

 public:
  PlayActions(TableState& state, MainForm& form, GameView& view, QObject* parent = nullptr);

  bool IsSelected(std::int16_t slot) const override;
  void RaiseForHint(std::int16_t slot) override;

  // Left click on the own card picture `slot`: raises or lowers it.
  void ClickCard(int slot);
  // Right clicks: on a card picture, on the table surface Pic1, on the reduced table Pic2.
  void RightClickCard();
  void RightClickTable();
  void RightClickReducedTable();
  // The action button `Operation` b: its click, and the mouse over it.
  void ClickOperation(int button);
  void HoverOperation(int button);
  // The declaration button `btnJiaofen` b; the declaration's timeout clicks
  // DeclareDefault.
  void ClickDeclaration(int button);
  void HoverDeclaration(int button);
  // The mouse moved over the table: the buttons show their normal pictures again.
  void RestoreHovers();
  // The play action; also what the turn's timeout calls after raising its card.
  void SubmitPlay();
  void LowerAllCards();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HideTurnButtons(int last);
  void StopTurnCountdown();

  TableState& state_;
  MainForm& form_;
  GameView& view_;
};

}  // namespace heming
