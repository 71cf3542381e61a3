#include "hall/hall_options.h"

#include <QCommandLineParser>
#include <QRandomGenerator>

#include "hall/login_ticket.h"

namespace heming::hall {

namespace {

// An option name, the int member it fills, and its inclusive bounds.
struct NumberField {
  const char* Option;
  int HallSettings::*Field;
  int Low;
  int High;
};

// --proxy-kind is not listed: it is checked on its own for 0 or 5, yet it still writes ProxyKind,
// which CheckLaunchFields then holds to the raw range.
constexpr NumberField kNumberFields[] = {
    {"server-port", &HallSettings::ServerPort, 1, 65535},
    {"raw-proxy-kind", &HallSettings::ProxyKind, -32768, 32767},
    {"proxy-port", &HallSettings::ProxyPort, 0, 65535},
};

struct TextField {
  const char* Option;
  QString HallSettings::*Field;
};

// Every member listed here is refused by CheckLaunchFields when it contains '$', the launch line's
// field separator.
constexpr TextField kTextFields[] = {
    {"account", &HallSettings::Account},
    {"login-key", &HallSettings::LoginKey},
    {"server-host", &HallSettings::ServerHost},
    {"location", &HallSettings::Location},
    {"proxy-host", &HallSettings::ProxyHost},
    {"proxy-user", &HallSettings::ProxyUser},
    {"proxy-password", &HallSettings::ProxyPassword},
};

}  // namespace

ParseOutcome ParseHallOptions(const QStringList& arguments, HallSettings& settings) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "青柏游苑: the stand-in lobby. It seats the player by starting heming from its own\n"
      "folder and logs every window message it receives, one line each, to the log in\n"
      "its 调试 section and to standard output. Commands on standard input when it is a\n"
      "pipe or a file: seat, post <number>, quit."));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  parser.addOption(help);
  // The shown default is the setting's current value, so settings must hold their defaults before
  // this call.
  const auto value_option = [&](const char* name, const QString& what, const QString& initial) {
    parser.addOption(QCommandLineOption(QString::fromLatin1(name),
                                        QStringLiteral("%1 (default: %2).").arg(what, initial),
                                        QStringLiteral("value")));
  };
  value_option("account", QStringLiteral("Account name"), settings.Account);
  value_option("login-key", QStringLiteral("Login key"), QStringLiteral("fresh for every seating"));
  value_option("server-host", QStringLiteral("Game server host"), settings.ServerHost);
  value_option("server-port", QStringLiteral("Game server port, 1..65535"),
               QString::number(settings.ServerPort));
  value_option("location", QStringLiteral("Room name shown at the table"), settings.Location);
  value_option("proxy-kind",
               QStringLiteral("How the table connects: 0 direct, 5 through a SOCKS5 proxy"),
               QString::number(settings.ProxyKind));
  value_option("raw-proxy-kind",
               QStringLiteral("For engineers: any proxy kind from -32768 to 32767 for the launch "
                              "line, instead of --proxy-kind; the table starts no connection for "
                              "kinds other than 0 and 5"),
               QStringLiteral("none"));
  value_option("proxy-host", QStringLiteral("Proxy host"), QStringLiteral("none"));
  value_option("proxy-port", QStringLiteral("Proxy port, 0..65535"),
               QString::number(settings.ProxyPort));
  value_option("proxy-user", QStringLiteral("Proxy user"), QStringLiteral("none"));
  value_option("proxy-password",
               QStringLiteral("Proxy password; other local users can read command lines"),
               QStringLiteral("none"));
  const QCommandLineOption ticket_secret_file(
      QStringLiteral("ticket-secret-file"),
      QStringLiteral("The secret shared with heming-server (mode 600); without a login key, "
                     "every seating then carries a signed login ticket."),
      QStringLiteral("path"));
  parser.addOption(ticket_secret_file);
  const QCommandLineOption spectator(QStringLiteral("spectator"),
                                     QStringLiteral("Seat as a spectator."));
  const QCommandLineOption seat(QStringLiteral("seat"),
                                QStringLiteral("Seat the player at once (start heming)."));
  const QCommandLineOption hidden(
      QStringLiteral("hidden"),
      QStringLiteral("Run without showing the window (offscreen when there is no display)."));
  parser.addOption(spectator);
  parser.addOption(seat);
  parser.addOption(hidden);

  // The order of checks is parse errors, then help, then stray positional arguments; help wins
  // over a bad positional argument.
  if (!parser.parse(arguments)) return {ParseStatus::kError, parser.errorText()};
  if (parser.isSet(help))
    return {ParseStatus::kHelpShown, parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                               QStringLiteral("heming-hall"))};
  if (!parser.positionalArguments().isEmpty()) {
    return {ParseStatus::kError,
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first())};
  }

  for (const TextField& text : kTextFields) {
    const QString name = QString::fromLatin1(text.Option);
    // Only options that are given overwrite a field; absent ones keep the incoming value.
    if (parser.isSet(name)) settings.*text.Field = parser.value(name);
  }
  if (parser.isSet(QStringLiteral("proxy-kind"))) {
    if (parser.isSet(QStringLiteral("raw-proxy-kind"))) {
      return {ParseStatus::kError,
              QStringLiteral("give --proxy-kind or --raw-proxy-kind, not both")};
    }
    const QString kind = parser.value(QStringLiteral("proxy-kind"));
    // Only the exact strings are accepted: "05" is refused even though toInt would read it as 5.
    if (kind != QLatin1String("0") && kind != QLatin1String("5")) {
      return {ParseStatus::kError,
              QStringLiteral("--proxy-kind must be 0 (direct) or 5 (SOCKS5 proxy), not \"%1\"")
                  .arg(kind)};
    }
    settings.ProxyKind = kind.toInt();
  }
  for (const NumberField& number : kNumberFields) {
    const QString name = QString::fromLatin1(number.Option);
    if (!parser.isSet(name)) continue;
    bool ok = false;
    // toInt fails on text such as "abc". A value of 70000 for --server-port parses but exceeds
    // High, giving "--server-port must be a number from 1 to 65535, not "70000"".
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < number.Low || value > number.High) {
      return {ParseStatus::kError, QStringLiteral("--%1 must be a number from %2 to %3, not \"%4\"")
                                       .arg(name)
                                       .arg(number.Low)
                                       .arg(number.High)
                                       .arg(parser.value(name))};
    }
    settings.*number.Field = value;
  }
  if (parser.isSet(ticket_secret_file)) {
    // LoadTicketSecret returns fault text on failure and nothing on success.
    if (const std::optional<QString> fault =
            LoadTicketSecret(parser.value(ticket_secret_file), settings.TicketSecret)) {
      return {ParseStatus::kError, *fault};
    }
  }
  // Unlike the text fields, these flags are always reset: an absent option sets them false.
  settings.Spectator = parser.isSet(spectator);
  settings.SeatAtOnce = parser.isSet(seat);
  settings.Hidden = parser.isSet(hidden);
  // This runs over the whole result, so a default value holding '$' fails here too.
  if (const std::optional<QString> fault = CheckLaunchFields(settings)) {
    return {ParseStatus::kError, *fault};
  }
  return {};
}

// Returns the first problem in table order, or nothing when every field passes.
std::optional<QString> CheckLaunchFields(const HallSettings& settings) {
  for (const TextField& text : kTextFields) {
    if ((settings.*text.Field).contains(QLatin1Char('$'))) {
      return QStringLiteral("the %1 must not contain \"$\"").arg(QString::fromLatin1(text.Option));
    }
  }
  for (const NumberField& number : kNumberFields) {
    const int value = settings.*number.Field;
    if (value < number.Low || value > number.High) {
      return QStringLiteral("the %1 must be from %2 to %3")
          .arg(QString::fromLatin1(number.Option))
          .arg(number.Low)
          .arg(number.High);
    }
  }
  return std::nullopt;
}

// The key is a parameter, not settings.LoginKey. A spectator line has five fields and ends in
// "$0". Otherwise ten fields and a trailing '$' are produced: account a, key k, host h, port 7000,
// location r, kind 0, and empty proxy fields with port 0 give "a$k$h$7000$r$0$$0$$$".
QString BuildLaunchLine(const HallSettings& settings, const QString& login_key) {
  QStringList fields = {settings.Account, login_key, settings.ServerHost,
                        QString::number(settings.ServerPort), settings.Location};
  if (settings.Spectator) return fields.join(QLatin1Char('$')) + QStringLiteral("$0");
  fields << QString::number(settings.ProxyKind) << settings.ProxyHost
         << QString::number(settings.ProxyPort) << settings.ProxyUser << settings.ProxyPassword;
  return fields.join(QLatin1Char('$')) + QLatin1Char('$');
}

// Four 32-bit words from the system generator, each written as 8 zero-padded hex digits, so the
// key is always 32 characters; the word 0x1a becomes "0000001a".
QString FreshLoginKey() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString key;
  for (quint32 word : words) key += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
  return key;
}

}  // namespace heming::hall
