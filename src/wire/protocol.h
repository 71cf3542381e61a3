#pragma once

#include <cstdint>

// The command numbers of byte 3 and the sub-commands of byte 15 that the client
// sends or reads.
namespace heming::command {

inline constexpr std::uint8_t kDeal = 1;
inline constexpr std::uint8_t kDeclaration = 2;
inline constexpr std::uint8_t kTurnNotice = 6;
inline constexpr std::uint8_t kPlay = 7;
inline constexpr std::uint8_t kSettlement = 9;
inline constexpr std::uint8_t kSeatChange = 16;  // continue and leave out; departures in
inline constexpr std::uint8_t kLogin = 18;       // and the login reply
inline constexpr std::uint8_t kChat = 19;
inline constexpr std::uint8_t kPlayerInfo = 20;
inline constexpr std::uint8_t kLeftBeforeGame = 21;
inline constexpr std::uint8_t kGameAborted = 22;
inline constexpr std::uint8_t kReadyNotice = 23;
inline constexpr std::uint8_t kKeepAlive = 24;
inline constexpr std::uint8_t kReconnectLogin = 28;
inline constexpr std::uint8_t kReconnectReply = 29;  // carries no echo bytes

// Byte 15 of the client's own packets.
inline constexpr std::uint8_t kLeave = 0;     // with kSeatChange
inline constexpr std::uint8_t kContinue = 1;  // with kSeatChange
inline constexpr std::uint8_t kPass = 1;      // with kPlay

}  // namespace heming::command
