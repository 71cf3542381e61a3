#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "model/chat.h"

class QLabel;
class QListWidget;

namespace heming {

// The quick-phrase window "huifu": two lists of ready-made chat lines on top of each
// other, exactly one of them shown. A double-click on a line chooses it.
class PhraseWindow : public QWidget {
  Q_OBJECT

 public:
  // Fills the lists from `phrases` once; the file is not read again.
  PhraseWindow(const PhraseLists& phrases, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QListWidget* List1 = nullptr;
  QListWidget* List2 = nullptr;

  // A line of list 1 or 2 was double-clicked.
  std::function<void(const QString& phrase)> PhraseChosen;

  // List 1 or 2.
  QListWidget* List(int list) const;
  // Shows list `list` and hides the other.
  void ShowList(int list);
  // The list shown, 1 or 2.
  int ShownList() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Reads the two phrase lists from the private-profile file at `path`; a missing or
// damaged file gives empty lists.
PhraseLists ReadPhraseFile(const QString& path);

}  // namespace heming
