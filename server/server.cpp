/*
 * Runs the server's network side. SocketSet events bring in connections, incoming bytes are cut
 * into fixed-size packets, and each packet passes a login state machine before a seated client's
 * commands reach its Table. A login waits for ProfileStore, whose completion arrives later on this
 * thread, so each callback finds its client again by id, and the client may be gone. A one-second
 * housekeeping timer drops silent clients, expires lost seats and held tickets. Shutdown aborts
 * every table and closes every connection.
 */
#include "server/server.h"

#include <QDateTime>
#include <algorithm>
#include <iostream>
#include <optional>

#include "server/messages.h"
#include "server/store.h"
#include "wire/client_messages.h"
#include "wire/protocol.h"
#include "wire/seating_messages.h"

namespace heming::server {

namespace {

// Ten minutes of silence ends a connection unless its seat is in a running game.
constexpr qint64 kIdleLimitMs = 10 * 60 * 1000;
// How many ignored packets one connection may send before it is dropped; Refused is never reset.
constexpr int kRefusedLimit = 200;
// The unsent output a client may have queued before Send drops it.
constexpr std::size_t kWriteBacklogLimit = 1 << 20;

// Text from a client, fit for one log line: printable ASCII kept, anything else escaped.
std::string Printable(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    // Backslash is escaped too, so "\x" in the output always starts an escape; byte 0x0A becomes
    // "\x0a".
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out.push_back(static_cast<char>(b));
    } else {
      out += "\\x";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out;
}

// The account as the server keeps it: printable ASCII without spaces, else nothing.
std::optional<std::string> AccountOf(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::string account;
  for (char16_t c : text) {
    // Control characters, space, DEL and anything beyond ASCII refuse the account: "ab c" gives
    // nothing.
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
    account.push_back(static_cast<char>(c));
  }
  return account;
}

// The account field as sent, for a log line about a refused login.
std::string SentAccount(const Packet& packet) {
  return Printable(packet.Field(wire::Login::kAccount, wire::Login::kAccountLength));
}

}  // namespace

GameServer::GameServer(ServerOptions options, LogSink log)
    : options_(std::move(options)),
      log_(std::move(log)),
      sockets_(SocketSet::Events{[this](ClientId id) { OnAccepted(id); },
                                 [this](ClientId id, const std::uint8_t* bytes, std::size_t size) {
                                   OnData(id, bytes, size);
                                 },
                                 [this](ClientId id) { OnDisconnected(id); },
                                 [this] { Log("connection refused: out of file descriptors"); }}) {
  clock_.start();
  const std::uint64_t seed =
      options_.Seed.value_or(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
  for (int t = 0; t < options_.Tables; ++t) {
    // Tables are numbered from 1, and each gets the base seed plus a different multiple of a fixed
    // constant, so one seed gives every table its own repeatable deal.
    tables_.push_back(std::make_unique<Table>(t + 1, options_, profiles_, *this,
                                              seed + 0x9E3779B97F4A7C15ull * (t + 1)));
  }
  // Tickets are checked only when a secret is set; otherwise VerifyKey relies on fixed keys alone.
  if (!options_.TicketSecret.empty()) tickets_.emplace(options_.TicketSecret);
  housekeeping_.setInterval(1000);
  connect(&housekeeping_, &QTimer::timeout, this, [this] { Housekeeping(); });
  housekeeping_.start();
}

GameServer::~GameServer() = default;

bool GameServer::Listen(std::string& error) {
  // Only a Db other than ":memory:" opens a store; without one, profiles stay in memory.
  if (options_.Db && *options_.Db != kInMemory) {
    std::unique_ptr<AccountStore> store = OpenStore(*options_.Db, error);
    if (!store) return false;
    std::vector<std::string> computer_players;
    for (int t = 1; t <= options_.Tables; ++t) {
      // Computer players take the last Bots seats of each table; their stored profiles are read
      // before any connection is accepted.
      for (int s = kSeats - options_.Bots; s < kSeats; ++s) {
        computer_players.push_back(ComputerAccount(t, s));
      }
    }
    if (!profiles_.Open(
            std::move(store), computer_players, [this](const std::string& line) { Log(line); },
            error)) {
      return false;
    }
  }
  // The store opens before the socket listens, so a store failure leaves no port open.
  return sockets_.Listen(options_.Host, options_.Port, error);
}

std::uint16_t GameServer::port() const { return sockets_.port(); }

void GameServer::Log(const std::string& line) {
  if (log_) {
    log_(line);
  } else {
    std::cerr << "heming-server: " << line << '\n';
  }
}

GameServer::Client* GameServer::Find(ClientId id) {
  const auto it = clients_.find(id);
  return it == clients_.end() ? nullptr : &it->second;
}

std::string GameServer::Describe(const Client& client) const {
  std::string text = "client " + std::to_string(client.Id);
  if (client.Table >= 0) {
    text += " (table " + std::to_string(client.Table + 1);
    text += client.Seat >= 0 ? ", seat " + std::to_string(SeatMaskOf(client.Seat)) + ")"
                             : ", watching)";
  }
  return text;
}

void GameServer::OnAccepted(ClientId id) {
  // The connection is aborted at once and never gets a Client entry.
  if (shutting_down_ || clients_.size() >= static_cast<std::size_t>(options_.MaxClients)) {
    Log("connection refused: " + std::to_string(clients_.size()) + " clients open");
    sockets_.Abort(id);
    return;
  }
  Client& client = clients_[id];
  client.Id = id;
  client.LastHeardMs = clock_.elapsed();
}

void GameServer::OnData(ClientId id, const std::uint8_t* bytes, std::size_t size) {
  Client* client = Find(id);
  if (!client) return;
  client->LastHeardMs = clock_.elapsed();
  std::size_t at = 0;
  while (at < size) {
    // A read may end inside a packet or hold several: bytes fill Partial up to Packet::kSize, and
    // each full packet is handled before the rest of the read.
    const std::size_t take = std::min(Packet::kSize - client->Partial.size(), size - at);
    client->Partial.insert(client->Partial.end(), bytes + at, bytes + at + take);
    at += take;
    if (client->Partial.size() < Packet::kSize) continue;
    Packet packet;
    std::copy(client->Partial.begin(), client->Partial.end(), packet.Bytes.begin());
    client->Partial.clear();
    OnPacket(*client, packet);
    // The packet may have ended or closed this connection.
    client = Find(id);
    // The lookup is repeated because Drop erases the entry; Closing stops reading after
    // CloseClient or an overfull Send.
    if (!client || client->Closing) return;
  }
}

void GameServer::OnPacket(Client& client, const Packet& packet) {
  const std::uint8_t code = packet.Command();
  // While the stored profile is awaited, everything but keep-alives is ignored and counted toward
  // kRefusedLimit.
  if (client.LoggingIn) {
    if (code == command::kKeepAlive) return;
    if (++client.Refused > kRefusedLimit) {
      Drop(client, "too many packets before the login reply");
      return;
    }
    Log(Describe(client) + ": command " + std::to_string(code) +
        " before the login reply, ignored");
    return;
  }
  if (!client.LoggedIn) {
    if (code == command::kLogin) {
      OnLogin(client, packet);
    } else if (code == command::kReconnectLogin) {
      OnReconnectLogin(client, packet);
    } else if (code != command::kKeepAlive) {
      // Any other command before a login closes the connection at once, without a reply.
      Drop(client, "command " + std::to_string(code) + " before the login");
    }
    return;
  }
  if (code == command::kLogin || code == command::kReconnectLogin) {
    Log(Describe(client) + ": second login ignored");
    return;
  }
  if (client.Table < 0) return;
  Table& table = *tables_[client.Table];
  if (client.Seat < 0) {
    if (code != command::kKeepAlive)
      Log(Describe(client) + ": watcher sent command " + std::to_string(code) + ", ignored");
    return;
  }
  static constexpr std::uint8_t kKnown[] = {command::kDeclaration, command::kPlay,
                                            command::kSeatChange, command::kChat,
                                            command::kKeepAlive};
  // Only these commands reach the table; others are counted like packets sent before the login
  // reply.
  if (std::find(std::begin(kKnown), std::end(kKnown), code) == std::end(kKnown)) {
    if (++client.Refused > kRefusedLimit) {
      Drop(client, "too many unusable packets");
      return;
    }
    Log(Describe(client) + ": unknown command " + std::to_string(code) + ", dropped");
    return;
  }
  table.OnPacket(client.Seat, packet);
}

bool GameServer::VerifyKey(const std::string& account, const std::string& key, std::string& why) {
  why = "wrong key";
  // An empty key never passes, whatever the account.
  if (key.empty()) return false;
  const auto fixed = options_.Keys.find(account);
  if (fixed != options_.Keys.end() && fixed->second == key) return true;
  // With tickets on, a key that is not the account's fixed key must be a good ticket, and why
  // carries the ticket's verdict.
  if (tickets_) {
    const TicketVerdict verdict = tickets_->Admit(account, key, QDateTime::currentSecsSinceEpoch());
    why = VerdictText(verdict);
    return verdict == TicketVerdict::kGood;
  }
  // Without fixed keys or tickets, loopback play trusts any key.
  return options_.Keys.empty() && !options_.KeysFile;
}

bool GameServer::VerifyReconnectKey(const std::string& account, const std::string& key,
                                    std::string& why) {
  // The client repeats its login key when it comes back, so the ticket its seat was
  // taken with is good again for that seat (the table still checks the token).
  const auto held = held_tickets_.find(account);
  if (held != held_tickets_.end() && SameSecretText(held->second.Key, key)) return true;
  return VerifyKey(account, key, why);
}

void GameServer::HoldTicket(const std::string& account, const std::string& key, int table) {
  // Only keys that parse as tickets are held, one per account, the newest replacing any older one.
  if (tickets_ && ParseTicket(key)) held_tickets_[account] = HeldTicket{key, table};
}

Packet GameServer::LoginReplyPacket(std::uint8_t result) const {
  return wire::LoginReply{.TimeoutLimit = static_cast<std::uint8_t>(options_.TimeoutLimit),
                          .TurnSeconds = static_cast<std::uint8_t>(options_.TurnSeconds),
                          .Result = result,
                          .Advert = WireText(options_.Advert)}
      .Encode();
}

void GameServer::OnLogin(Client& client, const Packet& packet) {
  const wire::Login login = wire::Login::Decode(packet);
  const std::optional<std::string> valid = AccountOf(login.Account);
  std::string why = "unusable account";
  // A refused login gets a bad-key reply before the connection closes.
  if (!valid || !VerifyKey(*valid, login.Key, why)) {
    Log(Describe(client) + ": login of '" + SentAccount(packet) + "' refused: " + why);
    Send(client.Id, LoginReplyPacket(command::kLoginBadKey));
    CloseClient(client.Id);
    return;
  }
  // The reply waits for the profile as stored, which may come from another server.
  client.LoggingIn = true;
  // The server is the context, and the callback captures the id rather than the Client, since the
  // client may be erased before the profile arrives.
  profiles_.Login(*valid, this,
                  [this, id = client.Id, account = *valid, key = login.Key](bool stored) {
                    FinishLogin(id, account, key, stored);
                  });
}

void GameServer::FinishLogin(ClientId id, const std::string& account, const std::string& key,
                             bool stored) {
  Client* found = Find(id);
  // A client that left or started closing while the store was read gets nothing.
  if (!found || found->Closing) return;
  Client& client = *found;
  client.LoggingIn = false;
  if (!stored) {
    Log(Describe(client) + ": the profile of " + account + " cannot be read, login refused");
    Send(client.Id, LoginReplyPacket(command::kLoginStartFailed));
    CloseClient(client.Id);
    return;
  }
  // An account already seated at any table is refused, so one account never holds two seats.
  for (auto& table : tables_) {
    if (table->SeatOfAccount(account) >= 0) {
      Log(Describe(client) + ": " + account + " is already seated, login refused");
      Send(client.Id, LoginReplyPacket(command::kLoginStartFailed));
      CloseClient(client.Id);
      return;
    }
  }
  client.LoggedIn = true;
  Send(client.Id, LoginReplyPacket(command::kLoginAccepted));
  // The first table with a free human seat takes the player; only a seated player's ticket is held
  // for reconnects.
  for (std::size_t t = 0; t < tables_.size(); ++t) {
    if (!tables_[t]->HasFreeHumanSeat()) continue;
    client.Table = static_cast<int>(t);
    client.Seat = tables_[t]->Join(client.Id, account);
    HoldTicket(account, key, client.Table);
    return;
  }
  // With no free seat anywhere, the client watches the first table.
  client.Table = 0;
  client.Seat = -1;
  Log(Describe(client) + ": " + account + " watches");
  tables_[0]->Watch(client.Id);
}

void GameServer::OnReconnectLogin(Client& client, const Packet& packet) {
  const wire::ReconnectLogin login = wire::ReconnectLogin::Decode(packet);
  const std::optional<std::string> account = AccountOf(login.Account);
  std::string why = "unusable account";
  if (account && VerifyReconnectKey(*account, login.Key, why)) {
    why = "no seat to come back to";
    // Only the first table where the account sits is tried; a refused Reconnect ends the search.
    for (std::size_t t = 0; t < tables_.size(); ++t) {
      const int seat = tables_[t]->SeatOfAccount(*account);
      if (seat < 0) continue;
      // The client is bound before Reconnect is called and unbound again if the table refuses.
      client.LoggedIn = true;
      client.Table = static_cast<int>(t);
      client.Seat = seat;
      if (tables_[t]->Reconnect(seat, client.Id, login.Token)) {
        HoldTicket(*account, login.Key, client.Table);
        return;
      }
      why = "wrong token or window passed";
      client.LoggedIn = false;
      client.Table = client.Seat = -1;
      break;
    }
  }
  Log(Describe(client) + ": reconnect of '" + SentAccount(packet) + "' refused: " + why);
  Send(client.Id, wire::ReconnectReply{.Accepted = false}.Encode());
  CloseClient(client.Id);
}

void GameServer::Send(ClientId id, const Packet& packet) {
  Client* client = Find(id);
  if (!client || client->Closing) return;
  // Over the limit, Closing makes every later Send to this client in the same pass return early.
  if (sockets_.Backlog(id) > kWriteBacklogLimit) {
    // Dropped on the next turn of the event loop: the caller may be walking a table.
    client->Closing = true;
    QTimer::singleShot(0, this, [this, id] {
      if (Client* c = Find(id)) Drop(*c, "does not read what it is sent");
    });
    return;
  }
  sockets_.Write(id, packet.Bytes.data(), Packet::kSize);
}

void GameServer::CloseClient(ClientId id) {
  Client* client = Find(id);
  if (!client) return;
  // Unbinding first means the later closed event finds no table and reports no lost seat.
  Unbind(id);
  client->Closing = true;
  // Written packets go out first; the closed event then forgets the client.
  sockets_.Close(id);
}

void GameServer::Unbind(ClientId id) {
  Client* client = Find(id);
  if (!client) return;
  client->Table = -1;
  client->Seat = -1;
}

void GameServer::Drop(Client& client, const std::string& why) {
  Log(Describe(client) + ": " + why + ", disconnected");
  const ClientId id = client.Id;
  // OnDisconnected runs now instead of waiting for the socket event, so the Client reference
  // passed in is invalid once Drop returns.
  sockets_.Abort(id);
  OnDisconnected(id);
}

void GameServer::OnDisconnected(ClientId id) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  // A copy is taken because the table callbacks below run after the entry has been erased.
  const Client client = it->second;
  clients_.erase(it);
  // During shutdown the tables are not told, since Shutdown has already aborted them.
  if (client.Table < 0 || shutting_down_) return;
  Table& table = *tables_[client.Table];
  if (client.Seat >= 0) {
    table.OnConnectionLost(client.Seat);
  } else {
    table.OnWatcherGone(id);
  }
}

void GameServer::Housekeeping() {
  const qint64 now = clock_.elapsed();
  // Idle ids are collected first because Drop erases from clients_, which would break the loop
  // over it.
  std::vector<ClientId> idle;
  for (auto& [id, client] : clients_) {
    const bool playing = client.Table >= 0 && client.Seat >= 0 && tables_[client.Table]->InGame();
    if (!playing && now - client.LastHeardMs > kIdleLimitMs) idle.push_back(id);
  }
  for (ClientId id : idle) {
    if (Client* client = Find(id)) Drop(*client, "silent for 10 minutes");
  }
  for (auto& table : tables_) table->ExpireLostSeats();
  if (tickets_) {
    tickets_->Forget(QDateTime::currentSecsSinceEpoch());
    // A held ticket is forgotten once its account no longer sits at the table it was held for.
    std::erase_if(held_tickets_, [this](const auto& entry) {
      return tables_[entry.second.Table]->SeatOfAccount(entry.first) < 0;
    });
  }
  sockets_.Sweep();
}

void GameServer::Shutdown() {
  if (shutting_down_) return;
  // Tables are aborted while shutting_down_ is still false; once it is set, OnAccepted refuses
  // connections and OnDisconnected stops reporting to tables.
  for (auto& table : tables_) table->Abort(u"服务器关闭，本局游戏结束！");
  shutting_down_ = true;
  sockets_.CloseListener();
  std::vector<ClientId> ids;
  // The ids are copied first so that the map is not walked while connections are being closed.
  for (const auto& entry : clients_) ids.push_back(entry.first);
  for (ClientId id : ids) CloseClient(id);
}

}  // namespace heming::server
