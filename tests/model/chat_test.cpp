/*
 * Checks the chat model from both ends. Sending covers the text and packet built for a message,
 * addressing a player by clicking an avatar, the addressee prefix that the input box holds as one
 * unit, the 800 ms gate on Enter and the send button that ignores it. Received chat packets are
 * built byte by byte with ChatBytes and decoded through wire::Chat::Decode; OnChatMessage turns
 * them into log lines, a ticker line, blinks and voice files, and RecordingChat records these. The
 * banned-word filter, byte-width wrapping, the two-slot ticker and reading quick-phrase lists
 * through a key lookup are checked alone. Table() gives each test the same four named seats.
 */
#include "model/chat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "wire/gbk.h"

namespace heming {
namespace {

// Own seat mask 2 (Ann), left mask 4 (Bo), across mask 8 (Cy), right mask 1 (Di).
TableState Table() {
  TableState state;
  state.Online = true;
  // Each mask is a single bit, so a sender or addressee byte in a packet matches exactly one seat.
  const std::array<std::uint8_t, kSeats> masks{2, 4, 8, 1};
  const std::array<std::u16string, kSeats> names{u"Ann", u"Bo", u"Cy", u"Di"};
  for (int p = 0; p < kSeats; ++p) {
    state.SeatBlocks[p].SeatMask = masks[p];
    state.Players[p].NickName = names[p];
  }
  return state;
}

// ---- sending ----

TEST(ComposeChatTest, PublicMessageCarriesNameAndNoAddressee) {
  TableState state = Table();
  ChatInput input;
  const EnterResult r = PressEnter(state, input, u"hi", 0);
  ASSERT_EQ(r.Outcome, EnterOutcome::kSend);
  // A public message carries the own name and "说道： " in its text itself.
  EXPECT_EQ(r.Chat.ChatOutText, u"Ann说道： hi");
  // Byte 3 is the chat type 19 and byte 6 the sender's mask, here the own 2. Byte 11 is the
  // addressee, 0 for a public message.
  EXPECT_EQ(r.Chat.ChatPacket[3], 19);
  EXPECT_EQ(r.Chat.ChatPacket[6], 2);
  EXPECT_EQ(r.Chat.ChatPacket[11], 0);
  // The voice byte, both voice phrase bytes and the first text byte all stay zero for a typed
  // message.
  for (std::size_t i : {9u, 13u, 15u, 16u}) EXPECT_EQ(r.Chat.ChatPacket[i], 0) << i;
}

TEST(ComposeChatTest, AvatarClickAddressesTheNextMessage) {
  TableState state = Table();
  ChatInput input;
  // The click returns the new box content, a prefix naming Bo, and stores Bo's mask 4 as
  // ChatTarget.
  EXPECT_EQ(AddressPlayer(state, input, 1, u""), u"你对Bo说 ：");
  EXPECT_EQ(state.ChatTarget, 4);
  const EnterResult r = PressEnter(state, input, u"你对Bo说 ：X", 0);
  ASSERT_EQ(r.Outcome, EnterOutcome::kSend);
  // The prefix is cut from the sent text, and the addressee travels in byte 11 instead.
  EXPECT_EQ(r.Chat.ChatOutText, u"X");
  EXPECT_EQ(r.Chat.ChatPacket[11], 4);
  // Sending clears the prefix from the input.
  EXPECT_EQ(input.TargetPrefix, u"");
  EXPECT_EQ(state.ChatTarget, 4);  // kept for later
  // The prefix gone from the box, the next message is public again.
  EXPECT_EQ(PressEnter(state, input, u"Y", 1000).Chat.ChatPacket[11], 0);
}

TEST(ComposeChatTest, AddresseeWithoutMaskWritesTheNamesIntoTheText) {
  TableState state = Table();
  // The across seat loses its mask, so no addressee byte can name it.
  state.SeatBlocks[2].SeatMask = 0;
  ChatInput input;
  ASSERT_TRUE(AddressPlayer(state, input, 2, u""));
  // ComposeChat gets both the whole box and the text past the prefix. Without a mask, the names go
  // into the text and byte 11 stays 0.
  const OutgoingChat out = ComposeChat(state, input, u"你对Cy说 ：Z", u"Z");
  EXPECT_EQ(out.ChatOutText, u"Ann对Cy说 ：Z");
  EXPECT_EQ(out.ChatPacket[11], 0);
}

TEST(ComposeChatTest, SecondAvatarSwapsOnlyThePrefix) {
  TableState state = Table();
  ChatInput input;
  const std::u16string box = *AddressPlayer(state, input, 1, u"") + u"typed";
  // The second click keeps "typed" and only replaces the prefix; ChatTarget becomes Di's mask 1.
  EXPECT_EQ(AddressPlayer(state, input, 3, box), u"你对Di说 ：typed");
  EXPECT_EQ(state.ChatTarget, 1);
  // Text typed before any click gets the prefix in front of it.
  ChatInput fresh;
  EXPECT_EQ(AddressPlayer(state, fresh, 2, u"abc"), u"你对Cy说 ：abc");
}

TEST(ComposeChatTest, AvatarClicksThatDoNothing) {
  TableState state = Table();
  state.Players[3].NickName.clear();
  TableState offline = Table();
  offline.Online = false;
  struct Case {
    TableState* state;
    int position;
  } cases[] = {{&state, 0}, {&state, 3}, {&state, 4}, {&state, -1}, {&offline, 1}};
  for (const Case& c : cases) {
    ChatInput input;
    EXPECT_FALSE(AddressPlayer(*c.state, input, c.position, u"x")) << c.position;
    EXPECT_EQ(input.TargetPrefix, u"");
    EXPECT_EQ(c.state->ChatTarget, 0);
  }
}

TEST(ComposeChatTest, BackspaceRemovesThePrefixAsOneUnit) {
  const std::u16string prefix = u"你对Bo说 ：";
  const int len = static_cast<int>(prefix.size());
  struct Case {
    int caret;
    std::optional<std::u16string> box;
  } cases[] = {{len, u"abc"}, {3, u"abc"}, {1, u"abc"}, {len + 1, std::nullopt}};
  for (const Case& c : cases) {
    TableState state = Table();
    ChatInput input;
    AddressPlayer(state, input, 1, u"");
    EXPECT_EQ(PressBackspace(state, input, prefix + u"abc", c.caret), c.box) << c.caret;
    EXPECT_EQ(input.TargetPrefix.empty(), c.box.has_value()) << c.caret;
    // Removing the prefix also resets ChatTarget to 0.
    EXPECT_EQ(state.ChatTarget, c.box ? 0 : 4) << c.caret;
  }
  TableState state = Table();
  ChatInput none;
  // Without a prefix, PressBackspace has nothing to remove.
  EXPECT_FALSE(PressBackspace(state, none, u"abc", 0));
}

TEST(ChatGateTest, EnterSendsAtMostOncePer800Ms) {
  TableState state = Table();
  ChatInput input;
  struct Step {
    std::int64_t at_ms;
    std::u16string box;
    EnterOutcome outcome;
  } steps[] = {
      {1000, u"one", EnterOutcome::kSend},     // closes the gate
      {1799, u"two", EnterOutcome::kTooFast},  // lost
      {1799, u"", EnterOutcome::kIgnored},     // empty within the gate: nothing
      {1800, u"three", EnterOutcome::kSend},   // counted from the Enter that closed it
      {5000, u"", EnterOutcome::kClosed},      // an empty Enter closes the gate too
      {5500, u"four", EnterOutcome::kTooFast},
      {5800, u"   ", EnterOutcome::kClosed},  // only blanks: not sent
      {6600, u"five", EnterOutcome::kSend},
  };
  // The steps share one ChatInput, which carries the gate between them. Each step both sends and
  // closes the gate for 800 ms. At 1800 the gate is open again because exactly 800 ms have passed
  // since 1000. The blank Enter at 5800 comes exactly 800 ms after 5000, so it counts and closes
  // the gate again. At 6600, 800 ms after 5800, "five" goes out.
  for (const Step& s : steps) {
    EXPECT_EQ(PressEnter(state, input, s.box, s.at_ms).Outcome, s.outcome) << s.at_ms;
  }
}

TEST(ChatGateTest, SendButtonIgnoresTheGateAndWorksForSpectators) {
  TableState state = Table();
  ChatInput input;
  // Enter at 0 closes the gate; the send button then sends anyway.
  ASSERT_EQ(PressEnter(state, input, u"one", 0).Outcome, EnterOutcome::kSend);
  const auto sent = PressSendButton(state, input, u"two");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ChatOutText, u"Ann说道： two");
  // The button leaves the gate closed, so an Enter 100 ms later is still too fast.
  EXPECT_FALSE(input.ChatGateOpen);
  EXPECT_EQ(PressEnter(state, input, u"three", 100).Outcome, EnterOutcome::kTooFast);

  // For a spectator, Enter does nothing and keeps the gate open, while the send button still
  // works.
  state.IsSpectator = true;
  ChatInput watcher;
  EXPECT_EQ(PressEnter(state, watcher, u"x", 0).Outcome, EnterOutcome::kIgnored);
  EXPECT_TRUE(watcher.ChatGateOpen);
  EXPECT_TRUE(PressSendButton(state, watcher, u"x"));
  // Only the prefix, or nothing: nothing to send.
  AddressPlayer(state, watcher, 1, u"");
  EXPECT_FALSE(PressSendButton(state, watcher, u"你对Bo说 ："));
  EXPECT_FALSE(PressSendButton(state, watcher, u""));
}

// ---- filter and wrap ----

TEST(FilterChatTest, RemovesWordsInOrder) {
  const std::vector<std::u16string_view> words = BannedWords();
  const std::vector<std::u16string_view> fixed{u"法轮功",   u"他妈的", u"她妈的", u"它妈的",
                                               u"婊子养的", u"婊子",   u"淫",     u"色情",
                                               u"黄色",     u"shit",   u"fuck"};
  // The list may hold up to four further words in front of the eleven fixed ones; only its tail is
  // checked, word for word.
  ASSERT_GE(words.size(), fixed.size());
  ASSERT_LE(words.size(), fixed.size() + 4);
  EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), words.end() - fixed.size()));

  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"a婊子养的b", u"ab"},  // the longer word first: nothing of it stays
      {u"a婊子b", u"ab"},
      {u"SHIT Fuck shit fuck", u"SHIT Fuck  "},
      {u"他妈的他妈的x", u"x"},
      {u"sh色情it", u""},      // removing 色情 joins "shit", which a later word takes
      {u"婊色情子", u"婊子"},  // an earlier word is not looked for again
      {u"黄色情", u"黄"},      // 色情 goes first and leaves 黄
      {u"平常的话", u"平常的话"},
  };
  // From the cases: the words are applied one after another in list order, each removing all of
  // its occurrences, and matching is case-sensitive. A word that an earlier removal forms is
  // caught only if it comes later in the list: "shit" is, "婊子" is not.
  for (const Case& c : cases) EXPECT_EQ(FilterChat(c.in), c.out);
}

TEST(WrapIntoListTest, CountsBytesAndCarriesTheBreakingCharacter) {
  const std::u16string digits = [] {
    std::u16string s;
    // The characters are "0123456789" repeated ten times, so a slice shows where a line breaks.
    for (int i = 0; i < 100; ++i) s.push_back(static_cast<char16_t>(u'0' + i % 10));
    return s;
  }();
  const std::u16string wide(30, u'中');
  struct Case {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {digits.substr(0, 44), {digits.substr(0, 44)}},
      {digits.substr(0, 45), {digits.substr(0, 45)}},
      {digits.substr(0, 46), {digits.substr(0, 45), u" " + digits.substr(45, 1)}},
      {digits, {digits.substr(0, 45), u" " + digits.substr(45, 43), u" " + digits.substr(88, 12)}},
      // Two bytes each: the width is reached after 22 characters.
      {wide, {wide.substr(0, 23), u" " + wide.substr(23)}},
      // Mixed: 42 single bytes and one wide character reach 44.
      {digits.substr(0, 42) + u"中x" + digits.substr(0, 30),
       {digits.substr(0, 42) + u"中x", u" " + digits.substr(0, 30)}},
      {std::u16string(u"ab\0cd", 5), {u"ab"}},
  };
  for (const Case& c : cases) {
    // From the cases, a line takes 45 single-byte characters or 23 wide ones, and 42 single bytes,
    // "中" and "x" still fit. Every later line starts with a space, after which 43 digits fit. A
    // zero character ends the text.
    EXPECT_EQ(WrapIntoList(c.text, kChatLogWidth), c.lines) << c.text.size();
  }
  EXPECT_TRUE(IsSingleByteChar(u'a'));
  EXPECT_FALSE(IsSingleByteChar(u'中'));
}

TEST(TickerTest, ThreeMessagesLeaveTheLastTwo) {
  Ticker ticker;
  AdvanceTicker(ticker, u"1");
  // The first message fills the first slot; from the third on, the older message moves up.
  EXPECT_EQ(ticker, (Ticker{u"1", std::nullopt}));
  AdvanceTicker(ticker, u"2");
  EXPECT_EQ(ticker, (Ticker{u"1", u"2"}));
  AdvanceTicker(ticker, u"3");
  EXPECT_EQ(ticker, (Ticker{u"2", u"3"}));
  // A line another part put into the second list alone scrolls up as well.
  Ticker other{std::nullopt, u"notice"};
  AdvanceTicker(other, u"4");
  EXPECT_EQ(other, (Ticker{u"notice", u"4"}));
}

// ---- reception ----

class RecordingChat : public ChatListener {
 public:
  // Records each listener call: voice file names, every log line, the ticker line of each
  // ChatShown, and how many blinks started.
  std::vector<std::u16string> voices;
  std::vector<std::u16string> log;
  std::vector<std::u16string> ticker;
  int blinks = 0;

  void ChatVoicePlayed(const std::u16string& file) override { voices.push_back(file); }
  void ChatShown(const std::vector<std::u16string>& lines, const std::u16string& line) override {
    log.insert(log.end(), lines.begin(), lines.end());
    ticker.push_back(line);
  }
  void ChatBlinkStarted() override { ++blinks; }
};

// A received chat packet, byte by byte: 3 = 19, 6 = sender, 9 voice, 11 addressee,
// 13 and 15 the voice phrase, text (GBK) from 16.
Packet ChatBytes(std::uint8_t sender, std::uint8_t addressee, std::vector<std::uint8_t> text,
                 std::uint8_t voice = 0, std::uint8_t letter = 0, std::uint8_t number = 0) {
  Packet p;
  p[3] = 19;
  p[6] = sender;
  p[9] = voice;
  p[11] = addressee;
  p[13] = letter;
  p[15] = number;
  // Bytes that would fall past the packet end are dropped.
  for (std::size_t i = 0; i < text.size() && 16 + i < Packet::kSize; ++i) p[16 + i] = text[i];
  return p;
}

std::vector<std::uint8_t> Ascii(std::string_view s) { return {s.begin(), s.end()}; }

// "说道： " in GBK.
const std::vector<std::uint8_t> kSaid{0xCB, 0xB5, 0xB5, 0xC0, 0xA3, 0xBA, 0x20};

// Builds a public message in the same form ComposeChat writes: name, then the GBK bytes of kSaid,
// then the text.
std::vector<std::uint8_t> Said(std::string_view name, std::string_view text) {
  std::vector<std::uint8_t> out = Ascii(name);
  out.insert(out.end(), kSaid.begin(), kSaid.end());
  const std::vector<std::uint8_t> rest = Ascii(text);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

TEST(OnChatMessageTest, NamesFilterAndBlink) {
  // 婊子养的 = E6BB D7D3 D1F8 B5C4.
  std::vector<std::uint8_t> rude = Said("Cy", "a");
  for (std::uint8_t b : {0xE6, 0xBB, 0xD7, 0xD3, 0xD1, 0xF8, 0xB5, 0xC4}) rude.push_back(b);
  rude.push_back('b');
  struct Case {
    const char* name;
    Packet packet;
    std::u16string line;
    int blinks;
  } cases[] = {
      {"public from across", ChatBytes(8, 0, Said("Cy", "hi Ann")), u"Cy说道： hi Ann", 1},
      {"own public", ChatBytes(2, 0, Said("Ann", "hi Ann")), u"你说道： hi 你", 0},
      {"directed to me", ChatBytes(8, 2, Ascii("x")), u"Cy对你说道： x", 1},
      {"own directed", ChatBytes(2, 4, Ascii("x")), u"你对Bo说道： x", 0},
      {"filtered", ChatBytes(8, 0, rude), u"Cy说道： ab", 1},
      {"high nibble ignored", ChatBytes(0x14, 0, Ascii("y")), u"y", 1},
      {"notice unfiltered", ChatBytes(0, 0, Ascii("shit fuck")), u"shit fuck", 0},
  };
  // A public message is shown as its own text, since that already holds the name. A directed one
  // gets a line built from the sender and addressee names. The own seat shows as "你", and in an
  // own public message the own name is replaced in the text too. Sender 0 is a notice: it is not
  // filtered and does not blink. Sender 0x14 is matched on its low nibble 4, Bo's mask.
  for (const Case& c : cases) {
    TableState state = Table();
    RecordingChat chat;
    OnChatMessage(state, wire::Chat::Decode(c.packet), chat);
    EXPECT_EQ(chat.log, std::vector<std::u16string>{c.line}) << c.name;
    EXPECT_EQ(chat.ticker, std::vector<std::u16string>{c.line}) << c.name;
    EXPECT_EQ(chat.blinks, c.blinks) << c.name;
    // Every blink sets BlinkCount to kChatBlinks.
    EXPECT_EQ(state.BlinkCount, c.blinks ? kChatBlinks : 0) << c.name;
    EXPECT_TRUE(chat.voices.empty()) << c.name;
  }
}

TEST(OnChatMessageTest, VoiceOfAnotherSeatOnly) {
  TableState state = Table();
  state.Players[2].VoicePack = u"27";
  state.Players[2].VoiceVariant = u"13";
  state.Players[2].Sex = 1;
  state.Players[2].VoiceKind = 2;
  RecordingChat chat;
  // Voice flag 1, letter 'a', number 12 from the across seat give "v", pack "27", variant "13",
  // sex 1, kind 2, "a", "12" and ".wav".
  OnChatMessage(state, wire::Chat::Decode(ChatBytes(8, 0, Ascii("x"), 1, 'a', 12)), chat);
  EXPECT_EQ(chat.voices, std::vector<std::u16string>{u"v271312a12.wav"});
  RecordingChat own;
  OnChatMessage(state, wire::Chat::Decode(ChatBytes(2, 0, Ascii("x"), 1, 'a', 12)), own);
  // No voice plays for the own seat or for a notice.
  EXPECT_TRUE(own.voices.empty());
  RecordingChat notice;
  OnChatMessage(state, wire::Chat::Decode(ChatBytes(0, 0, Ascii("x"), 1, 'a', 12)), notice);
  EXPECT_TRUE(notice.voices.empty());
}

TEST(OnChatMessageTest, LongAndDamagedTextsStayInTheirField) {
  // No terminating zero: 200 letters fill bytes 16..215, bytes 216.. hold junk.
  Packet full = ChatBytes(0, 0, std::vector<std::uint8_t>(200, 'k'));
  for (std::size_t i = 216; i < Packet::kSize; ++i) full[i] = 'J';
  // A lead byte last in the field; and an invalid pair in the middle.
  std::vector<std::uint8_t> odd(199, 'k');
  odd.push_back(0xC4);
  // These five bytes must come out as four characters ending in "bc".
  const Packet invalid = ChatBytes(0, 0, {'a', 0x81, 0x20, 'b', 'c'});
  struct Case {
    Packet packet;
    std::size_t chars;
    std::u16string tail;
  } cases[] = {
      {full, 200, u"kkk"},
      {ChatBytes(0, 0, odd), 200, std::u16string(1, gbk::DecodeByte(0xC4))},
      {invalid, 4, u"bc"},
  };
  for (const Case& c : cases) {
    TableState state = Table();
    RecordingChat chat;
    OnChatMessage(state, wire::Chat::Decode(c.packet), chat);
    std::u16string joined;
    for (std::size_t i = 0; i < chat.log.size(); ++i) {
      // Every log line after the first starts with one added character, the continuation space,
      // which is dropped here so the lines join back into the text.
      joined += i == 0 ? chat.log[i] : chat.log[i].substr(1);
    }
    EXPECT_EQ(joined.size(), c.chars);
    EXPECT_TRUE(joined.ends_with(c.tail));
    // The ticker line holds the text cut to kTickerChars.
    EXPECT_EQ(chat.ticker[0].size(), std::min<std::size_t>(c.chars, kTickerChars));
  }
}

// ---- quick phrases ----

TEST(ReadPhrasesTest, ListsFromCountAndKeys) {
  using File = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;
  struct Case {
    const char* name;
    File file;
    std::vector<std::u16string> list1, list2;
  } cases[] = {
      {"missing keys give empty lines",
       {{{u"chat", u"num"}, u"3"}, {{u"chat", u"1"}, u"一"}, {{u"chat", u"3"}, u"三"}},
       {u"一", u"", u"三"},
       {}},
      {"second section",
       {{{u"chat1", u"num"}, u"2"}, {{u"chat1", u"1"}, u"a"}, {{u"chat1", u"2"}, u"b"}},
       {},
       {u"a", u"b"}},
      {"rounded to even",
       {{{u"chat", u"num"}, u"2.5"}, {{u"chat1", u"num"}, u" 1.6x"}},
       {u"", u""},
       {u"", u""}},
      {"not a number or negative",
       {{{u"chat", u"num"}, u"abc"}, {{u"chat1", u"num"}, u"-3"}},
       {},
       {}},
      {"no file", {}, {}, {}},
  };
  for (const Case& c : cases) {
    // The lookup returns an empty string for any missing section or key, as a missing file would.
    const PhraseLists lists = ReadPhrases([&](const std::u16string& s, const std::u16string& k) {
      const auto it = c.file.find({s, k});
      return it == c.file.end() ? std::u16string() : it->second;
    });
    // The "chat" section fills List1 and "chat1" fills List2. "num" gives the length, and a
    // missing key gives an empty line. From the cases: 2.5 and " 1.6x" both give 2, so spaces
    // before and letters after the number are accepted and halves round to even. Text or a
    // negative count gives an empty list.
    EXPECT_EQ(lists.List1, c.list1) << c.name;
    EXPECT_EQ(lists.List2, c.list2) << c.name;
  }
  const PhraseLists huge = ReadPhrases([](const std::u16string&, const std::u16string& k) {
    return k == u"num" ? std::u16string(u"999999999") : std::u16string();
  });
  // A count far too large is cut to kMaxPhrases.
  EXPECT_EQ(huge.List1.size(), static_cast<std::size_t>(kMaxPhrases));
}

}  // namespace
}  // namespace heming
