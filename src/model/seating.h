#pragma once

#include <cstdint>

#include "model/table_listener.h"
#include "model/table_state.h"
#include "wire/packet.h"
#include "wire/seating_messages.h"

// The apply step of the login and seating messages: each function takes a decoded
// message, changes the table state and tells the listener what changed, in the order
// the table shows it. No widget and no socket here.
namespace heming {

void ApplyLoginReply(TableState& state, const wire::LoginReply& message, TableListener& listener);
// `voice_seed` seeds the pick of voices once the table is full.
void ApplyPlayerInfo(TableState& state, const wire::PlayerInfo& message, TableListener& listener,
                     std::uint32_t voice_seed);
void ApplyReadyNotice(TableState& state, const wire::ReadyNotice& message, TableListener& listener);
void ApplyLeftBeforeGame(TableState& state, const wire::LeftBeforeGame& message,
                         TableListener& listener);
void ApplyDeparture(TableState& state, const wire::Departure& message, TableListener& listener);
void ApplyGameAborted(TableState& state, const wire::GameAborted& message, TableListener& listener);
void ApplyReconnectReply(TableState& state, const wire::ReconnectReply& message,
                         TableListener& listener);

// Decodes a received packet and applies it. False for the messages applied elsewhere
// (the game flow and chat) and for unknown commands, which change nothing.
bool ApplySeatingPacket(TableState& state, const Packet& packet, TableListener& listener,
                        std::uint32_t voice_seed);

// Gives every player with a sex a voice: pack "27" and a variant 10..40, no variant
// twice within one sex.
void AssignVoices(TableState& state, std::uint32_t seed);

}  // namespace heming
