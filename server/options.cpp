/*
 * Turns the command-line arguments into ServerOptions or an error text. Each option except --help
 * takes the next argument as its value, and numbers are range-checked. After the loop, a listener
 * beyond loopback must have keys or a ticket secret. The secret and key files are then read, so
 * their errors show before the server starts. ParseResult carries either Help, an Error, or the
 * finished Options.
 */
#include "server/options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "server/login_tickets.h"

namespace heming::server {

namespace {

// The whole text must be a number: a leading plus, spaces or trailing characters fail. `out` is
// left unchanged on failure.
bool ParseNumber(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v < low || v > high) return false;
  out = v;
  return true;
}

// Every option but --help takes a value.
constexpr std::string_view kValueOptions[] = {
    "--listen",
    "--bots",
    "--tables",
    "--seed",
    "--stake",
    "--turn-seconds",
    "--declare-seconds",
    "--start-seconds",
    "--grace-ms",
    "--bot-delay",
    "--keys",
    "--ticket-secret-file",
    "--advert",
    "--timeout-limit",
    "--max-clients",
    "--report-seconds",
    "--db",
};

}  // namespace

std::string UsageText() {
  return "usage: heming-server [options]\n"
         "  --listen HOST:PORT     where to listen (default 127.0.0.1:7000; port 0 picks one)\n"
         "  --bots N               computer players at every table, 0..4 (default 0)\n"
         "  --tables K             number of tables, 1..10000 (default 1)\n"
         "  --seed N               seed of deals, tokens and computer players\n"
         "  --stake N              the stake, 1..100000000 (default 100)\n"
         "  --turn-seconds N       seconds for a turn, 1..255 (default 20)\n"
         "  --declare-seconds N    seconds for a declaration stage, 1..255 (default 10)\n"
         "  --start-seconds N      wait before a deal when not all are ready, 0..255 (default 15)\n"
         "  --grace-ms MS          added to a human seat's time, 0..60000 (default 3000)\n"
         "  --bot-delay MS         computer players' thinking time, 0..60000 (default 800)\n"
         "  --keys FILE            lines \"account key\" of fixed accounts\n"
         "  --ticket-secret-file PATH\n"
         "                         the secret the lobby signs login tickets with (mode 600);\n"
         "                         beyond loopback --keys or this is needed\n"
         "  --advert URL           advert address sent with the login reply (http/https)\n"
         "  --timeout-limit N      timeouts before the client hides itself, 0..255 (default 0)\n"
         "  --max-clients N        open connections at most, 1..100000 (default 4096)\n"
         "  --report-seconds N     games-per-second report interval, 1..3600 (default 5)\n"
         "  --db PATH|URL          profiles: a SQLite file, postgresql://..., or :memory:\n"
         "                         (default $XDG_DATA_HOME/heming/server.db)\n"
         "  --help                 this text\n";
}

// A text check only: any address starting with "127." counts, while "::1" must match exactly.
bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  ServerOptions o;
  // A later repeat of an option overrides the earlier value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Help wins only if it comes before the first bad argument, since errors return immediately.
    if (name == "--help" || name == "-h") {
      result.Help = true;
      return result;
    }
    if (name.rfind("--", 0) != 0) {
      result.Error = "unexpected argument '" + name + "'";
      return result;
    }
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
        std::end(kValueOptions)) {
      result.Error = "unknown option " + name;
      return result;
    }
    if (i + 1 >= args.size()) {
      result.Error = "option " + name + " needs a value";
      return result;
    }
    // The value is consumed here, so the loop resumes after it.
    const std::string& value = args[++i];
    std::int64_t n = 0;
    auto number = [&](std::int64_t low, std::int64_t high) {
      if (ParseNumber(value, low, high, n)) return true;
      result.Error = "option " + name + ": '" + value + "' is not a number in " +
                     std::to_string(low) + ".." + std::to_string(high);
      return false;
    };
    if (name == "--listen") {
      // Splitting at the last colon keeps IPv6 hosts intact; "::1:7000" gives host "::1" and port
      // 7000. A colon at position 0 would leave the host empty.
      const auto colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0) {
        result.Error = "option --listen: expected HOST:PORT, got '" + value + "'";
        return result;
      }
      o.Host = value.substr(0, colon);
      if (!ParseNumber(value.substr(colon + 1), 0, 65535, n)) {
        result.Error = "option --listen: bad port in '" + value + "'";
        return result;
      }
      o.Port = static_cast<std::uint16_t>(n);
    } else if (name == "--bots") {
      if (!number(0, 4)) return result;
      o.Bots = static_cast<int>(n);
    } else if (name == "--tables") {
      if (!number(1, 10000)) return result;
      o.Tables = static_cast<int>(n);
    } else if (name == "--seed") {
      // The seed is parsed into a signed number, so its top is INT64_MAX.
      if (!number(0, INT64_MAX)) return result;
      o.Seed = static_cast<std::uint64_t>(n);
    } else if (name == "--stake") {
      if (!number(1, 100000000)) return result;
      o.Stake = n;
    } else if (name == "--turn-seconds") {
      if (!number(1, 255)) return result;
      o.TurnSeconds = static_cast<int>(n);
    } else if (name == "--declare-seconds") {
      if (!number(1, 255)) return result;
      o.DeclareSeconds = static_cast<int>(n);
    } else if (name == "--start-seconds") {
      if (!number(0, 255)) return result;
      o.StartSeconds = static_cast<int>(n);
    } else if (name == "--grace-ms") {
      if (!number(0, 60000)) return result;
      o.GraceMs = static_cast<int>(n);
    } else if (name == "--bot-delay") {
      if (!number(0, 60000)) return result;
      o.BotDelayMs = static_cast<int>(n);
    } else if (name == "--keys") {
      o.KeysFile = value;
    } else if (name == "--ticket-secret-file") {
      o.TicketSecretFile = value;
    } else if (name == "--advert") {
      // The login reply carries the address as single-byte text: ASCII only.
      const bool ascii =
          std::all_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x80; });
      if (value.size() > 99 || !ascii ||
          !(value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0)) {
        result.Error = "option --advert: expected an http or https address of at most 99 bytes";
        return result;
      }
      o.Advert = value;
    } else if (name == "--timeout-limit") {
      if (!number(0, 255)) return result;
      o.TimeoutLimit = static_cast<int>(n);
    } else if (name == "--max-clients") {
      if (!number(1, 100000)) return result;
      o.MaxClients = static_cast<int>(n);
    } else if (name == "--report-seconds") {
      if (!number(1, 3600)) return result;
      o.ReportSeconds = static_cast<int>(n);
    } else if (name == "--db") {
      if (value.empty()) {
        result.Error = "option --db: expected a file, a postgresql:// URL or :memory:";
        return result;
      }
      o.Db = value;
    }
  }
  // Checked after the loop, so --listen and the credential options may come in any order.
  if (!IsLoopback(o.Host) && !o.KeysFile && !o.TicketSecretFile) {
    result.Error = "listening on " + o.Host + " needs --keys FILE or --ticket-secret-file PATH";
    return result;
  }
  if (o.TicketSecretFile) {
    // Files are read only after every option has parsed. The first failing file ends parsing with
    // Options left empty.
    result.Error = LoadTicketSecret(*o.TicketSecretFile, o.TicketSecret);
    if (!result.Error.empty()) return result;
  }
  if (o.KeysFile) {
    result.Error = LoadKeys(*o.KeysFile, o.Keys);
    if (!result.Error.empty()) return result;
  }
  result.Options = o;
  return result;
}

// Blank lines and lines whose first word starts with '#' are skipped. Any other line must hold
// exactly two words, with an account of at most 16 bytes and a key of at most 240. A later line
// for the same account replaces the earlier key. Error messages count lines from 1.
std::string LoadKeys(const std::string& path, std::map<std::string, std::string>& keys) {
  std::ifstream in(path);
  if (!in) return "cannot read key file '" + path + "'";
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Removes a carriage return, so files with CRLF line ends parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string account, key, extra;
    if (!(fields >> account) || account[0] == '#') continue;
    if (!(fields >> key) || (fields >> extra) || account.size() > 16 || key.size() > 240) {
      return "key file '" + path + "' line " + std::to_string(number) +
             ": expected \"account key\"";
    }
    keys[account] = key;
  }
  return {};
}

}  // namespace heming::server
