#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/launch_parameters.h"
#include "net/packet.h"
#include "net/rings.h"
#include "net/tick_tasks.h"
#include "net/traffic_log.h"
#include "rules/card_code.h"
#include "table/picture_tables.h"

namespace heming {

inline constexpr int kSeats = 4;
inline constexpr int kSeatCards = 8;
inline constexpr std::int16_t kNobody = 5;
inline constexpr int kReadyButton =
    2;  // the toolbar's start / continue button  // DeclarerPos / CounterDeclarerPos: no one

// A server seat named by one bit (1, 2, 4, 8); 0 = not assigned yet.
using SeatMask = std::uint8_t;

// 0..3 for masks 1, 2, 4, 8: how often the mask halves while above 1. Several bits
// give the highest one; 0 gives 0.
std::uint8_t SeatIndex(std::uint16_t mask);

struct SeatBlock {
  std::u16string AccountId;
  std::uint8_t SeatMask = 0;
  std::int16_t PlayAreaX = 0;
  std::int16_t PlayAreaY = 0;
  std::array<HandEntry, kSeatCards> Cards{};
  std::int16_t CardCount = 0;
  std::int16_t FinishPlace = 0;  // 1..3 once finished; 4 = still playing (set by the reset)
};

struct PlayerRecord {
  std::u16string NickName;
  std::u16string AvatarCode;
  std::uint8_t Sex = 0;
  std::u16string Region;
  double Points = 0;
  double Credit = 0;
  double Coins = 0;
  std::u16string LevelTitle;
  std::int32_t LoginCount = 0;
  std::int32_t DisconnectCount = 0;
  std::int32_t WinCount = 0;
  std::int32_t LossCount = 0;
  std::u16string Tag;
  std::u16string VoicePack;
  std::u16string VoiceVariant;
  std::uint8_t VoiceKind = 0;
};

// The pictures one seat has on the table: those of its latest play, or of the play
// before it (picture slots in play order and their count).
struct TrickRecord {
  std::array<std::int16_t, 27> Slots{};
  std::int16_t Count = 0;
  bool operator==(const TrickRecord&) const = default;
};

// The client's one picture of the table. A single instance, owned by the
// application and handed to every routine that reads or changes it.
struct TableState {
  // Seats, indexed by table position (0 = own seat, then left, across, right).
  std::array<SeatBlock, kSeats> SeatBlocks{};
  std::array<PlayerRecord, kSeats> Players{};
  std::int16_t SeatedCount = 0;
  std::int16_t PlayerInfoCount = 0;

  // Connection.
  bool Online = false;
  bool Reconnected = false;
  bool Connecting = false;
  std::array<std::uint8_t, 2> EchoBytes{};
  std::int32_t IdleTicks = 0;

  // Game phase.
  bool InGame = false;
  bool TableResetDone = false;
  bool ContinuePressed = false;
  std::int16_t GameNumber = 0;  // games settled since the player sat down
  bool IsSpectator = false;

  // Turn.
  bool MyTurn = false;
  bool TurnActed = false;  // the player acted on the current turn
  bool MustPlay = false;
  bool MustLeadHeart7 = false;
  std::int16_t TurnNoticeCount = 0;
  bool TurnActive = false;

  // Card rules: the play to beat, the last combination check, where the lead hint starts.
  ::heming::LastPlay LastPlay;
  ::heming::CheckedPlay CheckedPlay;
  std::int16_t HintCursor = 0;

  // Declarations.
  bool DeclarePhase = false;
  std::int16_t DeclarerPos = kNobody;
  std::int16_t CounterDeclarerPos = kNobody;
  std::int16_t DeclareDefault = 0;
  bool DeclareFirstPass = false;

  // Countdowns, in whole seconds.
  std::int16_t CountdownSeconds = 0;
  std::int16_t TurnSeconds = 0;
  std::int16_t DeclareSeconds = 0;
  std::int16_t DeclareTicks = 0;

  // Hide key.
  bool HideKeyUsed = false;
  bool HiddenMode = false;
  bool HiddenFastTimer = false;
  std::int16_t TimeoutLimit = 0;
  std::int16_t TimeoutCount = 0;

  // Display.
  float ScaleX = 1.0f;
  float ScaleY = 1.0f;
  std::u16string AdvertUrl;
  PictureTables Pictures;  // built once at start-up for ScaleX

  // Chat.
  std::u16string ChatOutText;
  std::int16_t ChatTarget = 0;
  std::int16_t BlinkCount = 0;

  // Toolbar click latches; only entry 2 (continue) is read.
  std::array<bool, 9> ToolbarLatch{};
  bool ReadyPictureFresh = false;  // the ready button shows its idle picture

  // Per-game values kept by the game display and settlement; the resets clear them.
  std::array<std::int32_t, kSeats> ResultValues{};  // settlement, per position
  std::int16_t FinishedCount = 0;                   // places handed out this game
  std::int16_t DealSlotBase = 0;                    // first picture slot of the deal

  // Table display: layout values and the per-game display state the table reset clears.
  std::int16_t HandTop = 0;         // Top of every unraised own card
  std::int16_t DealLeft = 0;        // Left of hand slot 0 after the deal
  std::int16_t DealSourceLeft = 0;  // where each dealt card starts its slide
  std::array<TrickRecord, kSeats> CurrentTrick{};
  std::array<TrickRecord, kSeats> PreviousTrick{};
  std::array<std::int16_t, kSeats> PlayedCount{};  // cards played by positions 1..3
  std::int16_t SpeakingSeat = -1;                  // position whose bubble shows; < 0 none
  bool HoldsHeart7 = false;
  bool GaveUp = false;
  std::array<bool, 7> ActionHover{};           // action buttons showing their hover picture
  std::array<bool, 9> HoverShown{};            // toolbar buttons showing their hover picture
  std::array<std::int16_t, 4> DeclareState{};  // declaration buttons: 0 pass, 1 宣, 2 反宣
  std::int16_t ServerTurnSeconds = 0;          // turn time as the server last sent it
  std::int16_t ReconnectAttempts = 0;
  std::int16_t ReconnectCountdown = 0;

  // Connection data from the lobby's command line, and the login packet built from
  // it once; it is sent again after a proxy handshake or a reconnect.
  LaunchParameters Launch;
  Packet LoginPacket;

  // Transport: the packet rings, the proxy handshake buffer and the tick tasks.
  ::heming::SendRing SendRing;
  ::heming::ReceiveRing ReceiveRing;
  ::heming::ProxyBuffer ProxyBuffer;
  bool PacketPhase = false;  // received bytes belong to the game, not the proxy
  ::heming::TickTasks Tasks;
  ::heming::TrafficLog TrafficLog;
};

// Table position of a seat relative to the own seat (SeatBlocks(0).SeatMask).
std::int16_t RelativePosition(const TableState& state, std::uint8_t mask);

// The reset between games: card slots and counts, results, the game flags.
void ResetSeatState(TableState& state);

// The same without the deal slot, and both packet rings emptied (queued and
// half-received packets are discarded).
void ResetSeatStateFull(TableState& state);

// Empties one position when its player leaves; the mask, tag and voice fields stay
// until the next player-info message for the position.
void ClearPlayer(TableState& state, int position);

// Blocks the thread without processing window events.
void SleepSeconds(float seconds);

}  // namespace heming
