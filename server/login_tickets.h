#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Login tickets: the lobby signs "account, expiry, nonce" with a secret it shares with
// the server, and the client presents the ticket as its login key.
namespace heming::server {

inline constexpr std::string_view kTicketVersion = "t1";

struct Ticket {
  std::int64_t Expiry = 0;  // seconds since 1970
  std::string Nonce;        // 32 lowercase hexadecimal digits
  std::string Mac;          // 64 lowercase hexadecimal digits
};

// Reads "t1.EXPIRY.NONCE.MAC"; nothing when the text is not of that form.
std::optional<Ticket> ParseTicket(std::string_view key);

// The ticket's MAC as lowercase hexadecimal: HMAC-SHA256 over "t1.EXPIRY.NONCE.ACCOUNT".
std::string TicketMac(std::string_view secret, std::string_view account, std::int64_t expiry,
                      std::string_view nonce);

// Lowercase hexadecimal HMAC-SHA256 of `message` under `key`.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

// Reads the shared secret. The file must be a regular file that neither group nor others
// may read or write, and must hold at least one byte besides a final line end. Returns an
// error text, empty on success.
std::string LoadTicketSecret(const std::string& path, std::string& secret);

enum class TicketVerdict { kGood, kMalformed, kForged, kExpired, kReplayed };

std::string_view VerdictText(TicketVerdict verdict);

// Checks tickets and remembers their nonces until they expire, so that each is good once.
class TicketBook {
 public:
  explicit TicketBook(std::string secret) : secret_(std::move(secret)) {}

  // Judges a ticket for a login of `account` at `now`; a good ticket is used up.
  TicketVerdict Admit(std::string_view account, std::string_view key, std::int64_t now);
  // Forgets the nonces of tickets that have expired by `now`.
  void Forget(std::int64_t now);

 private:
  std::string secret_;
  std::map<std::string, std::int64_t, std::less<>> used_;  // nonce -> expiry
};

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameSecretText(std::string_view a, std::string_view b);

}  // namespace heming::server
