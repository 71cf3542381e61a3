#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace heming::hall {

// What the hall seats the player with: the ten fields of the client's launch line, the
// spectator switch, and how the hall itself runs.
struct HallSettings {
  QString Account = QStringLiteral("player1");
  QString LoginKey;  // empty: a fresh random key for every seating
  QString ServerHost = QStringLiteral("127.0.0.1");
  int ServerPort = 7000;
  QString Location = QStringLiteral("一号桌");
  int ProxyKind = 0;
  QString ProxyHost;
  int ProxyPort = 0;
  QString ProxyUser;
  QString ProxyPassword;
  bool Spectator = false;
  // Read from --ticket-secret-file: seatings then carry a signed login ticket.
  QByteArray TicketSecret;

  bool SeatAtOnce = false;
  bool Hidden = false;
};

enum class ParseStatus { kRun, kHelpShown, kError };

struct ParseOutcome {
  ParseStatus Status = ParseStatus::kRun;
  QString Message;  // the help text, or the error
};

// Reads the command line (program name first) into the settings.
ParseOutcome ParseHallOptions(const QStringList& arguments, HallSettings& settings);

// Checks the fields before they go into a launch line: a "$" inside a field would
// shift every later field, and the numbers must fit what the client reads.
std::optional<QString> CheckLaunchFields(const HallSettings& settings);

// The client's command line: a seat gets all ten fields, each ended by "$"; a
// spectator gets the first five and then a number without "$".
QString BuildLaunchLine(const HallSettings& settings, const QString& login_key);

// A new random login key: 32 hexadecimal digits from the system's random source.
QString FreshLoginKey();

}  // namespace heming::hall
