#pragma once

#include <cstdint>

// The command numbers of byte 3 and the codes of byte 15 (and of byte 11 in command 2),
// named once for the client and the server. docs/protocol.md lays out the bytes around
// them; src/wire/*_messages.h read and write them.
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
inline constexpr std::uint8_t kLeave = 0;      // with kSeatChange
inline constexpr std::uint8_t kContinue = 1;   // with kSeatChange
inline constexpr std::uint8_t kPass = 1;       // with kPlay
inline constexpr std::uint8_t kPlayCards = 2;  // with kPlay
inline constexpr std::uint8_t kGiveUp = 3;     // with kPlay

// Byte 11 of a declaration choice; the declaration notice carries only 2 and 4.
enum DeclarationChoice : std::uint8_t {
  kNoDeclaration = 1,
  kDeclare = 2,  // "宣"
  kNoCounterDeclaration = 3,
  kCounterDeclare = 4,  // "反宣"
};

// Byte 15 of the login reply. The server closes the connection after a refusal.
inline constexpr std::uint8_t kLoginAccepted = 1;
inline constexpr std::uint8_t kLoginStartFailed = 2;  // the account is already seated
inline constexpr std::uint8_t kLoginBadKey = 3;

// Byte 15 of a departure (kSeatChange from the server). The server sends only 1 and 3;
// a client takes 0 and 2 as echoes of its own leave and continue.
inline constexpr std::uint8_t kLeaveEcho = 0;
inline constexpr std::uint8_t kPlayerLeft = 1;
inline constexpr std::uint8_t kContinueEcho = 2;
inline constexpr std::uint8_t kCoinShortage = 3;

// Byte 15 of the ready notice.
inline constexpr std::uint8_t kBecameReady = 1;

// Byte 15 of the reconnect reply.
inline constexpr std::uint8_t kReconnectRefused = 0;
inline constexpr std::uint8_t kReconnectAccepted = 1;

// Byte 15 of a turn notice.
enum TurnSubCode : std::uint8_t {
  kSubLead = 1,           // a new trick; the next seat must play
  kSubFollow = 2,         // the next seat plays or passes
  kSubLeadForWinner = 9,  // a new trick, opened for a winner who has finished
  kSubGameOver = 10,      // nobody acts
};

// Byte 15 of a settlement: the amounts are coins.
inline constexpr std::uint8_t kAmountsInCoins = 1;

}  // namespace heming::command
