#pragma once

#include <cstdint>

namespace heming {

// A card as the server sends it: suit nibble, rank, an unused byte, the wire id.
using CardCode = std::int32_t;

// One card place of a seat: the card and the picture control that shows it.
struct HandEntry {
  CardCode Code = 0;
  std::int16_t Slot = -1;  // -1: no picture
};

}  // namespace heming
