/*
 * Checks the login ticket helpers and the ticket-secret file rule of the hall options. SignTicket
 * is compared with one fixed signed ticket. FreshTicket is checked for its form, its expiry
 * window, its length and that two calls differ. SeatingKey is checked for the order in which it
 * picks a typed key, a ticket or a random key. For the secret file, each case writes a file into a
 * temporary directory and sets its permissions before ParseHallOptions reads it.
 */
#include "hall/login_ticket.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "hall/hall_options.h"

namespace heming::hall {
namespace {

// The ticket of docs/server.md's example: secret "s3cret-for-tests", account "amy",
// expiry 4102444800 (2100-01-01), nonce 00112233445566778899aabbccddeeff.
const QString kFixture = QStringLiteral(
    "t1.4102444800.00112233445566778899aabbccddeeff."
    "6042f32862c4109ec67d7612e028cb19de5196910165bfcd3214a36574bd0447");

TEST(LoginTicketTest, SignsTheDocumentedExample) {
  EXPECT_EQ(SignTicket("s3cret-for-tests", QStringLiteral("amy"), 4102444800,
                       "00112233445566778899aabbccddeeff"),
            kFixture);
}

TEST(LoginTicketTest, FreshTicketsAreNewCurrentAndFitTheReconnectKeyField) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The pieces are "t1", the expiry in decimal seconds, 32 lowercase hex digits and 64 lowercase
  // hex digits, joined by dots; capture 1 is the expiry.
  const QRegularExpression form(QStringLiteral("^t1\\.(\\d+)\\.[0-9a-f]{32}\\.[0-9a-f]{64}$"));
  const QString first = FreshTicket("secret", QStringLiteral("amy"));
  const QRegularExpressionMatch match = form.match(first);
  ASSERT_TRUE(match.hasMatch()) << first.toStdString();
  const qint64 expiry = match.captured(1).toLongLong();
  // The clock is read before the ticket is made and again after it, so a second ticking over
  // between the calls cannot fail either bound.
  EXPECT_GE(expiry, now + kTicketLifetimeSeconds);
  EXPECT_LE(expiry, QDateTime::currentSecsSinceEpoch() + kTicketLifetimeSeconds);
  // The reconnect login carries the key in 228 bytes, the echo bytes after it.
  EXPECT_LE(first.size(), 228);
  // Same secret, same account and usually the same second, yet the tickets differ.
  EXPECT_NE(FreshTicket("secret", QStringLiteral("amy")), first);
}

TEST(LoginTicketTest, ATypedKeyWinsThenATicketThenARandomKey) {
  EXPECT_EQ(SeatingKey(QStringLiteral("k3y"), "secret", QStringLiteral("amy")),
            QStringLiteral("k3y"));
  // With no typed key but a secret, the key is a ticket.
  EXPECT_TRUE(SeatingKey(QString(), "secret", QStringLiteral("amy")).startsWith("t1."));
  // With neither a typed key nor a secret, the key is 32 lowercase hex digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                  .match(SeatingKey(QString(), QByteArray(), QStringLiteral("amy")))
                  .hasMatch());
}

TEST(LoginTicketTest, TheSecretFileMustBeTheOwnersAndNotEmpty) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray content;
    QFile::Permissions permissions;
    QByteArray secret;  // empty: refused with `error`
    QString error;
  };
  const auto owner = QFile::ReadOwner | QFile::WriteOwner;
  // The good case shows that a trailing newline is stripped. The empty case shows that a file
  // holding only "\r\n" counts as empty after that stripping.
  const Case cases[] = {
      {"good", "top secret\n", owner, "top secret", {}},
      {"group", "abc", owner | QFile::ReadGroup, {}, "open to group or others"},
      {"others", "abc", owner | QFile::ReadOther, {}, "open to group or others"},
      {"empty", "\r\n", owner, {}, "is empty"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
    HallSettings settings;
    const ParseOutcome outcome = ParseHallOptions(
        {QStringLiteral("heming-hall"), QStringLiteral("--ticket-secret-file"), path}, settings);
    // A refused file leaves the secret empty.
    EXPECT_EQ(settings.TicketSecret, c.secret) << c.name;
    if (c.error.isEmpty()) {
      EXPECT_EQ(outcome.Status, ParseStatus::kRun) << outcome.Message.toStdString();
    } else {
      EXPECT_EQ(outcome.Status, ParseStatus::kError) << c.name;
      EXPECT_TRUE(outcome.Message.contains(c.error)) << outcome.Message.toStdString();
    }
  }
  QByteArray secret;
  // A path that does not exist gives an error text instead of a secret.
  EXPECT_TRUE(LoadTicketSecret(dir.filePath(QStringLiteral("missing")), secret)
                  ->contains(QStringLiteral("cannot read")));
}

}  // namespace
}  // namespace heming::hall
