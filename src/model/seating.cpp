/*
 * Applies login and seating messages to TableState and reports each change to a TableListener.
 * Seated, Ready and SeatedCount track who sits at the four positions. TableResetDone ensures a
 * full table is reset only once until a seat empties again. ApplyPlayerInfo must see the first
 * info message before any position can be computed, since that message supplies the own SeatMask.
 * Voices are picked when the third info message arrives.
 */
#include "model/seating.h"

#include <array>
#include <random>
#include <string>

#include "model/player_record.h"
#include "wire/protocol.h"

namespace heming {
namespace {

// Indexes into the taken table: sex 1 uses the first row, and any other non-zero sex uses the
// second.
constexpr int kMaleVoices = 0;
constexpr int kFemaleVoices = 1;
constexpr int kVoiceVariants = 4;

// The position of a seated player with this account, or -1.
int SeatedPosition(const TableState& state, const std::u16string& account) {
  for (int q = 0; q < kSeats; ++q) {
    if (state.Seated[q] && state.SeatBlocks[q].AccountId == account) return q;
  }
  return -1;
}

// The three other players pressed continue: the table is cleared for the game.
void ApplyAllReadyRule(TableState& state, TableListener& listener) {
  if (!(state.Ready[1] && state.Ready[2] && state.Ready[3])) return;
  ResetTableState(state);
  ResetSeatState(state);
  state.TableResetDone = true;
  listener.TableCleared();
}

// Clearing TableResetDone lets the next full table be reset again. Callers report the player's
// nickname before ClearPlayer runs on that position.
void EmptySeat(TableState& state, int position, TableListener& listener) {
  state.TableResetDone = false;
  --state.SeatedCount;
  state.Seated[position] = false;
  state.Ready[position] = false;
  listener.SeatEmptied(position);
}

void EndSpectating(const TableState& state, TableListener& listener) {
  if (state.IsSpectator) listener.SpectatingOver();
}

void ApplyPlayerLeftTable(TableState& state, const wire::Departure& message,
                          TableListener& listener) {
  // Seat bytes above 14 are ignored entirely.
  if (message.SeatByte > 14) return;
  const int p = RelativePosition(state, message.Seats());
  listener.StartCountdownStopped();
  state.InGame = false;
  // Only the listener is told when the own seat left. The own position's state is not emptied
  // here.
  if (p == 0) {
    listener.OwnSeatLeft(true);
    return;
  }
  EmptySeat(state, p, listener);
  listener.PlayerLeft(state.Players[p].NickName, true);
  ClearPlayer(state, p);
  EndSpectating(state, listener);
}

// Seats() is a mask of absolute seats. For example, with own mask 0x02 and short seats 0x05, seats
// 0 and 2 are named and own_short is false. Only positions 1..3 are emptied.
void ApplyCoinShortage(TableState& state, const wire::Departure& message, TableListener& listener) {
  const int short_seats = message.Seats();
  const std::uint8_t own_mask = state.SeatBlocks[0].SeatMask;
  state.InGame = false;
  std::u16string names;
  for (int seat = 0; seat < kSeats; ++seat) {
    const int mask = 1 << seat;
    if ((short_seats & mask) == 0 || mask == own_mask) continue;
    if (!names.empty()) names += u"，";
    names += state.Players[RelativePosition(state, static_cast<std::uint8_t>(mask))].NickName;
  }
  const bool own_short = (short_seats & own_mask) != 0;
  listener.SystemLine(CoinShortageLine(names, own_short, state.SeatBlocks[0].AccountId));
  listener.StartCountdownStopped();
  for (int q = 1; q < kSeats; ++q) {
    if ((state.SeatBlocks[q].SeatMask & short_seats) == 0) continue;
    EmptySeat(state, q, listener);
    ClearPlayer(state, q);
  }
  listener.CoinShortage(CoinShortageNotice(names, own_short));
  EndSpectating(state, listener);
}

}  // namespace

// LoginAnswered fires and Connecting is cleared for every result. A refusal leaves Online and the
// timing fields unchanged.
void ApplyLoginReply(TableState& state, const wire::LoginReply& message, TableListener& listener) {
  listener.LoginAnswered();
  state.Connecting = false;
  switch (message.Result) {
    case wire::LoginReply::kAccepted:
      break;
    case wire::LoginReply::kStartFailed:
      listener.LoginRefused(u"启动游戏失败，请重新在大厅就座后进入游戏！");
      return;
    default:
      listener.LoginRefused(u"验证错误，请重新在大厅就座后进入游戏！");
      return;
  }
  state.Online = true;
  state.TimeoutLimit = message.TimeoutLimit;
  state.ServerTurnSeconds = message.TurnSeconds;
  // HiddenFastTimer makes the local turn last 1 second, while ServerTurnSeconds keeps the server's
  // value.
  state.TurnSeconds = state.HiddenFastTimer ? 1 : message.TurnSeconds;
  state.AdvertUrl = message.Advert;
  listener.LoginAccepted();
}

// PlayerInfoCount counts every message, including duplicates and refused ones.
void ApplyPlayerInfo(TableState& state, const wire::PlayerInfo& message, TableListener& listener,
                     std::uint32_t voice_seed) {
  ++state.PlayerInfoCount;
  // Taken only while the own mask is still 0, so RelativePosition below has a reference seat.
  if (state.SeatBlocks[0].SeatMask == 0) state.SeatBlocks[0].SeatMask = message.OwnSeat;
  const int p = RelativePosition(state, message.Seat);
  if (p == 0) state.ReadyLatched = false;

  // Checked before SeatedCount is incremented, so a duplicate changes no count but
  // PlayerInfoCount.
  if (SeatedPosition(state, message.AccountId) >= 0) {
    listener.DuplicateSeat();
    return;
  }
  // The post-increment compares the count from before this player, so the fourth arrival first
  // asks TableFilled.
  if (state.SeatedCount++ == 3 && !listener.TableFilled()) return;

  state.Seated[p] = true;
  state.SeatBlocks[p].AccountId = message.AccountId;
  // The own SeatMask keeps the value taken from OwnSeat.
  if (p != 0) state.SeatBlocks[p].SeatMask = message.Seat;
  FillPlayerRecord(state.Players[p], message);
  if (message.Ready) state.Ready[p] = true;
  listener.PlayerShown(p);
  ApplyAllReadyRule(state, listener);

  // When the all-ready rule has just reset the table, TableResetDone skips this second reset.
  if (state.SeatedCount == kSeats && !state.TableResetDone) {
    ResetTableState(state);
    ResetSeatState(state);
    state.TableResetDone = true;
    listener.TableCleared();
    listener.SystemLine(u"游戏将在15秒内开始");
  }
  // AssignVoices sets the count to 4, so this branch fires once per count run.
  if (state.PlayerInfoCount == 3) {
    AssignVoices(state, voice_seed);
    listener.VoicesAssigned();
  }
}

// Only Ready == 1 marks a seat, matched by account across all seated positions including the own
// one. Any other value only reruns the all-ready rule.
void ApplyReadyNotice(TableState& state, const wire::ReadyNotice& message,
                      TableListener& listener) {
  if (message.Ready == 1) {
    for (int q = 0; q < kSeats; ++q) {
      if (state.Seated[q] && state.SeatBlocks[q].AccountId == message.AccountId) {
        state.Ready[q] = true;
        listener.ReadyMarkShown(q);
      }
    }
  }
  ApplyAllReadyRule(state, listener);
}

void ApplyLeftBeforeGame(TableState& state, const wire::LeftBeforeGame& message,
                         TableListener& listener) {
  if (message.AccountId == state.SeatBlocks[0].AccountId) {
    listener.OwnSeatLeft(false);
    return;
  }
  listener.StartCountdownStopped();
  for (int q = 1; q < kSeats; ++q) {
    // An empty account matches no seat, even one whose AccountId is empty.
    if (message.AccountId.empty() || state.SeatBlocks[q].AccountId != message.AccountId) continue;
    EmptySeat(state, q, listener);
    listener.PlayerLeft(state.Players[q].NickName, false);
    ClearPlayer(state, q);
  }
  EndSpectating(state, listener);
}

void ApplyDeparture(TableState& state, const wire::Departure& message, TableListener& listener) {
  // Echoes change nothing, and any sub-code not listed is taken as a coin shortage.
  switch (message.SubCode) {
    case wire::Departure::kLeaveEcho:
    case wire::Departure::kContinueEcho:
      return;
    case wire::Departure::kPlayerLeft:
      ApplyPlayerLeftTable(state, message, listener);
      return;
    default:
      ApplyCoinShortage(state, message, listener);
      return;
  }
}

void ApplyGameAborted(TableState& state, const wire::GameAborted& message,
                      TableListener& listener) {
  state.InGame = false;
  listener.GameAborted(message.Text);
}

void ApplyReconnectReply(TableState& state, const wire::ReconnectReply& message,
                         TableListener& listener) {
  if (!message.Accepted) {
    listener.ReconnectRefused();
    return;
  }
  state.Online = true;
  state.Reconnected = true;
  listener.ReconnectAccepted();
}

// Each recognised command decodes its message and applies it. kSeatChange goes to ApplyDeparture.
bool ApplySeatingPacket(TableState& state, const Packet& packet, TableListener& listener,
                        std::uint32_t voice_seed) {
  switch (packet.Command()) {
    case command::kSeatChange:
      ApplyDeparture(state, wire::Departure::Decode(packet), listener);
      return true;
    case command::kLogin:
      ApplyLoginReply(state, wire::LoginReply::Decode(packet), listener);
      return true;
    case command::kPlayerInfo:
      ApplyPlayerInfo(state, wire::PlayerInfo::Decode(packet), listener, voice_seed);
      return true;
    case command::kLeftBeforeGame:
      ApplyLeftBeforeGame(state, wire::LeftBeforeGame::Decode(packet), listener);
      return true;
    case command::kGameAborted:
      ApplyGameAborted(state, wire::GameAborted::Decode(packet), listener);
      return true;
    case command::kReadyNotice:
      ApplyReadyNotice(state, wire::ReadyNotice::Decode(packet), listener);
      return true;
    case command::kReconnectReply:
      ApplyReconnectReply(state, wire::ReconnectReply::Decode(packet), listener);
      return true;
    default:
      return false;
  }
}

// The same seed gives the same voices. Players with Sex 0 get no pack or variant.
void AssignVoices(TableState& state, std::uint32_t seed) {
  state.PlayerInfoCount = 4;
  std::array<std::array<bool, kVoiceVariants>, 2> taken{};
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, kVoiceVariants - 1);
  static const std::array<std::u16string, kVoiceVariants> kVariants = {u"10", u"20", u"30", u"40"};
  for (PlayerRecord& player : state.Players) {
    if (player.Sex == 0) continue;
    auto& set = taken[player.Sex == 1 ? kMaleVoices : kFemaleVoices];
    int j = pick(random);
    // On a collision the lowest free variant is used. For example, a second pick of 2 in the same
    // row takes index 0, "10".
    if (set[j]) {
      for (int free = 0; free < kVoiceVariants; ++free) {
        if (!set[free]) {
          j = free;
          break;
        }
      }
    }
    set[j] = true;
    player.VoicePack = u"27";
    player.VoiceVariant = kVariants[j];
  }
  // Runs over all four records: kind 3 with a sex, 2 without.
  for (PlayerRecord& player : state.Players) player.VoiceKind = player.Sex != 0 ? 3 : 2;
}

}  // namespace heming
