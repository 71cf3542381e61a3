#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include "model/table_state.h"
#include "shell/table_controls.h"

namespace heming {

class MainForm;

// The table window's own frame: the border painted from the skin picture, the
// caption, the close and minimise buttons with their normal, hover and pressed
// pictures, and the strip along the top edge that drags the window.
class WindowChrome : public QObject {
  Q_OBJECT

 public:
  WindowChrome(TableState& state, MainForm& form);

  // Paints the frame for the window's current size and puts the chrome in place.
  void PaintSkin();
  // The painted frame, the size of the window when it was painted; empty before.
  const QPixmap& Frame() const { return frame_; }
  // Both buttons show their normal pictures.
  bool ChromeNormal() const { return chrome_normal_; }
  // The window is being moved by hand because the window system offers no move of
  // its own; false while the system drags it.
  bool DraggingByHand() const { return drag_by_hand_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Item 1 (normal), 2 (hover) or 3 (pressed) of a button's pictures on item 0.
  static void ShowItem(std::array<QLabel*, 4>& button, int item);
  void ShowBothNormal();
  bool ButtonEvent(std::array<QLabel*, 4>& button, QEvent* event);
  bool MoveStripEvent(QEvent* event);
  void Click(const std::array<QLabel*, 4>& button);

  TableState& state_;
  MainForm& form_;
  TableControls& c_;
  QPixmap frame_;
  bool chrome_normal_ = true;
  bool drag_by_hand_ = false;
  QPoint drag_offset_;  // the pointer's global position less the window's
};

}  // namespace heming
