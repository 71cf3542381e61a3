/*
 * Implements the chat box and chat log rules as functions over TableState and ChatInput. Sending
 * goes through PressEnter or PressSendButton to ComposeChat, which clears the addressee prefix.
 * AddressPlayer sets that prefix and PressBackspace removes it, while TableState::ChatTarget holds
 * the addressee's seat mask. A received message goes through OnChatMessage, which adds names,
 * filters, wraps and reports to a ChatListener. ReadPhrases loads the quick-phrase lists through a
 * key reader that the caller supplies.
 */
#include "model/chat.h"

#include <algorithm>
#include <cmath>

#include "wire/gbk.h"

// The four personal names the operator puts ahead of the banned words, as string
// literals each followed by a comma; none by default.
#ifndef HEMING_BANNED_NAMES
#define HEMING_BANNED_NAMES
#endif

namespace heming {
namespace {

// FilterChat removes the entries in this order, with the names from the macro first.
constexpr std::u16string_view kBannedList[] = {HEMING_BANNED_NAMES u"法轮功",
                                               u"他妈的",
                                               u"她妈的",
                                               u"它妈的",
                                               u"婊子养的",
                                               u"婊子",
                                               u"淫",
                                               u"色情",
                                               u"黄色",
                                               u"shit",
                                               u"fuck"};

constexpr std::u16string_view kYou = u"你";

std::u16string_view TrimBlanks(std::u16string_view text) {
  // Only U+0020 counts as a blank; a text of blanks alone trims to empty.
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// Every occurrence of `from` in `text` by `to`, left to right in one pass.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  if (from.empty()) return;
  std::u16string out;
  std::size_t at = 0;
  // The search resumes after each match, so matches never overlap and inserted text is not
  // searched again: "aaa" with "aa" replaced by "b" gives "ba".
  for (std::size_t hit = text.find(from); hit != std::u16string::npos; hit = text.find(from, at)) {
    out.append(text, at, hit - at).append(to);
    at = hit + from.size();
  }
  out.append(text, at);
  text = std::move(out);
}

bool IsDirected(const ChatInput& input, std::u16string_view text) {
  // The prefix may stand anywhere in the text, not only at its start.
  return !input.TargetPrefix.empty() && text.find(input.TargetPrefix) != std::u16string_view::npos;
}

// The body of the box text: without the prefix when the message is directed.
std::u16string_view MessageBody(const ChatInput& input, std::u16string_view text) {
  if (!IsDirected(input, text)) return text;
  // Cuts the prefix's length from the front; the cut is clamped, so a text shorter than the prefix
  // yields an empty body.
  return text.substr(std::min(input.TargetPrefix.size(), text.size()));
}

// Nothing to send: an empty box, or one holding only the prefix.
bool NothingToSend(const ChatInput& input, std::u16string_view text) {
  // With no prefix, a box of blanks alone also counts as nothing to send, since it trims to empty
  // and so equals the empty prefix.
  return text.empty() || TrimBlanks(text) == input.TargetPrefix;
}

// The leading number of a text as a value: blanks, a sign, digits, a fraction; 0 when
// there is none.
double LeadingNumber(std::u16string_view text) {
  // Examples: " 12.5kg" gives 12.5, "-3" gives -3, "1e3" gives 1 because exponents are not read,
  // and "abc" or "" give 0.
  std::size_t i = text.find_first_not_of(u" \t");
  if (i == std::u16string_view::npos) return 0;
  double sign = 1;
  if (text[i] == u'-' || text[i] == u'+') {
    if (text[i] == u'-') sign = -1;
    ++i;
  }
  double value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
  }
  if (i < text.size() && text[i] == u'.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, scale /= 10) {
      value += (text[i] - u'0') * scale;
    }
  }
  return sign * value;
}

std::vector<std::u16string> ReadList(
    const std::function<std::u16string(const std::u16string&, const std::u16string&)>& read_key,
    const std::u16string& section) {
  // Half-way values go to the even number, as the count was always rounded.
  const double count = std::nearbyint(LeadingNumber(read_key(section, u"num")));
  // A negative count gives an empty list, and a count above kMaxPhrases is cut to it: "-1" gives
  // no keys, "5000" gives keys "1".."1000".
  const int n = count < 0 ? 0 : static_cast<int>(std::min<double>(count, kMaxPhrases));
  std::vector<std::u16string> list;
  for (int key = 1; key <= n; ++key) {
    // Keys are ASCII digits widened to UTF-16, "1", "2" and so on.
    const std::string digits = std::to_string(key);
    list.push_back(read_key(section, std::u16string(digits.begin(), digits.end())));
  }
  return list;
}

}  // namespace

OutgoingChat ComposeChat(const TableState& state, ChatInput& input, std::u16string_view text,
                         std::u16string_view body) {
  const std::u16string& own_name = state.Players[0].NickName;
  wire::Chat message;
  message.Seat = state.SeatBlocks[0].SeatMask;
  std::u16string out;
  if (IsDirected(input, text)) {
    // Only the low byte of ChatTarget goes on the wire as the addressee.
    message.Addressee = static_cast<std::uint8_t>(state.ChatTarget & 0xFF);
    // With no target seat, the line reads own name plus the prefix without its leading 你: own name
    // "A" and prefix "你对B说 ：" give "A对B说 ：" followed by the body. With a target set, the line
    // carries the body alone.
    if (state.ChatTarget == 0) {
      out = own_name + input.TargetPrefix.substr(1);
    }
  } else {
    // Public: own name "A" and body "hi" give "A说道： hi".
    out = own_name + std::u16string(kSaidPublic);
  }
  out.append(body);
  input.TargetPrefix.clear();
  return {message.Encode(), std::move(out)};
}

EnterResult PressEnter(const TableState& state, ChatInput& input, std::u16string_view text,
                       std::int64_t now_ms) {
  // Spectators get kIgnored and the gate is left untouched.
  if (state.IsSpectator) return {};
  // The gate reopens only when Enter is pressed again. After an Enter at 1000 ms, an Enter at 1500
  // ms is kTooFast, while one at 1800 ms or later is taken.
  if (!input.ChatGateOpen && now_ms - input.GateClosedAtMs >= kChatGateMs) {
    input.ChatGateOpen = true;
  }
  // A refused Enter does not move GateClosedAtMs, so the wait counts from the last accepted Enter.
  if (!input.ChatGateOpen) {
    if (text.empty()) return {};
    return {EnterOutcome::kTooFast, {}};
  }
  // An accepted Enter closes the gate even when nothing is sent.
  input.ChatGateOpen = false;
  input.GateClosedAtMs = now_ms;
  if (NothingToSend(input, text)) return {EnterOutcome::kClosed, {}};
  return {EnterOutcome::kSend, ComposeChat(state, input, text, MessageBody(input, text))};
}

std::optional<OutgoingChat> PressSendButton(const TableState& state, ChatInput& input,
                                            std::u16string_view text) {
  if (NothingToSend(input, text)) return std::nullopt;
  return ComposeChat(state, input, text, MessageBody(input, text));
}

std::optional<std::u16string> AddressPlayer(TableState& state, ChatInput& input, int position,
                                            std::u16string_view text) {
  // Position 0 is the own seat; the position is checked against kSeats before Players is indexed.
  if (!state.Online || position <= 0 || position >= kSeats ||
      state.Players[position].NickName.empty()) {
    return std::nullopt;
  }
  state.ChatTarget = state.SeatBlocks[position].SeatMask;
  // Any previous prefix is dropped, so the new one replaces it: with box "你对B说 ：hi", a click on C
  // gives "你对C说 ：hi".
  const std::u16string_view rest = MessageBody(input, text);
  input.TargetPrefix = u"你对" + state.Players[position].NickName + u"说 ：";
  return input.TargetPrefix + std::u16string(rest);
}

std::optional<std::u16string> PressBackspace(TableState& state, ChatInput& input,
                                             std::u16string_view text, int caret) {
  // Any caret from 0 through the prefix length inclusive counts as inside the prefix.
  if (input.TargetPrefix.empty() || caret < 0 ||
      static_cast<std::size_t>(caret) > input.TargetPrefix.size()) {
    return std::nullopt;
  }
  // The kept text is everything after the prefix's length, clamped as in MessageBody.
  std::u16string rest(text.substr(std::min(input.TargetPrefix.size(), text.size())));
  input.TargetPrefix.clear();
  state.ChatTarget = 0;
  return rest;
}

std::vector<std::u16string_view> BannedWords() {
  return {std::begin(kBannedList), std::end(kBannedList)};
}

std::u16string FilterChat(std::u16string_view text) {
  std::u16string out(text);
  // Each word is removed once, in list order; text joined by a later removal is not searched again
  // for earlier words.
  for (std::u16string_view word : kBannedList) ReplaceAll(out, word, {});
  return out;
}

// Characters whose code-page value is below 0x100 count one byte in the wrap, all others two.
bool IsSingleByteChar(char16_t ch) { return gbk::Code(ch) < 0x100; }

std::vector<std::u16string> WrapIntoList(std::u16string_view text, int width) {
  // The text ends at the first NUL when one is present.
  const std::size_t n = std::min(text.find(u'\0'), text.size());
  std::vector<std::u16string> lines;
  int col = 0;
  std::size_t start = 0;  // zero-based: the first character not yet on a line
  for (std::size_t i = 0; i < n; ++i) {
    // Trace at width 4 with "abcdef": col reaches 4 at 'e', so the first line is "abcde"; 'f' is
    // the last character and gives " f".
    if (i + 1 == n || col >= width) {
      if (start == 0) {
        lines.emplace_back(text.substr(0, i + 1));
        start = i + 1;
      } else if (i + 1 == n) {
        lines.push_back(u" " + std::u16string(text.substr(start, n - start)));
      } else {
        lines.push_back(u" " + std::u16string(text.substr(start, i - start)));
        // The character at i is left for the next line and counted again there after col resets.
        start = i;
      }
      col = 0;
    }
    col += IsSingleByteChar(text[i]) ? 1 : 2;
  }
  return lines;
}

void AdvanceTicker(Ticker& ticker, const std::u16string& line) {
  // When only the second list is filled, the else branch runs and scrolls it up.
  if (!ticker[1] && !ticker[0]) {
    ticker[0] = line;
  } else if (!ticker[1]) {
    ticker[1] = line;
  } else {
    ticker[0] = std::move(ticker[1]);
    ticker[1] = line;
  }
}

void OnChatMessage(TableState& state, const wire::Chat& message, ChatListener& listener) {
  std::u16string text = message.Text();
  // Only the low four bits of Seat name the sender. A zero sender skips voice, names, filtering
  // and the blink, and the text is shown as received.
  const std::uint8_t sender = message.Seat & 0x0F;
  bool blink = false;
  if (sender != 0) {
    const std::int16_t e = RelativePosition(state, sender);
    const bool own = e == 0;
    // The own voice is not played back.
    if (message.Voice == 1 && !own) {
      const PlayerRecord& voice = state.Players[e];
      // The file name joins "v", pack, variant, sex and kind digits, the letter and the number:
      // pack "a", variant "1", sex 0, kind 2, letter 'b' and number 3 give "va102b3.wav".
      std::u16string file = u"v" + voice.VoicePack + voice.VoiceVariant;
      const std::string numbers = std::to_string(voice.Sex) + std::to_string(voice.VoiceKind);
      file.append(numbers.begin(), numbers.end());
      file.push_back(gbk::DecodeByte(message.VoiceLetter));
      const std::string number = std::to_string(message.VoiceNumber);
      file.append(number.begin(), number.end());
      file.append(u".wav");
      listener.ChatVoicePlayed(file);
    }
    const std::u16string& own_name = state.Players[0].NickName;
    // A directed line reads "E对O说道： " plus the text; the own name becomes 你 when the reader sent
    // the message or is its addressee.
    if (message.Addressee != 0) {
      const std::int16_t o = RelativePosition(state, message.Addressee);
      text = state.Players[e].NickName + u"对" + state.Players[o].NickName +
             std::u16string(u"说道： ") + text;
      if (own) ReplaceAll(text, own_name, kYou);
      if (o == 0) ReplaceAll(text, own_name, kYou);
    } else if (own) {
      ReplaceAll(text, own_name, kYou);
    }
    // Filtering runs after the names are added, so a banned word inside a name is removed too.
    text = FilterChat(text);
    blink = !own;
  }
  const std::vector<std::u16string> lines = WrapIntoList(text, kChatLogWidth);
  // The ticker gets the first kTickerChars units, or the whole text when it is shorter.
  listener.ChatShown(lines, text.substr(0, kTickerChars));
  if (blink) {
    state.BlinkCount = kChatBlinks;
    listener.ChatBlinkStarted();
  }
}

PhraseLists ReadPhrases(
    const std::function<std::u16string(const std::u16string&, const std::u16string&)>& read_key) {
  return {ReadList(read_key, u"chat"), ReadList(read_key, u"chat1")};
}

}  // namespace heming
