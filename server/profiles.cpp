#include "server/profiles.h"

#include <array>

namespace heming::server {

namespace {

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

constexpr std::array<std::u16string_view, 8> kRegions = {u"北京", u"上海", u"天津", u"广州",
                                                         u"杭州", u"南京", u"成都", u"西安"};

}  // namespace

Profile DefaultProfile(const std::string& account) {
  const std::uint64_t h = Fnv1a(account);
  Profile p;
  p.Account = account;
  p.Nickname.assign(account.begin(), account.end());
  p.Sex = static_cast<std::uint8_t>(1 + h % 2);
  p.Avatar = std::string(p.Sex == 1 ? "m" : "w") + std::to_string(1 + (h / 2) % 9);
  p.Region = std::u16string(kRegions[(h / 32) % kRegions.size()]);
  p.Points = (h / 256) % 2000;
  p.Coins = kDefaultCoins;
  p.Tag = u"新手";
  return p;
}

void ApplyResult(Profile& profile, std::int64_t final_amount) {
  if (final_amount > 0) {
    profile.Coins += static_cast<std::uint64_t>(final_amount);
    ++profile.WinCount;
    profile.Points += 3;
    return;
  }
  const auto loss = static_cast<std::uint64_t>(-final_amount);
  profile.Coins = profile.Coins > loss ? profile.Coins - loss : 0;
  if (final_amount < 0) ++profile.LossCount;
  profile.Points += 1;
}

Profile& ProfileStore::Get(const std::string& account) {
  auto it = profiles_.find(account);
  if (it == profiles_.end()) it = profiles_.emplace(account, DefaultProfile(account)).first;
  return it->second;
}

}  // namespace heming::server
