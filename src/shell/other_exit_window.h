#pragma once

#include <QWidget>
#include <functional>

#include "table/picture_tables.h"

class QLabel;

namespace heming {

// The notice "退出" that a game cannot go on: a message and two picture buttons.
// Cancel closes the notice and leaves the table as it is; OK hands the table back.
class OtherExitWindow : public QWidget {
  Q_OBJECT

 public:
  explicit OtherExitWindow(const PictureTables& pictures, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // the message, set by the caller
  QLabel* imgOK = nullptr;
  QLabel* imgCancel = nullptr;

  // The OK button's action: leave the table and go back to the lobby.
  std::function<void()> OnOk;

  // Shows `text` (as plain text) in a topmost notice centred over `table`.
  void ShowNotice(const QString& text, const QWidget& table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CentreOver(const QWidget& table);
};

}  // namespace heming
