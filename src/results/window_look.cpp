/*
 * Helpers the record windows use to build controls in the design's look: placing from twips,
 * making labels, list boxes and picture spots, detecting a click, centring over the table and
 * setting the background picture.
 */
#include "results/window_look.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>

#include "table/picture_resources.h"

namespace heming {

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
  // Each value is divided by 15 on its own and truncated. For example, 2040 gives 136 pixels and
  // 1935 gives 129.
  control->setGeometry(left / kTwipsPerWindowPixel, top / kTwipsPerWindowPixel,
                       width / kTwipsPerWindowPixel, height / kTwipsPerWindowPixel);
}

QLabel* MakeWindowLabel(QWidget* parent, const QString& name, const QString& text, double points,
                        const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);  // names come from the server
  QFont font = label->font();
  font.setPointSizeF(points);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QListWidget* MakeWindowList(QWidget* parent, const QString& name, double points,
                            const QColor& background) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Per-item scrolling makes the scroll bar's value count rows. AlignRows copies that value
  // between lists, so rows of equal height (uniform item sizes) line up across them.
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list->setUniformItemSizes(true);
  QFont font = list->font();
  font.setPointSizeF(points);
  list->setFont(font);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, Qt::black);
  list->setPalette(palette);
  return list;
}

QLabel* MakeWindowPicture(QWidget* parent, const QString& name, bool stretch) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(name);
  // With stretch set, a picture is scaled to fill the label's size.
  picture->setScaledContents(stretch);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return picture;
}

bool IsLeftClick(const QObject* watched, const QEvent* event) {
  // Only a widget can be cast for its rect below; any other object, and any press, gives false.
  if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType()) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  // A release outside the control, after the mouse was dragged off it, is not a click.
  return mouse->button() == Qt::LeftButton &&
         static_cast<const QWidget*>(watched)->rect().contains(mouse->position().toPoint());
}

void CentreWindowOver(QWidget& window, const QWidget& table) {
  const QRect t = table.frameGeometry();
  const QRect own = window.frameGeometry();
  // For a table frame of 800×600 at (100, 50) and a window of 640×480, the window moves to (180,
  // 110). Odd differences round toward zero.
  window.move(t.left() + (t.width() - own.width()) / 2, t.top() + (t.height() - own.height()) / 2);
}

void SetWindowBackground(QWidget& window, int picture_id) {
  QPixmap picture;
  // When the picture cannot be extracted, the window keeps its earlier size and its default
  // background.
  if (!ExtractResourcePicture(picture_id, picture)) return;
  // The fixed size overrides the size the constructors set with resize.
  window.setFixedSize(picture.size());
  QPalette palette = window.palette();
  palette.setBrush(QPalette::Window, QBrush(picture));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
}

}  // namespace heming
