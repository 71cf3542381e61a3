#pragma once

#include <string>

// What the apply step tells the rest of the client after it changed the table state.
// The table window draws from these calls; the application turns the ones about the
// program (ending it, handing back to the lobby) into actions. The game flow (deal,
// declarations, turns, settlement) and chat are added here as they are applied.
namespace heming {

class TableListener {
 public:
  virtual ~TableListener() = default;

  // The login reply arrived, whatever it says: the keep-alive starts.
  virtual void LoginAnswered() = 0;
  // The server refused the login; `line` says why. The client hands back and ends.
  virtual void LoginRefused(const std::u16string& line) = 0;
  // Online: the welcome lines, the advert page when AdvertUrl is set.
  virtual void LoginAccepted() = 0;

  // The same account arrived for a second seat; the message is ignored.
  virtual void DuplicateSeat() = 0;
  // The fourth player arrived: the table window comes up and the lobby goes down.
  // False when the lobby has gone and the program is ending.
  virtual bool TableFilled() = 0;
  // A position's player, name, coins, level, avatar and ready mark changed.
  virtual void PlayerShown(int position) = 0;
  // A position's ready mark appeared.
  virtual void ReadyMarkShown(int position) = 0;
  // The game's part of the table was reset (ResetTableState ran): clear what a game
  // put on the table.
  virtual void TableCleared() = 0;
  // All four players are known and have their voices.
  virtual void VoicesAssigned() = 0;
  // A line for the system-message strip.
  virtual void SystemLine(const std::u16string& line) = 0;
  // The start countdown of the tick stops.
  virtual void StartCountdownStopped() = 0;
  // A position was emptied: no name, coins, level, avatar or mark.
  virtual void SeatEmptied(int position) = 0;
  // A player left: before a game (`in_game` false) or ending the running one. The
  // player's name is still in the record until the position is cleared.
  virtual void PlayerLeft(const std::u16string& name, bool in_game) = 0;
  // The own player left (the server confirms the departure): the program ends.
  virtual void OwnSeatLeft(bool during_game) = 0;
  // A watcher's game ended because a player left.
  virtual void SpectatingOver() = 0;
  // Seats ran short of coins: `notice` is shown and the client hands back.
  virtual void CoinShortage(const std::u16string& notice) = 0;
  // The server aborted the game with `notice`; the client hands back.
  virtual void GameAborted(const std::u16string& notice) = 0;
  // The reconnect login was accepted or refused.
  virtual void ReconnectAccepted() = 0;
  virtual void ReconnectRefused() = 0;
};

}  // namespace heming
