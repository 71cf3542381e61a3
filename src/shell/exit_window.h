#pragma once

#include <QWidget>
#include <functional>

#include "table/picture_tables.h"

class QLabel;

namespace heming {

// The exit question "退出": "您真的要退出吗？", the warning that leaving a running
// game costs points, and two picture buttons. Cancel closes the question; the confirm
// button runs OnConfirm, the leave.
class ExitWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ExitWindow(const PictureTables& pictures, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // the question
  QLabel* Label2 = nullptr;  // the warning, only while the own game runs
  QLabel* pbCloseMe = nullptr;
  QLabel* pbCancel = nullptr;

  std::function<void()> OnConfirm;

  // Shows the question, not modal, centred over `table`; `warn` shows the warning.
  void Ask(bool warn, const QWidget& table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CentreOver(const QWidget& table);
};

}  // namespace heming
