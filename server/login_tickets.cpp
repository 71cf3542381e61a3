/*
 * Parses, signs and checks login tickets of the form version.expiry.nonce.mac, and loads the
 * shared secret they are signed with. Admit runs a ticket through ParseTicket, compares its MAC
 * with TicketMac under the book's secret, checks the expiry and records the nonce. Forget prunes
 * the recorded nonces. HMAC-SHA256 comes from Qt's QMessageAuthenticationCode.
 */
#include "server/login_tickets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <algorithm>
#include <charconv>
#include <vector>

namespace heming::server {

namespace {

constexpr std::size_t kNonceDigits = 32;
constexpr std::size_t kMacDigits = 64;
constexpr std::size_t kExpiryDigitsMax = 12;
// The secret file is read up to one byte past this limit, so that an oversized file can be told
// apart from one of exactly this size.
constexpr std::size_t kSecretMax = 4096;

// Uppercase digits are refused, so a MAC matches the lowercase output of toHex byte for byte.
bool IsLowerHex(std::string_view text, std::size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

QByteArray Bytes(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads until the end of the file or `limit` bytes, whichever comes first.
bool ReadUpTo(int fd, std::size_t limit, std::string& text) {
  // A read may return fewer bytes than asked, so the loop continues until end of file or the
  // limit.
  text.resize(limit);
  std::size_t have = 0;
  while (have < limit) {
    const ssize_t n = ::read(fd, text.data() + have, limit - have);
    if (n < 0) return false;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  return true;
}

}  // namespace

// Splitting stops at five pieces, so a key with four or more dots gives five parts and is refused
// just like one with too few dots.
std::optional<Ticket> ParseTicket(std::string_view key) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (parts.size() < 5) {
    const std::size_t dot = key.find('.', from);
    // At the last piece, npos as the length takes the rest of the key.
    parts.push_back(key.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  if (parts.size() != 4 || parts[0] != kTicketVersion) return std::nullopt;
  const std::string_view expiry = parts[1];
  const bool digits =
      std::all_of(expiry.begin(), expiry.end(), [](char c) { return c >= '0' && c <= '9'; });
  // At most 12 digits fit an int64 without overflow. A leading zero is refused because the MAC is
  // made over std::to_string(expiry), which would write "007" as "7" and never match.
  if (expiry.empty() || expiry.size() > kExpiryDigitsMax || expiry[0] == '0' || !digits) {
    return std::nullopt;
  }
  Ticket ticket;
  const auto [end, error] =
      std::from_chars(expiry.data(), expiry.data() + expiry.size(), ticket.Expiry);
  if (error != std::errc() || end != expiry.data() + expiry.size()) return std::nullopt;
  if (!IsLowerHex(parts[2], kNonceDigits) || !IsLowerHex(parts[3], kMacDigits)) {
    return std::nullopt;
  }
  ticket.Nonce = parts[2];
  ticket.Mac = parts[3];
  return ticket;
}

// The key and message are passed as raw bytes; toHex gives lowercase digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message) {
  return QMessageAuthenticationCode::hash(Bytes(message), Bytes(key), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::string TicketMac(std::string_view secret, std::string_view account, std::int64_t expiry,
                      std::string_view nonce) {
  // The account comes last in the signed text, after the version, expiry and nonce, joined by
  // dots.
  std::string message(kTicketVersion);
  message += '.';
  message += std::to_string(expiry);
  message += '.';
  message += nonce;
  message += '.';
  message += account;
  return HmacSha256Hex(secret, message);
}

std::string LoadTicketSecret(const std::string& path, std::string& secret) {
  // Mode and type come from fstat on the same descriptor that is then read. Every error path
  // closes it before returning.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot read ticket secret file '" + path + "'";
  struct stat info {};
  std::string text;
  std::string error;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "ticket secret file '" + path + "' is not a regular file";
  } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error = "ticket secret file '" + path +
            "' is open to group or others; make it readable by its owner only (chmod 600)";
  } else if (!ReadUpTo(fd, kSecretMax + 1, text)) {
    error = "cannot read ticket secret file '" + path + "'";
  }
  ::close(fd);
  if (!error.empty()) return error;
  if (text.size() > kSecretMax) {
    return "ticket secret file '" + path + "' is longer than " + std::to_string(kSecretMax) +
           " bytes";
  }
  // A final line end is the editor's, not the secret's.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return "ticket secret file '" + path + "' is empty";
  // `secret` is written only on success.
  secret = std::move(text);
  return {};
}

std::string_view VerdictText(TicketVerdict verdict) {
  switch (verdict) {
    case TicketVerdict::kGood:
      return "good ticket";
    case TicketVerdict::kMalformed:
      return "not a ticket";
    case TicketVerdict::kForged:
      return "ticket with a wrong signature";
    case TicketVerdict::kExpired:
      return "expired ticket";
    case TicketVerdict::kReplayed:
      return "ticket used before";
  }
  // Reached only for a value outside the enum.
  return "ticket";
}

TicketVerdict TicketBook::Admit(std::string_view account, std::string_view key, std::int64_t now) {
  const std::optional<Ticket> ticket = ParseTicket(key);
  if (!ticket) return TicketVerdict::kMalformed;
  // The MAC is checked before expiry and replay, so a forged ticket never adds its nonce to used_.
  // Nonces are keyed on their own, not per account.
  if (!SameSecretText(ticket->Mac, TicketMac(secret_, account, ticket->Expiry, ticket->Nonce))) {
    return TicketVerdict::kForged;
  }
  // A ticket whose expiry equals `now` is still good.
  if (ticket->Expiry < now) return TicketVerdict::kExpired;
  if (!used_.emplace(ticket->Nonce, ticket->Expiry).second) return TicketVerdict::kReplayed;
  return TicketVerdict::kGood;
}

void TicketBook::Forget(std::int64_t now) {
  // Dropping these entries cannot let a replay through, since a ticket with expiry before `now` is
  // refused as expired before its nonce is looked up.
  std::erase_if(used_, [now](const auto& entry) { return entry.second < now; });
}

bool SameSecretText(std::string_view a, std::string_view b) {
  // Only a length difference returns early; equal lengths always walk every byte.
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace heming::server
