/*
 * Paces the hidden reconnect by deciding what each timer tick does, and rewrites a login packet
 * into the reconnect login.
 */
#include "net/reconnect_driver.h"

#include "wire/protocol.h"

namespace heming {

ReconnectAction ReconnectTick(bool connected, bool in_game, std::int16_t& attempts,
                              const ReconnectSchedule& schedule) {
  // A standing socket wins over the attempt limit, and the limit wins over a finished game;
  // attempts grows only on kAttempt.
  if (connected) return ReconnectAction::kDone;
  if (attempts >= schedule.MaxAttempts) return ReconnectAction::kGiveUp;
  if (!in_game) return ReconnectAction::kStop;
  ++attempts;
  return ReconnectAction::kAttempt;
}

void MakeReconnectLogin(Packet& login, const std::array<std::uint8_t, 2>& echo) {
  login[Packet::kCommand] = command::kReconnectLogin;
  login[Packet::kEcho] = echo[0];
  login[Packet::kEcho + 1] = echo[1];
}

}  // namespace heming
