#pragma once

#include <QColor>

class QEvent;
class QLabel;
class QListWidget;
class QObject;
class QWidget;

// What the score board and the hero list share: their controls are placed in twips
// (15 to a pixel) and their labels show names from the server.
namespace heming {

inline constexpr int kTwipsPerWindowPixel = 15;

// Moves and sizes `control` to a rectangle given in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);

// A caption label: plain text, the design's point size and colour, no background.
QLabel* MakeWindowLabel(QWidget* parent, const QString& name, const QString& text, double points,
                        const QColor& colour);

// A list box with the design's font and background.
QListWidget* MakeWindowList(QWidget* parent, const QString& name, double points,
                            const QColor& background);

// A picture spot with no picture of its own (avatars, the close spots).
QLabel* MakeWindowPicture(QWidget* parent, const QString& name, bool stretch);

// A click on `watched`: the left button released inside the control it was pressed on.
bool IsLeftClick(const QObject* watched, const QEvent* event);

// Left = table left + (table width − own width) / 2, top likewise.
void CentreWindowOver(QWidget& window, const QWidget& table);

// Gives `window` the background picture `picture_id` at its own size. The windows
// stay opaque: the see-through look belongs to one old system version only.
void SetWindowBackground(QWidget& window, int picture_id);

}  // namespace heming
