/*
 * Builds the packets the server sends from its own records: player info, turn notices and
 * settlements. Each function fills the matching wire struct and encodes it. Seats become seat
 * masks, and byte text becomes the structs' UTF-16.
 */
#include "server/messages.h"

#include <algorithm>
#include <limits>

#include "wire/game_messages.h"
#include "wire/gbk.h"
#include "wire/seating_messages.h"

namespace heming::server {

namespace {

// Counts the client reads as signed 32-bit.
std::int32_t WireCount(std::uint32_t count) {
  // Clamps instead of wrapping, so for example 3000000000 is sent as 2147483647 instead of turning
  // negative.
  return static_cast<std::int32_t>(
      std::min<std::uint32_t>(count, std::numeric_limits<std::int32_t>::max()));
}

std::uint64_t Magnitude(std::int64_t v) {
  // Negating in unsigned arithmetic works even for the most negative int64, which becomes 2^63.
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

std::u16string WireText(std::string_view bytes) {
  std::u16string text;
  // Each byte is decoded on its own, giving one UTF-16 unit per byte.
  for (char b : bytes) text.push_back(gbk::DecodeByte(static_cast<std::uint8_t>(b)));
  return text;
}

Packet PlayerInfoPacket(const Profile& profile, std::uint8_t receiver_mask, std::uint8_t seat_mask,
                        bool ready) {
  // The level is derived from points here and sent both as a number and as its title.
  const int level = LevelOf(profile.Points);
  return wire::PlayerInfo{
      .OwnSeat = receiver_mask,
      .NickName = profile.Nickname,
      .AvatarCode = WireText(profile.Avatar),
      .Sex = profile.Sex,
      .Region = profile.Region,
      .Points = profile.Points,
      .Credit = profile.Credit,
      .Coins = profile.Coins,
      .Level = static_cast<std::uint64_t>(level),
      .LevelTitle = LevelTitle(level),
      .LoginCount = WireCount(profile.LoginCount),
      .DisconnectCount = WireCount(profile.DisconnectCount),
      .WinCount = WireCount(profile.WinCount),
      .LossCount = WireCount(profile.LossCount),
      .AccountId = WireText(profile.Account),
      .Tag = profile.Tag,
      .Ready = ready,
      .VoicePack = WireText(profile.VoicePack),
      .VoiceVariant = WireText(profile.VoiceVariant),
      .Seat = seat_mask,
  }
      .Encode();
}

Packet TurnNoticePacket(const TurnNotice& notice, std::uint8_t turn_seconds, bool with_cards) {
  // The notice holds seat indices; the wire wants seat masks.
  return wire::TurnNotice{.Actor = SeatMaskOf(notice.Actor),
                          .Next = SeatMaskOf(notice.Next),
                          .SubCode = notice.SubCode,
                          .Cards = with_cards ? notice.Cards : std::vector<CardCode>{},
                          .Seconds = turn_seconds}
      .Encode();
}

Packet SettlementPacket(std::uint8_t seat_mask, const SeatResult& result, std::uint32_t stake,
                        int level) {
  // Only magnitudes are sent; the sign of Total travels in the outcome byte, and a zero total
  // counts as neither a win nor a loss.
  const std::uint8_t outcome = result.Total > 0   ? wire::Settlement::kWon
                               : result.Total < 0 ? wire::Settlement::kLost
                                                  : wire::Settlement::kNeither;
  return wire::Settlement{
      .Stake = stake,
      .RemainingCards = result.Remaining,
      .Seat = seat_mask,
      .Place = static_cast<std::uint8_t>(result.Place),
      .Outcome = outcome,
      .Total = Magnitude(result.Total),
      .FinalAmount = Magnitude(result.FinalAmount),
      .Level = static_cast<std::uint8_t>(std::clamp<int>(level, 1, wire::Settlement::kMaxLevel)),
  }
      .Encode();
}

}  // namespace heming::server
