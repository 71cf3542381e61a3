/*
 * Ties the toolbar's score and hero buttons, the four avatars and the table surface to the record
 * windows, all through one event filter installed in the constructor. A left release on a button
 * toggles the score board, loading the current game's record first, or toggles the hero list. A
 * move over a button swaps in its hover picture once, tracked in the view's HoverShown flags. A
 * move over an avatar shows that seat's card. Moves over Pic1 or imgDilan restore both buttons'
 * pictures and hide the card; moves over imgDinglan only hide the card.
 */
#include "results/record_buttons.h"

#include <QLabel>
#include <QMouseEvent>

#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/information_window.h"
#include "results/score_window.h"
#include "shell/main_form.h"
#include "shell/toolbar.h"

namespace heming {

namespace {
constexpr int kScoreButton = 5;
constexpr int kHeroButton = 6;
}  // namespace

RecordButtons::RecordButtons(TableState& state, MainForm& form, QObject* parent)
    : QObject(parent), state_(state), form_(form) {
  TableControls& c = form_.Controls();
  for (QWidget* watched :
       {static_cast<QWidget*>(c.AnNiu[kScoreButton]), static_cast<QWidget*>(c.AnNiu[kHeroButton]),
        c.Pic1, static_cast<QWidget*>(c.imgDilan), static_cast<QWidget*>(c.imgDinglan),
        static_cast<QWidget*>(c.Tou[0]), static_cast<QWidget*>(c.Tou[1]),
        static_cast<QWidget*>(c.Tou[2]), static_cast<QWidget*>(c.Tou[3])}) {
    watched->installEventFilter(this);
    // Without mouse tracking, MouseMove arrives only while a button is held, so neither hover
    // pictures nor cards would appear.
    watched->setMouseTracking(true);
  }
}

void RecordButtons::ScoreClick() {
  ScoreWindow& score = form_.Score();
  if (score.isVisible()) {
    score.hide();
    return;
  }
  // The board is loaded each time it opens, from state_.GameNumber.
  form_.Records().LoadGameRecord(score.State, state_.GameNumber);
  score.show();
  score.raise();
}

void RecordButtons::HeroClick() {
  HeroWindow& hero = form_.Hero();
  if (hero.isVisible()) {
    hero.hide();
    return;
  }
  hero.showNormal();
  hero.raise();
  // The lists are scrolled after the window is shown.
  hero.ScrollToLatest();
}

void RecordButtons::AvatarHover(int position) {
  if (position < 0 || position >= kSeats) return;
  InformationWindow& card = form_.Information();
  const PlayerRecord& player = state_.Players[position];
  // A card that is already up is neither moved nor refilled until a move over the surface hides
  // it. A seat with an empty nickname shows no card.
  if (card.isVisible() || player.NickName.empty()) return;
  card.move(PlayerCardPosition(position, form_.frameGeometry(), form_.Pic1()->pos(),
                               form_.View().ScaleX));
  card.ShowPlayer(player);
  card.show();
  card.raise();
}

void RecordButtons::HideInformation() {
  InformationWindow& card = form_.Information();
  if (card.isVisible()) card.hide();
}

void RecordButtons::Hover(int button) {
  bool& shown = form_.View().HoverShown[button];
  // The flag keeps the picture from being reloaded on every move over the button.
  if (shown) return;
  shown = true;
  // The hover picture is 2·button + 3, so 13 for the score button and 15 for the hero button.
  // Restore puts back 2·button + 2.
  ShowToolbarPicture(form_.View(), form_.Controls(), button, 2 * button + 3);
}

void RecordButtons::Restore() {
  for (const int button : {kScoreButton, kHeroButton}) {
    bool& shown = form_.View().HoverShown[button];
    if (!shown) continue;
    shown = false;
    ShowToolbarPicture(form_.View(), form_.Controls(), button, 2 * button + 2);
  }
}

bool RecordButtons::eventFilter(QObject* watched, QEvent* event) {
  TableControls& c = form_.Controls();
  // Enter counts as a move, so the hover starts as the mouse arrives.
  const bool move = event->type() == QEvent::MouseMove || event->type() == QEvent::Enter;
  for (const int button : {kScoreButton, kHeroButton}) {
    if (watched != c.AnNiu[button]) continue;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      button == kScoreButton ? ScoreClick() : HeroClick();
      // The release is consumed, so the button's own handling never sees it.
      return true;
    }
    if (move) {
      Hover(button);
      // The surface below must not see the move and take the hover picture away.
      return event->type() == QEvent::MouseMove;
    }
  }
  for (int position = 0; position < kSeats; ++position) {
    if (watched != c.Tou[position] || !move) continue;
    AvatarHover(position);
    // As for the buttons, Enter is passed on and MouseMove is consumed.
    return event->type() == QEvent::MouseMove;
  }
  if (event->type() == QEvent::MouseMove) {
    if (watched == c.Pic1 || watched == c.imgDilan) {
      Restore();
      HideInformation();
    } else if (watched == c.imgDinglan) {
      HideInformation();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace heming
