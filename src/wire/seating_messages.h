#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "wire/packet.h"
#include "wire/protocol.h"

// The messages of logging in and taking the seats, server to client. Each struct lists
// its fields in the order of the packet; Decode reads and Encode writes only the bytes
// named here. Encode leaves the session token (260..261) to the sender.
namespace heming::wire {

// 18, the login reply.
struct LoginReply {
  static constexpr std::size_t kTimeoutLimit = 9;
  static constexpr std::size_t kTurnSeconds = 11;
  static constexpr std::size_t kResult = 15;
  static constexpr std::size_t kAdvert = 16;
  static constexpr std::size_t kAdvertLength = 100;

  enum Result : std::uint8_t {
    kAccepted = command::kLoginAccepted,
    kStartFailed = command::kLoginStartFailed,
    kBadKey = command::kLoginBadKey,
  };

  std::uint8_t TimeoutLimit = 0;  // own timeouts before the client hides itself; 0 never
  std::uint8_t TurnSeconds = 0;
  std::uint8_t Result = 0;  // byte 15
  std::u16string Advert;    // the web panel's address; empty: none

  static LoginReply Decode(const Packet& packet);
  // Writes at most 99 characters of the advert: the field always ends with a 0.
  Packet Encode() const;
  friend bool operator==(const LoginReply&, const LoginReply&) = default;
};

// 20, player info: one per seated player.
struct PlayerInfo {
  static constexpr std::size_t kOwnSeat = 6;  // the receiver's own mask; 0 for a watcher
  static constexpr std::size_t kNickName = 16;
  static constexpr std::size_t kNickNameLength = 32;
  static constexpr std::size_t kAvatarCode = 48;
  static constexpr std::size_t kAvatarCodeLength = 16;
  static constexpr std::size_t kSex = 64;
  static constexpr std::size_t kRegion = 72;
  static constexpr std::size_t kRegionLength = 8;
  static constexpr std::size_t kPoints = 80;
  static constexpr std::size_t kCredit = 88;
  static constexpr std::size_t kCoins = 96;
  static constexpr std::size_t kLevel = 104;
  static constexpr std::size_t kLevelTitle = 112;
  static constexpr std::size_t kLevelTitleLength = 16;
  static constexpr std::size_t kLoginCount = 152;
  static constexpr std::size_t kDisconnectCount = 156;
  static constexpr std::size_t kWinCount = 160;
  static constexpr std::size_t kLossCount = 164;
  static constexpr std::size_t kAccountId = 168;
  static constexpr std::size_t kAccountIdLength = 16;
  static constexpr std::size_t kTag = 184;
  static constexpr std::size_t kTagLength = 24;
  static constexpr std::size_t kReady = 208;
  static constexpr std::size_t kVoicePack = 210;
  static constexpr std::size_t kVoicePackLength = 8;
  static constexpr std::size_t kVoiceVariant = 218;
  static constexpr std::size_t kVoiceVariantLength = 8;
  static constexpr std::size_t kSeat = 226;

  std::uint8_t OwnSeat = 0;  // low nibble of byte 6
  std::u16string NickName;
  std::u16string AvatarCode;
  std::uint8_t Sex = 0;
  std::u16string Region;
  std::uint64_t Points = 0;
  std::uint64_t Credit = 0;
  std::uint64_t Coins = 0;
  std::uint64_t Level = 0;
  std::u16string LevelTitle;
  // The counts are below 2^31; one with its top bit set reads as 0.
  std::int32_t LoginCount = 0;
  std::int32_t DisconnectCount = 0;
  std::int32_t WinCount = 0;
  std::int32_t LossCount = 0;
  std::u16string AccountId;
  std::u16string Tag;
  bool Ready = false;  // byte 208 is 1
  std::u16string VoicePack;
  std::u16string VoiceVariant;
  std::uint8_t Seat = 0;  // the described player's mask, low nibble of byte 226

  static PlayerInfo Decode(const Packet& packet);
  // A negative count is written as 0.
  Packet Encode() const;
  friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

// 23, a player became ready.
struct ReadyNotice {
  static constexpr std::size_t kReady = 15;
  static constexpr std::size_t kAccountId = 16;
  static constexpr std::size_t kAccountIdLength = 16;

  std::uint8_t Ready = 0;  // byte 15; command::kBecameReady = ready
  std::u16string AccountId;

  static ReadyNotice Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const ReadyNotice&, const ReadyNotice&) = default;
};

// 21, a player left before the game.
struct LeftBeforeGame {
  static constexpr std::size_t kAccountId = 16;
  static constexpr std::size_t kAccountIdLength = 16;

  std::u16string AccountId;

  static LeftBeforeGame Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const LeftBeforeGame&, const LeftBeforeGame&) = default;
};

// 16, a departure during or after a game. Byte 6 holds 15 minus the masks concerned.
struct Departure {
  static constexpr std::size_t kSeatByte = 6;
  static constexpr std::size_t kSubCode = 15;

  // Echoes of the client's own leave and continue need nothing done; a sub-code the
  // client does not know counts as a coin shortage.
  enum Kind : std::uint8_t {
    kLeaveEcho = command::kLeaveEcho,
    kPlayerLeft = command::kPlayerLeft,  // a seated player left during a game
    kContinueEcho = command::kContinueEcho,
    kCoinShortage = command::kCoinShortage,
  };

  std::uint8_t SubCode = 0;   // byte 15
  std::uint8_t SeatByte = 0;  // byte 6 whole: a value above 14 names no seat
  // The seats concerned: 15 minus the low nibble of byte 6.
  std::uint8_t Seats() const { return static_cast<std::uint8_t>(15 - (SeatByte & 15)); }

  // The departure that names the seats of the mask `seats`.
  static Departure Concerning(std::uint8_t sub_code, std::uint8_t seats) {
    return {sub_code, static_cast<std::uint8_t>(15 - (seats & 15))};
  }

  static Departure Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const Departure&, const Departure&) = default;
};

// 22, the game was aborted; a notice to show.
struct GameAborted {
  static constexpr std::size_t kText = 16;
  static constexpr std::size_t kTextLength = 200;

  std::u16string Text;

  static GameAborted Decode(const Packet& packet);
  // Writes at most 199 bytes of text: the field always ends with a 0.
  Packet Encode() const;
  friend bool operator==(const GameAborted&, const GameAborted&) = default;
};

// 29, the answer to a reconnect login. It carries no echo bytes.
struct ReconnectReply {
  static constexpr std::size_t kResult = 15;

  bool Accepted = false;  // byte 15 is command::kReconnectAccepted

  static ReconnectReply Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const ReconnectReply&, const ReconnectReply&) = default;
};

}  // namespace heming::wire
