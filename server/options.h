#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The server's command line.
namespace heming::server {

inline constexpr std::string_view kInMemory = ":memory:";

struct ServerOptions {
  std::string Host = "127.0.0.1";
  std::uint16_t Port = 7000;
  int Bots = 0;
  int Tables = 1;
  std::optional<std::uint64_t> Seed;
  std::int64_t Stake = 100;
  int TurnSeconds = 20;
  int DeclareSeconds = 10;
  int StartSeconds = 15;
  int GraceMs = 3000;
  int BotDelayMs = 800;
  std::optional<std::string> KeysFile;
  std::optional<std::string> TicketSecretFile;
  std::string Advert;
  int TimeoutLimit = 0;
  int MaxClients = 4096;
  int ReportSeconds = 5;
  // Where the profiles are kept: a SQLite file or a postgresql:// URL. Nothing or
  // ":memory:": in memory for the process's lifetime (the program fills in its default).
  std::optional<std::string> Db;
  // How long a seat lost during a game is kept for a reconnect. Not on the command line;
  // tests shorten it.
  int ReconnectWindowMs = 120'000;
  // Read from KeysFile: account -> key.
  std::map<std::string, std::string> Keys;
  // Read from TicketSecretFile: the secret the lobby signs login tickets with.
  std::string TicketSecret;
};

struct ParseResult {
  std::optional<ServerOptions> Options;  // nothing: see Error, or Help
  bool Help = false;
  std::string Error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// Reads "account key" lines (blank lines and lines starting with # skipped).
// Returns an error text, empty on success.
std::string LoadKeys(const std::string& path, std::map<std::string, std::string>& keys);

std::string UsageText();

bool IsLoopback(const std::string& host);

}  // namespace heming::server
