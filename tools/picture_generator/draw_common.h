#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "resources/picture_catalogue.h"

namespace heming::picgen {

inline const QString kCjkFamily = QStringLiteral("WenQuanYi Micro Hei");

// A transparent ARGB canvas of the picture's size.
QImage NewCanvas(int width, int height, QColor fill = Qt::transparent);

// Antialiased painter on an image.
void PreparePainter(QPainter& painter);

QFont CaptionFont(int pixel_size, bool bold = true);

// The largest font (up to max_pixels) whose text fits into width × height.
QFont FitFont(const QString& text, int width, int height, int max_pixels, bool bold = true);

// Text centred in rect with a one-pixel shadow (none when shadow is transparent).
void DrawCaption(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 QColor colour, QColor shadow);

// Suit shapes 0 diamond, 1 club, 2 heart, 3 spade filling the unit square.
QPainterPath SuitPath(int suit);
QColor SuitColour(int suit);
void DrawSuit(QPainter& painter, int suit, const QRectF& box, bool upside_down = false);

// A stylised crane in flight, in the unit square.
QPainterPath CranePath();

QColor Mix(QColor a, QColor b, double t);

// Per-kind painters; each draws the whole picture of picture.
QImage DrawCard(const PictureSpec& picture);
QImage DrawJoker(const PictureSpec& picture);
QImage DrawCardBack(const PictureSpec& picture);
QImage DrawStack(const PictureSpec& picture);
QImage DrawButton(const PictureSpec& picture);
QImage DrawBubble(const PictureSpec& picture);
QImage DrawPlaceBadge(const PictureSpec& picture);
QImage DrawReadyMark(const PictureSpec& picture);
QImage DrawChromeButton(const PictureSpec& picture);
QImage DrawAvatar(const PictureSpec& picture);
QImage DrawTableBackground(const PictureSpec& picture);
QImage DrawBanner(const PictureSpec& picture);
QImage DrawClock(const PictureSpec& picture);
QImage DrawWebFrame(const PictureSpec& picture);
QImage DrawLocationPanel(const PictureSpec& picture);
QImage DrawFrameSkin(const PictureSpec& picture);
QImage DrawWindowBackground(const PictureSpec& picture);
QImage DrawWindowIcon(const PictureSpec& picture);

QImage DrawPicture(const PictureSpec& picture);

}  // namespace heming::picgen
