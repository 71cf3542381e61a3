/*
 * Checks the SOCKS5 proxy handshake. BuildProxyRequest makes the request for an odd step (1
 * greeting, 3 username/password, 5 CONNECT) from the launch parameters and names the step that
 * waits for its reply. JudgeProxyReply reads that reply from the wrapping ProxyBuffer at an even
 * step; it then waits, moves to the next request, fails with a text, or reports that the relay
 * stands along with how many bytes it used. The step number is the only state passed between the
 * two calls.
 */
#include "net/proxy_negotiation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heming {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = ProxyReply::Outcome;

// The proxy credentials default to "ann" and "pw", so the cases that only need a host and port
// stay short.
LaunchParameters Launch(std::u16string host, std::uint16_t port, std::u16string user = u"ann",
                        std::u16string password = u"pw") {
  LaunchParameters launch;
  launch.ServerHost = std::move(host);
  launch.ServerPort = port;
  launch.ProxyUser = std::move(user);
  launch.ProxyPassword = std::move(password);
  return launch;
}

// Placing both indexes at start lets a reply begin anywhere in the buffer, including just before
// its end.
ProxyBuffer Buffer(const Bytes& bytes, std::size_t start = 0) {
  ProxyBuffer buffer;
  buffer.ProxyReadIndex = buffer.ProxyWriteIndex = start;
  EXPECT_TRUE(buffer.Append(bytes));
  return buffer;
}

TEST(ProxyRequestTest, BuildsEachRequestByHand) {
  struct Case {
    const char* name;
    std::uint8_t step;
    LaunchParameters launch;
    Bytes bytes;
    std::uint8_t next;
  };
  // The greeting offers two methods, 0 and 2. Ports go high byte first: 443 = 1 * 256 + 187 gives
  // 1, 187, and 4000 = 15 * 256 + 160. A host that is not four parts of 0..255 goes as address
  // type 3 with a length byte.
  const Case cases[] = {
      {"greeting", 1, Launch(u"10.0.0.5", 443), {5, 2, 0, 2}, 2},
      {"authentication",
       3,
       Launch(u"10.0.0.5", 443, u"ann", u"pw"),
       {1, 3, 'a', 'n', 'n', 2, 'p', 'w'},
       4},
      {"empty password", 3, Launch(u"10.0.0.5", 443, u"u", u""), {1, 1, 'u', 0}, 4},
      {"connect IPv4", 5, Launch(u"10.0.0.5", 443), {5, 1, 0, 1, 10, 0, 0, 5, 1, 187}, 6},
      {"connect high port",
       5,
       Launch(u"127.0.0.1", 65535),
       {5, 1, 0, 1, 127, 0, 0, 1, 255, 255},
       6},
      {"connect by name",
       5,
       Launch(u"game.example", 4000),
       {5, 1, 0, 3, 12, 'g', 'a', 'm', 'e', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', 15, 160},
       6},
      {"five parts is a name",
       5,
       Launch(u"1.2.3.4.5", 1),
       {5, 1, 0, 3, 9, '1', '.', '2', '.', '3', '.', '4', '.', '5', 0, 1},
       6},
      {"part above 255 is a name",
       5,
       Launch(u"1.2.3.256", 1),
       {5, 1, 0, 3, 9, '1', '.', '2', '.', '3', '.', '2', '5', '6', 0, 1},
       6},
  };
  for (const Case& c : cases) {
    const std::optional<ProxyRequest> request = BuildProxyRequest(c.step, c.launch);
    ASSERT_TRUE(request.has_value()) << c.name;
    EXPECT_EQ(request->Bytes, c.bytes) << c.name;
    EXPECT_EQ(request->NextStep, c.next) << c.name;
  }
}

TEST(ProxyRequestTest, RefusesWhatCannotBeSentFaithfully) {
  struct Case {
    const char* name;
    std::uint8_t step;
    LaunchParameters launch;
  };
  // A user of 256 bytes cannot fit the one-byte length. Steps 0 and 2 have no request to build.
  const Case cases[] = {
      {"user without a single-byte code", 3, Launch(u"10.0.0.5", 1, u"张三", u"pw")},
      {"password without a single-byte code", 3, Launch(u"10.0.0.5", 1, u"ann", u"密码")},
      {"user of 256 bytes", 3, Launch(u"10.0.0.5", 1, std::u16string(256, u'a'), u"pw")},
      {"empty host", 5, Launch(u"", 1)},
      {"host without a single-byte code", 5, Launch(u"游戏.cn", 1)},
      {"no request at step 0", 0, Launch(u"10.0.0.5", 1)},
      {"no request while awaiting", 2, Launch(u"10.0.0.5", 1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(BuildProxyRequest(c.step, c.launch).has_value()) << c.name;
  }
  EXPECT_FALSE(ProxyCredentialsFit(Launch(u"h", 1, u"张三", u"pw")));
  // é is refused even though it is a single UTF-16 unit, while an empty password fits.
  EXPECT_FALSE(ProxyCredentialsFit(Launch(u"h", 1, u"ann", u"p\u00e9")));
  EXPECT_TRUE(ProxyCredentialsFit(Launch(u"h", 1, u"ann", u"")));
}

TEST(ProxyReplyTest, JudgesEachReply) {
  struct Case {
    const char* name;
    std::uint8_t step;
    Bytes reply;
    Outcome outcome;
    std::uint8_t next_step;
    std::u16string text;
  };
  // Method 0 skips the login and goes straight to CONNECT at step 5. A failure keeps the step as
  // it was and sets a text naming the stage. A CONNECT failure code is judged from the first two
  // bytes, but a success waits for the whole address. Odd steps and step 0 ignore the reply.
  const Case cases[] = {
      {"method user/password", 2, {5, 2}, Outcome::kNextRequest, 3, u""},
      {"method none goes to CONNECT", 2, {5, 0}, Outcome::kNextRequest, 5, u""},
      {"no acceptable method", 2, {5, 255}, Outcome::kFailed, 2, kProxyRequestFailed},
      {"wrong version", 2, {4, 0}, Outcome::kFailed, 2, kProxyRequestFailed},
      {"authenticated", 4, {1, 0}, Outcome::kNextRequest, 5, u""},
      {"bad password", 4, {1, 1}, Outcome::kFailed, 4, kProxyLoginFailed},
      {"relay stands", 6, {5, 0, 0, 1, 127, 0, 0, 1, 4, 0}, Outcome::kRelayStands, 6, u""},
      {"host unreachable",
       6,
       {5, 4, 0, 1, 0, 0, 0, 0, 0, 0},
       Outcome::kFailed,
       6,
       kProxyRelayFailed},
      {"refused by the proxy's peer", 6, {5, 5}, Outcome::kFailed, 6, kProxyRelayFailed},
      {"one byte is not a reply", 2, {5}, Outcome::kWait, 2, u""},
      {"nothing yet", 4, {}, Outcome::kWait, 4, u""},
      {"CONNECT reply without its address", 6, {5, 0, 0, 1, 127}, Outcome::kWait, 6, u""},
      {"not awaiting", 0, {5, 0}, Outcome::kIgnored, 0, u""},
      {"request pending", 5, {5, 0}, Outcome::kIgnored, 5, u""},
  };
  for (const Case& c : cases) {
    const ProxyReply reply = JudgeProxyReply(c.step, Buffer(c.reply));
    EXPECT_EQ(reply.Result, c.outcome) << c.name;
    EXPECT_EQ(reply.Step, c.next_step) << c.name;
    EXPECT_EQ(reply.FailureText, c.text) << c.name;
  }
}

// Consumed is 4 header bytes plus the address plus 2 port bytes: 4+4+2 = 10, 4+1+2+2 = 9 for a
// two-letter name, and 4+16+2 = 22. The trailing 0xAA stays in the buffer for the game stream.
TEST(ProxyReplyTest, ConnectReplyLengthFollowsItsAddressType) {
  struct Case {
    const char* name;
    Bytes reply;
    std::size_t consumed;
  };
  const Case cases[] = {
      {"IPv4 and a game byte", {5, 0, 0, 1, 1, 2, 3, 4, 0, 80, 0xAA}, 10},
      {"domain", {5, 0, 0, 3, 2, 'a', 'b', 0, 80}, 9},
      {"IPv6", Bytes{5, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 80}, 22},
  };
  for (const Case& c : cases) {
    const ProxyReply reply = JudgeProxyReply(6, Buffer(c.reply));
    EXPECT_EQ(reply.Result, Outcome::kRelayStands) << c.name;
    EXPECT_EQ(reply.Consumed, c.consumed) << c.name;
  }
}

TEST(ProxyReplyTest, ReplySplitAcrossReadsAndAroundTheBufferEnd) {
  // The reply starts two bytes before the end of the buffer and wraps.
  ProxyBuffer buffer = Buffer({5}, ProxyBuffer::kSize - 1);
  EXPECT_EQ(JudgeProxyReply(6, buffer).Result, Outcome::kWait);
  ASSERT_TRUE(buffer.Append(Bytes{0, 0, 1, 10}));
  EXPECT_EQ(JudgeProxyReply(6, buffer).Result, Outcome::kWait);
  ASSERT_TRUE(buffer.Append(Bytes{0, 0, 5, 1, 187}));
  const ProxyReply reply = JudgeProxyReply(6, buffer);
  EXPECT_EQ(reply.Result, Outcome::kRelayStands);
  EXPECT_EQ(reply.Consumed, 10u);
}

TEST(ProxyReplyTest, BufferRefusesMoreThan1023BytesBeforeAReply) {
  ProxyBuffer buffer;
  // 1023 bytes fit and one more is refused; the buffer's first two bytes are then 7 and 7, not a
  // version 5 reply.
  EXPECT_TRUE(buffer.Append(Bytes(1023, 7)));
  EXPECT_FALSE(buffer.Append(Bytes{7}));
  EXPECT_EQ(JudgeProxyReply(2, buffer).Result, Outcome::kFailed);
}

}  // namespace
}  // namespace heming
