/*
 * Exercises ChatView on a laid-out 1024x768 table. It covers sending from the chat box with its
 * 800 ms gate, lines aimed at a player through an avatar-click prefix, received chat routed by
 * MessageDispatcher into the log, the ticker and the blink task, the log window's buttons and
 * Alt+C, and the phrase window loaded from chat.txt. ChatView reads time only through its Clock,
 * which the fixture ties to now_ms, so the gate is tested without waiting. Its ProgramFolder is an
 * empty temporary directory unless a test writes chat.txt there. Outgoing packets are checked by
 * draining the connection's send ring.
 */
#include "chat/chat_view.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include "app/message_dispatcher.h"
#include "chat/phrase_window.h"
#include "chat/talk_window.h"
#include "net/transport.h"
#include "shell/game_view.h"
#include "shell/seating_view.h"
#include "table/picture_resources.h"
#include "table/picture_tables.h"
#include "tests/shell/table_fixture.h"

namespace heming {
namespace {

// "说道： " in GBK.
const std::vector<std::uint8_t> kSaid{0xCB, 0xB5, 0xB5, 0xC0, 0xA3, 0xBA, 0x20};

// Keeps the bytes of an ASCII string as they are, so they can be compared with the GBK text in a
// packet.
std::vector<std::uint8_t> Bytes(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The chat packet a server relays: 3 = 19, 6 sender, 11 addressee, text from 16.
Packet Relayed(std::uint8_t sender, std::uint8_t addressee, const std::vector<std::uint8_t>& text) {
  Packet p;
  p[3] = 19;
  p[6] = sender;
  p[11] = addressee;
  std::copy(text.begin(), text.end(), p.Bytes.begin() + 16);
  return p;
}

// A laid-out table with the chat on it: own seat Ann (mask 2), left Bo (4), across Cy
// (8), right Di (1); a clock the test moves.
class ChatViewTest : public ::testing::Test {
 protected:
  // Relative position p gets the mask and nickname at index p. Online is set because chat is sent
  // only while connected.
  void SetUp() override {
    const std::array<std::uint8_t, kSeats> masks{2, 4, 8, 1};
    const std::array<std::u16string, kSeats> names{u"Ann", u"Bo", u"Cy", u"Di"};
    for (int p = 0; p < kSeats; ++p) {
      t.state.SeatBlocks[p].SeatMask = masks[p];
      t.state.Players[p].NickName = names[p];
    }
    t.state.Online = true;
    chat.Clock = [this] { return now_ms; };
    chat.ProgramFolder = folder.path();
  }

  // The packets queued for sending, taken out of the ring.
  std::vector<Packet> Sent() {
    // Drains the ring, so each call returns only the packets queued since the previous call.
    std::vector<Packet> out;
    Packet p;
    while (RemovePacketToSend(t.connection, p)) out.push_back(p);
    return out;
  }

  QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }

  void Type(const QString& text) { QTest::keyClicks(t.c.Chat, text); }
  void Key(Qt::Key key) { QTest::keyClick(t.c.Chat, key); }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

  LaidOutTable t{1024, 768};
  ChatView chat{t.state, t.form};
  QTemporaryDir folder;
  std::int64_t now_ms = 10000;
};

TEST_F(ChatViewTest, EnterSendsTheComposedLineOncePerGate) {
  Type(QStringLiteral("hi"));
  Key(Qt::Key_Return);
  std::vector<Packet> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 19);
  // Byte 6 is the own mask 2. Addressee 0 means the line goes to everyone.
  EXPECT_EQ(sent[0][6], 2);
  EXPECT_EQ(sent[0][11], 0);
  // An undirected line is sent as the own name, the GBK "说道： " and the typed text, followed by a
  // zero byte.
  const std::vector<std::uint8_t> text = Cat(Cat(Bytes("Ann"), kSaid), Bytes("hi"));
  EXPECT_TRUE(std::equal(text.begin(), text.end(), sent[0].Bytes.begin() + 16));
  EXPECT_EQ(sent[0][16 + text.size()], 0);
  EXPECT_TRUE(t.c.Chat->text().isEmpty());

  // Within 800 ms: refused and lost, the log says so.
  now_ms += 799;
  Type(QStringLiteral("again"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(t.c.Chat->text().isEmpty());
  EXPECT_EQ(Items(chat.Talk().Text1), QStringList{QStringLiteral("（发送消息太快！）")});

  // The send button does not wait.
  Type(QStringLiteral("button"));
  Click(t.c.AnNiu[0]);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_TRUE(t.c.Chat->text().isEmpty());

  // Enter at 10800 is accepted, so the button send at 10799 did not restart the gate.
  now_ms += 1;
  Type(QStringLiteral("later"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ChatViewTest, AvatarClickDirectsAndBackspaceTakesThePrefixWhole) {
  // Clicking the own avatar (position 0) does nothing.
  Click(t.c.Tou[0]);  // own avatar: nothing
  EXPECT_TRUE(t.c.Chat->text().isEmpty());
  Click(t.c.Tou[1]);
  EXPECT_EQ(t.c.Chat->text(), QStringLiteral("你对Bo说 ："));
  EXPECT_EQ(t.c.Chat->cursorPosition(), t.c.Chat->text().size());
  Type(QStringLiteral("X"));
  Key(Qt::Key_Return);
  std::vector<Packet> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // The directed line goes to Bo's mask 4 and carries only the typed text, with no prefix and no
  // name.
  EXPECT_EQ(sent[0][11], 4);
  EXPECT_EQ(sent[0][16], 'X');
  EXPECT_EQ(sent[0][17], 0);

  Click(t.c.Tou[2]);
  Type(QStringLiteral("ab"));
  // A new avatar click replaces the prefix and keeps the text typed after it.
  Click(t.c.Tou[3]);
  EXPECT_EQ(t.c.Chat->text(), QStringLiteral("你对Di说 ：ab"));
  Key(Qt::Key_Backspace);  // after typed text: one character
  EXPECT_EQ(t.c.Chat->text(), QStringLiteral("你对Di说 ：a"));
  t.c.Chat->setCursorPosition(3);
  Key(Qt::Key_Backspace);  // inside the prefix: all of it
  EXPECT_EQ(t.c.Chat->text(), QStringLiteral("a"));
  // Removing the prefix also sets the chat target back to everyone.
  EXPECT_EQ(t.state.ChatTarget, 0);
}

TEST_F(ChatViewTest, ReceivedChatFillsLogTickerAndBlink) {
  SeatingView seating(t.state, t.form, t.hooks);
  GameView game(t.state, t.form, t.hooks);
  MessageDispatcher dispatcher(t.state, t.connection, seating, game, chat);
  // A long line from across: 100 letters after the name.
  const std::string long_text(100, 'z');
  dispatcher.DispatchPacket(Relayed(8, 0, Cat(Cat(Bytes("Cy"), kSaid), Bytes(long_text))));
  EXPECT_TRUE(t.connection.Tasks.BlinkTask.Flag);
  // A chat from another seat sets the blink task with a count of 8.
  EXPECT_EQ(t.state.BlinkCount, 8);
  const QStringList log = Items(chat.Talk().Text1);
  ASSERT_EQ(log.size(), 3);
  // The first log line holds 45 bytes: "Cy" (2), the 7 GBK bytes of 说道： and 36 letters. The
  // remaining 64 letters wrap onto two continuation lines, each starting with a space.
  EXPECT_EQ(log[0], QStringLiteral("Cy说道： ") + QString(36, QLatin1Char('z')));  // 45 bytes
  EXPECT_TRUE(log[1].startsWith(QLatin1Char(' ')));
  EXPECT_FALSE(chat.Talk().isVisible());

  t.connection.Tasks.BlinkTask.Flag = false;
  t.state.BlinkCount = 0;
  // The own line is shown as 你说道： with its markup as plain text, and it does not blink.
  dispatcher.DispatchPacket(Relayed(2, 0, Cat(Cat(Bytes("Ann"), kSaid), Bytes("<b>me</b>"))));
  // Sender 0 is a notice. It goes to system list 1 and to the log, and it does not blink.
  dispatcher.DispatchPacket(Relayed(0, 0, Bytes("notice")));
  EXPECT_FALSE(t.connection.Tasks.BlinkTask.Flag);
  EXPECT_EQ(t.state.BlinkCount, 0);
  EXPECT_EQ(Items(t.c.Sysmsg[0]), QStringList{QStringLiteral("你说道： <b>me</b>")});
  EXPECT_EQ(Items(t.c.Sysmsg[1]), QStringList{QStringLiteral("notice")});
  EXPECT_EQ(Items(chat.Talk().Text1).last(), QStringLiteral("notice"));
}

TEST_F(ChatViewTest, LogWindowOpensAndCloses) {
  Click(t.c.Lbchat);
  EXPECT_TRUE(chat.Talk().isVisible());
  // Opening the log also records the window in the controls.
  EXPECT_EQ(t.c.Talk, &chat.Talk());
  Click(t.c.AnNiu[1]);
  EXPECT_FALSE(chat.Talk().isVisible());
  Click(t.c.AnNiu[1]);
  QTest::keyClick(chat.Talk().Text1, Qt::Key_Alt);
  // A key other than Alt or C between the two resets the Alt+C sequence.
  QTest::keyClick(chat.Talk().Text1, Qt::Key_X);  // breaks the sequence
  QTest::keyClick(chat.Talk().Text1, Qt::Key_C);
  EXPECT_TRUE(chat.Talk().isVisible());
  // This Alt follows the C, and the reverse order also counts, so the log closes.
  QTest::keyClick(chat.Talk().Text1, Qt::Key_Alt);
  EXPECT_FALSE(chat.Talk().isVisible());
  Click(t.c.Lbchat);
  Click(chat.Talk().Label1);
  EXPECT_FALSE(chat.Talk().isVisible());
}

TEST_F(ChatViewTest, KeyInTheBoxEmptiesALogOfMoreThan100Lines) {
  QListWidget* log = chat.Talk().Text1;
  for (int i = 0; i < 100; ++i) log->addItem(QString::number(i));
  Type(QStringLiteral("a"));
  // With exactly 100 lines the log is kept. One more line makes the next key empty it.
  EXPECT_EQ(log->count(), 100);
  log->addItem(QStringLiteral("101st"));
  Type(QStringLiteral("b"));
  EXPECT_EQ(log->count(), 0);
}

TEST_F(ChatViewTest, PhraseButtonsShowTheirHoverPictureUntilThePanelRestoresIt) {
  auto image = [](int id) {
    QPixmap picture;
    EXPECT_TRUE(ExtractResourcePicture(id, picture)) << id;
    return picture.toImage();
  };
  auto move_over = [](QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
  };
  // Moving onto the second button does not restore the first, so both keep their hover pictures.
  move_over(t.c.imgword1);
  move_over(t.c.imgword2);
  EXPECT_EQ(t.c.imgword1->pixmap().toImage(), image(kPhrase1HoverPicture));
  EXPECT_EQ(t.c.imgword2->pixmap().toImage(), image(kPhrase2HoverPicture));
  // Moving over the location picture restores both phrase buttons.
  move_over(t.c.imgLocation);
  EXPECT_EQ(t.c.imgword1->pixmap().toImage(), image(kPhrase1Picture));
  EXPECT_EQ(t.c.imgword2->pixmap().toImage(), image(kPhrase2Picture));
}

TEST(AltThenCTest, EitherOrderNothingBetween) {
  struct Case {
    std::vector<int> keys;
    bool done;
  } cases[] = {{{Qt::Key_Alt, Qt::Key_C}, true},
               {{Qt::Key_C, Qt::Key_Alt}, true},
               {{Qt::Key_Alt, Qt::Key_A, Qt::Key_C}, false},
               {{Qt::Key_Alt, Qt::Key_Alt, Qt::Key_C}, true},
               {{Qt::Key_C, Qt::Key_C}, false}};
  for (const Case& c : cases) {
    // half carries the partial sequence from one key to the next, and only the result of the last
    // key is checked. A repeated Alt keeps the sequence, while C followed by C does not complete
    // it.
    int half = 0;
    bool done = false;
    for (int key : c.keys) done = AltThenC(half, key);
    EXPECT_EQ(done, c.done) << c.keys.size();
  }
}

TEST_F(ChatViewTest, PhraseButtonsToggleAndSendTheLine) {
  QFile file(folder.path() + QStringLiteral("/chat.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // [chat] num=3, 1=一 (D2BB), 3=三 (C8FD); [chat1] num=1, 1=ok
  file.write("[chat]\r\nnum=3\r\n1=\xD2\xBB\r\n3=\xC8\xFD\r\n[chat1]\r\nnum=1\r\n1=ok\r\n");
  file.close();

  Click(t.c.Lbchat);
  Click(t.c.imgword1);
  PhraseWindow& window = chat.Phrases();
  // Opening the phrase window hides the chat log.
  EXPECT_FALSE(chat.Talk().isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.ShownList(), 1);
  // Key 2 is missing from [chat], so its place in the list is an empty entry.
  EXPECT_EQ(Items(window.List1), (QStringList{QStringLiteral("一"), {}, QStringLiteral("三")}));
  EXPECT_EQ(Items(window.List2), QStringList{QStringLiteral("ok")});
  // Clicking the same button again closes the window. While it is open, the other button switches
  // the list instead of closing it.
  Click(t.c.imgword1);
  EXPECT_FALSE(window.isVisible());
  Click(t.c.imgword1);
  Click(t.c.imgword2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.ShownList(), 2);

  // Directed through the prefix, sent at once although the gate is closed.
  Key(Qt::Key_Return);
  Click(t.c.Tou[2]);
  QListWidgetItem* item = window.List2->item(0);
  const QRect spot = window.List2->visualItemRect(item);
  // A double-click is a click followed by the second press.
  QTest::mouseClick(window.List2->viewport(), Qt::LeftButton, {}, spot.center());
  QTest::mouseDClick(window.List2->viewport(), Qt::LeftButton, {}, spot.center());
  std::vector<Packet> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Clicking the across avatar aims the phrase at mask 8. The phrase is sent alone and without its
  // prefix, the box is cleared and the window closes.
  EXPECT_EQ(sent[0][11], 8);
  EXPECT_EQ(sent[0][16], 'o');
  EXPECT_EQ(sent[0][17], 'k');
  EXPECT_EQ(sent[0][18], 0);
  EXPECT_TRUE(t.c.Chat->text().isEmpty());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ChatViewTest, PhraseWindowOpensWithoutAFile) {
  Click(t.c.imgword2);
  EXPECT_TRUE(chat.Phrases().isVisible());
  // Without chat.txt the window still opens, with both lists empty.
  EXPECT_EQ(chat.Phrases().List1->count(), 0);
  EXPECT_EQ(chat.Phrases().List2->count(), 0);
}

TEST(DefaultPhraseFileTest, HoldsTwoListsOfADozen) {
  const PhraseLists lists = ReadPhraseFile(QStringLiteral(HEMING_DEFAULT_PHRASE_FILE));
  ASSERT_EQ(lists.List1.size(), 12u);
  ASSERT_EQ(lists.List2.size(), 12u);
  for (const auto* list : {&lists.List1, &lists.List2}) {
    for (const std::u16string& phrase : *list) {
      EXPECT_FALSE(phrase.empty());
      // A U+FFFD would show bytes that the phrase file reader could not decode.
      EXPECT_EQ(phrase.find(u'\uFFFD'), std::u16string::npos);
    }
  }
}

}  // namespace
}  // namespace heming
