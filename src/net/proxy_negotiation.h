#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/connection_state.h"
#include "net/launch_parameters.h"
#include "net/rings.h"

namespace heming {

// The steps of the SOCKS5 handshake (RFC 1928, with RFC 1929 user and password).
namespace proxy_step {
inline constexpr std::uint8_t kIdle = 0;
inline constexpr std::uint8_t kGreeting = 1;
inline constexpr std::uint8_t kAwaitMethod = 2;
inline constexpr std::uint8_t kAuthentication = 3;
inline constexpr std::uint8_t kAwaitAuthentication = 4;
inline constexpr std::uint8_t kConnect = 5;
inline constexpr std::uint8_t kAwaitConnect = 6;
}  // namespace proxy_step

inline const std::u16string kProxyRequestFailed = u"请求代理失败！";
inline const std::u16string kProxyLoginFailed = u"代理服务器用户验证失败！";
inline const std::u16string kProxyRelayFailed = u"通过代理连接主站失败！";

// True when the user name and the password can go to the proxy: every character has
// a single-byte code and each is at most 255 bytes long.
bool ProxyCredentialsFit(const LaunchParameters& launch);

// The request of `step` (greeting, authentication or CONNECT) and the step that
// awaits its reply; nothing for the other steps, or when the launch line's values do
// not fit the request. A ServerHost that is not a dotted IPv4 address goes as a
// domain name.
struct ProxyRequest {
  std::vector<std::uint8_t> Bytes;
  std::uint8_t NextStep = proxy_step::kIdle;
};
std::optional<ProxyRequest> BuildProxyRequest(std::uint8_t step, const LaunchParameters& launch);

// What the bytes in the proxy buffer mean for the handshake at `step`.
struct ProxyReply {
  enum class Outcome {
    kWait,         // the reply is not complete yet
    kNextRequest,  // send the request of Step
    kRelayStands,  // the game's packets may flow; Consumed bytes were the reply
    kFailed,       // show FailureText and close the socket
    kIgnored,      // no reply is awaited at this step
  };
  Outcome Result = Outcome::kIgnored;
  std::uint8_t Step = proxy_step::kIdle;
  std::size_t Consumed = 0;
  std::u16string FailureText;
};
ProxyReply JudgeProxyReply(std::uint8_t step, const ProxyBuffer& buffer);

// The request of the connection's current step, with the step moved on to the one
// that awaits its reply and the proxy buffer emptied for that reply; nothing when
// there is no request to send.
std::optional<std::vector<std::uint8_t>> NextProxyRequest(ConnectionState& connection);

// Takes the proxy's reply from the bytes buffered so far. Once the relay stands the
// packet phase begins, and the bytes that came behind the reply already belong to the
// game: they go to the receive ring.
struct ProxyProgress {
  enum class Outcome {
    kWait,         // nothing to do until more bytes arrive
    kSend,         // send Request
    kRelayStands,  // log in
    kFailed,       // show FailureText and close the socket
  };
  Outcome Result = Outcome::kWait;
  std::vector<std::uint8_t> Request;
  std::u16string FailureText;
};
ProxyProgress TakeProxyReply(ConnectionState& connection);

}  // namespace heming
