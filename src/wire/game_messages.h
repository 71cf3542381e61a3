#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/card_group.h"
#include "wire/packet.h"
#include "wire/protocol.h"

// The messages of a game, server to client. Each struct lists its fields in the order of
// the packet; Decode reads and Encode writes only the bytes named here, and Encode
// leaves the session token (260..261) to the sender. Masks read back as the low nibble
// of their byte. Decode leaves out a card group that MakeCardCode refuses.
namespace heming::wire {

// 1, the deal: the receiver's own eight cards.
struct Deal {
  static constexpr std::size_t kOwnSeat = 6;
  static constexpr std::size_t kDeclareSeconds = 15;
  static constexpr std::size_t kCards = 16;  // card k in the group at 16 + 4k
  static constexpr std::size_t kCardCount = 8;

  std::uint8_t OwnSeat = 0;
  std::uint8_t DeclareSeconds = 0;
  std::vector<CardCode> Cards;  // Encode writes at most eight

  static Deal Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const Deal&, const Deal&) = default;
};

// 2, a declaration was made.
struct DeclarationNotice {
  static constexpr std::size_t kSeat = 6;
  static constexpr std::size_t kKind = 11;
  static constexpr std::size_t kSeconds = 15;

  std::uint8_t Seat = 0;     // the declaring seat's mask
  std::uint8_t Kind = 0;     // command::kDeclare or command::kCounterDeclare
  std::uint8_t Seconds = 0;  // for the stage that follows; 0 after a counter-declaration

  static DeclarationNotice Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const DeclarationNotice&, const DeclarationNotice&) = default;
};

// 6, the turn notice. Without cards it is also the repeat the server answers a refused
// action with: byte 17 is 0 and no group is written.
struct TurnNotice {
  static constexpr std::size_t kActor = 6;
  static constexpr std::size_t kNext = 11;
  static constexpr std::size_t kSubCode = 15;
  static constexpr std::size_t kCount = 17;
  static constexpr std::size_t kType = 18;   // the combination type: the count
  static constexpr std::size_t kCards = 20;  // card k in the group at 20 + 4k
  static constexpr std::size_t kMaxCards = 4;
  static constexpr std::size_t kSeconds = 36;

  std::uint8_t Actor = 0;    // the mask of the seat that acted (or opens the game)
  std::uint8_t Next = 0;     // the mask of the seat that acts next
  std::uint8_t SubCode = 0;  // command::TurnSubCode
  // The play, as listed. Decode takes at most four groups whatever byte 17 says.
  std::vector<CardCode> Cards;
  std::uint8_t Seconds = 0;  // for the next turn

  static TurnNotice Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const TurnNotice&, const TurnNotice&) = default;
};

// 9, one seat's settlement. Byte 24 names the seat, so the remaining cards skip the
// group at 24..27: card 0 is at 20, card k >= 1 at 24 + 4k.
struct Settlement {
  static constexpr std::size_t kStake = 8;  // big-endian
  static constexpr std::size_t kUnit = 15;
  static constexpr std::size_t kCount = 16;
  static constexpr std::size_t kFirstCard = 20;
  static constexpr std::size_t kSeat = 24;
  static constexpr std::size_t kMaxCards = 8;
  static constexpr std::size_t kPlace = 60;
  static constexpr std::size_t kOutcome = 62;
  static constexpr std::size_t kTotal = 63;  // 56-bit magnitude, little-endian
  static constexpr std::size_t kFinalAmount = 71;
  static constexpr std::size_t kMagnitudeLength = 7;
  static constexpr std::size_t kLevel = 79;

  static constexpr std::uint64_t kMaxMagnitude = (std::uint64_t{1} << 56) - 1;
  static constexpr std::uint8_t kMaxLevel = 40;

  enum Outcome : std::uint8_t { kNeither = 0, kWon = 1, kLost = 2 };

  // Where remaining card k sits: the group after card 0 holds the seat.
  static constexpr std::size_t CardAt(std::size_t k) {
    return k == 0 ? kFirstCard : kFirstCard + 4 * (k + 1);
  }

  std::uint32_t Stake = 0;
  std::uint8_t Unit = command::kAmountsInCoins;
  std::vector<CardCode> RemainingCards;  // at most eight; Decode takes at most eight
  std::uint8_t Seat = 0;                 // the mask of the seat these figures are about
  std::uint8_t Place = 1;                // 1..4 as sent; Decode keeps what it reads
  std::uint8_t Outcome = kNeither;       // Decode reads an unknown value as kNeither
  std::uint64_t Total = 0;               // magnitudes; Encode clamps to 56 bits
  std::uint64_t FinalAmount = 0;         // after the table tax
  // 1..40. Encode clamps; Decode keeps what it reads, and the client leaves the level
  // label alone for a value outside.
  std::uint8_t Level = 1;

  static Settlement Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const Settlement&, const Settlement&) = default;
};

}  // namespace heming::wire
