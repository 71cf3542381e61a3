#pragma once

#include <QTimer>
#include <QWidget>

#include "app/app_hooks.h"
#include "app/table_state.h"
#include "net/winsock.h"
#include "shell/table_controls.h"

class QLabel;

namespace heming {

// The table window: hosts the table surface Pic1 and every control on it.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  MainForm(TableState& state, AppHooks& hooks, QWidget* parent = nullptr);

  QWidget* Pic1() const { return pic1_; }
  TableControls& Controls() { return controls_; }
  Winsock& Winsock1() { return winsock1_; }
  // The 50 ms tick and the 5 s keep-alive.
  QTimer& TimerBong() { return timer_bong_; }
  QTimer& TimerKeepAlive() { return timer_keep_alive_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TableState& state_;
  AppHooks& hooks_;
  QWidget* pic1_;
  TableControls controls_;
  Winsock winsock1_;
  QTimer timer_bong_;
  QTimer timer_keep_alive_;
};

}  // namespace heming
