/*
 * Tests GameRecords, which saves the eight lists of a ScoreWindow as one section per game in a
 * text file and loads them back, and GameRecordPath, which picks where that file lives. Fill and
 * Read copy a Board of eight string vectors into and out of the score lists, so tests can compare
 * whole boards. The file is a run of CRLF lines: a "[juNum:N]" header, a "count( i )=n" line per
 * list and a "count( i )( j )=text" line per row. Loading takes a count only if it parses as a
 * number in range, stops at the first bad count, and leaves the board alone for games never
 * stored.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "results/game_records.h"
#include "results/score_window.h"

namespace heming {
namespace {

using Board = std::array<std::vector<QString>, 8>;

// Each list is cleared first, so rows from an earlier fill never remain.
void Fill(ScoreWindow& score, const Board& board) {
  for (int i = 0; i < 8; ++i) {
    score.State[i]->clear();
    for (const QString& line : board[i]) score.State[i]->addItem(line);
  }
}

Board Read(const ScoreWindow& score) {
  Board board;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < score.State[i]->count(); ++j) {
      board[i].push_back(score.State[i]->item(j)->text());
    }
  }
  return board;
}

// Every third line from index 1 is empty. For example, Lines(5, "a") gives a0, "", a2, a3, "".
std::vector<QString> Lines(int n, const QString& stem) {
  std::vector<QString> lines;
  for (int j = 0; j < n; ++j) lines.push_back(j % 3 == 1 ? QString() : stem + QString::number(j));
  return lines;
}

class GameRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // Returns an empty string when the file cannot be opened, so a save that wrote nothing shows up
  // as no lines.
  QString FileText() const {
    QFile file(records_.File());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }

  void WriteFile(const QByteArray& bytes) {
    QFile file(records_.File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir dir_;
  // Declared after dir_, so dir_ already exists when its path is used.
  GameRecords records_{GameRecordPath(dir_.path())};
  ScoreWindow score_;
};

TEST_F(GameRecordsTest, AGameIsOneSectionWithACountAndEveryLineOfEachList) {
  Fill(score_, {Lines(12, "甲"),
                Lines(12, "乙"),
                Lines(12, "丙"),
                Lines(12, "丁"),
                {QStringLiteral("最终分：116金币")},
                {QStringLiteral("总分：- 400金币")},
                {QStringLiteral("总分： 0金币")},
                {QStringLiteral("总分：- 20金币")}});
  records_.SaveGameRecord(score_.State, 3);

  EXPECT_EQ(records_.File(), dir_.filePath(QStringLiteral("info.kq")));
  // SkipEmptyParts drops any blank lines, for example between sections.
  const QStringList lines = FileText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines[0], "[juNum:3]");
  int counts = 0;
  int line_keys = 0;
  for (const QString& line : lines.mid(1)) {
    // Lines holding " )( " are row lines; every other line after the header is a count line.
    line.contains(QStringLiteral(" )( ")) ? ++line_keys : ++counts;
  }
  EXPECT_EQ(counts, 8);
  // There are 52 row lines: four lists of 12 rows plus four lists of one row. Empty rows still get
  // a line.
  EXPECT_EQ(line_keys, 52);
  EXPECT_TRUE(lines.contains(QStringLiteral("count( 0 )=12")));
  EXPECT_TRUE(lines.contains(QStringLiteral("count( 7 )=1")));
  // List 2, row 1 is the first blank from Lines; it is stored as its key with nothing after "=".
  EXPECT_TRUE(lines.contains(QStringLiteral("count( 2 )( 1 )=")));  // an empty line
}

TEST_F(GameRecordsTest, LoadingPutsBackEachGameAsItWasShown) {
  // Game 2 has shorter and empty lists, so loading it after game 3 checks that surplus rows are
  // removed.
  const Board game2 = {Lines(5, "二"), {}, Lines(5, "二"), {}, {QStringLiteral("二")}, {}, {}, {}};
  const Board game3 = {Lines(12, "三"),        Lines(12, "三"),        Lines(12, "三"),
                       Lines(12, "三"),        {QStringLiteral("三")}, {QStringLiteral("三")},
                       {QStringLiteral("三")}, {QStringLiteral("三")}};
  Fill(score_, game2);
  records_.SaveGameRecord(score_.State, 2);
  Fill(score_, game3);
  records_.SaveGameRecord(score_.State, 3);

  // Game 2 after game 3: longer lists are cut, the cleared seats come back empty, and
  // an empty line comes back as one blank.
  records_.LoadGameRecord(score_.State, 2);
  Board expected = game2;
  for (auto& list : expected) {
    for (QString& line : list) {
      // An empty stored row reads back as a single space.
      if (line.isEmpty()) line = QStringLiteral(" ");
    }
  }
  EXPECT_EQ(Read(score_), expected);

  records_.LoadGameRecord(score_.State, 3);
  // Reloading game 3 restores all 12 rows of list 1.
  EXPECT_EQ(Read(score_)[1].size(), 12u);
  EXPECT_EQ(Read(score_)[1][0], QStringLiteral("三0"));

  // Game 0 and a game never stored leave the board as it is.
  const Board shown = Read(score_);
  // Covers game 0, a game number never saved (4) and a negative number.
  for (const std::int16_t game : {0, 4, -1}) {
    records_.LoadGameRecord(score_.State, game);
    EXPECT_EQ(Read(score_), shown) << game;
  }
}

TEST_F(GameRecordsTest, ACountNoRecordOfOursHoldsStopsTheLoadingThere) {
  struct Case {
    const char* count;
    int loaded;  // lines of list 1 after loading, or -1 for unchanged
  };
  // "2.7" loads 2 rows, so a fraction is cut to its whole part, and "0" empties the list.
  // Non-numbers, negatives, "1e9", an empty count and "1001" (too large) all stop the load.
  for (const Case c : {Case{"2", 2}, Case{"2.7", 2}, Case{"0", 0}, Case{"abc", -1}, Case{"-1", -1},
                       Case{"1001", -1}, Case{"1e9", -1}, Case{"", -1}}) {
    // List 0 has one row and list 1 has four, so a list 1 left unchanged reads back with 4 rows.
    Fill(score_, Board{{{QStringLiteral("a")}, std::vector<QString>(4, QStringLiteral("b"))}});
    // In this file, list 2 declares one row but has no row line, so it comes back with one row
    // whenever loading reaches it.
    WriteFile(QByteArray("[juNum:1]\r\ncount( 0 )=1\r\ncount( 0 )( 0 )=x\r\ncount( 1 )=") +
              c.count + "\r\ncount( 1 )( 0 )=y\r\ncount( 1 )( 1 )=z\r\ncount( 2 )=1\r\n");
    records_.LoadGameRecord(score_.State, 1);
    const Board board = Read(score_);
    EXPECT_EQ(board[0], std::vector<QString>{QStringLiteral("x")}) << c.count;
    EXPECT_EQ(board[1].size(), c.loaded < 0 ? 4u : static_cast<std::size_t>(c.loaded)) << c.count;
    // The lists after a bad count keep their lines too.
    EXPECT_EQ(board[2].size(), c.loaded < 0 ? 0u : 1u) << c.count;
  }
}

TEST_F(GameRecordsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
  // A plain file where the folder of the records should be.
  QFile blocker(dir_.filePath(QStringLiteral("state")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The folder "state" is a plain file, so the records folder can never be made and every save
  // fails.
  GameRecords records(dir_.filePath(QStringLiteral("state/heming/info.kq")));
  Fill(score_, Board{{{QStringLiteral("a")}}});
  ::testing::internal::CaptureStderr();
  records.SaveGameRecord(score_.State, 1);
  records.SaveGameRecord(score_.State, 2);
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("info.kq"), std::string::npos) << reported;
  // The first and last match fall at the same place, so the path is reported only once across both
  // failures.
  EXPECT_EQ(reported.find("info.kq"), reported.rfind("info.kq")) << reported;
  records.LoadGameRecord(score_.State, 1);
  // The load finds no file and leaves the board as it was filled.
  EXPECT_EQ(Read(score_)[0], std::vector<QString>{QStringLiteral("a")});
}

// The records go in the given folder if it is a directory. Otherwise they go under XDG_STATE_HOME
// when that is absolute, else under HOME/.local/state, in both cases in heming/info.kq.
TEST(GameRecordPathTest, TheProgramFolderOrElseTheUserStateFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile not_a_folder(dir.filePath(QStringLiteral("bin")));
  ASSERT_TRUE(not_a_folder.open(QIODevice::WriteOnly));
  // Both variables are saved here and restored at the end, because qputenv changes the whole test
  // process.
  const QByteArray home = qgetenv("HOME");
  const QByteArray state = qgetenv("XDG_STATE_HOME");
  qputenv("HOME", "/home/player");

  EXPECT_EQ(GameRecordPath(dir.path()), dir.path() + QStringLiteral("/info.kq"));
  qputenv("XDG_STATE_HOME", "/var/state");
  // A plain file passed as the program folder is not a directory, so the state folder is used.
  EXPECT_EQ(GameRecordPath(not_a_folder.fileName()), QStringLiteral("/var/state/heming/info.kq"));
  // A relative state folder is not taken, as the base directory rules say.
  qputenv("XDG_STATE_HOME", "state");
  EXPECT_EQ(GameRecordPath(not_a_folder.fileName()),
            QStringLiteral("/home/player/.local/state/heming/info.kq"));
  qunsetenv("XDG_STATE_HOME");
  // A folder that does not exist falls back as well; with XDG_STATE_HOME unset, HOME decides.
  EXPECT_EQ(GameRecordPath(dir.filePath(QStringLiteral("missing"))),
            QStringLiteral("/home/player/.local/state/heming/info.kq"));

  qputenv("HOME", home);
  // XDG_STATE_HOME is put back only if it was set; otherwise it stays unset from the qunsetenv
  // above.
  if (!state.isNull()) qputenv("XDG_STATE_HOME", state);
}

}  // namespace
}  // namespace heming
