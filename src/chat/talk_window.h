#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace heming {

// The chat log "聊天": a title strip that hides the window when clicked and the list
// of chat lines. A tool window of the table, created on first use, then only shown
// and hidden. Alt then C (either order, nothing between) in the list hides it.
class TalkWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TalkWindow(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QListWidget* Text1 = nullptr;  // the chat log

  // Adds plain-text lines and brings the last one into view.
  void AddLines(const std::vector<std::u16string>& lines);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int alt_c_half_ = 0;  // the key of the sequence pressed last, or 0
};

// Alt and C in either order with no other key between: true once the pair is
// complete. `half` keeps the first key; any other key resets it.
bool AltThenC(int& half, int key);

}  // namespace heming
