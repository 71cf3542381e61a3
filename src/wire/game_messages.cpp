/*
 * Converts the server's game messages between structs and packets. Cards pass through
 * ReadCardGroup and WriteCardGroup. Settlement also carries a stake and two seven-byte
 * little-endian magnitudes, which the helpers below read and clamp.
 */
#include "wire/game_messages.h"

#include <algorithm>

namespace heming::wire {
namespace {

// Appends only a code that ReadCardGroup accepts. A refused group shifts the later cards down
// instead of leaving a gap.
void ReadCard(const Packet& packet, std::size_t at, std::vector<CardCode>& cards) {
  if (const std::optional<CardCode> code = ReadCardGroup(packet, at)) cards.push_back(*code);
}

// Walks the seven bytes from the highest down, shifting each one in below the others: bytes 01 02
// 00 00 00 00 00 give 0x0201 = 513.
std::uint64_t ReadMagnitude(const Packet& packet, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = Settlement::kMagnitudeLength; i-- > 0;) value = value << 8 | packet[at + i];
  return value;
}

void WriteMagnitude(Packet& packet, std::size_t at, std::uint64_t value) {
  // Clamping first keeps a value above 2^56 - 1 from losing its top byte in the seven-byte write.
  value = std::min(value, Settlement::kMaxMagnitude);
  for (std::size_t i = 0; i < Settlement::kMagnitudeLength; ++i) {
    packet[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace

Deal Deal::Decode(const Packet& packet) {
  Deal m;
  m.OwnSeat = packet[kOwnSeat] & 15;
  m.DeclareSeconds = packet[kDeclareSeconds];
  // The deal has no count byte, so all eight groups are read.
  for (std::size_t k = 0; k < kCardCount; ++k) ReadCard(packet, kCards + 4 * k, m.Cards);
  return m;
}

Packet Deal::Encode() const {
  Packet p = MakePacket(command::kDeal);
  p[kOwnSeat] = OwnSeat;
  p[kDeclareSeconds] = DeclareSeconds;
  for (std::size_t k = 0; k < Cards.size() && k < kCardCount; ++k) {
    WriteCardGroup(p, kCards + 4 * k, Cards[k]);
  }
  return p;
}

DeclarationNotice DeclarationNotice::Decode(const Packet& packet) {
  return {static_cast<std::uint8_t>(packet[kSeat] & 15), packet[kKind], packet[kSeconds]};
}

Packet DeclarationNotice::Encode() const {
  Packet p = MakePacket(command::kDeclaration);
  p[kSeat] = Seat;
  p[kKind] = Kind;
  p[kSeconds] = Seconds;
  return p;
}

TurnNotice TurnNotice::Decode(const Packet& packet) {
  TurnNotice m;
  m.Actor = packet[kActor] & 15;
  m.Next = packet[kNext] & 15;
  m.SubCode = packet[kSubCode];
  // The count is capped at four, so a count of 9 still reads only bytes 20..35 and never reaches
  // the seconds byte at 36.
  const std::size_t n = std::min<std::size_t>(packet[kCount], kMaxCards);
  for (std::size_t k = 0; k < n; ++k) ReadCard(packet, kCards + 4 * k, m.Cards);
  m.Seconds = packet[kSeconds];
  return m;
}

Packet TurnNotice::Encode() const {
  Packet p = MakePacket(command::kTurnNotice);
  p[kActor] = Actor;
  p[kNext] = Next;
  p[kSubCode] = SubCode;
  const std::size_t n = std::min(Cards.size(), kMaxCards);
  p[kCount] = p[kType] = static_cast<std::uint8_t>(n);
  for (std::size_t k = 0; k < n; ++k) WriteCardGroup(p, kCards + 4 * k, Cards[k]);
  p[kSeconds] = Seconds;
  return p;
}

Settlement Settlement::Decode(const Packet& packet) {
  Settlement m;
  m.Stake = packet.U32BE(kStake);
  m.Unit = packet[kUnit];
  const std::size_t n = std::min<std::size_t>(packet[kCount], kMaxCards);
  // CardAt skips the seat group at 24..27: card 1 is read from 28, and card 7 from 52..55, below
  // the place byte at 60.
  for (std::size_t k = 0; k < n; ++k) ReadCard(packet, CardAt(k), m.RemainingCards);
  m.Seat = packet[kSeat] & 15;
  m.Place = packet[kPlace];
  const std::uint8_t outcome = packet[kOutcome];
  if (outcome == kWon || outcome == kLost) m.Outcome = outcome;
  m.Total = ReadMagnitude(packet, kTotal);
  m.FinalAmount = ReadMagnitude(packet, kFinalAmount);
  m.Level = packet[kLevel];
  return m;
}

Packet Settlement::Encode() const {
  Packet p = MakePacket(command::kSettlement);
  p.SetU32BE(kStake, Stake);
  p[kUnit] = Unit;
  const std::size_t n = std::min(RemainingCards.size(), kMaxCards);
  p[kCount] = static_cast<std::uint8_t>(n);
  for (std::size_t k = 0; k < n; ++k) WriteCardGroup(p, CardAt(k), RemainingCards[k]);
  p[kSeat] = Seat;
  p[kPlace] = Place;
  p[kOutcome] = Outcome;
  WriteMagnitude(p, kTotal, Total);
  WriteMagnitude(p, kFinalAmount, FinalAmount);
  // A level of 0 is sent as 1, and 41 or more is sent as 40.
  p[kLevel] = std::clamp<std::uint8_t>(Level, 1, kMaxLevel);
  return p;
}

}  // namespace heming::wire
