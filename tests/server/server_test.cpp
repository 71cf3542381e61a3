/*
 * Drives a GameServer end to end over loopback sockets, and a Table directly through a recording
 * TableHost. ServerTest starts the server from FastOptions and logs clients in with TestClient.
 * SimplePlayer answers each client's packets with a fixed strategy, and PlayTogether polls all
 * clients until every player has seen four settlement packets. CheckSettlements then checks the
 * settlement layout and money invariants. TableTest replaces the socket layer: it records each
 * sent packet and closed client, so a test can inspect exactly what a table produced without
 * timing on real connections.
 */
#include "server/server.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "rules/card_code.h"
#include "test_client.h"

namespace heming::server {
namespace {

// Port 0 gets a free port from the system; zero start, grace and bot delays let tables deal and
// bots act at once. The advert URL is expected back in the login reply.
ServerOptions FastOptions(int bots) {
  ServerOptions o;
  o.Port = 0;
  o.Bots = bots;
  o.Seed = 42;
  o.TurnSeconds = 20;
  o.DeclareSeconds = 20;
  o.StartSeconds = 0;
  o.GraceMs = 0;
  o.BotDelayMs = 0;
  o.Advert = "http://127.0.0.1/ad";
  return o;
}

class ServerTest : public ::testing::Test {
 protected:
  void Start(ServerOptions options) {
    server = std::make_unique<GameServer>(std::move(options),
                                          [this](const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(server->Listen(error)) << error;
  }

  // Logs in with the key "key" and waits for command 18 with byte 15 == 1. With expect_seat, it
  // then waits for command 20 and stores its byte 6 as the client's seat mask; pass false for a
  // client that gets no seat.
  std::unique_ptr<TestClient> Login(const std::string& account, bool expect_seat = true) {
    auto c = std::make_unique<TestClient>();
    EXPECT_TRUE(c->Connect(server->port()));
    c->Send(LoginPacket(account, "key"));
    const std::optional<Packet> reply = c->Next(18);
    EXPECT_TRUE(reply && (*reply)[15] == 1);
    if (expect_seat) {
      const std::optional<Packet> info = c->Next(20);
      EXPECT_TRUE(info);
      if (info) c->mask = (*info)[6];
    }
    return c;
  }

  std::unique_ptr<GameServer> server;
  std::vector<std::string> log;
};

// One seat that declines every declaration, leads its lowest card (the hearts 7 when it
// opens) and passes every follow.
class SimplePlayer {
 public:
  explicit SimplePlayer(TestClient& client) : c_(client) {}

  // Each client receives one settlement packet per seat, so four means the game is over for this
  // player.
  bool Done() const { return settlements.size() >= 4; }

  void Handle(const Packet& pk) {
    switch (pk.Command()) {
      case 1:
        hand_.clear();
        // The deal holds eight 32-bit little-endian card codes from byte 16 on.
        for (int k = 0; k < 8; ++k) hand_.push_back(static_cast<CardCode>(pk.U32LE(16 + 4 * k)));
        Declare(1);
        break;
      case 2:
        // Choice 3 is sent only in answer to another seat's packet whose byte 11 is 2; the seat's
        // own packet is ignored.
        if (pk[11] == 2 && pk[6] != c_.mask) Declare(3);
        break;
      case 6:
        notices.push_back(pk);
        OnTurn(pk);
        break;
      case 9:
        settlements.push_back(pk);
        break;
      default:
        break;
    }
  }

  std::vector<Packet> notices;
  std::vector<Packet> settlements;

 private:
  void Declare(std::uint8_t choice) {
    Packet d = MakePacket(2);
    d[6] = c_.mask;
    d[11] = choice;
    c_.Send(d);
  }

  void OnTurn(const Packet& pk) {
    // Cards played by this seat are removed by code, so hand_ stays in step with the server. Byte
    // 17 counts them and the codes start at byte 20.
    if (pk[6] == c_.mask) {
      for (int k = 0; k < pk[17]; ++k)
        std::erase(hand_, static_cast<CardCode>(pk.U32LE(20 + 4 * k)));
    }
    // The player acts only when byte 11 names its own seat; sub-codes of 10 and above call for no
    // answer.
    if (pk[11] != c_.mask || pk[15] >= 10) return;
    Packet a = MakePacket(7);
    a[6] = c_.mask;
    // On sub-code 1 or 9 the seat plays one card: the lowest rank, the first on ties, but the
    // hearts 7 whenever it holds it. The card goes as a one-byte wire id at byte 20.
    if (pk[15] == 1 || pk[15] == 9) {
      CardCode card = *std::min_element(hand_.begin(), hand_.end(), [](CardCode x, CardCode y) {
        return CardRank(x) < CardRank(y);
      });
      for (CardCode h : hand_)
        if (IsHeart7(h)) card = h;
      a[15] = 2;
      a[17] = 1;
      a[18] = 1;
      a[20] = static_cast<std::uint8_t>(CardWireId(card));
    } else {
      // Every other turn is answered with a pass (byte 15 = 1).
      a[15] = 1;
    }
    c_.Send(a);
  }

  TestClient& c_;
  std::vector<CardCode> hand_;
};

// Plays one game for the given seats, each packet handed to its seat's player.
void PlayTogether(std::vector<SimplePlayer*> players, std::vector<TestClient*> clients) {
  // The 20-second limit keeps a stalled game from hanging the test; the loop also ends once all
  // players are Done.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000 &&
         !std::all_of(players.begin(), players.end(), [](SimplePlayer* p) { return p->Done(); })) {
    for (std::size_t i = 0; i < clients.size(); ++i) {
      // Clients are polled in turn, and each packet goes to the player of the client that received
      // it.
      if (const std::optional<Packet> p = clients[i]->Any(2)) players[i]->Handle(*p);
    }
  }
}

// Plays one whole game with a single human seat and returns its settlement packets, plus its turn
// notices if asked.
std::vector<Packet> PlaySimply(TestClient& c, std::vector<Packet>* notices = nullptr) {
  SimplePlayer player(c);
  PlayTogether({&player}, {&c});
  if (notices) *notices = player.notices;
  return player.settlements;
}

// Reads a 7-byte little-endian magnitude, most significant byte at at+6. For example, 0x90 and
// 0x01 in the first two bytes and zeros above give 0x190 = 400.
std::uint64_t Magnitude56(const Packet& p, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 6; i >= 0; --i) v = v * 256 + p[at + i];
  return v;
}

// Zero-sum totals, 3 % tax on winners, one packet per seat, remaining cards around byte 24.
void CheckSettlements(const std::vector<Packet>& settlements, std::uint32_t stake) {
  // Each seat's settlement carries the stake at byte 8 (big-endian), the seat mask at 24, the
  // place at 60, a kind byte at 62, the total at 63 and the final amount at 71.
  ASSERT_EQ(settlements.size(), 4u);
  std::int64_t sum = 0;
  std::set<int> masks, places;
  for (const Packet& p : settlements) {
    EXPECT_EQ(p.U32BE(8), stake);
    EXPECT_EQ(p[15], 1);
    masks.insert(p[24]);
    places.insert(p[60]);
    const auto total = static_cast<std::int64_t>(Magnitude56(p, 63));
    const auto final_amount = static_cast<std::int64_t>(Magnitude56(p, 71));
    // Kind 1 pays 3 % tax, rounded down: a total of 400 ends as 400 - 12 = 388, and 99 ends as 99
    // - 2 = 97. Kind 2 loses its full total, and any other kind must total 0. The signed sum of
    // totals must come to zero.
    if (p[62] == 1) {
      sum += total;
      EXPECT_EQ(final_amount, total - total * 3 / 100);
    } else if (p[62] == 2) {
      sum -= total;
      EXPECT_EQ(final_amount, total);
    } else {
      EXPECT_EQ(total, 0);
    }
    ASSERT_LE(p[16], 8);
    for (int k = 0; k < p[16]; ++k) {
      // The first remaining card is at byte 20 and the rest at 28, 32, …, skipping bytes 24 to 27,
      // which hold the mask and three zero bytes.
      const auto code = static_cast<CardCode>(p.U32LE(k == 0 ? 20 : 24 + 4 * k));
      EXPECT_GE(CardRank(code), 7);
      EXPECT_LE(CardRank(code), 16);
    }
    EXPECT_EQ(p[25] | p[26] | p[27], 0);
    EXPECT_GE(p[79], 1);
    EXPECT_LE(p[79], 40);
  }
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(masks, (std::set<int>{1, 2, 4, 8}));
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ServerTest, OneHumanWithThreeComputerPlayersPlaysAWholeGame) {
  Start(FastOptions(3));
  TestClient c;
  ASSERT_TRUE(c.Connect(server->port()));
  c.Send(LoginPacket("alice", "secret"));
  const std::optional<Packet> reply = c.Next(18);
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)[15], 1);
  // The advert is read as a NUL-terminated string from byte 16 of the login reply.
  EXPECT_EQ((*reply)[11], 20);
  const Packet& login = *reply;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.Bytes.data() + 16)),
            "http://127.0.0.1/ad");

  std::set<int> seated;
  // The client receives one command-20 packet per seat; byte 226 names the seat described and byte
  // 6 the receiver's own seat.
  for (int i = 0; i < 4; ++i) {
    const std::optional<Packet> info = c.Next(20);
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)[6], 1);  // the receiver's own seat
    seated.insert((*info)[226]);
  }
  EXPECT_EQ(seated, (std::set<int>{1, 2, 4, 8}));
  c.mask = 1;

  std::vector<Packet> notices;
  const std::vector<Packet> settlements = PlaySimply(c, &notices);
  CheckSettlements(settlements, 100);
  ASSERT_FALSE(notices.empty());
  // The first notice has actor and next seat equal with sub-code 1, and the last has sub-code 10.
  EXPECT_EQ(notices.front()[6], notices.front()[11]);  // the opener
  EXPECT_EQ(notices.front()[15], 1);
  EXPECT_EQ(notices.back()[15], 10);
  // The settlement's token is nonzero, and every turn notice of the game repeats it.
  const std::uint16_t token = settlements[0].U16LE(260);
  EXPECT_NE(token, 0);
  for (const Packet& n : notices) EXPECT_EQ(n.U16LE(260), token);
}

TEST_F(ServerTest, FourHumansLeadFollowPassRoundAndRefusals) {
  Start(FastOptions(0));
  std::vector<std::unique_ptr<TestClient>> c;
  for (const char* name : {"ann", "bob", "cyd", "dan"}) c.push_back(Login(name));
  std::array<std::vector<CardCode>, 4> hands;
  for (int s = 0; s < 4; ++s) {
    ASSERT_EQ(c[s]->mask, 1 << s);
    const std::optional<Packet> deal = c[s]->Next(1);
    ASSERT_TRUE(deal);
    for (int k = 0; k < 8; ++k) hands[s].push_back(static_cast<CardCode>(deal->U32LE(16 + 4 * k)));
  }
  // All four send choice 1 so that play can begin.
  for (int s = 0; s < 4; ++s) {
    Packet d = MakePacket(2);
    d[6] = c[s]->mask;
    d[11] = 1;
    c[s]->Send(d);
  }
  std::optional<Packet> open = c[0]->Next(6);
  ASSERT_TRUE(open);
  // The opener is found from byte 11 of the first notice rather than assumed, since the deal
  // decides it.
  const int opener = SeatOfMask((*open)[11]);
  ASSERT_GE(opener, 0);
  EXPECT_EQ((*open)[6], (*open)[11]);
  EXPECT_EQ((*open)[15], 1);
  for (int s = 1; s < 4; ++s) ASSERT_TRUE(c[s]->Next(6));
  TestClient& op = *c[opener];
  // A play puts the card count in bytes 17 and 18 and one wire id per byte from byte 20; a pass
  // only sets byte 15 to 1.
  const auto play = [&](int seat, std::vector<CardCode> cards) {
    Packet a = MakePacket(7);
    a[6] = static_cast<std::uint8_t>(1 << seat);
    a[15] = 2;
    a[17] = a[18] = static_cast<std::uint8_t>(cards.size());
    for (std::size_t k = 0; k < cards.size(); ++k)
      a[20 + k] = static_cast<std::uint8_t>(CardWireId(cards[k]));
    c[seat]->Send(a);
  };
  const auto pass = [&](int seat) {
    Packet a = MakePacket(7);
    a[6] = static_cast<std::uint8_t>(1 << seat);
    a[15] = 1;
    c[seat]->Send(a);
  };
  const CardCode heart7 = *std::find_if(hands[opener].begin(), hands[opener].end(), IsHeart7);
  const CardCode other = *std::find_if(hands[opener].begin(), hands[opener].end(),
                                       [](CardCode x) { return !IsHeart7(x); });
  const int next = (opener + 1) % 4;

  // Refusals: each is answered to that seat alone with the current notice, no cards.
  play(opener, {other});           // the first lead lacks the hearts 7
  play(opener, {hands[next][0]});  // a card it does not hold
  pass(opener);                    // a lead cannot pass
  pass(next);                      // out of turn
  // The opener made three bad attempts and gets three repeats of the current notice; the
  // out-of-turn seat gets one.
  for (int i = 0; i < 3; ++i) {
    const std::optional<Packet> again = op.Next(6);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)[11], 1 << opener);
    EXPECT_EQ((*again)[17], 0);
  }
  const std::optional<Packet> again_next = c[next]->Next(6);
  ASSERT_TRUE(again_next);
  EXPECT_EQ((*again_next)[11], 1 << opener);

  // The lead: everyone sees the hearts 7, the next seat may follow or pass.
  play(opener, {heart7});
  for (int s = 0; s < 4; ++s) {
    const std::optional<Packet> n = c[s]->Next(6);
    ASSERT_TRUE(n);
    EXPECT_EQ((*n)[6], 1 << opener);
    EXPECT_EQ((*n)[11], 1 << next);
    EXPECT_EQ((*n)[15], 2);
    EXPECT_EQ((*n)[17], 1);
    EXPECT_EQ((*n)[18], 1);
    EXPECT_EQ(static_cast<CardCode>(n->U32LE(20)), heart7);
    // The notice shows the hearts 7 as actor's play, next seat's turn with sub-code 2, and 20 at
    // byte 36.
    EXPECT_EQ((*n)[36], 20);
  }
  // The follow: any natural card above 7 beats it.
  const CardCode follow = *std::find_if(hands[next].begin(), hands[next].end(),
                                        [](CardCode x) { return CardRank(x) > 7; });
  play(next, {follow});
  std::optional<Packet> n = c[0]->Next(6);
  ASSERT_TRUE(n);
  EXPECT_EQ((*n)[6], 1 << next);
  EXPECT_EQ(static_cast<CardCode>(n->U32LE(20)), follow);
  // The pass round: the three others pass and the follower opens the next trick.
  for (int step = 2; step <= 4; ++step) {
    const int seat = (opener + step) % 4;
    pass(seat);
    n = c[0]->Next(6);
    ASSERT_TRUE(n);
    EXPECT_EQ((*n)[6], 1 << seat);
    EXPECT_EQ((*n)[17], 0);
  }
  EXPECT_EQ((*n)[11], 1 << next);
  EXPECT_EQ((*n)[15], 1);

  // Chat: a public message reaches everybody with the sender's seat and text unchanged;
  // a directed one only the sender and the addressee; a flood is cut after four.
  Packet chat = MakePacket(19);
  chat[6] = c[1]->mask;
  const std::uint8_t text[] = {'h', 'i', ' ', 0xC4, 0xE3, 0xBA, 0xC3};  // "hi 你好"
  std::copy(std::begin(text), std::end(text), chat.Bytes.begin() + 16);
  c[1]->Send(chat);
  for (int s = 0; s < 4; ++s) {
    const std::optional<Packet> got = c[s]->Next(19);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)[6], 2);
    EXPECT_TRUE(std::equal(std::begin(text), std::end(text), got->Bytes.begin() + 16));
  }
  // Byte 11 = 8 addresses seat 3; seat 2 must see nothing within 300 ms.
  chat[11] = 8;
  c[1]->Send(chat);
  EXPECT_TRUE(c[1]->Next(19));
  EXPECT_TRUE(c[3]->Next(19));
  EXPECT_FALSE(c[2]->Next(19, 300));
  chat[11] = 0;
  for (int i = 0; i < 3; ++i) c[1]->Send(chat);
  int received = 0;
  while (c[0]->Next(19, 500)) ++received;
  EXPECT_EQ(received, 2);  // 4 allowed in 10 s, two of them were spent above
}

TEST_F(ServerTest, FourHumansPlayToTheEndThroughAFinishedWinner) {
  Start(FastOptions(0));
  std::vector<std::unique_ptr<TestClient>> c;
  for (const char* name : {"ann", "bob", "cyd", "dan"}) c.push_back(Login(name));
  std::vector<std::unique_ptr<SimplePlayer>> players;
  for (auto& client : c) players.push_back(std::make_unique<SimplePlayer>(*client));
  PlayTogether({players[0].get(), players[1].get(), players[2].get(), players[3].get()},
               {c[0].get(), c[1].get(), c[2].get(), c[3].get()});
  // Everybody passes every follow, so each leader sheds a card per trick until his hand is
  // empty; the trick he wins last hands the lead to the next seat with sub-code 9.
  const std::vector<Packet>& seen = players[0]->notices;
  // Notices are replayed from seat 0's view, adding each actor's played cards; a seat is finished
  // at 8.
  std::array<int, 4> played{};
  int handovers = 0;
  int last_player = -1;
  for (const Packet& n : seen) {
    if (n[17] > 0) {
      last_player = SeatOfMask(n[6]);
      played[last_player] += n[17];
    }
    if (n[15] != 9) continue;
    ++handovers;
    EXPECT_EQ(played[last_player], 8);  // the winner has finished
    EXPECT_EQ(n[17], 0);
    // The lead passes to the next seat still holding cards: if seat 2 finishes while seat 3 is
    // already out, it goes to seat 0.
    int expected = (last_player + 1) % 4;
    while (played[expected] == 8) expected = (expected + 1) % 4;
    EXPECT_EQ(n[11], 1 << expected);
  }
  EXPECT_EQ(handovers, 2);  // the first two to finish; the third ends the game
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back()[15], 10);
  // The game ends with a notice of sub-code 10 showing one card played.
  EXPECT_EQ(seen.back()[17], 1);
  for (auto& p : players) CheckSettlements(p->settlements, 100);
}

TEST_F(ServerTest, ReconnectWithTheRightTokenOnly) {
  ServerOptions o = FastOptions(3);
  Start(o);
  auto c = Login("eve");
  const std::optional<Packet> deal = c->Next(1);
  ASSERT_TRUE(deal);
  // The token at byte 260 of the deal is what a reconnect must present.
  const std::uint16_t token = deal->U16LE(260);
  ASSERT_NE(token, 0);
  c->Close();
  // The seat must be marked lost, with no client left, before a reconnect is tried.
  ASSERT_TRUE(RunUntil([this] { return server->client_count() == 0; }, 3000));

  // Command 28 is a reconnect login, answered with command 29; byte 15 is 1 on success and 0 on
  // refusal.
  Packet wrong = LoginPacket("eve", "key", 28);
  // One more than the token, cast back to 16 bits, so 65535 wraps to 0 and always differs.
  wrong.SetU16LE(260, static_cast<std::uint16_t>(token + 1));
  TestClient w;
  ASSERT_TRUE(w.Connect(server->port()));
  w.Send(wrong);
  const std::optional<Packet> refused = w.Next(29);
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)[15], 0);
  EXPECT_TRUE(w.WaitDisconnected());

  Packet right = LoginPacket("eve", "key", 28);
  right.SetU16LE(260, token);
  TestClient r;
  r.mask = c->mask;
  ASSERT_TRUE(r.Connect(server->port()));
  r.Send(right);
  const std::optional<Packet> accepted = r.Next(29);
  ASSERT_TRUE(accepted);
  EXPECT_EQ((*accepted)[15], 1);
  // The reply carries 0 where the deal carried the token.
  EXPECT_EQ(accepted->U16LE(260), 0);
  // The seat plays on from the new connection: its declaration still counts.
  Packet d = MakePacket(2);
  d[6] = r.mask;
  d[11] = 1;
  r.Send(d);
  const std::optional<Packet> turn = r.Next(6);
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->U16LE(260), token);
}

TEST_F(ServerTest, ComputerTableSettlesWhileGarbageArrivesElsewhere) {
  ServerOptions o = FastOptions(4);
  Start(o);
  TestClient garbage;
  ASSERT_TRUE(garbage.Connect(server->port()));
  // A partial frame: the server waits for more bytes and does not act on it yet.
  garbage.SendRaw(QByteArray(100, '\x07'));  // a short read: nothing happens yet

  // All four seats are computer players, so this client gets no seat and only watches.
  auto watcher = Login("wat", false);
  // A watcher's garbage frames are logged and ignored.
  Packet junk = MakePacket(99);
  watcher->Send(junk);
  Packet chat = MakePacket(19);
  watcher->Send(chat);

  QByteArray noise;
  // A fixed, repeatable pattern, (i * 37 + 11) mod 256, so a failure reproduces.
  for (int i = 0; i < 272 * 3; ++i) noise.append(static_cast<char>((i * 37 + 11) & 0xFF));
  garbage.SendRaw(noise);  // frames of an unknown command before any login

  std::vector<Packet> settlements;
  while (settlements.size() < 4) {
    // The watcher receives all four seats' settlements, each within 10 s.
    const std::optional<Packet> p = watcher->Next(9, 10000);
    ASSERT_TRUE(p);
    settlements.push_back(*p);
  }
  CheckSettlements(settlements, 100);
  // The garbage sender never logged in, and the server drops it.
  EXPECT_TRUE(garbage.WaitDisconnected());
  EXPECT_GE(server->games_finished(), 1u);
}

TEST_F(ServerTest, RandomFramesFromASeatDoNotDisturbTheGame) {
  Start(FastOptions(3));
  auto c = Login("fuzz");
  // A fixed seed keeps the 150 frames the same on every run.
  std::mt19937 rng(3);
  constexpr std::uint8_t kCommands[] = {2, 7, 19, 24, 0, 5, 18, 28, 99, 255};
  for (int i = 0; i < 150; ++i) {
    Packet p;
    for (std::uint8_t& b : p.Bytes) b = static_cast<std::uint8_t>(rng());
    // Byte 3 of each frame is set to one of the listed commands, known or not.
    p[3] = kCommands[rng() % std::size(kCommands)];
    if (rng() % 2) p[6] = c->mask;  // half of them name the sender's own seat
    c->Send(p);
  }
  // The two raw writes add up to 272 bytes, one more frame, before the real game is played.
  c->SendRaw(QByteArray(100, '\x02'));  // and a short read, completed below
  c->SendRaw(QByteArray(172, '\x00'));
  CheckSettlements(PlaySimply(*c), 100);
}

TEST_F(ServerTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
  ServerOptions o = FastOptions(3);
  // Two connections fill the cap; neither logs in, so no seat is taken.
  o.MaxClients = 2;
  Start(o);
  TestClient a, b;
  ASSERT_TRUE(a.Connect(server->port()));
  ASSERT_TRUE(b.Connect(server->port()));
  ASSERT_TRUE(RunUntil([this] { return server->client_count() == 2; }, 3000));
  // The server aborts it on accepting it, maybe before the socket ever looks connected.
  QTcpSocket extra;
  extra.connectToHost(QHostAddress::LocalHost, server->port());
  EXPECT_TRUE(RunUntil([&] { return extra.state() == QAbstractSocket::UnconnectedState; }, 3000));
  EXPECT_EQ(server->client_count(), 2u);
  a.Close();
  ASSERT_TRUE(RunUntil([this] { return server->client_count() == 1; }, 3000));
  // After one closes, a new login is accepted and gets the first seat, mask 1.
  auto c = Login("late");  // room again
  EXPECT_EQ(c->mask, 1);
}

TEST_F(ServerTest, ACoinShortageBreaksUpTheTable) {
  ServerOptions o = FastOptions(3);
  // The check asks for 9 stakes, and 9 × 20000 = 180000.
  o.Stake = 20000;  // the largest loss, 180000, is more than a new player's coins
  Start(o);
  auto c = Login("poor");
  const std::optional<Packet> shortage = c->Next(16);
  ASSERT_TRUE(shortage);
  // The client receives command 16 with byte 15 = 3, and byte 6 = 15 - 1 = 14, the other three
  // seat masks, before it is disconnected.
  EXPECT_EQ((*shortage)[15], 3);
  EXPECT_EQ((*shortage)[6], 15 - 1);
  EXPECT_TRUE(c->WaitDisconnected());
}

TEST_F(ServerTest, LeavingDuringAGameEndsItForEveryone) {
  Start(FastOptions(2));
  auto a = Login("amy");
  auto b = Login("ben");
  ASSERT_TRUE(a->Next(1));
  ASSERT_TRUE(b->Next(1));
  // Command 16 from a seat during a game ends the game for both humans; both receive byte 15 = 1.
  Packet leave = MakePacket(16);
  leave[6] = a->mask;
  a->Send(leave);
  for (TestClient* c : {a.get(), b.get()}) {
    const std::optional<Packet> departure = c->Next(16);
    ASSERT_TRUE(departure);
    EXPECT_EQ((*departure)[15], 1);
    EXPECT_EQ((*departure)[6], 15 - a->mask);
  }
  EXPECT_TRUE(a->WaitDisconnected());
  // The seat is free again: the next login takes it.
  auto c = Login("cat");
  EXPECT_EQ(c->mask, a->mask);
}

TEST_F(ServerTest, WrongKeyIsRefusedWithCode3) {
  QTemporaryFile keys;
  ASSERT_TRUE(keys.open());
  // One "account key" pair per line; the comment and blank lines carry no account.
  keys.write("amy right\n# comment\n\nben other\n");
  keys.flush();
  ServerOptions o = FastOptions(3);
  o.KeysFile = keys.fileName().toStdString();
  // LoadKeys returns an empty string on success and fills o.Keys before the server starts.
  ASSERT_EQ(LoadKeys(*o.KeysFile, o.Keys), "");
  Start(o);
  struct Case {
    const char* account;
    const char* key;
    std::uint8_t result;
  };
  // A wrong key, an unknown account and an empty account are each refused with 3; only amy with
  // "right" is admitted.
  for (const Case& k : {Case{"amy", "wrong", 3}, Case{"zed", "right", 3}, Case{"", "right", 3},
                        Case{"amy", "right", 1}}) {
    TestClient c;
    ASSERT_TRUE(c.Connect(server->port()));
    c.Send(LoginPacket(k.account, k.key));
    const std::optional<Packet> reply = c.Next(18);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[15], k.result) << k.account << " " << k.key;
    if (k.result != 1) {
      EXPECT_TRUE(c.WaitDisconnected());
    }
  }
}

TEST_F(ServerTest, ASeatLostForLongerThanTheReconnectWindowIsADeparture) {
  ServerOptions o = FastOptions(2);
  o.ReconnectWindowMs = 300;
  Start(o);
  auto amy = Login("amy");
  auto ben = Login("ben");
  const std::optional<Packet> deal = ben->Next(1);
  ASSERT_TRUE(deal);
  // Ben's token, read now, is tried after his seat has expired.
  const std::uint16_t token = deal->U16LE(260);
  QElapsedTimer since_lost;
  since_lost.start();
  ben->Close();
  ASSERT_TRUE(RunUntil([this] { return server->client_count() == 1; }, 3000));

  // Nobody asks for the seat: the server's own rounds find it expired.
  const std::optional<Packet> departure = amy->Next(16, 3000);
  ASSERT_TRUE(departure);
  EXPECT_GE(since_lost.elapsed(), 300);
  EXPECT_EQ((*departure)[15], 1);
  EXPECT_EQ((*departure)[6], 15 - ben->mask);

  TestClient late;
  ASSERT_TRUE(late.Connect(server->port()));
  Packet reconnect = LoginPacket("ben", "key", 28);
  reconnect.SetU16LE(260, token);
  late.Send(reconnect);
  // After expiry even the right token is refused (byte 15 = 0), and the seat goes to the next
  // plain login.
  const std::optional<Packet> refused = late.Next(29);
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)[15], 0);
  auto again = Login("ben");  // the seat is free for a new login
  EXPECT_EQ(again->mask, ben->mask);
}

// A table alone, what it sends recorded instead of written to sockets. Computer players
// think for ten minutes, so nothing moves after the deal unless a test makes it.
class TableTest : public ::testing::Test, public TableHost {
 protected:
  // Fixed seed, zero start and grace delays, and computer players that wait ten minutes, so after
  // the deal only the test's own calls change the table.
  TableTest() {
    options.Seed = 7;
    options.StartSeconds = 0;
    options.GraceMs = 0;
    options.BotDelayMs = 600'000;
    options.DeclareSeconds = 255;
    options.TurnSeconds = 255;
  }

  // Each sent packet is stored with its receiver, so SentTo can filter by client and command
  // later.
  void Send(ClientId client, const Packet& packet) override { sent.emplace_back(client, packet); }
  void CloseClient(ClientId client) override { closed.push_back(client); }
  void Log(const std::string&) override {}
  void Unbind(ClientId) override {}
  void GameFinished() override {}

  // Returns, in send order, the packets sent to one client with one command.
  std::vector<Packet> SentTo(ClientId client, std::uint8_t command) const {
    std::vector<Packet> out;
    for (const auto& [to, packet] : sent)
      if (to == client && packet.Command() == command) out.push_back(packet);
    return out;
  }

  // Runs the event loop for this much real time.
  static void Wait(int ms) {
    QElapsedTimer waited;
    waited.start();
    // The extra second keeps RunUntil from giving up before the wait is over.
    RunUntil([&] { return waited.elapsed() >= ms; }, ms + 1000);
  }

  ServerOptions options;
  ProfileStore profiles;
  std::vector<std::pair<ClientId, Packet>> sent;
  std::vector<ClientId> closed;
};

TEST_F(TableTest, TheCoinCheckAsksForExactlyNineStakes) {
  struct Case {
    const char* what;
    std::int64_t stake;
    std::uint64_t human_coins;
    std::uint64_t bot_coins;
    bool deals;
    std::uint64_t bot_coins_after;
  };
  // A player needs 9 stakes, 900 at stake 100, to be dealt. A computer player short of that is
  // topped up to 100000. At stake 20000 it gets ten largest losses instead: 10 × 180000 = 1800000.
  // A short human is not topped up and stops the deal.
  const Case cases[] = {
      {"both hold exactly 9 S", 100, 900, 900, true, 900},
      {"the human is one coin short", 100, 899, 900, false, 900},
      {"a short computer player is topped up", 100, 900, 899, true, 100'000},
      {"topped up to ten largest losses above 100000", 20'000, 180'000, 179'999, true, 1'800'000},
      {"one coin short at a high stake", 20'000, 179'999, 180'000, false, 180'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.Bots = 3;
    options.Stake = c.stake;
    // Profiles and records are reset for each case, so coins and packets from one case never reach
    // the next.
    profiles = ProfileStore();
    sent.clear();
    closed.clear();
    Table table(1, options, profiles, *this, 1);
    profiles.Get("cpu-1-4").Coins = c.bot_coins;
    profiles.Get("hal").Coins = c.human_coins;
    constexpr ClientId kHal = 5;
    // Join returns the seat index; hal takes seat 0.
    ASSERT_EQ(table.Join(kHal, "hal"), 0);
    // Waits until the table deals or closes the human, whichever comes first.
    ASSERT_TRUE(RunUntil([&] { return table.InGame() || !closed.empty(); }, 2000));

    EXPECT_EQ(table.InGame(), c.deals);
    EXPECT_EQ(SentTo(kHal, 1).size(), c.deals ? 1u : 0u) << "the deal";
    const std::vector<Packet> departures = SentTo(kHal, 16);
    if (c.deals) {
      EXPECT_TRUE(departures.empty());
      EXPECT_TRUE(closed.empty());
    } else {
      ASSERT_EQ(departures.size(), 1u);
      EXPECT_EQ(departures[0][15], 3);
      EXPECT_EQ(departures[0][6], 15 - 1);
      EXPECT_EQ(closed, std::vector<ClientId>{kHal});
      EXPECT_EQ(table.SeatOfAccount("hal"), -1);
    }
    EXPECT_EQ(profiles.Get("cpu-1-4").Coins, c.bot_coins_after);
    EXPECT_EQ(profiles.Get("hal").Coins, c.human_coins);
  }
}

// Two humans and two computer players in a game; seat 1 ("ida") has lost its connection.
constexpr ClientId kHal = 5;
// Client ids: ida's first connection and the one she reconnects on.
constexpr ClientId kIda = 6;
constexpr ClientId kIdaAgain = 7;

TEST_F(TableTest, ALostSeatComesBackWithinTheReconnectWindow) {
  options.Bots = 2;
  options.ReconnectWindowMs = 2'000;
  Table table(1, options, profiles, *this, 1);
  ASSERT_EQ(table.Join(kHal, "hal"), 0);
  ASSERT_EQ(table.Join(kIda, "ida"), 1);
  ASSERT_TRUE(RunUntil([&] { return table.InGame(); }, 2000));
  // Seat 1's token is taken before the loss; Reconnect must match it.
  const std::uint16_t token = table.token(1);
  table.OnConnectionLost(1);

  // 200 ms is well inside the 2000 ms window, so ExpireLostSeats keeps the seat and the game.
  Wait(200);
  table.ExpireLostSeats();
  EXPECT_TRUE(table.InGame());
  EXPECT_EQ(table.SeatOfAccount("ida"), 1);
  EXPECT_TRUE(SentTo(kHal, 16).empty()) << "no departure";

  // A wrong token is refused and leaves the seat lost, so the right token still works after it.
  EXPECT_FALSE(table.Reconnect(1, kIdaAgain, static_cast<std::uint16_t>(token + 1)));
  ASSERT_TRUE(table.Reconnect(1, kIdaAgain, token));
  EXPECT_TRUE(table.SeatConnected(1));
  EXPECT_TRUE(table.InGame());
  const std::vector<Packet> replies = SentTo(kIdaAgain, 29);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0][15], 1);
}

TEST_F(TableTest, ALostSeatIsADepartureOnceTheReconnectWindowHasPassed) {
  options.Bots = 2;
  options.ReconnectWindowMs = 300;
  Table table(1, options, profiles, *this, 1);
  ASSERT_EQ(table.Join(kHal, "hal"), 0);
  ASSERT_EQ(table.Join(kIda, "ida"), 1);
  ASSERT_TRUE(RunUntil([&] { return table.InGame(); }, 2000));
  const std::uint16_t token = table.token(1);
  table.OnConnectionLost(1);

  // 400 ms passes the 300 ms window.
  Wait(400);
  // Too late even before the server's next round frees the seat.
  EXPECT_FALSE(table.Reconnect(1, kIdaAgain, token));
  EXPECT_TRUE(SentTo(kIdaAgain, 29).empty());

  table.ExpireLostSeats();
  EXPECT_FALSE(table.InGame());
  EXPECT_EQ(table.SeatOfAccount("ida"), -1);
  const std::vector<Packet> departures = SentTo(kHal, 16);
  ASSERT_EQ(departures.size(), 1u);
  EXPECT_EQ(departures[0][15], 1);
  // Byte 6 = 15 - 2 = 13, the masks of all seats but ida's seat 1, whose mask is 2.
  EXPECT_EQ(departures[0][6], 15 - 2);
}

}  // namespace
}  // namespace heming::server
