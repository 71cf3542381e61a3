/*
 * Splits the lobby's dollar-terminated command line into LaunchParameters, converting the port and
 * proxy-kind fields through a shared decimal reader and refusing the line when one of them is out
 * of range. Also sizes the location caption's font.
 */
#include "net/launch_parameters.h"

#include <cmath>

namespace heming {

namespace {

constexpr int kFieldCount = 10;
constexpr int kReducedLocationFont = 10;
constexpr std::size_t kLongLocation = 10;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Only spaces and tabs count as blanks.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal number: sign, digits, an optional fraction. Returns the value rounded
// half to even, or nothing.
std::optional<double> ParseDecimal(std::u16string_view text) {
  // The value is returned unrounded; ParseInt16 and ParsePort round it. Blanks around are trimmed,
  // and one sign may lead.
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == u'+' || text.front() == u'-') {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  double value = 0;
  std::size_t digits = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
    value = value * 10 + (text[i] - u'0');
  }
  if (i < text.size() && text[i] == u'.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
      value += (text[i] - u'0') * scale;
      scale /= 10;
    }
  }
  // At least one digit in the whole or fraction part is needed and nothing may follow, so ".5" and
  // "5." pass while ".", "+" and "5x" fail.
  if (digits == 0 || i != text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

void LaunchParameters::WipeLoginKey() {
  // Overwrite before release so the key does not linger in freed memory.
  std::fill(LoginKey.begin(), LoginKey.end(), u'\0');
  LoginKey.clear();
}

std::optional<std::int16_t> ParseInt16(std::u16string_view text) {
  const std::optional<double> value = ParseDecimal(text);
  if (!value) return std::nullopt;
  // For example 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
  const double rounded = std::nearbyint(*value);  // the default mode rounds half to even
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::optional<std::uint16_t> ParsePort(std::u16string_view text) {
  const std::optional<double> value = ParseDecimal(text);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (rounded < 0 || rounded > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(rounded);
}

LaunchLineResult ParseLaunchLine(std::u16string_view line) {
  LaunchLineResult result;
  line = Trim(line);
  if (line.empty()) {
    result.Status = LaunchLineStatus::kEmpty;
    result.Error = "empty command line";
    return result;
  }
  LaunchParameters& p = result.Parameters;
  p.IsSpectator = line.back() != u'$';

  std::u16string_view rest = line;
  // Text after the last "$" stays in rest and is not stored as a field.
  for (int field = 1; field <= kFieldCount; ++field) {
    const std::size_t end = rest.find(u'$');
    if (end == std::u16string_view::npos) break;
    const std::u16string_view text = rest.substr(0, end);
    rest = rest.substr(end + 1);

    // Number fields are checked before any assignment; a failure returns with Status still
    // kInvalid and the fields read so far filled in.
    std::optional<std::int16_t> number;
    std::optional<std::uint16_t> port;
    if (field == 6) {
      number = ParseInt16(text);
      if (!number) {
        result.Error = "field 6 is not a 16-bit number";
        return result;
      }
    } else if (field == 4 || field == 8) {
      port = ParsePort(text);
      if (!port) {
        result.Error = "field " + std::to_string(field) + " is not a port number";
        return result;
      }
    }
    switch (field) {
      case 1:
        p.AccountId = text;
        break;
      case 2:
        p.LoginKey = text;
        break;
      case 3:
        p.ServerHost = text;
        break;
      case 4:
        p.ServerPort = *port;
        break;
      case 5:
        p.LocationText = text;
        // For a spectator everything after field 5 must be one number, so
        // "id$key$host$8000$loc$12" passes while a further "$" after field 5 makes it fail.
        if (p.IsSpectator && !ParseDecimal(rest)) {
          result.Error = "the spectator line does not end with a number";
          return result;
        }
        break;
      case 6:
        p.ProxyKind = *number;
        break;
      case 7:
        p.ProxyHost = text;
        break;
      case 8:
        p.ProxyPort = *port;
        break;
      case 9:
        p.ProxyUser = text;
        break;
      case 10:
        p.ProxyPassword = text;
        break;
    }
  }
  result.Status = LaunchLineStatus::kOk;
  return result;
}

int LocationFontSize(int design_size, float scale_x, std::u16string_view text) {
  // For example a design size of 12 at scale 0.8 with a 12-character text gives 10 - 2 = 8.
  int size = scale_x < 1.0f ? kReducedLocationFont : design_size;
  if (text.size() > kLongLocation) size -= 2;
  return size;
}

}  // namespace heming
