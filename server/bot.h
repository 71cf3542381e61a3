#pragma once

#include <cstdint>
#include <vector>

#include "server/game.h"

// What a computer player does. Decisions come from the hint search of the card rules.
namespace heming::server {

// The declaration choice of a seat the game awaits: "宣" only with both jokers and at
// most three different natural ranks, "反宣" only with both jokers; else decline.
std::uint8_t BotDeclaration(const Game& game, int seat);

struct BotMove {
  bool Pass = true;
  std::vector<std::uint8_t> WireIds;
};

// The current seat's move: lead the lowest group, follow with the cheapest beating play
// the follow hint proposes, else pass.
BotMove BotTurn(const Game& game, int seat);

}  // namespace heming::server
