/*
 * Tests IniFile against real files in a temporary folder. GetIniKey reads a value by section and
 * key, WriteIniKey and the delete methods rewrite the file, and the fixture compares the file's
 * raw bytes. Section and key names match without regard to case, and values are written as GBK on
 * lines ended by CR LF. A missing file reads as empty, and a damaged one is read around its bad
 * lines. A path that cannot be read as a file is neither read nor replaced.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

namespace heming {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder, so info.kq starts out missing.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ini_.INIFileName = dir_.filePath(QStringLiteral("info.kq")).toStdString();
  }

  // Replaces the whole file with exactly these bytes, so a test can plant line ends, GBK text or
  // binary junk.
  void WriteBytes(const std::string& bytes) {
    QFile file(QString::fromStdString(ini_.INIFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  std::string Bytes() const {
    QFile file(QString::fromStdString(ini_.INIFileName));
    // "<missing>" stands for a file that does not exist or cannot be opened, so a test can check
    // that nothing was created.
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }

  QTemporaryDir dir_;
  IniFile ini_;
};

// "房间条数：20金币" in GBK.
const std::string kStakeGbk =
    "\xB7\xBF\xBC\xE4\xCC\xF5\xCA\xFD\xA3\xBA"
    "20\xBD\xF0\xB1\xD2";

// One lookup and the value expected back. An empty value also stands for a key that is absent.
struct ReadCase {
  const char16_t* section;
  const char16_t* key;
  const char16_t* value;
};

TEST_F(IniFileTest, ReadsValuesTrimmedAndMatchesNamesWithoutRegardToCase) {
  // The same file with CR LF and with LF line ends.
  const std::string lines[] = {
      "[Main]",
      "  name =  " + kStakeGbk + "  ",
      "Empty=",
      std::string("zeros= ab\0\0 ", 12),
      "",
      "[juNum:1]",
      "count( 0 )=12",
      "count( 0 )( 0 )=  ",
  };
  // Values come back trimmed of blanks at both ends and stop at the first NUL byte, as "zeros"
  // shows. Names must match character for character apart from case.
  const ReadCase cases[] = {
      {u"Main", u"name", u"房间条数：20金币"},
      {u"MAIN", u"NAME", u"房间条数：20金币"},
      {u"main", u"empty", u""},
      {u"Main", u"zeros", u"ab"},
      {u"Main", u"missing", u""},
      {u"Other", u"name", u""},
      {u"JUNUM:1", u"COUNT( 0 )", u"12"},
      {u"juNum:1", u"count(0)", u""},  // the blanks inside the name count
      {u"juNum:1", u"count( 0 )( 0 )", u""},
      {u"juNum:2", u"count( 0 )", u""},
  };
  // Every case is checked twice, against the same lines rewritten with each line end.
  for (const char* end : {"\r\n", "\n"}) {
    std::string file;
    for (const std::string& line : lines) file += line + end;
    WriteBytes(file);
    for (const ReadCase& c : cases) {
      EXPECT_EQ(ini_.GetIniKey(c.section, c.key), c.value)
          << "end " << (end[0] == '\r' ? "CRLF" : "LF") << " ["
          << QString::fromStdU16String(c.section).toStdString() << "] "
          << QString::fromStdU16String(c.key).toStdString();
    }
  }
}

// On a missing file, both deletes report success and still create nothing.
TEST_F(IniFileTest, AMissingFileReadsEmptyAndIsNotCreatedByDeleting) {
  EXPECT_EQ(ini_.GetIniKey(u"chat", u"num"), u"");
  EXPECT_TRUE(ini_.DelIniKey(u"chat", u"num"));
  EXPECT_TRUE(ini_.DelIniSec(u"chat"));
  EXPECT_EQ(Bytes(), "<missing>");
}

TEST_F(IniFileTest, ValuesAreCutTo1023Characters) {
  // A value of exactly 1023 characters comes back whole, and one of 1500 is cut to its first 1023.
  for (const int length : {1023, 1500}) {
    std::string value;
    for (int i = 0; i < length; ++i) value += static_cast<char>('a' + i % 26);
    WriteBytes("[s]\r\nk=" + value + "\r\n");
    const std::u16string read = ini_.GetIniKey(u"s", u"k");
    ASSERT_EQ(read.size(), 1023u) << length;
    EXPECT_EQ(QString::fromStdU16String(read).toStdString(), value.substr(0, 1023)) << length;
  }
}

TEST_F(IniFileTest, WritesThePrivateProfileBytesAndReadsThemBack) {
  // The first write creates the file. New sections are appended at the end, and an empty value
  // still writes a "key=" line.
  ASSERT_TRUE(ini_.WriteIniKey(u"juNum:1", u"count( 0 )", u"3"));
  ASSERT_TRUE(ini_.WriteIniKey(u"juNum:1", u"count( 0 )( 0 )", u"房间条数：20金币"));
  ASSERT_TRUE(ini_.WriteIniKey(u"juNum:1", u"count( 0 )( 1 )", u""));
  ASSERT_TRUE(ini_.WriteIniKey(u"juNum:2", u"count( 0 )", u"0"));
  // An existing key is overwritten in place and keeps its spelling; a new key of an
  // earlier section goes after that section's last key.
  ASSERT_TRUE(ini_.WriteIniKey(u"JUNUM:1", u"COUNT( 0 )", u"2"));
  ASSERT_TRUE(ini_.WriteIniKey(u"juNum:1", u"count( 1 )", u"0"));
  // A line break would make a line of its own.
  ASSERT_TRUE(ini_.WriteIniKey(u"juNum:2", u"count( 0 )( 0 )", u"a\r\n[juNum:1]"));
  // The CR LF inside the value became two blanks, so "[juNum:1]" stays part of that value instead
  // of opening a section.
  EXPECT_EQ(Bytes(),
            "[juNum:1]\r\n"
            "count( 0 )=2\r\n"
            "count( 0 )( 0 )=" +
                kStakeGbk +
                "\r\n"
                "count( 0 )( 1 )=\r\n"
                "count( 1 )=0\r\n"
                "[juNum:2]\r\n"
                "count( 0 )=0\r\n"
                "count( 0 )( 0 )=a  [juNum:1]\r\n");
  EXPECT_EQ(ini_.GetIniKey(u"juNum:1", u"count( 0 )( 0 )"), u"房间条数：20金币");

  // Deletes match without regard to case too. The whole [juNum:2] section goes with its keys.
  ASSERT_TRUE(ini_.DelIniKey(u"juNum:1", u"Count( 0 )( 1 )"));
  ASSERT_TRUE(ini_.DelIniSec(u"JUNUM:2"));
  EXPECT_EQ(Bytes(),
            "[juNum:1]\r\n"
            "count( 0 )=2\r\n"
            "count( 0 )( 0 )=" +
                kStakeGbk +
                "\r\n"
                "count( 1 )=0\r\n");
}

TEST_F(IniFileTest, ADamagedFileIsReadAroundItsBadLinesAndStillWritten) {
  // Binary junk, a line without "=", a section header without "]" (which opens no
  // section: its keys stay in the one before).
  WriteBytes(std::string("\xFF\xFE\x00\x01junk\x80\r\n", 11) +
             "[a]\r\nno equals sign\r\nk=1\r\n[b\r\nk2=2\r\n[c]\r\nk=3\r\n");
  // Keys after the broken "[b" line still belong to [a], so [b] has no keys; a line without "="
  // defines no key.
  const ReadCase cases[] = {
      {u"a", u"k", u"1"},
      {u"a", u"k2", u"2"},
      {u"b", u"k2", u""},
      {u"c", u"k", u"3"},
      {u"a", u"no equals sign", u""},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ini_.GetIniKey(c.section, c.key), c.value)
        << QString::fromStdU16String(c.key).toStdString();
  }
  // A damaged file can still be written, and the other values stay readable afterwards.
  ASSERT_TRUE(ini_.WriteIniKey(u"c", u"k", u"4"));
  EXPECT_EQ(ini_.GetIniKey(u"c", u"k"), u"4");
  EXPECT_EQ(ini_.GetIniKey(u"a", u"k2"), u"2");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotWrittenOver) {
  // A folder where the file should be: neither read nor replaced.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("info.kq")));
  EXPECT_EQ(ini_.GetIniKey(u"s", u"k"), u"");
  // Since the path cannot be read, writes and section deletes return false and the folder stays in
  // place.
  EXPECT_FALSE(ini_.WriteIniKey(u"s", u"k", u"v"));
  EXPECT_FALSE(ini_.DelIniSec(u"s"));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(ini_.INIFileName)).isDir());
}

}  // namespace
}  // namespace heming
