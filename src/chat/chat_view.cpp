/*
 * Connects the table window's chat controls to the chat model. One event filter on the form's
 * controls turns key presses, clicks and mouse moves into calls on the model's chat functions,
 * which share the ChatInput input_ and the TableState. Outgoing chat sets the connection's
 * ChatOutText and sends the packet. Received chat returns through the ChatListener overrides,
 * which fill the log window, shift the two-line ticker, start the blink task and play voice files.
 * The log and phrase windows are created on first use and registered in the form's controls.
 */
#include "chat/chat_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <chrono>

#include "chat/phrase_window.h"
#include "chat/talk_window.h"
#include "net/transport.h"
#include "platform/sound.h"
#include "shell/main_form.h"
#include "table/picture_resources.h"
#include "table/picture_tables.h"

namespace heming {
namespace {

constexpr int kSendButton = 0;
constexpr int kChatButton = 1;

// Only a left-button release counts as a click, so presses and other buttons pass through
// untouched.
bool IsLeftClick(QEvent* event) {
  return event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

std::u16string BoxText(const QLineEdit* box) { return box->text().toStdU16String(); }

}  // namespace

// Clock defaults to a steady clock in milliseconds and may be replaced. Each watched control gets
// this object as its event filter.
ChatView::ChatView(TableState& state, MainForm& form, QObject* parent)
    : QObject(parent),
      Clock([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }),
      ProgramFolder(QCoreApplication::applicationDirPath()),
      state_(state),
      form_(form) {
  TableControls& c = form_.Controls();
  c.Chat->installEventFilter(this);
  for (QLabel* avatar : c.Tou) avatar->installEventFilter(this);
  for (QWidget* w : {static_cast<QWidget*>(c.Lbchat), static_cast<QWidget*>(c.AnNiu[kSendButton]),
                     static_cast<QWidget*>(c.AnNiu[kChatButton]), c.Pic1}) {
    w->installEventFilter(this);
  }
  // Mouse tracking makes these labels report MouseMove without a button held, which the hover
  // pictures need.
  for (QLabel* spot : {c.imgword1, c.imgword2, c.imgLocation}) {
    spot->setMouseTracking(true);
    spot->installEventFilter(this);
  }
  c.imgword1->setCursor(Qt::PointingHandCursor);
  c.imgword2->setCursor(Qt::PointingHandCursor);
}

// Built on the first call with the form as parent, so it goes away with the form. It and its list
// are stored in the form's controls so other code can reach them.
TalkWindow& ChatView::Talk() {
  if (talk_ == nullptr) {
    talk_ = new TalkWindow(&form_);
    form_.Controls().Talk = talk_;
    form_.Controls().ChatLog = talk_->Text1;
  }
  return *talk_;
}

// chat.txt is read only here, on the first call; later calls reuse the window and its lists.
PhraseWindow& ChatView::Phrases() {
  if (phrases_ == nullptr) {
    phrases_ =
        new PhraseWindow(ReadPhraseFile(ProgramFolder + QStringLiteral("/chat.txt")), &form_);
    phrases_->PhraseChosen = [this](const QString& phrase) { SendPhrase(phrase); };
    form_.Controls().huifu = phrases_;
  }
  return *phrases_;
}

// The text is placed in the connection before the packet is sent.
void ChatView::Send(OutgoingChat& chat) {
  form_.Connection().ChatOutText = chat.ChatOutText;
  SendPacket(form_.Connection(), chat.ChatPacket);
}

void ChatView::PressEnter() {
  QLineEdit* box = form_.Controls().Chat;
  // The clock reading feeds the model's flood gate. kTooFast adds a line to the log and clears the
  // box. Ignored and closed results keep the typed text.
  EnterResult result = heming::PressEnter(state_, input_, BoxText(box), Clock());
  switch (result.Outcome) {
    case EnterOutcome::kSend:
      box->clear();
      Send(result.Chat);
      break;
    case EnterOutcome::kTooFast:
      Talk().AddLines({std::u16string(kTooFastLine)});
      box->clear();
      break;
    case EnterOutcome::kIgnored:
    case EnterOutcome::kClosed:
      break;
  }
}

void ChatView::PressSendButton() {
  QLineEdit* box = form_.Controls().Chat;
  const std::u16string text = BoxText(box);
  // The box is cleared before the model decides, so the text is gone even when nothing is sent.
  box->clear();
  if (std::optional<OutgoingChat> chat = heming::PressSendButton(state_, input_, text)) {
    Send(*chat);
  }
}

void ChatView::ClickAvatar(int position) {
  QLineEdit* box = form_.Controls().Chat;
  // Only when the model returns new text does the box change. The cursor then goes to the end and
  // the box takes focus.
  if (std::optional<std::u16string> text = AddressPlayer(state_, input_, position, BoxText(box))) {
    box->setText(QString::fromStdU16String(*text));
    box->setCursorPosition(box->text().size());
    box->setFocus(Qt::MouseFocusReason);
  }
}

// Offsets are fractions of the form's size added to Pic1's screen origin. With a 1000 by 700 form,
// top 0.66 and left 0.3 give origin plus (300, 462).
QPoint ChatView::OverTable(double top, double left) const {
  const QPoint origin = form_.Pic1()->mapToGlobal(QPoint(0, 0));
  return {origin.x() + static_cast<int>(left * form_.width()),
          origin.y() + static_cast<int>(top * form_.height())};
}

void ChatView::ShowTalk() {
  // With ScaleX below 1, the log opens higher and further left.
  const bool reduced = form_.View().ScaleX < 1;
  Talk().move(OverTable(reduced ? 0.6 : 0.66, reduced ? 0.22 : 0.3));
  Talk().show();
  Talk().raise();
}

void ChatView::ToggleTalk() {
  if (talk_ != nullptr && talk_->isVisible()) {
    talk_->hide();
  } else {
    ShowTalk();
  }
}

void ChatView::OpenPhrases(int list) {
  // The log window is hidden first, so only one chat window is open over the table.
  if (talk_ != nullptr && talk_->isVisible()) talk_->hide();
  PhraseWindow& window = Phrases();
  if (!window.isVisible()) {
    const QWidget* pic1 = form_.Pic1();
    const QPoint origin = pic1->mapToGlobal(QPoint(0, 0));
    // Reduced scale uses the form's size through OverTable; otherwise the fractions apply to
    // Pic1's own size.
    if (form_.View().ScaleY < 1) {
      window.move(OverTable(0.6, 0.22));
    } else {
      window.move(origin.x() + static_cast<int>(0.3 * pic1->width()),
                  origin.y() + static_cast<int>(0.66 * pic1->height()));
    }
    window.ShowList(list);
    window.show();
    window.raise();
  } else if (window.ShownList() == list) {
    window.hide();
  } else {
    window.ShowList(list);
  }
}

void ChatView::SendPhrase(const QString& phrase) {
  QLineEdit* box = form_.Controls().Chat;
  // The phrase is combined with whatever is in the box, then the box is cleared and the phrase
  // window closes.
  OutgoingChat chat = ComposeChat(state_, input_, BoxText(box), phrase.toStdU16String());
  box->clear();
  Send(chat);
  Phrases().hide();
}

void ChatView::HoverPhraseButton(int list) {
  // The flag stops the hover picture from reloading on every mouse move over the button.
  bool& hover = list == 1 ? word1_hover_ : word2_hover_;
  if (hover) return;
  hover = true;
  LoadButtonPicture(list == 1 ? kPhrase1HoverPicture : kPhrase2HoverPicture,
                    list == 1 ? *form_.Controls().imgword1 : *form_.Controls().imgword2);
}

// Only a button currently in hover is reloaded; moving over imgLocation triggers this.
void ChatView::RestorePhraseButtons() {
  if (word1_hover_) {
    word1_hover_ = false;
    LoadButtonPicture(kPhrase1Picture, *form_.Controls().imgword1);
  }
  if (word2_hover_) {
    word2_hover_ = false;
    LoadButtonPicture(kPhrase2Picture, *form_.Controls().imgword2);
  }
}

void ChatView::ChatVoicePlayed(const std::u16string& file_name) {
  // The voice file is taken from the sound voice folder; the wave volume is set after playback
  // starts.
  PlayWave(SoundFiles().VoiceFolder + QString::fromStdU16String(file_name), false);
  SetWaveVolume(kFullVolume);
}

void ChatView::ChatShown(const std::vector<std::u16string>& log_lines,
                         const std::u16string& ticker_line) {
  Talk().AddLines(log_lines);
  // The first item of each of the two Sysmsg lists is read into the ticker, AdvanceTicker moves
  // the new line in, and each list is refilled with at most one item. An empty list gives an empty
  // ticker entry.
  auto& lists = form_.Controls().Sysmsg;
  Ticker ticker;
  for (int i = 0; i < 2; ++i) {
    if (lists[i]->count() > 0) ticker[i] = lists[i]->item(0)->text().toStdU16String();
  }
  AdvanceTicker(ticker, ticker_line);
  for (int i = 0; i < 2; ++i) {
    lists[i]->clear();
    if (ticker[i]) lists[i]->addItem(QString::fromStdU16String(*ticker[i]));
  }
}

void ChatView::ChatBlinkStarted() {
  // Only the flag and counter are set here; the tick task does the blinking.
  TickTask& blink = form_.Connection().Tasks.BlinkTask;
  blink.Flag = true;
  blink.Counter = 0;
}

bool ChatView::eventFilter(QObject* watched, QEvent* event) {
  TableControls& c = form_.Controls();
  if (watched == c.Chat && event->type() == QEvent::KeyPress) {
    // Any key in the box first clears the log once it holds more than kChatLogLimit lines.
    if (talk_ != nullptr && talk_->Text1->count() > kChatLogLimit) talk_->Text1->clear();
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      PressEnter();
      return true;
    }
    // With a selection, Backspace goes to the line edit. Otherwise, when the model returns text,
    // that text replaces the box and the key is consumed. When it returns nothing, the box deletes
    // normally.
    if (key->key() == Qt::Key_Backspace && !c.Chat->hasSelectedText()) {
      if (std::optional<std::u16string> text =
              PressBackspace(state_, input_, BoxText(c.Chat), c.Chat->cursorPosition())) {
        c.Chat->setText(QString::fromStdU16String(*text));
        c.Chat->setCursorPosition(c.Chat->text().size());
        return true;
      }
    }
    return false;
  }
  if (watched == c.Pic1 && event->type() == QEvent::KeyPress) {
    // Escape never reaches AltThenC, so it neither completes nor resets a half-entered Alt and C.
    // The key is not consumed either way.
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape &&
        AltThenC(table_alt_c_, static_cast<QKeyEvent*>(event)->key())) {
      ShowTalk();
    }
    return false;
  }
  // Mouse moves are never consumed, so the labels keep their normal behaviour.
  if (event->type() == QEvent::MouseMove) {
    if (watched == c.imgword1) HoverPhraseButton(1);
    if (watched == c.imgword2) HoverPhraseButton(2);
    if (watched == c.imgLocation) RestorePhraseButtons();
    return false;
  }
  if (!IsLeftClick(event)) return false;
  // Avatar clicks fall through and end with false, so the avatar still gets the event.
  for (int p = 0; p < kSeats; ++p) {
    if (watched == c.Tou[p]) ClickAvatar(p);
  }
  if (watched == c.Lbchat || watched == c.AnNiu[kChatButton]) {
    ToggleTalk();
    return true;
  }
  if (watched == c.AnNiu[kSendButton]) {
    PressSendButton();
    return true;
  }
  if (watched == c.imgword1 || watched == c.imgword2) {
    OpenPhrases(watched == c.imgword1 ? 1 : 2);
    return true;
  }
  return false;
}

}  // namespace heming
