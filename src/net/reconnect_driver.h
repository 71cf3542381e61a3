#pragma once

#include <array>
#include <cstdint>

#include "wire/packet.h"

namespace heming {

// How the hidden reconnect driver paces itself. Tests scale the interval down, so
// that the give-up after 21 attempts takes a second instead of 66.
struct ReconnectSchedule {
  int AttemptIntervalMs = 3000;
  std::int16_t MaxAttempts = 21;
};

// What one tick of the attempt timer does.
enum class ReconnectAction {
  kDone,     // the socket stands again: the server's answer decides the rest
  kGiveUp,   // every attempt failed: back to the lobby with the notice
  kAttempt,  // one more attempt (counted in `attempts`)
  kStop,     // the game ended meanwhile: the driver goes idle
};
ReconnectAction ReconnectTick(bool connected, bool in_game, std::int16_t& attempts,
                              const ReconnectSchedule& schedule);

// Turns the login into the reconnect login: command 28 and the server's echo bytes.
// The change stays for every later login of this process.
void MakeReconnectLogin(Packet& login, const std::array<std::uint8_t, 2>& echo);

}  // namespace heming
