/*
 * Runs the client side of a SOCKS5 handshake as a step machine kept in ConnectionState.ProxyStep.
 * NextProxyRequest builds the current step's request and moves on to the step that awaits its
 * reply. TakeProxyReply judges the buffered bytes with JudgeProxyReply and then waits, fails,
 * sends the next request or, after a complete CONNECT reply, enters the packet phase and passes
 * the bytes behind the reply to DataArrival. Replies are read through the buffer's ring indices,
 * which judging never moves.
 */
#include "net/proxy_negotiation.h"

#include <array>

#include "net/transport.h"

namespace heming {

namespace {

constexpr std::uint8_t kSocksVersion = 5;
constexpr std::uint8_t kNoAuthentication = 0;
constexpr std::uint8_t kUserPassword = 2;
constexpr std::uint8_t kUserPasswordVersion = 1;
constexpr std::uint8_t kConnectCommand = 1;
constexpr std::uint8_t kIpv4Address = 1;
constexpr std::uint8_t kDomainAddress = 3;
constexpr std::uint8_t kIpv6Address = 4;
constexpr std::size_t kMaxField = 255;

// The single-byte codes of `text`; nothing when a character has none.
std::optional<std::vector<std::uint8_t>> SingleBytes(std::u16string_view text) {
  // The length must fit the single length byte that comes before the text in the authentication
  // and domain requests.
  if (text.size() > kMaxField) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (char16_t c : text) {
    // Only ASCII 1..127 passes, so each character is its own byte; a NUL or any wider character
    // rejects the whole text.
    if (c == 0 || c > 0x7F) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return bytes;
}

std::optional<std::array<std::uint8_t, 4>> DottedIpv4(std::u16string_view host) {
  std::array<std::uint8_t, 4> address{};
  std::size_t part = 0;
  int value = 0;
  std::size_t digits = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == u'.') {
      if (digits == 0 || part == 4) return std::nullopt;
      address[part++] = static_cast<std::uint8_t>(value);
      value = 0;
      digits = 0;
      continue;
    }
    // More than three digits fails even for a small value, so "0001.2.3.4" is no address and goes
    // out as a domain name.
    if (host[i] < u'0' || host[i] > u'9' || ++digits > 3) return std::nullopt;
    value = value * 10 + (host[i] - u'0');
    if (value > 255) return std::nullopt;
  }
  if (part != 4) return std::nullopt;
  return address;
}

std::uint8_t At(const ProxyBuffer& buffer, std::size_t offset) {
  return buffer.Bytes[(buffer.ProxyReadIndex + offset) % ProxyBuffer::kSize];
}

std::size_t Queued(const ProxyBuffer& buffer) {
  // Adding kSize before the modulo keeps the unsigned difference right after the writer wraps:
  // write 3 and read 1020 give 7 queued bytes.
  return (buffer.ProxyWriteIndex + ProxyBuffer::kSize - buffer.ProxyReadIndex) % ProxyBuffer::kSize;
}

// The full length of a CONNECT reply whose first bytes are in the buffer; nothing
// while its length is not known yet.
std::optional<std::size_t> ConnectReplyLength(const ProxyBuffer& buffer) {
  if (Queued(buffer) < 4) return std::nullopt;
  // The reply is version, status, reserved and address type, then the address and two port bytes:
  // IPv4 is 4+4+2 = 10 bytes, IPv6 is 4+16+2 = 22, and a domain is 4+1+length+2.
  switch (At(buffer, 3)) {
    case kIpv4Address:
      return 10;
    case kIpv6Address:
      return 22;
    case kDomainAddress:
      if (Queued(buffer) < 5) return std::nullopt;
      return 7 + static_cast<std::size_t>(At(buffer, 4));
    default:
      return 4;  // an unknown bound address: nothing more can be skipped
  }
}

ProxyReply Failed(std::uint8_t step, const std::u16string& text) {
  return ProxyReply{ProxyReply::Outcome::kFailed, step, 0, text};
}

}  // namespace

bool ProxyCredentialsFit(const LaunchParameters& launch) {
  return SingleBytes(launch.ProxyUser) && SingleBytes(launch.ProxyPassword);
}

std::optional<ProxyRequest> BuildProxyRequest(std::uint8_t step, const LaunchParameters& launch) {
  ProxyRequest request;
  switch (step) {
    case proxy_step::kGreeting:
      request.Bytes = {kSocksVersion, 2, kNoAuthentication, kUserPassword};
      request.NextStep = proxy_step::kAwaitMethod;
      return request;
    case proxy_step::kAuthentication: {
      const auto user = SingleBytes(launch.ProxyUser);
      const auto password = SingleBytes(launch.ProxyPassword);
      if (!user || !password) return std::nullopt;
      // RFC 1929 layout: version, user length, user, password length, password; SingleBytes has
      // already made both lengths fit a byte.
      request.Bytes.push_back(kUserPasswordVersion);
      request.Bytes.push_back(static_cast<std::uint8_t>(user->size()));
      request.Bytes.insert(request.Bytes.end(), user->begin(), user->end());
      request.Bytes.push_back(static_cast<std::uint8_t>(password->size()));
      request.Bytes.insert(request.Bytes.end(), password->begin(), password->end());
      request.NextStep = proxy_step::kAwaitAuthentication;
      return request;
    }
    case proxy_step::kConnect: {
      request.Bytes = {kSocksVersion, kConnectCommand, 0};
      if (const auto address = DottedIpv4(launch.ServerHost)) {
        request.Bytes.push_back(kIpv4Address);
        request.Bytes.insert(request.Bytes.end(), address->begin(), address->end());
      } else {
        const auto name = SingleBytes(launch.ServerHost);
        if (!name || name->empty()) return std::nullopt;
        request.Bytes.push_back(kDomainAddress);
        request.Bytes.push_back(static_cast<std::uint8_t>(name->size()));
        request.Bytes.insert(request.Bytes.end(), name->begin(), name->end());
      }
      // The port goes high byte first: 6000 gives 0x17, then 0x70.
      request.Bytes.push_back(static_cast<std::uint8_t>(launch.ServerPort >> 8));
      request.Bytes.push_back(static_cast<std::uint8_t>(launch.ServerPort & 0xFF));
      request.NextStep = proxy_step::kAwaitConnect;
      return request;
    }
    default:
      return std::nullopt;
  }
}

ProxyReply JudgeProxyReply(std::uint8_t step, const ProxyBuffer& buffer) {
  const bool awaited = step == proxy_step::kAwaitMethod ||
                       step == proxy_step::kAwaitAuthentication ||
                       step == proxy_step::kAwaitConnect;
  if (!awaited) return ProxyReply{ProxyReply::Outcome::kIgnored, step, 0, {}};
  // Every awaited reply starts with a version byte and a status byte, so fewer than two bytes is
  // always incomplete.
  if (Queued(buffer) < 2) return ProxyReply{ProxyReply::Outcome::kWait, step, 0, {}};
  const std::uint8_t version = At(buffer, 0);
  const std::uint8_t status = At(buffer, 1);
  if (step == proxy_step::kAwaitMethod) {
    if (version != kSocksVersion) return Failed(step, kProxyRequestFailed);
    if (status == kUserPassword) {
      // Consumed is 2 because the method reply is exactly two bytes.
      return ProxyReply{ProxyReply::Outcome::kNextRequest, proxy_step::kAuthentication, 2, {}};
    }
    if (status == kNoAuthentication) {
      return ProxyReply{ProxyReply::Outcome::kNextRequest, proxy_step::kConnect, 2, {}};
    }
    return Failed(step, kProxyRequestFailed);
  }
  if (step == proxy_step::kAwaitAuthentication) {
    // This reply carries the subnegotiation version 1, not 5, and status 0 on success.
    if (version == kUserPasswordVersion && status == 0) {
      return ProxyReply{ProxyReply::Outcome::kNextRequest, proxy_step::kConnect, 2, {}};
    }
    return Failed(step, kProxyLoginFailed);
  }
  if (version != kSocksVersion || status != 0) return Failed(step, kProxyRelayFailed);
  // The bound address ends the reply; what follows it belongs to the game.
  const std::optional<std::size_t> length = ConnectReplyLength(buffer);
  if (!length || Queued(buffer) < *length) {
    return ProxyReply{ProxyReply::Outcome::kWait, step, 0, {}};
  }
  return ProxyReply{ProxyReply::Outcome::kRelayStands, step, *length, {}};
}

std::optional<std::vector<std::uint8_t>> NextProxyRequest(ConnectionState& connection) {
  std::optional<ProxyRequest> request = BuildProxyRequest(connection.ProxyStep, connection.Launch);
  if (!request) return std::nullopt;
  // Moving to the await step and emptying the buffer before the bytes go out lets the reply be
  // judged from offset 0 against the right step.
  connection.ProxyStep = request->NextStep;
  connection.ProxyBuffer.Clear();
  return std::move(request->Bytes);
}

ProxyProgress TakeProxyReply(ConnectionState& connection) {
  ProxyProgress progress;
  const ProxyReply reply = JudgeProxyReply(connection.ProxyStep, connection.ProxyBuffer);
  switch (reply.Result) {
    case ProxyReply::Outcome::kWait:
    case ProxyReply::Outcome::kIgnored:
      return progress;
    case ProxyReply::Outcome::kFailed:
      progress.Result = ProxyProgress::Outcome::kFailed;
      progress.FailureText = reply.FailureText;
      return progress;
    case ProxyReply::Outcome::kNextRequest:
      // The request step is set first so that NextProxyRequest builds its request; when that
      // fails, the progress stays kWait and the step stays where it is.
      connection.ProxyStep = reply.Step;
      if (std::optional<std::vector<std::uint8_t>> request = NextProxyRequest(connection)) {
        progress.Result = ProxyProgress::Outcome::kSend;
        progress.Request = std::move(*request);
      }
      return progress;
    case ProxyReply::Outcome::kRelayStands:
      break;
  }
  connection.PacketPhase = true;
  ProxyBuffer& buffer = connection.ProxyBuffer;
  std::vector<std::uint8_t> rest;
  // Copies the bytes from the read index plus Consumed up to the write index before Clear drops
  // them: read 0, Consumed 10 and write 14 copy four bytes.
  for (std::size_t i = (buffer.ProxyReadIndex + reply.Consumed) % ProxyBuffer::kSize;
       i != buffer.ProxyWriteIndex; i = (i + 1) % ProxyBuffer::kSize) {
    rest.push_back(buffer.Bytes[i]);
  }
  buffer.Clear();
  if (!rest.empty()) DataArrival(connection, rest);
  progress.Result = ProxyProgress::Outcome::kRelayStands;
  return progress;
}

}  // namespace heming
