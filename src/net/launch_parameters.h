#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heming {

// The lobby's command line: up to ten fields, each ended by "$". A line that does
// not end with "$" starts a spectator.
struct LaunchParameters {
  std::u16string AccountId;
  std::u16string LoginKey;  // secret: goes into the login packet, then is wiped
  std::u16string ServerHost;
  std::uint16_t ServerPort = 0;
  std::u16string LocationText;
  std::int16_t ProxyKind = 0;  // 0 direct, 5 through the proxy, else no connection
  std::u16string ProxyHost;
  std::uint16_t ProxyPort = 0;
  std::u16string ProxyUser;
  std::u16string ProxyPassword;  // secret
  bool IsSpectator = false;

  // Clears the secrets so they do not outlive their use.
  void WipeLoginKey();
};

enum class LaunchLineStatus {
  kOk,
  kEmpty,    // no command line: the client was not started by the lobby
  kInvalid,  // a number field is out of range, or a spectator line lacks its number
};

struct LaunchLineResult {
  LaunchLineStatus Status = LaunchLineStatus::kInvalid;
  LaunchParameters Parameters;
  std::string Error;  // why the line was refused; never holds a field's text
};

// Reads the line, outer blanks removed. Fields without their "$" are not read and
// keep their defaults; numbers are converted the way the platform's integer
// conversion does (blanks around, sign, a fraction rounded half to even).
LaunchLineResult ParseLaunchLine(std::u16string_view line);

// The 16-bit conversion of a number field; nothing when it is not a number in
// -32768..32767.
std::optional<std::int16_t> ParseInt16(std::u16string_view text);

// A port field: the same conversion over 0..65535, so that every TCP port works.
std::optional<std::uint16_t> ParsePort(std::u16string_view text);

// The font size of the location caption for its text: 10 on the reduced table,
// then 2 less for a text longer than 10 characters.
int LocationFontSize(int design_size, float scale_x, std::u16string_view text);

}  // namespace heming
