#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wire/packet.h"
#include "wire/protocol.h"

// The messages the client sends, and the chat the server relays back. Each struct lists
// its fields in the order of the packet; Decode reads and Encode writes only the bytes
// named here. Seat is byte 6 whole: the sender's own mask, which the server checks
// against the connection's seat as it is.
namespace heming::wire {

// 18, the login.
struct Login {
  static constexpr std::size_t kAccount = 16;
  static constexpr std::size_t kAccountLength = 16;
  static constexpr std::size_t kKey = 32;
  static constexpr std::size_t kKeyLength = 240;

  std::u16string Account;  // single-byte text
  // The key's bytes up to the first 0, undecoded: the server compares them with its key
  // file byte for byte.
  std::string Key;

  static Login Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const Login&, const Login&) = default;
};

// 28, the reconnect login: the login with the session token last received. The key
// ends where the token starts.
struct ReconnectLogin {
  static constexpr std::size_t kAccount = Login::kAccount;
  static constexpr std::size_t kAccountLength = Login::kAccountLength;
  static constexpr std::size_t kKey = Login::kKey;
  static constexpr std::size_t kToken = Packet::kEcho;
  static constexpr std::size_t kKeyLength = kToken - kKey;

  std::u16string Account;
  std::string Key;
  std::uint16_t Token = 0;  // little-endian

  static ReconnectLogin Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const ReconnectLogin&, const ReconnectLogin&) = default;
};

// 24, keep-alive.
struct KeepAlive {
  static constexpr std::size_t kSeat = 6;

  std::uint8_t Seat = 0;

  static KeepAlive Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const KeepAlive&, const KeepAlive&) = default;
};

// 16, continue (ready for the next game) or leave the table.
struct SeatChange {
  static constexpr std::size_t kSeat = 6;
  static constexpr std::size_t kSubCode = 15;

  std::uint8_t Seat = 0;
  std::uint8_t SubCode = command::kContinue;  // command::kContinue or command::kLeave

  static SeatChange Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const SeatChange&, const SeatChange&) = default;
};

// 2, the seat's answer to a declaration stage.
struct Declaration {
  static constexpr std::size_t kSeat = 6;
  static constexpr std::size_t kChoice = 11;

  std::uint8_t Seat = 0;
  std::uint8_t Choice = 0;  // command::DeclarationChoice

  static Declaration Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const Declaration&, const Declaration&) = default;
};

// 7, the seat's turn: a pass, a play or a give-up.
struct PlayAction {
  static constexpr std::size_t kSeat = 6;
  static constexpr std::size_t kAction = 15;
  static constexpr std::size_t kGiveUpMark = 16;  // 1 in a give-up
  static constexpr std::size_t kCount = 17;       // 1 in a give-up
  static constexpr std::size_t kType = 18;        // the combination type: the count
  static constexpr std::size_t kWireIds = 20;     // one byte per card
  static constexpr std::size_t kHeart7Slot = 20;  // in a give-up
  static constexpr std::size_t kMaxCards = 4;

  std::uint8_t Seat = 0;
  std::uint8_t Action = command::kPass;  // command::kPass, kPlayCards or kGiveUp
  // A play's cards. Decode leaves it empty unless the count is 1..4: such a play is
  // refused.
  std::vector<std::uint8_t> WireIds;
  std::uint8_t Heart7Slot = 0;  // a give-up's picture slot of the hearts 7; unused

  static PlayAction Decode(const Packet& packet);
  // Writes at most four wire ids.
  Packet Encode() const;
  friend bool operator==(const PlayAction&, const PlayAction&) = default;
};

// 19, chat: the client's message, and the same bytes relayed by the server with Seat
// the sender's mask.
struct Chat {
  static constexpr std::size_t kSeat = 6;
  static constexpr std::size_t kVoice = 9;
  static constexpr std::size_t kAddressee = 11;
  static constexpr std::size_t kVoiceLetter = 13;
  static constexpr std::size_t kVoiceNumber = 15;
  static constexpr std::size_t kText = 16;
  static constexpr std::size_t kTextLength = 200;

  std::uint8_t Seat = 0;
  std::uint8_t Voice = 0;      // 1: the message plays a voice
  std::uint8_t Addressee = 0;  // a seat mask; 0 for everybody
  std::uint8_t VoiceLetter = 0;
  std::uint8_t VoiceNumber = 0;
  // The text's bytes as sent: the server relays them unchanged, bytes after the text's
  // end included, so they stay undecoded here.
  std::array<std::uint8_t, kTextLength> TextBytes{};

  // The text as mixed text.
  std::u16string Text() const;
  // Replaces the text by the client's chat rule (WriteChatText): at most 100 characters.
  void SetText(std::u16string_view text);

  static Chat Decode(const Packet& packet);
  Packet Encode() const;
  friend bool operator==(const Chat&, const Chat&) = default;
};

}  // namespace heming::wire
