#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Player profiles, kept for the server's lifetime and made on first sight of an account.
namespace heming::server {

struct Profile {
  std::string account;  // single-byte text
  std::u16string nickname;
  std::string avatar;  // "m1".."m9", "w1".."w9"
  std::uint8_t sex = 1;
  std::u16string region;
  std::uint64_t points = 0;
  std::uint64_t credit = 100;
  std::uint64_t coins = 0;
  std::uint32_t login_count = 0;
  std::uint32_t disconnect_count = 0;
  std::uint32_t win_count = 0;
  std::uint32_t loss_count = 0;
  std::u16string tag;
  std::string voice_pack = "27";
  std::string voice_variant = "10";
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
