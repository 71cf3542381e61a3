/*
 * Paints the table window's own frame and makes its close button, minimise button and drag strip
 * respond to the mouse. The constructor installs this object as an event filter on the form and on
 * those three labels, and eventFilter routes each event to ButtonEvent or MoveStripEvent.
 * PaintSkin has to run for the window's current size before frame_ and the chrome positions are
 * valid. Each button is an array of four labels: item 0 is the one on screen, and ShowItem copies
 * the normal, hover or pressed picture onto it from items 1 to 3. chrome_normal_ lets the hover
 * picture change once on entry rather than on every move.
 */
#include "shell/window_chrome.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "shell/exit_flows.h"
#include "shell/main_form.h"
#include "shell/window_geometry.h"

namespace heming {

namespace {

constexpr int kNormalItem = 1;
constexpr int kHoverItem = 2;
constexpr int kPressedItem = 3;

// Gives the event as a mouse event only when it has the given type and comes from the left button,
// otherwise null, so callers check both in one step.
QMouseEvent* LeftButtonEvent(QEvent* event, QEvent::Type type) {
  if (event->type() != type) return nullptr;
  auto* mouse = static_cast<QMouseEvent*>(event);
  return mouse->button() == Qt::LeftButton ? mouse : nullptr;
}

}  // namespace

WindowChrome::WindowChrome(TableState& state, MainForm& form)
    : QObject(&form), state_(state), form_(form), c_(form.Controls()) {
  // Mouse tracking delivers moves with no button held, which the hover handling needs.
  form_.setMouseTracking(true);
  form_.installEventFilter(this);
  for (QLabel* watched : {c_.LbMove, c_.ImgClose[0], c_.ImgMin[0]}) {
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
  }
}

void WindowChrome::PaintSkin() {
  const QPixmap skin = c_.Skin->pixmap();
  // A new pixmap the size of the window each time, filled first so a frame still shows when the
  // skin picture is missing.
  frame_ = QPixmap(form_.size());
  frame_.fill(QColor(0x12, 0x46, 0x3e));
  if (!skin.isNull()) {
    QPainter painter(&frame_);
    // Each of the eight pieces copies a rectangle of the skin and drawPixmap stretches it onto its
    // target rectangle.
    for (const SkinPiece& piece : ComputeSkinPieces(form_.width(), form_.height())) {
      const Rect& s = piece.Source;
      const Rect& t = piece.Target;
      painter.drawPixmap(QRect(t.Left, t.Top, t.Width, t.Height), skin,
                         QRect(s.Left, s.Top, s.Width, s.Height));
    }
  }

  const ChromePlacement chrome = ComputeChromePlacement(form_.width());
  const QIcon icon = form_.windowIcon();
  // Without a window icon the icon label is hidden rather than left with an earlier picture.
  if (!icon.isNull()) {
    Place(c_.ImgIcon,
          {chrome.ImgIcon.Left, chrome.ImgIcon.Top, chrome.ImgIcon.Width, chrome.ImgIcon.Height});
    c_.ImgIcon->setPixmap(icon.pixmap(c_.ImgIcon->size()));
    c_.ImgIcon->show();
  } else {
    c_.ImgIcon->hide();
  }
  for (auto [button, rect] :
       {std::pair{&c_.ImgClose, chrome.ImgClose}, std::pair{&c_.ImgMin, chrome.ImgMin}}) {
    Place((*button)[0], {rect.Left, rect.Top, rect.Width, rect.Height});
    ShowItem(*button, kNormalItem);
    // In front of the rest of the frame, never of the table, which covers the chrome
    // wherever it reaches the window's edge.
    (*button)[0]->stackUnder(c_.Pic1);
  }
  Place(c_.LbMove,
        {chrome.LbMove.Left, chrome.LbMove.Top, chrome.LbMove.Width, chrome.LbMove.Height});
  Place(c_.lcaption, chrome.lcaption);
  QPalette palette = c_.lcaption->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  c_.lcaption->setPalette(palette);
  // Asks for a repaint so the form draws the new frame_.
  form_.update();
}

void WindowChrome::ShowItem(std::array<QLabel*, 4>& button, int item) {
  button[0]->setPixmap(button[item]->pixmap());
}

void WindowChrome::ShowBothNormal() {
  // Mouse moves over the frame call this often; the flag skips the two picture copies when both
  // buttons are already normal.
  if (chrome_normal_) return;
  chrome_normal_ = true;
  ShowItem(c_.ImgClose, kNormalItem);
  ShowItem(c_.ImgMin, kNormalItem);
}

void WindowChrome::Click(const std::array<QLabel*, 4>& button) {
  // The buttons are told apart by the address of their array in c_.
  if (&button == &c_.ImgClose) {
    ToggleExitQuestion(state_, form_);
  } else {
    form_.showMinimized();
  }
}

bool WindowChrome::ButtonEvent(std::array<QLabel*, 4>& button, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      // Hover is shown on the first move after both buttons were normal; from then on further
      // moves change nothing until ShowBothNormal.
      if (chrome_normal_) {
        ShowItem(button, kHoverItem);
        chrome_normal_ = false;
      }
      // The frame under the button must not see the move and take the hover away.
      return true;
    case QEvent::MouseButtonPress:
      ShowItem(button, kPressedItem);
      return true;
    case QEvent::MouseButtonRelease: {
      // The release always restores hover, but the click counts only when the left button is
      // released inside the button's own rectangle, so dragging off cancels it.
      ShowItem(button, kHoverItem);
      const QMouseEvent* release = LeftButtonEvent(event, QEvent::MouseButtonRelease);
      if (release != nullptr && button[0]->rect().contains(release->position().toPoint())) {
        Click(button);
      }
      return true;
    }
    default:
      return false;
  }
}

bool WindowChrome::MoveStripEvent(QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    const auto* move = static_cast<QMouseEvent*>(event);
    // The window follows the pointer and keeps the press offset: pressed at global (500, 40) with
    // the window at (300, 20) gives offset (200, 20), and a move to (600, 50) puts the window at
    // (400, 30).
    if (drag_by_hand_ && (move->buttons() & Qt::LeftButton)) {
      form_.move(move->globalPosition().toPoint() - drag_offset_);
      return true;
    }
    // A move over the strip means the pointer has left both buttons, so the arrow and the normal
    // pictures come back.
    c_.LbMove->setCursor(Qt::ArrowCursor);
    ShowBothNormal();
    return true;
  }
  if (const QMouseEvent* press = LeftButtonEvent(event, QEvent::MouseButtonPress)) {
    // Pressing the strip first hides the Talk and huifu windows, where they exist.
    for (QWidget* window : {c_.Talk, c_.huifu}) {
      if (window != nullptr) window->hide();
    }
    c_.LbMove->setCursor(Qt::SizeAllCursor);
    QWindow* window = form_.windowHandle();
    // The window manager moves the window with the pointer; without one that can,
    // the strip follows the pointer itself.
    drag_by_hand_ = window == nullptr || !window->startSystemMove();
    // Stored even when the system moves the window; it is only read during a hand drag.
    drag_offset_ = press->globalPosition().toPoint() - form_.pos();
    return true;
  }
  if (LeftButtonEvent(event, QEvent::MouseButtonRelease) != nullptr) {
    drag_by_hand_ = false;
    return true;
  }
  return false;
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event) {
  if (watched == c_.ImgClose[0]) return ButtonEvent(c_.ImgClose, event);
  if (watched == c_.ImgMin[0]) return ButtonEvent(c_.ImgMin, event);
  if (watched == c_.LbMove) return MoveStripEvent(event);
  if (watched == &form_ && event->type() == QEvent::MouseMove) {
    // Moves over the table surface reach the window too; only the frame counts.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // Only moves over the frame outside Pic1's rectangle reset the buttons.
    if (!c_.Pic1->geometry().contains(at)) ShowBothNormal();
  }
  // Events on the form are never consumed here.
  return QObject::eventFilter(watched, event);
}

}  // namespace heming
