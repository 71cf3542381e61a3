#pragma once

#include <cstdint>

namespace heming {

// The numbers the lobby and the table window exchange, always with wParam = lParam = 0.
inline constexpr std::uint32_t LobbyMsg22 = 22;      // connect to the game server
inline constexpr std::uint32_t LobbyMsg771 = 771;    // leave unless busy
inline constexpr std::uint32_t LobbyMsg1024 = 1024;  // leave
inline constexpr std::uint32_t LobbyMsg1125 = 1125;  // is a game running?
inline constexpr std::uint32_t LobbyMsg1126 = 1126;  // the client is logging in
inline constexpr std::uint32_t LobbyMsg1127 = 1127;  // a hand has been dealt

}  // namespace heming
