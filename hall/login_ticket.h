#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Login tickets the hall signs for the game server with the secret both share:
// "t1.EXPIRY.NONCE.MAC", where MAC is the HMAC-SHA256 of "t1.EXPIRY.NONCE.ACCOUNT".
namespace heming::hall {

// Long enough for the client to start and log in; a ticket is good only once anyway.
inline constexpr qint64 kTicketLifetimeSeconds = 120;

// The ticket for `account`, good until `expiry` (seconds since 1970); `nonce` is 32
// lowercase hexadecimal digits.
QString SignTicket(const QByteArray& secret, const QString& account, qint64 expiry,
                   const QByteArray& nonce);

// A ticket good for kTicketLifetimeSeconds from now, with a nonce from the system's
// random source.
QString FreshTicket(const QByteArray& secret, const QString& account);

// Reads the shared secret by the server's own rules: a regular file that neither
// group nor others may read or write; a final line end is dropped and an empty secret
// refused. Returns the fault.
std::optional<QString> LoadTicketSecret(const QString& path, QByteArray& secret);

// The key a seating hands to the client: the key typed into the hall, else a ticket
// when the hall has a secret, else a fresh random key for a server that trusts loopback.
QString SeatingKey(const QString& typed_key, const QByteArray& secret, const QString& account);

}  // namespace heming::hall
