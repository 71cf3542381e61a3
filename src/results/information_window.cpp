/*
 * Builds the player card and fills it from a PlayerRecord. Nine caption labels run down the left
 * of the card picture, each with a value label beside it. ShowPlayer sets the values and widens
 * each value label to its text, but not past the card's right edge. PlayerCardPosition computes
 * where the card goes for a given avatar, from the table window's frame and the table picture's
 * offset inside it.
 */
#include "results/information_window.h"

#include <QLabel>
#include <cmath>

#include "results/window_look.h"
#include "table/picture_tables.h"

namespace heming {

namespace {

const QColor kLightYellow(255, 255, 192);
const QColor kLightGreen(128, 255, 128);
constexpr int kCaptionLeft = 330;
constexpr int kValueLeft = 1920;
// Row r starts at 600 + 480·r twips. Row 8 therefore starts at 4440 twips, which is 296 pixels.
constexpr int kFirstRowTop = 600;
constexpr int kRowTwips = 480;
// Value labels size themselves to their text, up to the card's right edge.
constexpr int kValueRightMargin = 6;

constexpr const char16_t* kCaptions[9] = {u"玩家昵称", u"性    别", u"所 在 地",
                                          u"积    分", u"信 用 度", u"登录次数",
                                          u"掉线次数", u"胜场次数", u"败场次数"};

// No decimals: 'f' with precision 0 rounds, so 1234.6 gives "1235".
QString Decimal(double value) { return QString::number(value, 'f', 0); }

}  // namespace

InformationWindow::InformationWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Information"));
  resize(220, 330);
  SetWindowBackground(*this, kPlayerCardPicture);
  for (int row = 0; row < 9; ++row) {
    const int top = kFirstRowTop + kRowTwips * row;
    Caption[row] = MakeWindowLabel(this, QStringLiteral("Caption(%1)").arg(row),
                                   QString::fromStdU16String(kCaptions[row]), 14.25, kLightYellow);
    QFont font = Caption[row]->font();
    font.setFamily(QStringLiteral("LiSu"));
    Caption[row]->setFont(font);
    PlaceTwips(Caption[row], kCaptionLeft, top, kValueLeft - kCaptionLeft, 375);
    Inf[row] =
        MakeWindowLabel(this, QStringLiteral("Inf(%1)").arg(row), QString(), 12, kLightGreen);
    // The width starts at 0; ShowPlayer gives each value label its width once it has text.
    PlaceTwips(Inf[row], kValueLeft, top, 0, 375);
  }
}

void InformationWindow::ShowPlayer(const PlayerRecord& player) {
  const QString values[9] = {QString::fromStdU16String(player.NickName),
                             player.Sex == 0 ? QStringLiteral("女") : QStringLiteral("男"),
                             QString::fromStdU16String(player.Region),
                             Decimal(player.Points),
                             Decimal(player.Credit),
                             QString::number(player.LoginCount),
                             QString::number(player.DisconnectCount),
                             QString::number(player.WinCount),
                             QString::number(player.LossCount)};
  // Every value label starts at kValueLeft, so one limit serves all nine rows. On a 220-pixel card
  // the limit is 220 − 128 − 6 = 86 pixels.
  const int widest = width() - Inf[0]->x() - kValueRightMargin;
  for (int row = 0; row < 9; ++row) {
    Inf[row]->setText(values[row]);
    // The height set by PlaceTwips (375 twips, 25 pixels) is kept; only the width follows the
    // text.
    Inf[row]->resize(std::min(Inf[row]->sizeHint().width(), widest), Inf[row]->height());
  }
}

QPoint PlayerCardPosition(int avatar, const QRect& table, const QPoint& surface, float scale_x) {
  const QPoint origin = table.topLeft() + surface;
  if (avatar == 0) {
    // Avatar 0 sits 0.3 of the table height down when scale_x is below 1, otherwise 0.42. On a
    // 600-pixel-high table that is 180 or 252 pixels below the origin.
    const double down = scale_x < 1.0f ? 0.3 : 0.42;
    return {origin.x(), origin.y() + static_cast<int>(std::lround(down * table.height()))};
  }
  // The other avatars step right by thirds of the table width, multiplied before dividing. On a
  // 900-pixel table, avatar 2 goes 300 pixels right and avatar 3 goes 600. All of them sit 0.11 of
  // the height down, which is 66 pixels at a height of 600.
  return {origin.x() + (avatar - 1) * table.width() / 3,
          origin.y() + static_cast<int>(std::lround(0.11 * table.height()))};
}

}  // namespace heming
