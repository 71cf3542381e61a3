#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <string>
#include <vector>

#include "server/profiles.h"
#include "tests/support/program_output.h"

// What the store tests share: a heming-server started on a store, and the check that
// every profile equals the sum of the settlements stored for it.
namespace heming::server {

// One row per profile: account, coins, points, wins, losses, then the ledger's sums of
// coin and point changes and its counts of won and lost games. The same SQL for SQLite
// and PostgreSQL.
inline constexpr const char* kProfilesAgainstLedger =
    "SELECT p.account, p.coins, p.points, p.wins, p.losses,"
    " COALESCE(SUM(l.coins_change), 0), COALESCE(SUM(l.points_change), 0),"
    " COALESCE(SUM(CASE WHEN s.kind = 'game' AND l.amount > 0 THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN s.kind = 'game' AND l.amount < 0 THEN 1 ELSE 0 END), 0)"
    " FROM profiles p LEFT JOIN settlement_lines l ON l.account = p.account"
    " LEFT JOIN settlements s ON s.id = l.settlement GROUP BY p.account ORDER BY p.account";

// Games stored with other than four lines: a half-applied settlement.
inline constexpr const char* kBrokenGames =
    "SELECT COUNT(*) FROM settlements s WHERE s.kind = 'game' AND"
    " (SELECT COUNT(*) FROM settlement_lines l WHERE l.settlement = s.id) <> 4";

inline constexpr const char* kGameCount = "SELECT COUNT(*) FROM settlements WHERE kind = 'game'";

// A row of kProfilesAgainstLedger: the profile started from the defaults and changed
// by its ledger lines alone.
inline void ExpectProfileEqualsLedger(const std::vector<std::string>& row) {
  ASSERT_EQ(row.size(), 9u);
  const std::string& account = row[0];
  SCOPED_TRACE(account);
  EXPECT_EQ(std::stoll(row[1]), static_cast<long long>(kDefaultCoins) + std::stoll(row[5]));
  EXPECT_EQ(std::stoll(row[2]),
            static_cast<long long>(DefaultProfile(account).Points) + std::stoll(row[6]));
  EXPECT_EQ(row[3], row[7]) << "wins";
  EXPECT_EQ(row[4], row[8]) << "losses";
}

// Starts heming-server with `args` on a free loopback port and returns the port; 0 when
// it does not report listening within five seconds.
inline std::uint16_t StartStoreServer(QProcess& server, const QStringList& args) {
  server.setProcessChannelMode(QProcess::MergedChannels);
  server.start(QStringLiteral(HEMING_SERVER_PATH),
               QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + args);
  if (!server.waitForStarted(5000)) return 0;
  return static_cast<std::uint16_t>(testing::AwaitListeningPort(server));
}

}  // namespace heming::server
