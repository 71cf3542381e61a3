#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/table_state.h"
#include "wire/client_messages.h"
#include "wire/packet.h"

// Chat as the table knows it: what the chat box sends (the composed line, the flood
// gate, the addressee prefix), what a received message shows (names, the banned-word
// filter, the wrap of the log, the two-line ticker) and the quick-phrase lists. No
// widget and no socket here: the views draw, the caller queues the packets.
namespace heming {

inline constexpr std::int64_t kChatGateMs = 800;
inline constexpr int kChatLogWidth = 44;  // bytes per log line
inline constexpr int kTickerChars = 45;
inline constexpr std::int16_t kChatBlinks = 8;
inline constexpr int kChatLogLimit = 100;  // the log is emptied on a key press above this
inline constexpr std::u16string_view kTooFastLine = u"（发送消息太快！）";
inline constexpr std::u16string_view kSaidPublic = u"说道： ";

// The chat box's state beside TableState::ChatTarget.
struct ChatInput {
  // "你对" + addressee + "说 ：" at the start of the box while a directed message is
  // typed; empty when none.
  std::u16string TargetPrefix;
  // False from an Enter until kChatGateMs later.
  bool ChatGateOpen = true;
  std::int64_t GateClosedAtMs = 0;
};

// A chat packet ready for SendPacket, which writes ChatOutText into it.
struct OutgoingChat {
  Packet ChatPacket;
  std::u16string ChatOutText;
};

// Builds the packet for the box text `text` and the message body `body`: directed to
// ChatTarget when the prefix is set and the box holds it, public otherwise. Clears the
// prefix; ChatTarget keeps its value.
OutgoingChat ComposeChat(const TableState& state, ChatInput& input, std::u16string_view text,
                         std::u16string_view body);

enum class EnterOutcome {
  kIgnored,  // a spectator, or nothing to send within the gate
  kClosed,   // the gate closed, nothing to send (empty box or only the prefix)
  kSend,     // clear the box and send Chat
  kTooFast,  // append kTooFastLine to the log, clear the box, send nothing
};

struct EnterResult {
  EnterOutcome Outcome = EnterOutcome::kIgnored;
  OutgoingChat Chat;
};

// Enter in the chat box at `now_ms` on a steady clock.
EnterResult PressEnter(const TableState& state, ChatInput& input, std::u16string_view text,
                       std::int64_t now_ms);

// The send button: neither checks nor closes the gate, works for spectators. The box is
// cleared whatever the result.
std::optional<OutgoingChat> PressSendButton(const TableState& state, ChatInput& input,
                                            std::u16string_view text);

// A click on the avatar at `position`: addresses the next message to that player. The
// new box text (caret at its end), or nothing when the click is ignored (offline, own
// seat, empty seat).
std::optional<std::u16string> AddressPlayer(TableState& state, ChatInput& input, int position,
                                            std::u16string_view text);

// Backspace with the caret at `caret`: inside or at the end of the prefix the whole
// prefix goes and the target is cleared; the result is the new box text. Nothing when the
// key deletes one character as usual.
std::optional<std::u16string> PressBackspace(TableState& state, ChatInput& input,
                                             std::u16string_view text, int caret);

// The banned words in the order they are removed.
std::vector<std::u16string_view> BannedWords();

// Removes every occurrence of every banned word, word by word in order.
std::u16string FilterChat(std::u16string_view text);

// A single-byte character of the code page.
bool IsSingleByteChar(char16_t ch);

// The lines a text takes in the chat log at `width` bytes: the first line runs up to and
// including the character at which the width is reached; each further line starts with
// a blank and leaves that character to the next line; the last line runs to the end.
std::vector<std::u16string> WrapIntoList(std::u16string_view text, int width);

// The two-line ticker Sysmsg: each list holds at most one line.
using Ticker = std::array<std::optional<std::u16string>, 2>;

// Shows `line` in the first free list, or scrolls the second line up into the first.
void AdvanceTicker(Ticker& ticker, const std::u16string& line);

// What a received chat message changes on the table.
class ChatListener {
 public:
  virtual ~ChatListener() = default;
  // A recorded voice phrase of the sender: the file name in the voice folder.
  virtual void ChatVoicePlayed(const std::u16string& file_name) = 0;
  // The log's new lines (already wrapped), then the ticker line.
  virtual void ChatShown(const std::vector<std::u16string>& log_lines,
                         const std::u16string& ticker_line) = 0;
  // BlinkCount was set: the chat button blinks.
  virtual void ChatBlinkStarted() = 0;
};

// The apply step of a received chat message (command 19).
void OnChatMessage(TableState& state, const wire::Chat& message, ChatListener& listener);

// The two quick-phrase lists.
struct PhraseLists {
  std::vector<std::u16string> List1;  // section "chat"
  std::vector<std::u16string> List2;  // section "chat1"
};

inline constexpr int kMaxPhrases = 1000;  // a damaged count cannot flood the window

// Reads both lists through `read_key` (section, key → value, empty when missing): "num"
// rounded to the nearest whole number (0 when not a number), then keys "1".."num".
PhraseLists ReadPhrases(
    const std::function<std::u16string(const std::u16string&, const std::u16string&)>& read_key);

}  // namespace heming
