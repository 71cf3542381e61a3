#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The server's command line.
namespace heming::server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 7000;
  int bots = 0;
  int tables = 1;
  std::optional<std::uint64_t> seed;
  std::int64_t stake = 100;
  int turn_seconds = 20;
  int declare_seconds = 10;
  int start_seconds = 15;
  int grace_ms = 3000;
  int bot_delay_ms = 800;
  std::optional<std::string> keys_file;
  std::string advert;
  int timeout_limit = 0;
  int max_clients = 4096;
  int report_seconds = 5;
  // Read from keys_file: account -> key.
  std::map<std::string, std::string> keys;
};

struct ParseResult {
  std::optional<ServerOptions> options;  // nothing: see error, or help
  bool help = false;
  std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// Reads "account key" lines (blank lines and lines starting with # skipped).
// Returns an error text, empty on success.
std::string LoadKeys(const std::string& path, std::map<std::string, std::string>& keys);

std::string UsageText();

bool IsLoopback(const std::string& host);

}  // namespace heming::server
