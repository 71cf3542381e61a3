// Chat text from the network: arbitrary GBK bytes decoded as a chat packet's text and
// as file text, then filtered, wrapped into the log and moved through the ticker, the
// way a received message is shown; and the client's own chat rule written back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/chat.h"
#include "wire/client_messages.h"
#include "wire/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  wire::Chat chat;
  std::copy_n(data, std::min(size, chat.TextBytes.size()), chat.TextBytes.begin());
  const std::u16string packet_text = chat.Text();
  const std::u16string file_text =
      gbk::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  static Ticker ticker;
  for (const std::u16string& text : {packet_text, file_text}) {
    const std::u16string filtered = FilterChat(text);
    FUZZ_REQUIRE(filtered.size() <= text.size());
    const std::vector<std::u16string> lines = WrapIntoList(filtered, kChatLogWidth);
    std::size_t characters = 0;
    for (const std::u16string& line : lines) characters += line.size();
    // The log shows the text up to its first zero character, every character of it.
    FUZZ_REQUIRE(characters >= std::min(filtered.find(u'\0'), filtered.size()));
    AdvanceTicker(ticker, filtered.substr(0, kTickerChars));
    for (char16_t ch : filtered) IsSingleByteChar(ch);
  }
  gbk::Encode(file_text);
  wire::Chat reply;
  reply.SetText(file_text);
  reply.Encode();
  return 0;
}
