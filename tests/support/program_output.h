#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Whole programs under test: the lines they print, the port heming-server reports, and
// whether a process still runs.
namespace heming::testing {

// Reads `program`'s output lines into `log` until one matches `pattern` and gives that
// match; after `timeout_ms` without one, fails the test with everything read.
inline QRegularExpressionMatch AwaitOutputLine(QProcess& program, QStringList& log,
                                               const QRegularExpression& pattern, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeout_ms) {
    while (program.canReadLine()) {
      const QString line = QString::fromUtf8(program.readLine()).trimmed();
      log << line;
      QRegularExpressionMatch match = pattern.match(line);
      if (match.hasMatch()) return match;
    }
    program.waitForReadyRead(100);
  }
  ADD_FAILURE() << "no line matching " << pattern.pattern().toStdString() << " in:\n"
                << log.join('\n').toStdString();
  return {};
}

// The loopback port a starting heming-server reports, or 0 when it says nothing of it
// within five seconds of quiet; `said` gets what it printed meanwhile.
inline int AwaitListeningPort(QProcess& server, QString* said = nullptr) {
  const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
  QString output;
  while (!listening.match(output).hasMatch() && server.waitForReadyRead(5000)) {
    output += QString::fromUtf8(server.readAll());
  }
  if (said != nullptr) *said = output;
  return listening.match(output).captured(1).toInt();
}

// Whether process `pid` exists and has not yet ended (a zombie has).
inline bool ProcessRunning(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype after_name = line.lastIndexOf(')');
  return after_name >= 0 && line.mid(after_name + 2, 1) != "Z";
}

}  // namespace heming::testing
