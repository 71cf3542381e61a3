#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

#include "model/table_state.h"
#include "net/connection_state.h"
#include "platform/app_hooks.h"
#include "shell/table_controls.h"
#include "shell/table_view_state.h"

namespace heming {

// Shows entry `picture` of the toolbar picture table on toolbar button `button`
// (AnNiu); a missing picture leaves the old one.
void ShowToolbarPicture(const TableViewState& view, TableControls& controls, int button,
                        int picture);

// The ready button shows the 开始 pair before the first game until it is clicked, and
// the 继续 pair after.
bool ReadyShowsStart(const TableState& state, const TableViewState& view);
// Shows the ready button's picture of the current pair, hover or normal as the
// mouse left it; the settlement turns 开始 into 继续 this way.
void RefreshReadyPicture(const TableState& state, const TableViewState& view,
                         TableControls& controls);

// The game-information page on `host`, a host name or address with an optional port;
// nothing when the host is empty or anything but a plain host.
std::optional<QUrl> InfoPageAddress(const QString& host);
// The host the build was configured with; empty when none.
QString ConfiguredInfoHost();

// The toolbar's hover pictures, of all nine buttons, and the rules button, which
// opens the game-information page in the default browser.
class Toolbar : public QObject {
  Q_OBJECT

 public:
  Toolbar(TableState& state, TableViewState& view, TableControls& controls, AppHooks& hooks,
          QObject* parent = nullptr);

  void Hover(int button);
  // The mouse moved over the table surface or the bottom banner: every button that
  // shows its hover picture gets its normal one back.
  void Restore();
  // The bottom banner also takes the hover pictures off the action buttons.
  void RestoreFromBottomBanner();
  void OpenInfoPage();

  QString InfoHost = ConfiguredInfoHost();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TableState& state_;
  TableViewState& view_;
  TableControls& controls_;
  AppHooks& hooks_;
};

// The ready (start / continue) button: its click declares the player ready once per
// game.
class ReadyButton : public QObject {
  Q_OBJECT

 public:
  ReadyButton(TableState& state, ConnectionState& connection, TableViewState& view,
              TableControls& controls, QObject* parent = nullptr);

  void Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TableState& state_;
  ConnectionState& connection_;
  TableViewState& view_;
  TableControls& controls_;
};

}  // namespace heming
