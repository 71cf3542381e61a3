#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/card_code.h"
#include "wire/game_messages.h"

namespace heming {

inline constexpr int kSeats = 4;
inline constexpr int kSeatCards = 8;
inline constexpr std::int16_t kNobody = 5;  // DeclarerPos / CounterDeclarerPos: no one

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

  // Which positions hold a player, and which of them pressed continue (their OK mark).
  std::array<bool, kSeats> Seated{};
  std::array<bool, kSeats> Ready{};

  // The session as the lobby asks after it: logging in, logged in, back after a cut.
  bool Online = false;
  bool Reconnected = false;
  bool Connecting = false;

  // Game phase.
  bool InGame = false;
  bool TableResetDone = false;
  bool ContinuePressed = false;
  std::int16_t GameNumber = 0;  // games settled since the player sat down
  bool IsSpectator = false;
  // The start / continue button takes no click: the ready packet went out, or the
  // player has not been seated again since the last game.
  bool ReadyLatched = false;

  // Turn.
  bool MyTurn = false;
  bool TurnActed = false;  // the player acted on the current turn
  bool MustPlay = false;
  bool MustLeadHeart7 = false;
  std::int16_t TurnNoticeCount = 0;
  bool TurnActive = false;
  bool PlayByRightClick = false;  // a right click plays; set with TurnActive, cleared by acting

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

  // The web panel's address from the login reply.
  std::u16string AdvertUrl;

  // Chat.
  std::int16_t ChatTarget = 0;
  std::int16_t BlinkCount = 0;

  // Per-game values kept by the game display and settlement; the resets clear them.
  std::array<std::int32_t, kSeats> ResultValues{};  // settlement, per position
  std::int16_t FinishedCount = 0;                   // places handed out this game
  std::int16_t DealSlotBase = 0;                    // first picture slot of the deal

  // The plays on the table and the per-game display state the table reset clears.
  std::array<TrickRecord, kSeats> CurrentTrick{};
  std::array<TrickRecord, kSeats> PreviousTrick{};
  std::array<std::int16_t, kSeats> PlayedCount{};  // cards played by positions 1..3
  std::int16_t SpeakingSeat = -1;                  // position whose bubble shows; < 0 none
  bool HoldsHeart7 = false;
  bool GaveUp = false;
  std::int16_t ServerTurnSeconds = 0;  // turn time as the server last sent it

  // The settlement messages of the game being settled, in arrival order (0..3 held),
  // and the signed sum of each position's final scores since the player sat down.
  std::array<wire::Settlement, kSeats> SettlementBuffer{};
  std::int16_t SettlementCount = 0;
  std::array<double, kSeats> RunningTotals{};

  // The reconnect driver's attempts after a cut, and the seconds to the next one.
  std::int16_t ReconnectAttempts = 0;
  std::int16_t ReconnectCountdown = 0;
};

// Table position of a seat relative to the own seat (SeatBlocks(0).SeatMask).
std::int16_t RelativePosition(const TableState& state, std::uint8_t mask);

// The game's part of the table reset: finishing places, cards, the plays on the table,
// the declarations and the turn flags of the last game.
void ResetTableState(TableState& state);

// The reset between games: card slots and counts, results, the game flags.
void ResetSeatState(TableState& state);

// The same without the deal slot; the connection's reset also empties its rings.
void ResetSeatStateKeepingDealSlot(TableState& state);

// Empties one position when its player leaves (no longer seated, not ready); the mask,
// tag and voice fields stay until the next player-info message for the position.
void ClearPlayer(TableState& state, int position);

}  // namespace heming
