// Shows the score board, the hero list, the exit notice and the player card of the own
// seat filled with sample names and lines, side by side over a table laid out for a
// screen of the given size, for looking at them; with --web the table's web panel
// shows that address.
//   results_preview [--screen WxH] [--games N] [--web ADDRESS] [--grab FILE.png]
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/table_state.h"
#include "platform/app_hooks.h"
#include "results/hero_window.h"
#include "results/record_buttons.h"
#include "results/score_window.h"
#include "shell/main_form.h"
#include "shell/other_exit_window.h"
#include "shell/table_layout.h"
#include "shell/web_panel.h"
#include "shell/window_geometry.h"
#include "table/picture_resources.h"
#include "table/picture_tables.h"

namespace {

using namespace heming;

// The long name for the opposite seat shows how a name that overflows its label looks.
const char16_t* kNames[] = {u"自己", u"左家高手", u"对家的名字很长很长", u"右家"};

// Lists 0 to 3 get eight rows with blanks between them, and lists 4 to 7 get one final-score row
// each. Totals step down by 400 per seat: 1455, 1055, 655, 255.
void FillScore(const TableViewState& st, ScoreWindow& score) {
  for (int p = 0; p < 4; ++p) {
    score.ID[p]->setText(QString::fromStdU16String(kNames[p]));
    LoadButtonPicture(st.Pictures.AvatarPictures[p * 5], *score.Tou[p]);
    score.State[p]->addItems({QStringLiteral("房间条数：500金币"), QString(),
                              QStringLiteral("第 %1 名").arg(p + 1), QString(), QString(),
                              QStringLiteral("扣税3%"), QString(),
                              QStringLiteral("总分：%1金币").arg(1455 - 400 * p)});
    score.State[p + 4]->addItem(QStringLiteral("最终分：%1金币").arg(1455 - 400 * p));
  }
}

// A seat's grade is negative when (game + p) % 3 == 0, otherwise 97 × game. For example, game 2
// for seat 1 shows -240, and game 1 for seat 0 shows 97.
void FillHero(const TableViewState& st, HeroWindow& hero, int games) {
  for (int p = 0; p < 4; ++p) {
    hero.ID[p]->setText(QString::fromStdU16String(kNames[p]));
    LoadButtonPicture(st.Pictures.AvatarPictures[p * 5 + 1], *hero.Tou[p]);
    hero.sunScore[p]->setText(QString::number(2400 - 1300 * p));
  }
  for (int game = 1; game <= games; ++game) {
    hero.Num->addItem(QString::number(game).leftJustified(12));
    for (int p = 0; p < 4; ++p) {
      hero.Grade[p]->addItem((game + p) % 3 == 0 ? QStringLiteral("-%1").arg(120 * game)
                                                 : QString::number(97 * game));
    }
  }
  // Selects row 3, or the last row when there are fewer than four games. games is at least 1 after
  // the clamp in main, so the row is never -1.
  hero.Grade[1]->setCurrentRow(std::min(3, games - 1));
}

void FillPlayer(PlayerRecord& player) {
  player.NickName = kNames[0];
  player.Sex = 0;
  player.Region = u"杭州";
  player.Points = 12345;
  player.Credit = 100;
  player.LoginCount = 37;
  player.DisconnectCount = 2;
  player.WinCount = 21;
  player.LossCount = 16;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int screen_width = 1024;
  int screen_height = 768;
  int games = 25;
  QString grab;
  QString web;
  // Options are read in pairs. An unknown flag is skipped with its value, and a final flag with no
  // value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--web") == 0) web = QString::fromLocal8Bit(argv[i + 1]);
    if (std::strcmp(argv[i], "--grab") == 0) grab = QString::fromLocal8Bit(argv[i + 1]);
    // A value that is not a number makes atoi return 0, which the clamp raises to 1.
    if (std::strcmp(argv[i], "--games") == 0) games = std::clamp(std::atoi(argv[i + 1]), 1, 99);
    // Both numbers must be read by sscanf, and the size must be at least 640x480, or the program
    // exits with status 2.
    if (std::strcmp(argv[i], "--screen") == 0 &&
        (std::sscanf(argv[i + 1], "%dx%d", &screen_width, &screen_height) != 2 ||
         screen_width < 640 || screen_height < 480)) {
      std::fprintf(stderr, "--screen takes WIDTHxHEIGHT, at least 640x480\n");
      return 2;
    }
  }

  TableState state;
  ConnectionState connection;
  AppHooks hooks = AppHooks::Plain();
  MainForm form(state, connection, hooks);
  // Scale and pictures are set from the computed geometry before any layout call reads them.
  const WindowGeometry geometry = ComputeWindowGeometry(screen_width, screen_height);
  form.View().ScaleX = form.View().ScaleY = geometry.Scale;
  form.View().Pictures = BuildPictureTables(geometry.Scale);
  // The window size is held in twips and divided by kTwipsPerPixel to get pixels.
  form.setGeometry(0, 0, geometry.WindowTwips.Width / kTwipsPerPixel,
                   geometry.WindowTwips.Height / kTwipsPerPixel);
  form.Pic1()->setGeometry(geometry.Pic1.Left, geometry.Pic1.Top, geometry.Pic1.Width,
                           geometry.Pic1.Height);
  // The surface is arranged and the seats laid out before the form is shown; LayoutTable runs
  // after show, with the screen width.
  ArrangeSurface(form.View(), form.Controls());
  LayoutSeats(state, form.View(), form.Controls());
  form.show();
  LayoutTable(state, form.View(), form.Controls(), screen_width);

  ScoreWindow& score = form.Score();
  FillScore(form.View(), score);
  // Fixed positions keep the score board, hero list and exit notice side by side rather than
  // stacked over the table's centre.
  score.move(4, 4);
  score.show();
  HeroWindow& hero = form.Hero();
  FillHero(form.View(), hero, games);
  hero.move(364, 316);
  hero.show();
  form.OtherExit().ShowNotice(QStringLiteral("玩家对家的名字很长很长退出了游戏！游戏结束！"), form);
  form.OtherExit().move(680, 40);

  // Seat 0 is filled before RecordButtons is built, so AvatarHover(0) opens a card with the sample
  // record.
  FillPlayer(state.Players[0]);
  RecordButtons buttons(state, form);
  buttons.AvatarHover(0);
  if (!web.isEmpty()) form.Web().Navigate(web);
  if (!grab.isEmpty()) {
    const QString path = grab;
    // After three seconds, the whole primary screen is saved to the path and the program quits;
    // the path is captured by value so the timer keeps its own copy.
    QTimer::singleShot(3000, [path] {
      QGuiApplication::primaryScreen()->grabWindow(0).save(path);
      QApplication::quit();
    });
  }
  return app.exec();
}
