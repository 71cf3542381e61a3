/*
 * Runs one card table: seats humans and bots, tells seated clients and watchers about each other,
 * deals once every seat is taken, and relays each game step. game_ is built with *this, so the
 * game calls back into OnDeal, OnDeclaration, OnTurnNotice and OnGameOver. Each step bumps
 * stage_serial_, and Schedule rearms the bot and action timers only when that serial has changed.
 * After a game, settling_ holds back the next deal until profiles_ reports the stored settlement
 * through OnSettled. Lost connections keep their seat during a game until they reconnect with
 * their token or the window expires.
 */
#include "server/table.h"

#include <algorithm>

#include "server/bot.h"
#include "server/messages.h"
#include "wire/client_messages.h"
#include "wire/game_messages.h"
#include "wire/seating_messages.h"

namespace heming::server {

namespace {

// Together with kChatPerWindow, a seat may send at most 4 messages within any rolling 10 seconds.
constexpr qint64 kChatWindowMs = 10'000;
constexpr std::size_t kChatPerWindow = 4;

Packet LeftBeforeGamePacket(const std::string& account) {
  return wire::LeftBeforeGame{.AccountId = WireText(account)}.Encode();
}

}  // namespace

// The seat is 0-based but the name uses it 1-based. For example, table 3, seat 0 gives "cpu-3-1".
std::string ComputerAccount(int number, int seat) {
  return "cpu-" + std::to_string(number) + "-" + std::to_string(seat + 1);
}

// The timers are single-shot. Bots are seated and a start is tried at once, so a table made only
// of bots starts dealing without any client.
Table::Table(int number, const ServerOptions& options, ProfileStore& profiles, TableHost& host,
             std::uint64_t seed)
    : number_(number),
      options_(options),
      profiles_(profiles),
      host_(host),
      rng_(seed),
      game_(options.Stake, *this) {
  clock_.start();
  for (QTimer* t : {&bot_timer_, &action_timer_, &start_timer_}) t->setSingleShot(true);
  connect(&bot_timer_, &QTimer::timeout, this, [this] { OnBotTimer(); });
  connect(&action_timer_, &QTimer::timeout, this, [this] { OnActionTimer(); });
  connect(&start_timer_, &QTimer::timeout, this, [this] { TryDeal(); });
  SeatBots();
  MaybeStart();
}

void Table::SeatBots() {
  // Bots take the last options_.Bots seats, so Join fills human seats from seat 0 upward.
  for (int s = kSeats - options_.Bots; s < kSeats; ++s) {
    Seat& seat = seats_[s];
    seat.Kind = SeatKind::kBot;
    seat.Account = ComputerAccount(number_, s);
    seat.Ready = true;
    Profile& profile = profiles_.Get(seat.Account);
    // The suffix is the 1-based seat digit, matching the account name. For example, seat 2 gives
    // '3'.
    profile.Nickname = u"电脑" + std::u16string(1, static_cast<char16_t>(u'1' + s));
  }
}

bool Table::HasFreeHumanSeat() const {
  return std::any_of(seats_.begin(), seats_.end(),
                     [](const Seat& s) { return s.Kind == SeatKind::kEmpty; });
}

// A table counts as full once no seat is empty, whether its seats hold humans or bots.
bool Table::Full() const { return !HasFreeHumanSeat(); }

int Table::SeatOfAccount(const std::string& account) const {
  for (int s = 0; s < kSeats; ++s) {
    if (seats_[s].Kind == SeatKind::kHuman && seats_[s].Account == account) return s;
  }
  return -1;
}

// The loop draws until it finds a nonzero 16-bit value that no seat holds, so zero is never issued
// and two seats never share a token.
std::uint16_t Table::NewToken() {
  for (;;) {
    const auto token = static_cast<std::uint16_t>(rng_());
    if (token == 0) continue;
    if (std::none_of(seats_.begin(), seats_.end(),
                     [token](const Seat& s) { return s.Token == token; })) {
      return token;
    }
  }
}

// The caller must make sure an empty seat exists, for example with HasFreeHumanSeat, because the
// search below has no bound. In each PlayerInfoPacket, the first mask is the receiver's seat (0
// for a watcher) and the second is the seat described.
int Table::Join(ClientId client, const std::string& account) {
  int seat = 0;
  while (seats_[seat].Kind != SeatKind::kEmpty) ++seat;
  Seat& s = seats_[seat];
  s.Kind = SeatKind::kHuman;
  s.Account = account;
  s.Client = client;
  s.Token = NewToken();
  // A newcomer starts not ready, while bots are made ready in SeatBots, so only humans hold back
  // an immediate start.
  s.Ready = false;
  s.LostAtMs = -1;
  s.ChatTimesMs.clear();

  const std::uint8_t mask = SeatMaskOf(seat);
  SendTo(seat, PlayerInfoPacket(profiles_.Get(account), mask, mask, false));
  for (int other = 0; other < kSeats; ++other) {
    const Seat& o = seats_[other];
    if (other == seat || o.Kind == SeatKind::kEmpty) continue;
    SendTo(seat, PlayerInfoPacket(profiles_.Get(o.Account), mask, SeatMaskOf(other), o.Ready));
    SendTo(other, PlayerInfoPacket(profiles_.Get(account), SeatMaskOf(other), mask, false));
  }
  for (ClientId w : watchers_) {
    host_.Send(w, PlayerInfoPacket(profiles_.Get(account), 0, mask, false));
  }
  host_.Log("table " + std::to_string(number_) + ": " + account + " takes seat " +
            std::to_string(mask));
  MaybeStart();
  return seat;
}

// The watcher gets a snapshot of the occupied seats. Later arrivals reach it through the watcher
// loop in Join.
void Table::Watch(ClientId client) {
  watchers_.push_back(client);
  for (int s = 0; s < kSeats; ++s) {
    const Seat& seat = seats_[s];
    if (seat.Kind == SeatKind::kEmpty) continue;
    host_.Send(client, PlayerInfoPacket(profiles_.Get(seat.Account), 0, SeatMaskOf(s), seat.Ready));
  }
}

void Table::OnWatcherGone(ClientId client) { std::erase(watchers_, client); }

// The packet is copied so that each seat gets its own token in the echo field, except in a
// reconnect reply. A seat with no client, either a bot or a lost connection, gets nothing.
void Table::SendTo(int seat, const Packet& packet) {
  const Seat& s = seats_[seat];
  if (s.Client == kNoClient) return;
  Packet out = packet;
  if (out.Command() != command::kReconnectReply) out.SetU16LE(Packet::kEcho, s.Token);
  host_.Send(s.Client, out);
}

// Seats get token-stamped copies, while watchers get the packet unchanged.
void Table::SendToAll(const Packet& packet) {
  for (int s = 0; s < kSeats; ++s) SendTo(s, packet);
  for (ClientId w : watchers_) host_.Send(w, packet);
}

// This lets the game callbacks skip building notices when no client would receive them.
bool Table::HasAudience() const {
  return !watchers_.empty() || std::any_of(seats_.begin(), seats_.end(),
                                           [](const Seat& s) { return s.Client != kNoClient; });
}

// When every seat is ready, the deal runs on the next event-loop turn. Otherwise a countdown
// starts once and is not restarted by later calls. FreeSeat stops it, so a seat change restarts
// the countdown from the full value.
void Table::MaybeStart() {
  if (!Full() || InGame()) return;
  const bool all_ready =
      std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.Ready; });
  if (all_ready) {
    start_timer_.start(0);
  } else if (!start_timer_.isActive()) {
    start_timer_.start(options_.StartSeconds * 1000);
  }
}

// The countdown also lands here, so a deal can start while some humans are not ready. Each seat
// needs at least LargestLoss coins. Bots are topped up, but any human who is short makes the table
// break up with no deal.
void Table::TryDeal() {
  // The next deal waits until the last game is stored.
  if (!Full() || InGame() || settling_) return;
  const std::int64_t largest = LargestLoss(options_.Stake);
  std::uint8_t short_seats = 0;
  for (int s = 0; s < kSeats; ++s) {
    Profile& profile = profiles_.Get(seats_[s].Account);
    if (profile.Coins >= static_cast<std::uint64_t>(largest)) continue;
    if (seats_[s].Kind == SeatKind::kBot) {
      // The second value is the larger of kDefaultCoins and ten times the largest loss. For
      // example, a largest loss of 300 gives 3000, unless kDefaultCoins is larger.
      profiles_.TopUp(number_, s, seats_[s].Account, static_cast<std::uint64_t>(largest),
                      std::max<std::uint64_t>(kDefaultCoins, 10 * largest));
    } else {
      // short_seats collects seat mask bits, and that same byte goes into the log and the
      // departure packet.
      short_seats |= SeatMaskOf(s);
    }
  }
  if (short_seats != 0) {
    host_.Log("table " + std::to_string(number_) + ": coin shortage of seats " +
              std::to_string(short_seats) + ", the table breaks up");
    SendToAll(wire::Departure::Concerning(command::kCoinShortage, short_seats).Encode());
    for (int s = 0; s < kSeats; ++s) {
      if (!(short_seats & SeatMaskOf(s))) continue;
      const ClientId client = seats_[s].Client;
      FreeSeat(s);
      if (client != kNoClient) host_.CloseClient(client);
    }
    return;
  }
  // The serial is bumped before Start, so Schedule sees a new stage for the new deal.
  ++stage_serial_;
  game_.Start(rng_);
  Schedule();
}

// Only the seat's own client receives its hand. Watchers and lost seats never get it.
void Table::OnDeal(int seat, std::span<const CardCode> hand) {
  if (seats_[seat].Client == kNoClient) return;
  SendTo(seat, wire::Deal{.OwnSeat = SeatMaskOf(seat),
                          .DeclareSeconds = static_cast<std::uint8_t>(options_.DeclareSeconds),
                          .Cards = {hand.begin(), hand.end()}}
                   .Encode());
}

// The serial is bumped before the audience check, so Schedule rearms the timers even when no
// notice is sent.
void Table::OnDeclaration(int seat, DeclarationChoice kind) {
  ++stage_serial_;
  if (!HasAudience()) return;
  const auto seconds = static_cast<std::uint8_t>(kind == kDeclare ? options_.DeclareSeconds : 0);
  SendToAll(
      wire::DeclarationNotice{.Seat = SeatMaskOf(seat), .Kind = kind, .Seconds = seconds}.Encode());
}

void Table::OnTurnNotice(const TurnNotice& notice) {
  ++stage_serial_;
  if (!HasAudience()) return;
  SendToAll(TurnNoticePacket(notice, static_cast<std::uint8_t>(options_.TurnSeconds), true));
}

// Results and accounts are captured by value, because seats can be freed before the store calls
// back. Setting settling_ keeps TryDeal from dealing until OnSettled clears it.
void Table::OnGameOver(std::span<const SeatResult> results) {
  std::vector<SeatResultEntry> entries;
  for (int s = 0; s < kSeats; ++s) entries.push_back({seats_[s].Account, results[s].FinalAmount});
  settling_ = true;
  // The settlement is announced once it is stored: what a player is shown survives a
  // crash of the server.
  profiles_.Settle(number_, std::move(entries), this,
                   [this, kept = std::vector<SeatResult>(results.begin(), results.end()),
                    accounts = std::array<std::string, kSeats>{
                        seats_[0].Account, seats_[1].Account, seats_[2].Account,
                        seats_[3].Account}] { OnSettled(kept, accounts); });
}

// Accounts come from the capture, not from seats_, and each level is read from the profile after
// settlement. After the broadcast, every human becomes not ready, so the next game waits for
// Continue or the countdown.
void Table::OnSettled(std::span<const SeatResult> results,
                      const std::array<std::string, kSeats>& accounts) {
  settling_ = false;
  const bool audience = HasAudience();
  std::string summary;
  for (int s = 0; s < kSeats; ++s) {
    const Profile& profile = profiles_.Get(accounts[s]);
    if (audience) {
      SendToAll(SettlementPacket(SeatMaskOf(s), results[s],
                                 static_cast<std::uint32_t>(options_.Stake),
                                 LevelOf(profile.Points)));
    }
    summary += " " + accounts[s] + "=" + std::to_string(results[s].FinalAmount);
  }
  if (audience) host_.Log("table " + std::to_string(number_) + ": game over," + summary);
  for (int s = 0; s < kSeats; ++s) {
    Seat& seat = seats_[s];
    if (seat.Kind != SeatKind::kHuman) continue;
    seat.Ready = false;
    if (seat.Client == kNoClient) {
      // Lost during the game and not back: the seat is freed now that the game is over.
      const std::string account = seat.Account;
      FreeSeat(s);
      SendToAll(LeftBeforeGamePacket(account));
    }
  }
  host_.GameFinished();
  MaybeStart();
}

// A finished game stops both timers. A call within the same stage leaves the running timers alone,
// so a refused action does not extend a deadline. For example, with TurnSeconds 20 and GraceMs
// 500, a human turn gets 20500 ms.
void Table::Schedule() {
  const Phase phase = game_.phase();
  if (phase == Phase::kOver) {
    bot_timer_.stop();
    action_timer_.stop();
    return;
  }
  if (scheduled_stage_ == stage_serial_) return;
  scheduled_stage_ = stage_serial_;
  bool bot_due = false;
  bool human_due = false;
  int seconds = options_.TurnSeconds;
  if (phase == Phase::kPlay) {
    (seats_[game_.current()].Kind == SeatKind::kBot ? bot_due : human_due) = true;
  } else {
    seconds = options_.DeclareSeconds;
    for (int s = 0; s < kSeats; ++s) {
      if (game_.AwaitsDeclaration(s))
        (seats_[s].Kind == SeatKind::kBot ? bot_due : human_due) = true;
    }
  }
  if (bot_due) {
    bot_timer_.start(options_.BotDelayMs);
  } else {
    bot_timer_.stop();
  }
  if (human_due) {
    action_timer_.start(seconds * 1000 + options_.GraceMs);
  } else {
    action_timer_.stop();
  }
}

// Bots declare in seat order. The phase is checked again before each one, because a declaration
// can end the declaring phase. A refused bot move is replaced by game_.ActForDue.
void Table::OnBotTimer() {
  const Phase phase = game_.phase();
  if (phase == Phase::kDeclare || phase == Phase::kCounterDeclare) {
    for (int s = 0; s < kSeats; ++s) {
      const Phase now = game_.phase();
      if (now != Phase::kDeclare && now != Phase::kCounterDeclare) break;
      if (seats_[s].Kind == SeatKind::kBot && game_.AwaitsDeclaration(s)) {
        game_.Declare(s, BotDeclaration(game_, s));
      }
    }
  } else if (phase == Phase::kPlay && seats_[game_.current()].Kind == SeatKind::kBot) {
    const int seat = game_.current();
    const BotMove move = BotTurn(game_, seat);
    const Verdict verdict = move.Pass ? game_.Pass(seat) : game_.Play(seat, move.WireIds);
    if (verdict == Verdict::kRefused) game_.ActForDue();
  }
  Schedule();
}

// Running out of time is logged only during play; ActForDue then acts in place of the due seat or
// seats in either phase.
void Table::OnActionTimer() {
  if (game_.phase() == Phase::kPlay) {
    host_.Log("table " + std::to_string(number_) + ": seat " +
              std::to_string(SeatMaskOf(game_.current())) + " ran out of time");
  }
  game_.ActForDue();
  Schedule();
}

// During play, the refused seat gets the current turn notice again, so its client can resync with
// the game.
void Table::Refuse(int seat, const std::string& why) {
  host_.Log("table " + std::to_string(number_) + ": seat " + std::to_string(SeatMaskOf(seat)) +
            " refused: " + why);
  if (game_.phase() == Phase::kPlay) {
    SendTo(seat, TurnNoticePacket(game_.current_notice(),
                                  static_cast<std::uint8_t>(options_.TurnSeconds), false));
  }
}

// Keep-alives are accepted before the seat check. Any other packet whose seat byte is not the
// sender's own seat mask is dropped.
void Table::OnPacket(int seat, const Packet& packet) {
  const std::uint8_t code = packet.Command();
  if (code == command::kKeepAlive) return;
  if (packet[Packet::kSeat] != SeatMaskOf(seat)) {
    host_.Log("table " + std::to_string(number_) + ": seat " + std::to_string(SeatMaskOf(seat)) +
              " sent command " + std::to_string(code) + " for seat byte " +
              std::to_string(packet[Packet::kSeat]) + ", dropped");
    return;
  }
  switch (code) {
    case command::kSeatChange: {
      const wire::SeatChange change = wire::SeatChange::Decode(packet);
      if (change.SubCode == command::kContinue) {
        OnContinue(seat);
      } else if (change.SubCode == command::kLeave) {
        OnLeave(seat);
      } else {
        host_.Log("table " + std::to_string(number_) + ": unknown departure sub-command " +
                  std::to_string(change.SubCode));
      }
      return;
    }
    case command::kChat:
      OnChat(seat, wire::Chat::Decode(packet));
      return;
    case command::kDeclaration: {
      const wire::Declaration declaration = wire::Declaration::Decode(packet);
      if (game_.Declare(seat, declaration.Choice) == Verdict::kRefused) {
        host_.Log("table " + std::to_string(number_) + ": seat " +
                  std::to_string(SeatMaskOf(seat)) + " declaration " +
                  std::to_string(declaration.Choice) + " refused");
      }
      // An accepted declaration bumped the serial, so Schedule rearms the timers. A refused one
      // leaves them running.
      Schedule();
      return;
    }
    case command::kPlay:
      OnPlayAction(seat, wire::PlayAction::Decode(packet));
      return;
    default:
      host_.Log("table " + std::to_string(number_) + ": unknown command " + std::to_string(code) +
                " from seat " + std::to_string(SeatMaskOf(seat)));
  }
}

// Phase and turn are checked here before the game sees the action. Any unknown action code stays
// kRefused.
void Table::OnPlayAction(int seat, const wire::PlayAction& action) {
  if (game_.phase() != Phase::kPlay) {
    Refuse(seat, "no turn is running");
    return;
  }
  if (seat != game_.current()) {
    Refuse(seat, "out of turn");
    return;
  }
  Verdict verdict = Verdict::kRefused;
  switch (action.Action) {
    case command::kPass:
      verdict = game_.Pass(seat);
      break;
    case command::kPlayCards:
      // Decode leaves the cards out of a play whose count is out of range.
      if (!action.WireIds.empty()) verdict = game_.Play(seat, action.WireIds);
      break;
    case command::kGiveUp:
      verdict = game_.GiveUp(seat);
      break;
    default:
      break;
  }
  if (verdict == Verdict::kRefused) {
    Refuse(seat, "action " + std::to_string(action.Action) + " not allowed");
    return;
  }
  Schedule();
}

// Timestamps 10 s or older are dropped, and then a fifth message in the window is refused without
// being recorded. For example, after messages at 0, 1, 2 and 3 s, one at 5 s is dropped, while one
// at 10 s passes because the entry at 0 s has expired.
void Table::OnChat(int seat, wire::Chat chat) {
  Seat& s = seats_[seat];
  const qint64 now = Now();
  while (!s.ChatTimesMs.empty() && now - s.ChatTimesMs.front() >= kChatWindowMs) {
    s.ChatTimesMs.pop_front();
  }
  if (s.ChatTimesMs.size() >= kChatPerWindow) {
    host_.Log("table " + std::to_string(number_) + ": chat flood from seat " +
              std::to_string(SeatMaskOf(seat)) + ", dropped");
    return;
  }
  s.ChatTimesMs.push_back(now);
  // The sender's own seat overwrites whatever the client claimed. A message with an addressee goes
  // to the target and back to the sender, never to watchers.
  chat.Seat = SeatMaskOf(seat);
  const Packet relayed = chat.Encode();
  if (chat.Addressee == 0) {
    SendToAll(relayed);
    return;
  }
  const int target = SeatOfMask(chat.Addressee);
  if (target < 0 || seats_[target].Kind == SeatKind::kEmpty) {
    host_.Log("table " + std::to_string(number_) + ": chat to seat byte " +
              std::to_string(chat.Addressee) + ", dropped");
    return;
  }
  SendTo(seat, relayed);
  if (target != seat) SendTo(target, relayed);
}

// A second Continue, or a Continue during a game, is ignored, so each seat is announced ready at
// most once between games.
void Table::OnContinue(int seat) {
  Seat& s = seats_[seat];
  if (InGame() || s.Ready) return;
  s.Ready = true;
  SendToAll(
      wire::ReadyNotice{.Ready = command::kBecameReady, .AccountId = WireText(s.Account)}.Encode());
  MaybeStart();
}

// The client is read before FreeSeat resets the seat, so the connection can still be closed
// afterwards.
void Table::OnLeave(int seat) {
  const ClientId client = seats_[seat].Client;
  if (InGame()) {
    AbortGameForDeparture(seat);
  } else {
    const std::string account = seats_[seat].Account;
    FreeSeat(seat);
    SendToAll(LeftBeforeGamePacket(account));
  }
  if (client != kNoClient) host_.CloseClient(client);
}

// Every client, including the leaver, is told before the seat is freed. The remaining humans
// become not ready, and humans whose connection is lost are freed as well.
void Table::AbortGameForDeparture(int seat) {
  host_.Log("table " + std::to_string(number_) + ": " + seats_[seat].Account +
            " left during the game; the game ends");
  SendToAll(wire::Departure::Concerning(command::kPlayerLeft, SeatMaskOf(seat)).Encode());
  game_.Abandon();
  Schedule();
  FreeSeat(seat);
  for (Seat& s : seats_) {
    if (s.Kind == SeatKind::kHuman) s.Ready = false;
  }
  for (int s = 0; s < kSeats; ++s) {
    if (seats_[s].Kind == SeatKind::kHuman && seats_[s].Client == kNoClient) FreeSeat(s);
  }
}

// The seat returns to its defaults. The start countdown stops, so MaybeStart times a fresh
// countdown once the table is full again.
void Table::FreeSeat(int seat) {
  Seat& s = seats_[seat];
  if (s.Client != kNoClient) host_.Unbind(s.Client);
  s = Seat{};
  start_timer_.stop();
}

// During a game the seat is kept, with the time of loss recorded for the reconnect window. Outside
// a game the seat is freed at once.
void Table::OnConnectionLost(int seat) {
  Seat& s = seats_[seat];
  s.Client = kNoClient;
  if (InGame()) {
    s.LostAtMs = Now();
    profiles_.CountDisconnect(s.Account);
    host_.Log("table " + std::to_string(number_) + ": " + s.Account +
              " lost the connection during the game; the seat waits for a reconnect");
    return;
  }
  const std::string account = s.Account;
  FreeSeat(seat);
  SendToAll(LeftBeforeGamePacket(account));
}

// The token must match and a game must be running. The time window applies only to a seat whose
// connection is lost. A client still bound to the seat is unbound and closed, and the new one
// takes over. The reply goes out without a token stamp.
bool Table::Reconnect(int seat, ClientId client, std::uint16_t token) {
  Seat& s = seats_[seat];
  if (s.Kind != SeatKind::kHuman || s.Token != token || !InGame()) return false;
  if (s.Client == kNoClient && Now() - s.LostAtMs > options_.ReconnectWindowMs) return false;
  if (s.Client != kNoClient) {
    const ClientId old = s.Client;
    host_.Unbind(old);
    host_.CloseClient(old);
  }
  s.Client = client;
  s.LostAtMs = -1;
  SendTo(seat, wire::ReconnectReply{.Accepted = true}.Encode());
  if (game_.phase() == Phase::kPlay) {
    SendTo(seat, TurnNoticePacket(game_.current_notice(),
                                  static_cast<std::uint8_t>(options_.TurnSeconds), false));
  }
  host_.Log("table " + std::to_string(number_) + ": " + s.Account + " reconnected");
  return true;
}

// A seat expires once more than ReconnectWindowMs has passed since the loss. For example, with a
// window of 30000 ms and a loss at 1000 ms, it expires at 31001 ms.
void Table::ExpireLostSeats() {
  for (int s = 0; s < kSeats; ++s) {
    const Seat& seat = seats_[s];
    // LostAtMs is -1 for every seat whose connection was never lost or has come back.
    if (seat.Kind != SeatKind::kHuman || seat.Client != kNoClient || seat.LostAtMs < 0) continue;
    if (Now() - seat.LostAtMs <= options_.ReconnectWindowMs) continue;
    if (InGame()) {
      AbortGameForDeparture(s);
    } else {
      const std::string account = seat.Account;
      FreeSeat(s);
      SendToAll(LeftBeforeGamePacket(account));
    }
  }
}

// Outside a game this does nothing. Otherwise every client gets the text, and the game is
// abandoned with its timers settled by Schedule.
void Table::Abort(std::u16string_view text) {
  if (!InGame()) return;
  SendToAll(wire::GameAborted{.Text = std::u16string(text)}.Encode());
  game_.Abandon();
  Schedule();
}

}  // namespace heming::server
