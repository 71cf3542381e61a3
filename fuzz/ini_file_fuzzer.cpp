// The INI reader on arbitrary file contents: the quick phrases of "chat.txt", a game
// record of "info.kq" put back into the score board's lists, and a key written into the
// damaged file, which must then read back as written.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "chat/phrase_window.h"
#include "fuzz/fuzz_check.h"
#include "platform/ini_file.h"
#include "results/game_records.h"

namespace {

struct Fixture {
  // Every write of the INI file syncs it to disk; memory-backed, that costs nothing.
  QTemporaryDir Folder{QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/heming-fuzz-XXXXXX")
                                                 : QDir::tempPath() + "/heming-fuzz-XXXXXX"};
  QString Path;
  std::array<std::unique_ptr<QListWidget>, 8> Lists;
  heming::ScoreLists Board{};
};

Fixture* fixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: the fuzzer ends with exit(), and the objects made for the inputs
  // outlive the application object.
  new QApplication(*argc, *argv);
  fixture = new Fixture;
  fixture->Path = fixture->Folder.filePath(QStringLiteral("chat.txt"));
  for (std::size_t i = 0; i < fixture->Lists.size(); ++i) {
    fixture->Lists[i] = std::make_unique<QListWidget>();
    fixture->Board[i] = fixture->Lists[i].get();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  {
    QFile file(fixture->Path);
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  ReadPhraseFile(fixture->Path);
  GameRecords records(fixture->Path);
  records.LoadGameRecord(fixture->Board, 1);
  IniFile ini;
  ini.INIFileName = fixture->Path.toStdString();
  FUZZ_REQUIRE(ini.WriteIniKey(u"chat", u"num", u"3"));
  FUZZ_REQUIRE(ini.GetIniKey(u"chat", u"num") == u"3");
  return 0;
}
