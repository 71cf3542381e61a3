// Load on heming-server: 1,000 protocol clients at 250 tables over loopback, playing by
// the card rules, and the computer-only mode's games per second.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "rules/combination.h"
#include "rules/hand.h"
#include "rules/hints.h"
#include "server/server.h"
#include "wire/client_messages.h"
#include "wire/game_messages.h"
#include "wire/protocol.h"
#include "wire/seating_messages.h"

namespace heming::server {
namespace {

using Clock = std::chrono::steady_clock;

// A GameServer on its own thread with its own event loop.
class ServerThread {
 public:
  // The thread starts, the context object moves onto it, and then a blocking call creates the
  // server there. That call returns only after the lambda has run, so the captured options still
  // exist and port_ is final when the constructor ends. If Listen fails, port_ stays 0.
  explicit ServerThread(ServerOptions options) {
    thread_.start();
    context_.moveToThread(&thread_);
    QMetaObject::invokeMethod(
        &context_,
        [&] {
          server_ = new GameServer(options, [](const std::string&) {});
          std::string error;
          if (server_->Listen(error)) port_ = server_->port();
        },
        Qt::BlockingQueuedConnection);
  }
  // The delete is queued to the server thread's event loop and waited for. It must therefore
  // happen before quit(), while that loop is still running.
  ~ServerThread() {
    QMetaObject::invokeMethod(
        &context_, [&] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  std::uint16_t port() const { return port_; }
  // Reads the finished-game count on the server thread and blocks until it is read.
  std::uint64_t games() {
    std::uint64_t n = 0;
    QMetaObject::invokeMethod(
        &context_, [&] { n = server_->games_finished(); }, Qt::BlockingQueuedConnection);
    return n;
  }

 private:
  QThread thread_;
  QObject context_;
  GameServer* server_ = nullptr;
  std::uint16_t port_ = 0;
};

// One seat's client: declines declarations, leads the lead hint, follows with the follow
// hint or passes; measures from each action to the next turn notice it receives. The
// clients run on plain sockets in one epoll loop, so that the measure is the server's.
class BenchClient {
 public:
  using Outgoing = std::function<void(BenchClient&, const Packet&)>;  // after the think time

  // Logs in immediately with the account "load" plus the index, e.g. "load7". samples and done
  // refer to storage shared by every client of a run, so both must outlive the client.
  BenchClient(int index, int fd, int games, std::vector<double>& samples, int& done, Outgoing out)
      : fd_(fd), games_(games), samples_(samples), done_(done), out_(std::move(out)) {
    const std::string account = "load" + std::to_string(index);
    Send(wire::Login{.Account = {account.begin(), account.end()}, .Key = "k"}.Encode());
  }

  int fd() const { return fd_; }

  void Send(const Packet& p) {
    // Only play packets start a measurement. Logins, declarations and continue requests do not.
    if (p.Command() == command::kPlay) acted_at_ = Clock::now();
    // The result is ignored, and a short or failed send is not retried.
    [[maybe_unused]] const ssize_t n = ::send(fd_, p.Bytes.data(), Packet::kSize, MSG_NOSIGNAL);
  }

  // The socket is non-blocking, so reading stops at EAGAIN or at a closed peer. The buffer is then
  // cut into whole packets, and any trailing partial packet stays for the next call. For example,
  // 2.5 packets' worth of bytes yields two packets and keeps the half.
  void OnReadable() {
    std::uint8_t chunk[8192];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer_.insert(buffer_.end(), chunk, chunk + n);
    }
    std::size_t at = 0;
    while (buffer_.size() - at >= Packet::kSize) {
      Packet p;
      std::copy(buffer_.begin() + at, buffer_.begin() + at + Packet::kSize, p.Bytes.begin());
      at += Packet::kSize;
      OnPacket(p);
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + at);
  }

 private:
  void OnPacket(const Packet& p) {
    switch (p.Command()) {
      case command::kPlayerInfo:
        // The seat is taken from the first PlayerInfo only. Later ones do not change it.
        if (mask_ == 0) mask_ = wire::PlayerInfo::Decode(p).OwnSeat;
        break;
      case command::kDeal:
        hand_ = wire::Deal::Decode(p).Cards;
        SortHand(std::span<CardCode>(hand_));
        // Marks the next turn notice as the game's opening, when the lead must contain the heart
        // 7.
        first_notice_ = true;
        Send(wire::Declaration{.Seat = mask_, .Choice = command::kNoDeclaration}.Encode());
        break;
      case command::kDeclaration: {
        const wire::DeclarationNotice notice = wire::DeclarationNotice::Decode(p);
        // Answers only declarations made by other seats, and always declines.
        if (notice.Kind == command::kDeclare && notice.Seat != mask_) {
          Send(wire::Declaration{.Seat = mask_, .Choice = command::kNoCounterDeclaration}.Encode());
        }
        break;
      }
      case command::kTurnNotice:
        OnTurn(wire::TurnNotice::Decode(p));
        break;
      case command::kSettlement:
        // Four settlement packets count as one finished game. After kGames games the client bumps
        // the shared done_, and the run waits for every client to do so.
        if (++settlements_ == 4) {
          settlements_ = 0;
          if (++played_ < games_) {
            Send(wire::SeatChange{.Seat = mask_, .SubCode = command::kContinue}.Encode());
          } else {
            ++done_;
          }
        }
        break;
      default:
        break;
    }
  }

  void OnTurn(const wire::TurnNotice& notice) {
    // A sample is the time from this client's last play to the next turn notice it receives,
    // whoever that notice is for.
    if (acted_at_) {
      samples_.push_back(
          std::chrono::duration<double, std::micro>(Clock::now() - *acted_at_).count());
      acted_at_.reset();
    }
    const std::vector<CardCode>& played = notice.Cards;
    if (notice.Actor == mask_) {
      for (CardCode c : played) std::erase(hand_, c);
    }
    const std::uint8_t sub = notice.SubCode;
    if (sub == command::kSubLead || sub == command::kSubLeadForWinner ||
        sub == command::kSubGameOver) {
      // Leads and game over clear last_. A Type of 0 then makes this client lead instead of
      // follow.
      last_ = {};
    } else if (!played.empty()) {
      last_ = MakeLastPlay(played, static_cast<int>(played.size()));
    }
    const bool opening = first_notice_;
    first_notice_ = false;
    // Acts only when the notice names this seat as next and the sub-code is below game over.
    if (notice.Next != mask_ || sub >= command::kSubGameOver) return;
    std::vector<CardCode> cards;
    if (last_.Type == 0) {
      cards = ProposalCards(hand_, heming::ProposeLead(hand_, 0).Cards);
      // For the opening lead, if the hint's cards lack the heart 7, the client plays the heart 7
      // cards from its hand instead.
      if (opening && !ContainsHeart7(cards)) {
        cards.clear();
        for (CardCode c : hand_)
          if (IsHeart7(c)) cards.push_back(c);
      }
    } else if (const auto follow = heming::ProposeFollow(hand_, last_)) {
      cards = ProposalCards(hand_, *follow);
    }
    std::vector<std::uint8_t> ids;
    for (CardCode c : cards) ids.push_back(static_cast<std::uint8_t>(CardWireId(c)));
    // No cards means a pass. The packet goes through out_, which schedules it after the think
    // time, so acted_at_ is stamped when it actually leaves.
    const std::uint8_t action = ids.empty() ? command::kPass : command::kPlayCards;
    // A player thinks before acting; the time measured starts when the action leaves.
    out_(*this, wire::PlayAction{.Seat = mask_, .Action = action, .WireIds = ids}.Encode());
  }

  int fd_;
  int games_;
  std::vector<double>& samples_;
  int& done_;
  Outgoing out_;
  std::vector<std::uint8_t> buffer_;
  std::uint8_t mask_ = 0;
  std::vector<CardCode> hand_;
  LastPlay last_;
  bool first_notice_ = false;
  int settlements_ = 0;
  int played_ = 0;
  // Empty until a play is sent, and reset after one sample, so each play yields at most one
  // sample.
  std::optional<Clock::time_point> acted_at_;
};

// Connects blocking, then turns on TCP_NODELAY so small packets go out at once, and switches to
// non-blocking for the epoll loop. Returns -1 if the connect fails.
int ConnectLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Takes index floor(q·(n−1)) of the sorted copy. With 1000 samples and q = 0.99, that is index
// 989. An empty input gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Profiles in memory, or in a SQLite file in a temporary folder.
enum class Store { kMemory, kSqlite };

// The memory store is the default. SQLite only sets a database file inside dir, which lasts as
// long as the benchmark's QTemporaryDir.
void UseStore(Store store, const QTemporaryDir& dir, ServerOptions& options) {
  if (store == Store::kSqlite) options.Db = dir.filePath("server.db").toStdString();
}

void BM_ThousandClientsActionToNotice(benchmark::State& state, int think_ms, Store store) {
  constexpr int kTables = 250;
  constexpr int kGames = 2;
  ServerOptions options;
  options.Port = 0;
  options.Tables = kTables;
  options.Seed = 7;
  options.StartSeconds = 0;
  QTemporaryDir dir;
  UseStore(store, dir, options);
  // One server serves the whole benchmark. With Iterations(1), the loop body below runs once.
  ServerThread server(options);
  std::vector<double> samples;
  int done = 0;
  std::size_t timeouts = 0;
  for (auto _ : state) {
    struct Due {
      Clock::time_point at;
      BenchClient* client;
      Packet packet;
      bool operator>(const Due& o) const { return at > o.at; }
    };
    // A min-heap on due time, built from greater<> and Due::operator>, so top() is the earliest
    // packet.
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    const auto out = [&](BenchClient& c, const Packet& p) {
      due.push(Due{Clock::now() + std::chrono::milliseconds(think_ms), &c, p});
    };
    // Each epoll entry carries a pointer to its client. The clients are held by unique_ptr, so the
    // pointers stay valid as the vector grows.
    const int epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < kTables * 4; ++i) {
      const int fd = ConnectLoopback(server.port());
      // Connecting stops at the first failure. The run then has fewer clients than kTables·4, so
      // done cannot reach the target and the run ends at the 120 s limit.
      if (fd < 0) break;
      clients.push_back(std::make_unique<BenchClient>(i, fd, kGames, samples, done, out));
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.ptr = clients.back().get();
      epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev);
    }
    const auto start = Clock::now();
    epoll_event events[256];
    while (done < kTables * 4 && Clock::now() - start < std::chrono::seconds(120)) {
      while (!due.empty() && due.top().at <= Clock::now()) {
        Due d = due.top();
        due.pop();
        d.client->Send(d.packet);
      }
      // Waits at most 5 ms, and less if a packet falls due sooner. A packet due in 3 ms gives 3,
      // and an overdue one clamps to 0.
      int wait_ms = 5;
      if (!due.empty()) {
        wait_ms = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(due.top().at - Clock::now())
                .count());
        wait_ms = std::clamp(wait_ms, 0, 5);
      }
      const int n = epoll_wait(epoll_fd, events, 256, wait_ms);
      for (int i = 0; i < n; ++i) static_cast<BenchClient*>(events[i].data.ptr)->OnReadable();
    }
    // A run that hit the 120 s limit is reported as an unfinished run.
    if (done < kTables * 4) ++timeouts;
    // Closes every socket here. The clients themselves are destroyed when the iteration's scope
    // ends.
    for (auto& c : clients) ::close(c->fd());
    ::close(epoll_fd);
  }
  state.counters["clients"] = kTables * 4;
  state.counters["actions"] = static_cast<double>(samples.size());
  state.counters["median_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  state.counters["unfinished_runs"] = static_cast<double>(timeouts);
}
// The players' thinking time: 0 (every seat answers at once, which saturates the
// machine) and 50 ms (a busy but human-paced room).
BENCHMARK_CAPTURE(BM_ThousandClientsActionToNotice, think_0ms, 0, Store::kMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ThousandClientsActionToNotice, think_50ms, 50, Store::kMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ThousandClientsActionToNotice, think_0ms_sqlite, 0, Store::kSqlite)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ThousandClientsActionToNotice, think_50ms_sqlite, 50, Store::kSqlite)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Bots fill the tables with no delay. The rate is the games finished during a 2 s sleep, divided
// by 2.
void BM_ComputerOnlyGamesPerSecond(benchmark::State& state, Store store) {
  ServerOptions options;
  options.Port = 0;
  options.Tables = 200;
  options.Bots = 4;
  options.BotDelayMs = 0;
  options.Seed = 9;
  QTemporaryDir dir;
  UseStore(store, dir, options);
  double rate = 0;
  for (auto _ : state) {
    // The server is built inside the loop, and before is read after construction, so start-up time
    // is not in the rate.
    ServerThread server(options);
    const std::uint64_t before = server.games();
    QThread::msleep(2000);
    rate = static_cast<double>(server.games() - before) / 2.0;
  }
  state.counters["games_per_s"] = rate;
}
BENCHMARK_CAPTURE(BM_ComputerOnlyGamesPerSecond, memory, Store::kMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ComputerOnlyGamesPerSecond, sqlite, Store::kSqlite)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace heming::server

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
