#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

#include "model/table_state.h"
#include "net/connection_state.h"
#include "platform/app_hooks.h"
#include "platform/winsock.h"
#include "shell/table_controls.h"
#include "shell/table_view_state.h"

class QLabel;

namespace heming {

class ExitWindow;
class GameRecords;
class HeroWindow;
class InformationWindow;
class OtherExitWindow;
class PlayNoticeWindow;
class ScoreWindow;
class WebPanel;
class WindowChrome;

// The table window: hosts the table surface Pic1 and every control on it.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  MainForm(TableState& state, ConnectionState& connection, AppHooks& hooks,
           QWidget* parent = nullptr);
  ~MainForm() override;

  QWidget* Pic1() const { return pic1_; }
  TableControls& Controls() { return controls_; }
  TableViewState& View() { return view_; }
  ConnectionState& Connection() { return connection_; }
  Winsock& Winsock1() { return winsock1_; }
  // The 50 ms tick and the 5 s keep-alive.
  QTimer& TimerBong() { return timer_bong_; }
  QTimer& TimerKeepAlive() { return timer_keep_alive_; }

  // The secondary windows and the web panel, created on first use and afterwards
  // only shown and hidden. The windows are tool windows of the table.
  ScoreWindow& Score();
  HeroWindow& Hero();
  InformationWindow& Information();
  OtherExitWindow& OtherExit();
  ExitWindow& Exit();
  // The exit question is up (false when it was never created).
  bool ExitShown() const;
  PlayNoticeWindow& ChuPai();
  WebPanel& Web();
  // The score boards of this visit's games, in "info.kq".
  GameRecords& Records() { return *records_; }
  // The frame, its buttons and the strip that drags the window.
  WindowChrome& Chrome() { return *chrome_; }
  // Paints the frame for the window's size, once the start-up has sized it.
  void PaintSkin();
  // Closes the notices about leaving that are open, without creating any.
  void CloseExitNotices();
  // Hides the refusal notice of a play when it is up, without creating it.
  void HidePlayNotice();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TableState& state_;
  ConnectionState& connection_;
  AppHooks& hooks_;
  TableViewState view_;
  QWidget* pic1_;
  TableControls controls_;
  Winsock winsock1_;
  QTimer timer_bong_;
  QTimer timer_keep_alive_;
  ScoreWindow* score_ = nullptr;
  HeroWindow* hero_ = nullptr;
  InformationWindow* information_ = nullptr;
  OtherExitWindow* other_exit_ = nullptr;
  ExitWindow* exit_ = nullptr;
  PlayNoticeWindow* chu_pai_ = nullptr;
  WindowChrome* chrome_ = nullptr;
  std::unique_ptr<WebPanel> web_;
  std::unique_ptr<GameRecords> records_;
};

}  // namespace heming
