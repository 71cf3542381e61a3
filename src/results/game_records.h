#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "platform/ini_file.h"

class QListWidget;

namespace heming {

// The eight lists of the score board: 0..3 the detail lines of positions 0..3, 4..7
// their summary lines.
using ScoreLists = std::array<QListWidget*, 8>;

// Where the game records of this visit live: "info.kq" in `program_folder`, or in the
// user's state folder ($XDG_STATE_HOME/heming, by default ~/.local/state/heming)
// when the program folder cannot be written, as for an installed program.
QString GameRecordPath(const QString& program_folder);

// The score board of every game of this visit, one section "juNum:" + n per game, so
// that an earlier game can be shown again.
class GameRecords {
 public:
  explicit GameRecords(const QString& file);

  QString File() const;

  // Stores the lists as the section of game `game`. A file that cannot be written is
  // reported once on standard error; the game goes on without its record.
  void SaveGameRecord(const ScoreLists& lists, std::int16_t game);

  // Puts the stored lines of game `game` back into the lists. Game 0, a game never
  // stored and a damaged count leave the lists from there on as they are.
  void LoadGameRecord(const ScoreLists& lists, std::int16_t game) const;

  // Removes the file: the records belong to one visit at the table.
  void Delete() const;

 private:
  IniFile ini_;
  bool write_failure_reported_ = false;
};

}  // namespace heming
