#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "model/chat.h"
#include "model/table_state.h"

namespace heming {

class MainForm;
class PhraseWindow;
class TalkWindow;

// The chat on the table window: the chat box with Enter, Backspace and the send
// button, the avatars that address a player, the chat log window and the quick
// phrases; and the drawing of received chat (log, ticker, blink, voice).
class ChatView : public QObject, public ChatListener {
  Q_OBJECT

 public:
  ChatView(TableState& state, MainForm& form, QObject* parent = nullptr);

  // Milliseconds on a steady clock; the flood gate reads it.
  std::function<std::int64_t()> Clock;
  // The program's folder: the phrase file "chat.txt" is there, the voices beside it.
  QString ProgramFolder;

  // The player's actions.
  void PressEnter();
  void PressSendButton();
  void ClickAvatar(int position);
  // Lbchat and toolbar button 1: shows the log window or hides it.
  void ToggleTalk();
  // Phrase button 1 or 2.
  void OpenPhrases(int list);
  void SendPhrase(const QString& phrase);

  // The windows, created on first use.
  TalkWindow& Talk();
  PhraseWindow& Phrases();

  void ChatVoicePlayed(const std::u16string& file_name) override;
  void ChatShown(const std::vector<std::u16string>& log_lines,
                 const std::u16string& ticker_line) override;
  void ChatBlinkStarted() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Send(OutgoingChat& chat);
  // Top-left of a window opened over the table at the given fractions of its size.
  QPoint OverTable(double top, double left) const;
  void ShowTalk();
  void HoverPhraseButton(int list);
  void RestorePhraseButtons();

  TableState& state_;
  MainForm& form_;
  ChatInput input_;
  TalkWindow* talk_ = nullptr;
  PhraseWindow* phrases_ = nullptr;
  bool word1_hover_ = false;
  bool word2_hover_ = false;
  int table_alt_c_ = 0;
};

}  // namespace heming
