/*
 * Makes the key the hall hands the client at seating, and signs a login ticket when a shared
 * secret is loaded. The MAC, the version prefix and secret loading come from the server's ticket
 * code, so the hall and the server derive the same MAC from the same fields.
 */
#include "hall/login_ticket.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <string_view>

#include "hall/hall_options.h"
#include "server/login_tickets.h"

namespace heming::hall {

namespace {

// The view shares the array's bytes and is valid only while that QByteArray lives.
std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

QString SignTicket(const QByteArray& secret, const QString& account, qint64 expiry,
                   const QByteArray& nonce) {
  const QByteArray account_bytes = account.toUtf8();
  const std::string mac = server::TicketMac(View(secret), View(account_bytes), expiry, View(nonce));
  return QStringLiteral("%1.%2.%3.%4")
      .arg(QLatin1String(server::kTicketVersion.data(),
                         static_cast<qsizetype>(server::kTicketVersion.size())))
      .arg(expiry)
      .arg(QString::fromLatin1(nonce), QString::fromStdString(mac));
}

QString FreshTicket(const QByteArray& secret, const QString& account) {
  quint32 words[4];
  // Four 32-bit words give 16 random bytes; toHex turns them into the 32 lowercase hexadecimal
  // digits SignTicket expects.
  QRandomGenerator::system()->fillRange(words);
  const QByteArray nonce = QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
  return SignTicket(secret, account, QDateTime::currentSecsSinceEpoch() + kTicketLifetimeSeconds,
                    nonce);
}

std::optional<QString> LoadTicketSecret(const QString& path, QByteArray& secret) {
  std::string text;
  const std::string error = server::LoadTicketSecret(path.toStdString(), text);
  // A non-empty error string means failure, and then the secret is left as it was.
  if (!error.empty()) return QString::fromStdString(error);
  secret = QByteArray::fromStdString(text);
  return std::nullopt;
}

QString SeatingKey(const QString& typed_key, const QByteArray& secret, const QString& account) {
  if (!typed_key.isEmpty()) return typed_key;
  if (!secret.isEmpty()) return FreshTicket(secret, account);
  return FreshLoginKey();
}

}  // namespace heming::hall
