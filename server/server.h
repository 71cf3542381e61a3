#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/login_tickets.h"
#include "server/options.h"
#include "server/profiles.h"
#include "server/socket_set.h"
#include "server/table.h"

namespace heming::server {

// The game server: listens, frames the byte stream into packets, logs clients in,
// routes their packets to their tables and keeps the connections in bounds.
class GameServer : public QObject, public TableHost {
 public:
  using LogSink = std::function<void(const std::string&)>;

  // With no sink, log lines go to standard error.
  explicit GameServer(ServerOptions options, LogSink log = {});
  ~GameServer() override;

  // Opens the account store and starts listening; on failure returns false with a reason.
  bool Listen(std::string& error);
  std::uint16_t port() const;

  // Sends the abort notice to tables in a game and closes every connection.
  void Shutdown();

  std::uint64_t games_finished() const { return games_finished_; }
  std::size_t client_count() const { return clients_.size(); }
  Table& table(int index) { return *tables_[index]; }

 private:
  struct Client {
    ClientId Id = kNoClient;
    std::vector<std::uint8_t> Partial;
    bool LoggedIn = false;
    bool LoggingIn = false;  // waiting for the profile
    bool Closing = false;
    int Table = -1;
    int Seat = -1;  // -1 with a table: watching
    qint64 LastHeardMs = 0;
    int Refused = 0;
  };

  // TableHost
  void Send(ClientId client, const Packet& packet) override;
  void CloseClient(ClientId client) override;
  void Log(const std::string& line) override;
  void Unbind(ClientId client) override;
  void GameFinished() override { ++games_finished_; }

  void OnAccepted(ClientId id);
  void OnData(ClientId id, const std::uint8_t* bytes, std::size_t size);
  void OnDisconnected(ClientId id);
  void OnPacket(Client& client, const Packet& packet);
  void OnLogin(Client& client, const Packet& packet);
  void FinishLogin(ClientId id, const std::string& account, const std::string& key, bool stored);
  Packet LoginReplyPacket(std::uint8_t result) const;
  void OnReconnectLogin(Client& client, const Packet& packet);
  // Judges a login key; a refusal says why in `why`. A good ticket is used up.
  bool VerifyKey(const std::string& account, const std::string& key, std::string& why);
  // The reconnect login may repeat the ticket its seat was taken with.
  bool VerifyReconnectKey(const std::string& account, const std::string& key, std::string& why);
  void HoldTicket(const std::string& account, const std::string& key, int table);
  void Housekeeping();
  void Drop(Client& client, const std::string& why);
  Client* Find(ClientId id);
  std::string Describe(const Client& client) const;

  ServerOptions options_;
  LogSink log_;
  ProfileStore profiles_;
  std::optional<TicketBook> tickets_;
  // The ticket each seated account logged in with, and its table.
  struct HeldTicket {
    std::string Key;
    int Table = -1;
  };
  std::unordered_map<std::string, HeldTicket> held_tickets_;
  SocketSet sockets_;
  std::vector<std::unique_ptr<Table>> tables_;
  std::unordered_map<ClientId, Client> clients_;
  ClientId next_id_ = 1;
  QTimer housekeeping_;
  QElapsedTimer clock_;
  std::uint64_t games_finished_ = 0;
  bool shutting_down_ = false;
};

}  // namespace heming::server
