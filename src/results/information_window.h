#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>

#include "model/table_state.h"

class QLabel;

namespace heming {

// The player card: one player's data, shown while the mouse rests on an avatar of
// the table. A tool window of the table, without a frame.
class InformationWindow : public QWidget {
  Q_OBJECT

 public:
  explicit InformationWindow(QWidget* parent = nullptr);

  std::array<QLabel*, 9> Caption{};  // "玩家昵称" .. "败场次数"
  std::array<QLabel*, 9> Inf{};      // the values beside them

  // Name, sex, region, points, credit, logins, drops, wins and losses of `player`.
  void ShowPlayer(const PlayerRecord& player);
};

// Where the card of avatar `avatar` (a table position) goes on the screen: the other
// seats' cards in a row near the top of the table, the own one lower, less low on
// the reduced table. `table` is the table window's frame, `surface` the table
// picture's place inside it.
QPoint PlayerCardPosition(int avatar, const QRect& table, const QPoint& surface, float scale_x);

}  // namespace heming
