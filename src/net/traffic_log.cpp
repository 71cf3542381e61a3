/*
 * Writes one text line per packet to the diagnostic log file: a GBK direction label followed by
 * every packet byte in decimal, each followed by a space.
 */
#include "net/traffic_log.h"

#include "wire/gbk.h"

namespace heming {

bool TrafficLog::Open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "wb"));
  return file_ != nullptr;
}

std::string TrafficLog::FormatLine(bool sent, const Packet& packet) {
  std::string line = gbk::Encode(sent ? u"发送指令：" : u"接收指令：");
  // Each byte takes at most three digits plus a space, so four characters per byte are reserved.
  line.reserve(line.size() + Packet::kSize * 4);
  for (std::uint8_t b : packet.Bytes) {
    line += std::to_string(b);
    line += ' ';
  }
  return line;
}

void TrafficLog::WriteSent(const Packet& packet) { Write(true, packet); }
void TrafficLog::WriteReceived(const Packet& packet) { Write(false, packet); }

void TrafficLog::Write(bool sent, const Packet& packet) {
  // Nothing is written while On is false or before Open has succeeded.
  if (!On || !file_) return;
  const std::string line = FormatLine(sent, packet) + "\r\n";
  std::fwrite(line.data(), 1, line.size(), file_.get());
  // Flushing after each line puts it in the file at once rather than leaving it in the stream
  // buffer.
  std::fflush(file_.get());
}

}  // namespace heming
