#include "hall/login_ticket.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include "hall/hall_options.h"

namespace heming::hall {

namespace {

constexpr qint64 kSecretMax = 4096;

}  // namespace

QString SignTicket(const QByteArray& secret, const QString& account, qint64 expiry,
                   const QByteArray& nonce) {
  const QByteArray head = "t1." + QByteArray::number(expiry) + '.' + nonce;
  const QByteArray mac = QMessageAuthenticationCode::hash(head + '.' + account.toUtf8(), secret,
                                                          QCryptographicHash::Sha256);
  return QString::fromLatin1(head + '.' + mac.toHex());
}

QString FreshTicket(const QByteArray& secret, const QString& account) {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  const QByteArray nonce = QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
  return SignTicket(secret, account, QDateTime::currentSecsSinceEpoch() + kTicketLifetimeSeconds,
                    nonce);
}

std::optional<QString> LoadTicketSecret(const QString& path, QByteArray& secret) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("cannot read ticket secret file \"%1\"").arg(path);
  }
  struct stat info {};
  if (::fstat(file.handle(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return QStringLiteral("ticket secret file \"%1\" is not a regular file").arg(path);
  }
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return QStringLiteral(
               "ticket secret file \"%1\" is open to group or others; make it readable by its "
               "owner only (chmod 600)")
        .arg(path);
  }
  QByteArray text = file.read(kSecretMax + 1);
  if (text.size() > kSecretMax) {
    return QStringLiteral("ticket secret file \"%1\" is longer than %2 bytes")
        .arg(path)
        .arg(kSecretMax);
  }
  // A final line end is the editor's, not the secret's.
  while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  if (text.isEmpty()) return QStringLiteral("ticket secret file \"%1\" is empty").arg(path);
  secret = text;
  return std::nullopt;
}

QString SeatingKey(const QString& typed_key, const QByteArray& secret, const QString& account) {
  if (!typed_key.isEmpty()) return typed_key;
  if (!secret.isEmpty()) return FreshTicket(secret, account);
  return FreshLoginKey();
}

}  // namespace heming::hall
