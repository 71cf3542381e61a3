/*
 * Tests login tickets from the hash up to a running server. It checks HMAC-SHA256 against known
 * vectors, the parsing of "t1.<expiry>.<nonce>.<mac>" keys, and the verdicts a TicketBook gives
 * for good, forged, expired, malformed and replayed tickets. It also checks the permission and
 * size rules for loading the ticket secret from a file. ServerTicketTest then starts a GameServer
 * with the same secret and drives real logins and reconnects through TestClient, checking that
 * neither the secret nor any part of a ticket reaches the server log.
 */
#include "server/login_tickets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "server/server.h"
#include "test_client.h"

namespace heming::server {
namespace {

// The ticket of docs/server.md's example: secret "s3cret-for-tests", account "amy",
// expiry 4102444800 (2100-01-01), nonce 00112233445566778899aabbccddeeff.
constexpr std::string_view kSecret = "s3cret-for-tests";
// Key layout as ParseTicket accepts it: "t1", a ten-digit expiry, 32 lower-case hex digits of
// nonce and 64 lower-case hex digits of MAC, joined by dots.
constexpr std::string_view kFixture =
    "t1.4102444800.00112233445566778899aabbccddeeff."
    "6042f32862c4109ec67d7612e028cb19de5196910165bfcd3214a36574bd0447";
// Any time before the fixture's expiry of 4102444800 works here, so Admit decides on the MAC and
// on replay alone.
constexpr std::int64_t kBeforeExpiry = 1'700'000'000;

// Each case pairs a key and message with the expected lower-case hex MAC; the third key is 131
// bytes long.
TEST(HmacTest, MatchesTheRfc4231Vectors) {
  struct Case {
    std::string key;
    std::string data;
    std::string_view mac;
  };
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      // A key longer than the hash's block is hashed first.
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  // Streaming the message names the failing case in the output.
  for (const Case& c : cases) EXPECT_EQ(HmacSha256Hex(c.key, c.data), c.mac) << c.data;
}

TEST(TicketTest, TheDocumentedExampleParsesAndVerifies) {
  const std::optional<Ticket> ticket = ParseTicket(kFixture);
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->Expiry, 4102444800);
  EXPECT_EQ(ticket->Nonce, "00112233445566778899aabbccddeeff");
  // The key carries no account, yet the recomputed MAC must equal the parsed one, so the MAC binds
  // secret, account, expiry and nonce together.
  EXPECT_EQ(TicketMac(kSecret, "amy", ticket->Expiry, ticket->Nonce), ticket->Mac);
  TicketBook book{std::string(kSecret)};
  EXPECT_EQ(book.Admit("amy", kFixture, kBeforeExpiry), TicketVerdict::kGood);
}

// Each key breaks exactly one format rule: version, a leading zero, too many digits, a sign, empty
// fields, a 31-digit nonce, upper-case hex, an extra field or a 65-digit MAC.
TEST(TicketTest, KeysOfAnotherFormAreNotTickets) {
  const std::string nonce = "00112233445566778899aabbccddeeff";
  const std::string mac(64, 'a');
  for (const std::string& key : std::vector<std::string>{
           std::string(),
           "plain-key",
           "t2.4102444800." + nonce + "." + mac,
           "t1.04102444800." + nonce + "." + mac,    // a leading zero
           "t1.1234567890123." + nonce + "." + mac,  // thirteen digits
           "t1.-5." + nonce + "." + mac,
           "t1..." + mac,
           "t1.4102444800." + nonce.substr(1) + "." + mac,
           "t1.4102444800." + nonce + "." + std::string(64, 'A'),  // upper case
           "t1.4102444800." + nonce + "." + mac + ".x",
           "t1.4102444800." + nonce + "." + mac + "0",
       }) {
    EXPECT_FALSE(ParseTicket(key)) << key;
  }
}

TEST(TicketBookTest, RefusesAlteredForeignExpiredAndReplayedTickets) {
  std::string altered_mac(kFixture);
  // Swapping between '7' and '8' is sure to change the last hex digit, whatever it was.
  altered_mac.back() = altered_mac.back() == '7' ? '8' : '7';
  std::string altered_expiry(kFixture);
  // "t1." takes indices 0 to 2 and the ten expiry digits 3 to 12, so index 12 is the last digit:
  // 4102444800 becomes 4102444801 while the MAC stays the same.
  altered_expiry[12] = '1';  // 4102444801
  struct Case {
    const char* what;
    std::string secret;
    std::string account;
    std::string key;
    std::int64_t now;
    TicketVerdict verdict;
  };
  // Expiry is inclusive: at now == 4102444800 the ticket is still good, and one second later it
  // has expired.
  const Case cases[] = {
      {"altered MAC", std::string(kSecret), "amy", altered_mac, kBeforeExpiry,
       TicketVerdict::kForged},
      {"altered expiry", std::string(kSecret), "amy", altered_expiry, kBeforeExpiry,
       TicketVerdict::kForged},
      {"another account", std::string(kSecret), "ann", std::string(kFixture), kBeforeExpiry,
       TicketVerdict::kForged},
      {"foreign secret", "another-secret", "amy", std::string(kFixture), kBeforeExpiry,
       TicketVerdict::kForged},
      {"expired", std::string(kSecret), "amy", std::string(kFixture), 4102444801,
       TicketVerdict::kExpired},
      {"last second", std::string(kSecret), "amy", std::string(kFixture), 4102444800,
       TicketVerdict::kGood},
      {"no ticket", std::string(kSecret), "amy", "key", kBeforeExpiry, TicketVerdict::kMalformed},
  };
  for (const Case& c : cases) {
    // A fresh book for each case, so no nonce is used up by an earlier case.
    TicketBook book{c.secret};
    EXPECT_EQ(book.Admit(c.account, c.key, c.now), c.verdict) << c.what;
  }

  TicketBook book{std::string(kSecret)};
  EXPECT_EQ(book.Admit("amy", kFixture, kBeforeExpiry), TicketVerdict::kGood);
  // The same book has recorded the nonce on the first admission, so the identical key is refused
  // the second time.
  EXPECT_EQ(book.Admit("amy", kFixture, kBeforeExpiry), TicketVerdict::kReplayed);
  // Forgetting the used nonces before the ticket expires would let it in again.
  book.Forget(4102444800);
  EXPECT_EQ(book.Admit("amy", kFixture, 4102444800), TicketVerdict::kReplayed);
}

// LoadTicketSecret returns an error text and fills secret only on success; the errors are matched
// by substring.
TEST(TicketSecretFileTest, OnlyTheOwnersNonEmptyFileIsTaken) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray content;
    mode_t mode;
    std::string secret;  // empty: refused with `error`
    std::string error;
  };
  // A trailing "\r\n" is stripped, and an owner-only read mode such as 0400 is accepted; any group
  // or other bit is refused. The length limit is 4096 bytes, so 4097 fails.
  const Case cases[] = {
      {"good", "top secret\n", 0600, "top secret", ""},
      {"crlf", "abc\r\n", 0400, "abc", ""},
      {"group-read", "abc", 0640, "", "open to group or others"},
      {"other-read", "abc", 0604, "", "open to group or others"},
      {"group-write", "abc", 0620, "", "open to group or others"},
      {"empty", "", 0600, "", "is empty"},
      {"line-end-only", "\n", 0600, "", "is empty"},
      {"huge", QByteArray(4097, 'x'), 0600, "", "longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.filePath(c.name).toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    // The mode is set after writing, because QFile creates the file with the process's default
    // permissions.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::string secret;
    const std::string error = LoadTicketSecret(path, secret);
    EXPECT_EQ(secret, c.secret) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ(error, "") << c.name;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
  }
  std::string secret;
  // A missing path and a directory fail with different messages.
  EXPECT_NE(LoadTicketSecret(dir.filePath("missing").toStdString(), secret).find("cannot read"),
            std::string::npos);
  EXPECT_NE(LoadTicketSecret(dir.path().toStdString(), secret).find("not a regular file"),
            std::string::npos);
}

class ServerTicketTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, which server->port() reports; no start or bot delays,
  // so tables move as soon as clients arrive.
  void Start(int bots) {
    ServerOptions o;
    o.Port = 0;
    o.Bots = bots;
    o.Seed = 42;
    o.StartSeconds = 0;
    o.GraceMs = 0;
    o.BotDelayMs = 0;
    o.TicketSecret = kSecret;
    server =
        std::make_unique<GameServer>(o, [this](const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(server->Listen(error)) << error;
  }

  // Builds a valid key for the test secret; the expiry goes in decimal, so a current time gives
  // ten digits.
  static std::string TicketFor(const std::string& account, std::int64_t expiry,
                               const std::string& nonce) {
    return "t1." + std::to_string(expiry) + "." + nonce + "." +
           TicketMac(kSecret, account, expiry, nonce);
  }

  // Sends a login and returns its result byte, or -1 without an answer.
  int LoginResult(TestClient& c, const std::string& account, const std::string& key) {
    if (!c.Connect(server->port())) return -1;
    c.Send(LoginPacket(account, key));
    const std::optional<Packet> reply = c.Next(command::kLogin);
    // Byte 15 of the reply is the result: 1 admits and 3 refuses in these tests.
    return reply ? (*reply)[15] : -1;
  }

  // Neither the secret nor any part of a ticket reaches the log.
  void ExpectLogClean(const std::vector<std::string>& tickets) const {
    for (const std::string& line : log) {
      EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
      for (const std::string& ticket : tickets) {
        // With a ten-digit expiry, "t1." plus the expiry and a dot span 14 characters, so
        // substr(14, 32) is the nonce; the last 64 characters are the MAC.
        EXPECT_EQ(line.find(ticket.substr(14, 32)), std::string::npos) << line;
        EXPECT_EQ(line.find(ticket.substr(ticket.size() - 64)), std::string::npos) << line;
      }
    }
  }

  std::unique_ptr<GameServer> server;
  std::vector<std::string> log;
};

TEST_F(ServerTicketTest, AGoodTicketLogsInOnceAndBadOnesGetResult3) {
  Start(3);
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  // Valid for one more minute, enough for the whole test.
  const std::string good = TicketFor("amy", now + 60, "0123456789abcdef0123456789abcdef");
  std::string altered = good;
  // Index 20 lies inside the nonce, which spans 14 to 45, so the MAC no longer matches the key.
  altered[20] = altered[20] == '0' ? '1' : '0';
  // The MAC is computed over the ticket fields and account with a secret the server does not hold,
  // so the key is well formed but must be forged.
  const std::string foreign_mac = HmacSha256Hex(
      "another-secret", "t1." + std::to_string(now + 60) + ".fedcba9876543210fedcba9876543210.amy");
  const std::string foreign =
      "t1." + std::to_string(now + 60) + ".fedcba9876543210fedcba9876543210." + foreign_mac;
  struct Case {
    const char* what;
    std::string key;
    int result;
  };
  // The order matters: "good" must use its nonce before "replayed" repeats it. With a ticket
  // secret set, even the plain key is refused.
  const Case cases[] = {
      {"expired", TicketFor("amy", now - 1, "00000000000000000000000000000001"), 3},
      {"altered", altered, 3},
      {"foreign secret", foreign, 3},
      {"a plain key on loopback", "key", 3},
      {"good", good, 1},
      {"replayed", good, 3},
  };
  std::vector<std::unique_ptr<TestClient>> clients;
  for (const Case& c : cases) {
    clients.push_back(std::make_unique<TestClient>());
    EXPECT_EQ(LoginResult(*clients.back(), "amy", c.key), c.result) << c.what;
    // Refused logins are also disconnected; admitted ones stay open for the seat check below.
    if (c.result != 1) {
      EXPECT_TRUE(clients.back()->WaitDisconnected()) << c.what;
    }
  }
  // clients[4] belongs to the "good" case, the only one admitted.
  EXPECT_TRUE(clients[4]->Next(command::kPlayerInfo)) << "the good ticket takes a seat";
  ExpectLogClean({good, altered, foreign});
}

TEST_F(ServerTicketTest, AReconnectMayRepeatTheTicketOfItsOwnSeatAfterItExpired) {
  Start(2);
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  // Amy's ticket runs out one second from now, so it is expired by the time she reconnects.
  const std::string amy_ticket = TicketFor("amy", now + 1, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  const std::string ben_ticket = TicketFor("ben", now + 60, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
  TestClient amy, ben;
  ASSERT_EQ(LoginResult(amy, "amy", amy_ticket), 1);
  ASSERT_EQ(LoginResult(ben, "ben", ben_ticket), 1);
  const std::optional<Packet> deal = amy.Next(1);
  ASSERT_TRUE(deal);
  // The reconnect token is read at byte 260 of the first deal packet.
  const std::uint16_t token = deal->U16LE(260);
  amy.Close();
  // The server must have noticed the closed socket before the seat counts as lost.
  ASSERT_TRUE(RunUntil([this] { return server->client_count() == 1; }, 3000));
  // The client comes back after its ticket's lifetime.
  ASSERT_TRUE(RunUntil([&] { return QDateTime::currentSecsSinceEpoch() > now + 1; }, 3000));

  const auto reconnect = [&](const std::string& account, const std::string& key) {
    TestClient c;
    if (!c.Connect(server->port())) return -1;
    Packet packet = LoginPacket(account, key, command::kReconnectLogin);
    packet.SetU16LE(260, token);
    c.Send(packet);
    const std::optional<Packet> reply = c.Next(command::kReconnectReply);
    return reply ? static_cast<int>((*reply)[15]) : -1;
  };
  // Ben's ticket is valid but belongs to another account and seat, so the reconnect reply is 0.
  EXPECT_EQ(reconnect("amy", ben_ticket), 0) << "another seat's ticket";
  TestClient fresh;
  // The expired ticket still fails a plain login; only a reconnect to its own seat may reuse it.
  EXPECT_EQ(LoginResult(fresh, "amy", amy_ticket), 3) << "a new login is no reconnect";
  // The same expired ticket with the right token is accepted as a return to the seat it first
  // opened.
  EXPECT_EQ(reconnect("amy", amy_ticket), 1);
  ExpectLogClean({amy_ticket, ben_ticket});
}

}  // namespace
}  // namespace heming::server
