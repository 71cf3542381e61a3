#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "server/game.h"
#include "server/options.h"
#include "server/profiles.h"
#include "wire/client_messages.h"
#include "wire/packet.h"

namespace heming::server {

using ClientId = std::uint64_t;
inline constexpr ClientId kNoClient = 0;

// The account of the computer player at `seat` (0..3) of table `number` (from 1).
std::string ComputerAccount(int number, int seat);

// What a table needs from the server around it: packets out, connections closed, a log.
class TableHost {
 public:
  virtual ~TableHost() = default;
  virtual void Send(ClientId client, const Packet& packet) = 0;
  // Closes the connection once what was sent to it has been written.
  virtual void CloseClient(ClientId client) = 0;
  virtual void Log(const std::string& line) = 0;
  // The table has given up the client (it left or was removed).
  virtual void Unbind(ClientId client) = 0;
  virtual void GameFinished() = 0;
};

// One table of four seats: seating, readiness, the game, the timers that act for
// silent seats, the computer players, chat and reconnects.
class Table : public QObject, public GameListener {
 public:
  Table(int number, const ServerOptions& options, ProfileStore& profiles, TableHost& host,
        std::uint64_t seed);

  int number() const { return number_; }
  bool HasFreeHumanSeat() const;
  bool InGame() const { return game_.phase() != Phase::kOver; }
  // The seat the account holds (connected or lost), or -1.
  int SeatOfAccount(const std::string& account) const;
  bool SeatConnected(int seat) const { return seats_[seat].Client != kNoClient; }

  // Seats a logged-in client in the first free human seat; returns the seat.
  int Join(ClientId client, const std::string& account);
  void Watch(ClientId client);

  void OnPacket(int seat, const Packet& packet);
  void OnWatcherGone(ClientId client);
  void OnConnectionLost(int seat);
  // A reconnect login for a seat: accepted with the right token within the reconnect window.
  bool Reconnect(int seat, ClientId client, std::uint16_t token);
  // Frees seats lost for longer than the reconnect window.
  void ExpireLostSeats();
  // The server is closing: the abort notice to a table in a game.
  void Abort(std::u16string_view text);

  std::uint16_t token(int seat) const { return seats_[seat].Token; }

 private:
  enum class SeatKind { kEmpty, kHuman, kBot };
  struct Seat {
    SeatKind Kind = SeatKind::kEmpty;
    std::string Account;
    ClientId Client = kNoClient;
    std::uint16_t Token = 0;
    bool Ready = false;
    qint64 LostAtMs = -1;
    std::deque<qint64> ChatTimesMs;
  };

  // GameListener
  void OnDeal(int seat, std::span<const CardCode> hand) override;
  void OnDeclaration(int seat, DeclarationChoice kind) override;
  void OnTurnNotice(const TurnNotice& notice) override;
  void OnGameOver(std::span<const SeatResult> results) override;
  // The game is stored: the settlement goes out and the table moves on.
  void OnSettled(std::span<const SeatResult> results,
                 const std::array<std::string, kSeats>& accounts);

  void SendTo(int seat, const Packet& packet);
  void SendToAll(const Packet& packet);
  bool HasAudience() const;
  void Refuse(int seat, const std::string& why);
  void OnPlayAction(int seat, const wire::PlayAction& action);
  void OnChat(int seat, wire::Chat chat);
  void OnContinue(int seat);
  void OnLeave(int seat);
  void FreeSeat(int seat);
  void AbortGameForDeparture(int seat);
  void SeatBots();
  bool Full() const;
  void MaybeStart();
  void TryDeal();
  void Schedule();
  void OnBotTimer();
  void OnActionTimer();
  std::uint16_t NewToken();
  qint64 Now() const { return clock_.elapsed(); }

  int number_;
  const ServerOptions& options_;
  ProfileStore& profiles_;
  TableHost& host_;
  std::mt19937_64 rng_;
  Game game_;
  std::array<Seat, kSeats> seats_;
  std::vector<ClientId> watchers_;
  QTimer bot_timer_;
  QTimer action_timer_;
  QTimer start_timer_;
  QElapsedTimer clock_;
  std::uint64_t stage_serial_ = 0;
  std::uint64_t scheduled_stage_ = ~0ull;
  bool settling_ = false;
};

}  // namespace heming::server
