#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "wire/packet.h"

namespace heming {

// The diagnostic traffic log: one line per sent or received packet. Off in normal
// use; nothing turns it on but code (a test, or a developer's build).
class TrafficLog {
 public:
  bool On = false;

  // Creates or truncates the log file; false if it cannot be written.
  bool Open(const std::string& path);
  void WriteSent(const Packet& packet);
  void WriteReceived(const Packet& packet);

  // The line as it is written, in the GBK code page, without the line end.
  static std::string FormatLine(bool sent, const Packet& packet);

 private:
  void Write(bool sent, const Packet& packet);

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace heming
