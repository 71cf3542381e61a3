#pragma once

#include <QObject>

#include "model/table_state.h"

namespace heming {

class MainForm;

// The toolbar's 战绩 and 历史 buttons, which show and hide the score board and the
// hero list, and the player card that shows while the mouse rests on an avatar.
// Moving over the table surface or its banners takes the card and the buttons' hover
// pictures away again.
class RecordButtons : public QObject {
  Q_OBJECT

 public:
  RecordButtons(TableState& state, MainForm& form, QObject* parent = nullptr);

  // 战绩: hides the score board, or loads the last game into it and shows it.
  void ScoreClick();
  // 历史: hides the hero list, or shows it at its latest games.
  void HeroClick();
  // The mouse on avatar `position`: the card of a seated player, unless a card is up.
  void AvatarHover(int position);
  void HideInformation();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hover(int button);
  void Restore();

  TableState& state_;
  MainForm& form_;
};

}  // namespace heming
