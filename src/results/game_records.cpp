/*
 * Saves and restores the text lines of a set of list widgets for one game number in an INI file
 * kept by IniFile. Each game has its own section. Each list stores its line count and then each
 * line under keys numbered by list and line. LoadGameRecord reads back the keys SaveGameRecord
 * writes.
 */
#include "results/game_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <cmath>
#include <cstdio>

namespace heming {

namespace {

constexpr double kMaxRecordLines = 1000;

std::u16string Section(std::int16_t game) {
  return u"juNum:" + QString::number(game).toStdU16String();
}

std::u16string CountKey(int list) {
  return QStringLiteral("count( %1 )").arg(list).toStdU16String();
}

std::u16string LineKey(int list, int line) {
  return QStringLiteral("count( %1 )( %2 )").arg(list).arg(line).toStdU16String();
}

}  // namespace

// Uses info.kq in the program folder when that folder is a writable directory. Otherwise it uses
// heming/info.kq under XDG_STATE_HOME when that is absolute, or else under ~/.local/state.
QString GameRecordPath(const QString& program_folder) {
  const QFileInfo folder(program_folder);
  if (folder.isDir() && folder.isWritable()) {
    return QDir(program_folder).filePath(QStringLiteral("info.kq"));
  }
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(state)) {
    state = QDir::homePath() + QStringLiteral("/.local/state");
  }
  return state + QStringLiteral("/heming/info.kq");
}

GameRecords::GameRecords(const QString& file) { ini_.INIFileName = file.toStdString(); }

QString GameRecords::File() const { return QString::fromStdString(ini_.INIFileName); }

void GameRecords::SaveGameRecord(const ScoreLists& lists, std::int16_t game) {
  // Creates the parent directory first; the state-directory path may not exist yet.
  QDir().mkpath(QFileInfo(File()).absolutePath());
  IniFile::Entries entries;
  for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
    const int count = lists[i]->count();
    entries.emplace_back(CountKey(i), QString::number(count).toStdU16String());
    for (int j = 0; j < count; ++j) {
      entries.emplace_back(LineKey(i, j), lists[i]->item(j)->text().toStdU16String());
    }
  }
  // One replacement of the file for the whole game.
  if (!ini_.WriteIniKeys(Section(game), entries) && !write_failure_reported_) {
    // Only this object's first write failure is reported; later failing saves stay quiet.
    write_failure_reported_ = true;
    std::fprintf(stderr, "heming: the game records cannot be written to %s\n",
                 ini_.INIFileName.c_str());
  }
}

void GameRecords::LoadGameRecord(const ScoreLists& lists, std::int16_t game) const {
  // Game 0 loads nothing and leaves the lists as they are.
  if (game == 0) return;
  const std::u16string section = Section(game);
  for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
    bool number = false;
    const double value =
        QString::fromStdU16String(ini_.GetIniKey(section, CountKey(i))).toDouble(&number);
    // A count no file of ours holds is taken as no record at all.
    if (!number || !(value >= 0 && value <= kMaxRecordLines)) return;
    // Fractions are truncated, so 2.7 gives 2 lines. A bad count for a later list stops loading
    // there, after earlier lists have already been filled.
    const int count = static_cast<int>(std::trunc(value));
    QListWidget* list = lists[i];
    while (list->count() < count) list->addItem(QStringLiteral(" "));
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    for (int j = 0; j < count; ++j) {
      const QString line = QString::fromStdU16String(ini_.GetIniKey(section, LineKey(i, j)));
      // A missing or empty line shows as a single space, the same placeholder used when the list
      // was grown.
      list->item(j)->setText(line.isEmpty() ? QStringLiteral(" ") : line);
    }
  }
}

void GameRecords::Delete() const { QFile::remove(File()); }

}  // namespace heming
