#pragma once

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QListWidget;

namespace heming {

// The score board "战绩板": the settlement lines of one game, four seats side by
// side. A tool window of the table, without a frame; it is dragged by its body.
class ScoreWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ScoreWindow(QWidget* parent = nullptr);

  std::array<QLabel*, 4> ID{};   // names of positions 0..3
  std::array<QLabel*, 4> Tou{};  // avatars of positions 0..3
  // 0..3 the detail lines of positions 0..3, 4..7 their summary lines.
  std::array<QListWidget*, 8> State{};
  std::array<QLabel*, 2> Image1{};  // close spots

  // Places the window in the middle of `table`.
  void CentreOver(const QWidget& table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Where the window was grabbed, relative to its top-left corner, while it is moved
  // by hand (a window system that cannot move it itself).
  std::optional<QPoint> grab_;
};

}  // namespace heming
