#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QListWidget;

namespace heming {

// The hero list "英雄榜": one row per game played since the player sat down, with
// each seat's final score, and the running totals below. Row k of Num and of every
// Grade list belongs to game k + 1; a click keeps the five lists on the same row.
class HeroWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HeroWindow(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;    // "局 数"
  QListWidget* Num = nullptr;  // game numbers
  std::array<QLabel*, 4> Tou{};
  std::array<QLabel*, 4> ID{};
  std::array<QLabel*, 4> sunScore{};  // running totals
  std::array<QListWidget*, 4> Grade{};
  QLabel* Label2 = nullptr;         // "输赢总分："
  std::array<QLabel*, 2> Image1{};  // close spots

  // A double-click on a row asks for that game (0 for a click below the last row);
  // the handler loads it into the score board and shows the board.
  std::function<void(int game)> OnOpenGame;

  void CentreOver(const QWidget& table);
  // Scrolls the five lists alike so that the last games are in view.
  void ScrollToLatest();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Every other list of the five takes the selected row and the top row of `source`.
  void AlignRows(QListWidget* source);
  QListWidget* ListOfViewport(QObject* viewport) const;

  bool aligning_ = false;
};

}  // namespace heming
