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

// Per-kind painters; each draws the whole picture of spec.
QImage DrawCard(const PictureSpec& spec);
QImage DrawJoker(const PictureSpec& spec);
QImage DrawCardBack(const PictureSpec& spec);
QImage DrawStack(const PictureSpec& spec);
QImage DrawButton(const PictureSpec& spec);
QImage DrawBubble(const PictureSpec& spec);
QImage DrawPlaceBadge(const PictureSpec& spec);
QImage DrawReadyMark(const PictureSpec& spec);
QImage DrawChromeButton(const PictureSpec& spec);
QImage DrawAvatar(const PictureSpec& spec);
QImage DrawTableBackground(const PictureSpec& spec);
QImage DrawBanner(const PictureSpec& spec);
QImage DrawClock(const PictureSpec& spec);
QImage DrawWebFrame(const PictureSpec& spec);
QImage DrawLocationPanel(const PictureSpec& spec);
QImage DrawFrameSkin(const PictureSpec& spec);
QImage DrawWindowBackground(const PictureSpec& spec);

QImage DrawPicture(const PictureSpec& spec);

}  // namespace heming::picgen
