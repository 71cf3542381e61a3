#pragma once

#include <QObject>

#include "model/table_state.h"
#include "net/connection_state.h"
#include "shell/table_controls.h"
#include "shell/table_view_state.h"

namespace heming {

// Shows entry `picture` of the toolbar picture table on toolbar button `button`
// (AnNiu); a missing picture leaves the old one.
void ShowToolbarPicture(const TableViewState& view, TableControls& controls, int button,
                        int picture);

// The ready (start / continue) button: its click declares the player ready once per
// game; its hover and restore pictures show 开始 before the first game and 继续 after.
class ReadyButton : public QObject {
  Q_OBJECT

 public:
  ReadyButton(TableState& state, ConnectionState& connection, TableViewState& view,
              TableControls& controls, QObject* parent = nullptr);

  void Click();
  void Hover();
  // The mouse moved over the table surface: the button shows its normal picture.
  void Restore();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FirstGamePictures() const;

  TableState& state_;
  ConnectionState& connection_;
  TableViewState& view_;
  TableControls& controls_;
};

}  // namespace heming
