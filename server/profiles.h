#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Player profiles, kept for the server's lifetime and made on first sight of an account.
namespace heming::server {

struct Profile {
  std::string Account;  // single-byte text
  std::u16string Nickname;
  std::string Avatar;  // "m1".."m9", "w1".."w9"
  std::uint8_t Sex = 1;
  std::u16string Region;
  std::uint64_t Points = 0;
  std::uint64_t Credit = 100;
  std::uint64_t Coins = 0;
  std::uint32_t LoginCount = 0;
  std::uint32_t DisconnectCount = 0;
  std::uint32_t WinCount = 0;
  std::uint32_t LossCount = 0;
  std::u16string Tag;
  std::string VoicePack = "27";
  std::string VoiceVariant = "10";
};

inline constexpr std::uint64_t kDefaultCoins = 100000;

// The profile an account starts with, derived from its name alone.
Profile DefaultProfile(const std::string& account);

// Applies one game's result: coins by the final amount (never below zero), the win or
// loss count, and points (3 for a win, 1 otherwise).
void ApplyResult(Profile& profile, std::int64_t final_amount);

class ProfileStore {
 public:
  // The account's profile, created from DefaultProfile on first use.
  Profile& Get(const std::string& account);

 private:
  std::unordered_map<std::string, Profile> profiles_;
};

}  // namespace heming::server
