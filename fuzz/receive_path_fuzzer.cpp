// The client's receive path without widgets: arbitrary bytes arrive in uneven chunks,
// the receive ring cuts them into packets, and every packet goes through the same steps
// as the dispatcher's (echo and log, seating, game flow, chat) into a real table state.
// A packet of command kAction is not sent on: it stands for a click of the player
// between two packets, so that plays, passes and declarations meet any state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "model/chat.h"
#include "model/game_flow.h"
#include "model/hand_play.h"
#include "model/seating.h"
#include "net/connection_state.h"
#include "net/traffic_log.h"
#include "net/transport.h"
#include "wire/protocol.h"

namespace heming {
namespace {

constexpr std::uint8_t kAction = 0xFF;

bool IsPosition(int position) { return position >= 0 && position < kSeats; }

// Checks what a table window relies on when it draws a call: positions and card slots
// inside the arrays it indexes with them.
class CheckingListener : public TableListener, public GameListener, public ChatListener {
 public:
  explicit CheckingListener(const TableState& state) : state_(state) {}

  void LoginAnswered() override {}
  void LoginRefused(const std::u16string&) override {}
  void LoginAccepted() override {}
  void DuplicateSeat() override {}
  bool TableFilled() override { return true; }
  void PlayerShown(int position) override { CheckSeat(position); }
  void ReadyMarkShown(int position) override { CheckSeat(position); }
  void TableCleared() override {}
  void VoicesAssigned() override {}
  void SystemLine(const std::u16string&) override {}
  void StartCountdownStopped() override {}
  void SeatEmptied(int position) override { CheckSeat(position); }
  void PlayerLeft(const std::u16string&, bool) override {}
  void OwnSeatLeft(bool) override {}
  void SpectatingOver() override {}
  void CoinShortage(const std::u16string&) override {}
  void GameAborted(const std::u16string&) override {}
  void ReconnectAccepted() override {}
  void ReconnectRefused() override {}

  void DealStarted() override {}
  void CardDealt(int k) override { FUZZ_REQUIRE(k >= 0 && k < kSeatCards); }
  void DealFinished() override { CheckSeat(0); }
  void DeclarationShown(int position, bool, bool, bool) override {
    FUZZ_REQUIRE(IsPosition(position));
  }
  void DeclarationCleared() override {}
  void TurnCleared(bool) override {
    for (int p = 0; p < kSeats; ++p) CheckTrick(state_.CurrentTrick[p]);
  }
  void SeatPassed(int position, bool) override {
    FUZZ_REQUIRE(IsPosition(position));
    CheckTrick(state_.CurrentTrick[position]);
  }
  void OwnTrickCleared() override {
    CheckTrick(state_.PreviousTrick[0]);
    CheckTrick(state_.CurrentTrick[0]);
  }
  void OwnButtonsShown(bool, bool, bool, bool) override {}
  void ClockMoved(int position) override { FUZZ_REQUIRE(IsPosition(position)); }
  void SeatPlayStarting(int position) override {
    FUZZ_REQUIRE(IsPosition(position));
    CheckTrick(state_.PreviousTrick[position]);
    CheckTrick(state_.CurrentTrick[position]);
  }
  void SeatPlayShown(int position, int) override {
    CheckSeat(position);
    CheckTrick(state_.CurrentTrick[position]);
  }
  void TurnCountdownStarted() override {}
  void SettlementArrived() override {}
  void SettlementShown(const SettlementBoard&) override {
    for (int p = 0; p < kSeats; ++p) CheckSeat(p);
  }

  void ChatVoicePlayed(const std::u16string&) override {}
  void ChatShown(const std::vector<std::u16string>&, const std::u16string&) override {}
  void ChatBlinkStarted() override {}

 private:
  void CheckSeat(int position) const {
    FUZZ_REQUIRE(IsPosition(position));
    const SeatBlock& seat = state_.SeatBlocks[position];
    FUZZ_REQUIRE(seat.CardCount >= 0 && seat.CardCount <= kSeatCards);
  }
  static void CheckTrick(const TrickRecord& trick) {
    FUZZ_REQUIRE(trick.Count >= 0 && trick.Count <= static_cast<int>(trick.Slots.size()));
  }

  const TableState& state_;
};

// The own hand with the cards whose bit is set in `raised` lifted.
class RaisedCards : public CardSelection {
 public:
  explicit RaisedCards(std::uint32_t raised) : raised_(raised) {}
  bool IsSelected(std::int16_t slot) const override {
    return slot >= 0 && slot < 32 && (raised_ >> slot & 1) != 0;
  }
  void RaiseForHint(std::int16_t slot) override {
    if (slot >= 0 && slot < 32) raised_ |= 1u << slot;
  }

 private:
  std::uint32_t raised_;
};

// A click of the player: byte 15 picks the button, bytes 16..19 the raised slots.
void Act(TableState& state, const Packet& packet) {
  RaisedCards selection(packet.U32LE(Packet::kPayload));
  switch (packet.SubCommand() % 7) {
    case 0:
      ChooseDeclaration(state, packet[Packet::kPayload + 4] % 4);
      break;
    case 1:
      SubmitPlay(state, selection);
      break;
    case 2:
      PassTurn(state);
      break;
    case 3:
      GiveUp(state);
      break;
    case 4:
      HintLead(state, selection);
      break;
    case 5:
      HintFollow(state, selection);
      break;
    default:
      SortSeatHand(state, packet[Packet::kPayload + 4] % 6, packet[Packet::kPayload + 5] % 10);
      break;
  }
}

}  // namespace
}  // namespace heming

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  static TableState state;
  static ConnectionState connection;
  state = TableState{};
  connection.ReceiveRing.Clear();
  connection.EchoBytes = {};
  connection.PacketPhase = true;
  CheckingListener listener(state);
  const std::span<const std::uint8_t> bytes(data, size);
  // Chunks of 1, 300, 17, 600, ... bytes: packets arrive split and several at once.
  static constexpr std::size_t kChunks[] = {1, 300, 17, 600, 271, 544, 5};
  std::size_t at = 0;
  for (std::size_t c = 0; at < bytes.size(); ++c) {
    const std::size_t length = std::min(kChunks[c % std::size(kChunks)], bytes.size() - at);
    if (DataArrival(connection, bytes.subspan(at, length)) != ArrivalResult::kStored) break;
    at += length;
    Packet packet;
    while (TakeReceivedPacket(connection, packet)) {
      if (packet.Command() == kAction) {
        Act(state, packet);
        continue;
      }
      NoteReceivedPacket(connection, packet);
      TrafficLog::FormatLine(false, packet);
      if (ApplySeatingPacket(state, packet, listener, 1)) continue;
      if (ApplyGamePacket(state, packet, listener)) continue;
      if (packet.Command() == command::kChat) {
        OnChatMessage(state, wire::Chat::Decode(packet), listener);
      }
    }
  }
  return 0;
}
