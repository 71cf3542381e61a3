#pragma once

#include <functional>

#include "model/table_listener.h"
#include "model/table_state.h"
#include "platform/app_hooks.h"

namespace heming {

class MainForm;

// Draws the login and seating changes on the table window and carries out what they
// ask of the program: handing back to the lobby, notices, ending.
class SeatingView : public TableListener {
 public:
  SeatingView(TableState& state, MainForm& form, AppHooks& hooks);

  // The table window's unload, run when the server confirms the own departure.
  std::function<void()> UnloadTable;

  void LoginAnswered() override;
  void LoginRefused(const std::u16string& line) override;
  void LoginAccepted() override;
  void DuplicateSeat() override;
  bool TableFilled() override;
  void PlayerShown(int position) override;
  void ReadyMarkShown(int position) override;
  void TableCleared() override;
  void VoicesAssigned() override;
  void SystemLine(const std::u16string& line) override;
  void StartCountdownStopped() override;
  void SeatEmptied(int position) override;
  void PlayerLeft(const std::u16string& name, bool in_game) override;
  void OwnSeatLeft(bool during_game) override;
  void SpectatingOver() override;
  void CoinShortage(const std::u16string& notice) override;
  void GameAborted(const std::u16string& notice) override;
  void ReconnectAccepted() override;
  void ReconnectRefused() override;

 private:
  // Shows a notice about the end of the game after the pause the table keeps.
  void ShowEndNotice(const std::u16string& notice);

  TableState& state_;
  MainForm& form_;
  AppHooks& hooks_;
};

}  // namespace heming
