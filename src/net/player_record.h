#pragma once

#include <cstdint>
#include <string>

#include "app/table_state.h"
#include "net/packet.h"

// Reading the seating messages: the player-info record and the small rules the
// seating handlers share. No widgets here.
namespace heming {

inline constexpr std::uint8_t kPlayerInfoCommand = 20;

// Byte offsets of the player-info message.
namespace player_info {
inline constexpr std::size_t kOwnSeat = 6;
inline constexpr std::size_t kNickName = 16;
inline constexpr std::size_t kAvatarCode = 48;
inline constexpr std::size_t kSex = 64;
inline constexpr std::size_t kRegion = 72;
inline constexpr std::size_t kPoints = 80;
inline constexpr std::size_t kCredit = 88;
inline constexpr std::size_t kCoins = 96;
inline constexpr std::size_t kLevelTitle = 112;
inline constexpr std::size_t kLoginCount = 152;
inline constexpr std::size_t kDisconnectCount = 156;
inline constexpr std::size_t kWinCount = 160;
inline constexpr std::size_t kLossCount = 164;
inline constexpr std::size_t kAccountId = 168;
inline constexpr std::size_t kTag = 184;
inline constexpr std::size_t kReady = 208;
inline constexpr std::size_t kVoicePack = 210;
inline constexpr std::size_t kVoiceVariant = 218;
inline constexpr std::size_t kSeat = 226;
}  // namespace player_info

// Fills a player's record from a player-info message. A count with its top bit set
// reads as 0; an empty avatar code reads as "m1".
void DecodePlayerRecord(PlayerRecord& record, const Packet& packet);

// The account id a player-info message describes.
std::u16string PlayerInfoAccount(const Packet& packet);

// The avatar picture number 0..19 of an avatar code: "m1".."m10" give 0..9,
// "w1".."w10" give 10..19; a number of 10 or more, or one that is not digits, gives
// the first picture of the set.
int AvatarPictureNumber(std::u16string_view code);

// The ready mark's coin class: 2 from 60,000 coins, 1 from 20,000, else 0.
int ReadyMarkClass(double coins);

// The lines of a coin shortage. `names` are the other players who ran short, joined
// by "，"; `own_short` tells whether the own seat ran short too.
std::u16string CoinShortageLine(const std::u16string& names, bool own_short,
                                const std::u16string& own_account);
std::u16string CoinShortageNotice(const std::u16string& names, bool own_short);

// "h:m:s" without leading zeros, as the departure lines show the time.
std::u16string ClockText(int hour, int minute, int second);

}  // namespace heming
