#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game_listener.h"
#include "model/hand_play.h"
#include "model/table_state.h"
#include "wire/game_messages.h"
#include "wire/packet.h"

// The apply step of the game-flow messages (deal, declaration notice, turn notice,
// settlement) and the player's actions in a game, as model operations that return the
// packet to send. No widget and no socket here.
namespace heming {

void ApplyDeal(TableState& state, const wire::Deal& message, GameListener& listener);
// Only the first 宣 and the first 反宣 of a game count.
void ApplyDeclarationNotice(TableState& state, const wire::DeclarationNotice& message,
                            GameListener& listener);
// `played_type` is byte 18 of the notice, the combination type of its play.
void ApplyTurnNotice(TableState& state, const wire::TurnNotice& message, int played_type,
                     GameListener& listener);
// Collects the four settlement messages; the fourth settles the game.
void ApplySettlement(TableState& state, const wire::Settlement& message, GameListener& listener);

// Decodes a received game-flow packet and applies it; false for other commands.
bool ApplyGamePacket(TableState& state, const Packet& packet, GameListener& listener);

// The player chose a declaration button in `button_state` (0 pass, 1 宣, 2 反宣). The
// choice packet, or nothing for another state. Ends the declaration countdown.
std::optional<Packet> ChooseDeclaration(TableState& state, int button_state);

// What the play action did.
struct PlayOutcome {
  enum Result { kRefused, kNotSent, kSent };
  Result Outcome = kRefused;
  Packet Play;                      // kSent: the play packet
  std::vector<std::int16_t> Slots;  // kSent: the played pictures, in play order
  bool Finished = false;            // kSent: the hand is empty and a badge was handed out
};

// The play action: checks the raised cards against the rules. Refused: nothing changes.
// Accepted while TurnActive: TurnActive goes first (no second play can be queued), the
// play becomes LastPlay and the own CurrentTrick, and the cards leave the hand.
// Accepted while the turn is over: only the countdown is reset and nothing is sent.
PlayOutcome SubmitPlay(TableState& state, const CardSelection& selection);

// The pass button: the pass packet while TurnActive (which stays set), else nothing.
std::optional<Packet> PassTurn(TableState& state);

// The give-up button: the give-up packet while TurnActive, else nothing. GaveUp holds
// for the rest of the game.
std::optional<Packet> GiveUp(TableState& state);

// "text" followed by blanks up to `width` characters.
std::u16string PadRight(std::u16string text, std::size_t width);

// The title of a level 1..40 ("第一级" .. "第四十级"); empty outside.
std::u16string LevelTitle(int level);

}  // namespace heming
