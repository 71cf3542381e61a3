#pragma once

#include <QTimer>
#include <QWidget>

#include "app/app_hooks.h"
#include "app/table_state.h"
#include "net/winsock.h"

class QLabel;

namespace heming {

// The table window: hosts the table surface Pic1 and every control on it.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  MainForm(TableState& state, AppHooks& hooks, QWidget* parent = nullptr);

  QWidget* Pic1() const { return pic1_; }
  Winsock& Winsock1() { return winsock1_; }
  // The 50 ms tick and the 5 s keep-alive.
  QTimer& TimerBong() { return timer_bong_; }
  QTimer& TimerKeepAlive() { return timer_keep_alive_; }

 private:
  TableState& state_;
  AppHooks& hooks_;
  QWidget* pic1_;
  Winsock winsock1_;
  QTimer timer_bong_;
  QTimer timer_keep_alive_;
};

}  // namespace heming
