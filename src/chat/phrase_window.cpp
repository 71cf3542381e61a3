/*
 * Builds the quick-phrase tool window and loads its phrases from a private-profile file. Two lists
 * share one rectangle; ShowList shows one and hides the other, and ShownList reports which. A
 * double-click on a line goes to PhraseChosen, and a click on the title label hides the window.
 */
#include "chat/phrase_window.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/ini_file.h"
#include "results/window_look.h"

namespace heming {
namespace {
const QColor kListBackground(192, 255, 255);
const QColor kWindowColour(0, 96, 96);

// Both lists are placed at the same twips rectangle, so they overlap exactly. Phrases are added in
// the order given.
QListWidget* MakePhraseList(QWidget* parent, const QString& name,
                            const std::vector<std::u16string>& phrases) {
  QListWidget* list = MakeWindowList(parent, name, 14.25, kListBackground);
  QFont font = list->font();
  font.setFamily(QStringLiteral("STXinwei"));
  list->setFont(font);
  PlaceTwips(list, 120, 240, 4575, 2340);
  for (const std::u16string& phrase : phrases) list->addItem(QString::fromStdU16String(phrase));
  return list;
}
}  // namespace

// ReadPhrases looks keys up through the lambda, which holds file by reference; it must not be kept
// after this function returns.
PhraseLists ReadPhraseFile(const QString& path) {
  IniFile file;
  file.INIFileName = path.toStdString();
  return ReadPhrases([&file](const std::u16string& section, const std::u16string& key) {
    return file.GetIniKey(section, key);
  });
}

PhraseWindow::PhraseWindow(const PhraseLists& phrases, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("huifu"));
  setWindowTitle(QStringLiteral("短语"));
  setFixedSize(320, 180);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kWindowColour);
  setPalette(palette);

  Label1 =
      MakeWindowLabel(this, QStringLiteral("Label1"), QStringLiteral("快捷短语"), 9, Qt::white);
  PlaceTwips(Label1, 120, 0, 4575, 255);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);

  List1 = MakePhraseList(this, QStringLiteral("List1"), phrases.List1);
  List2 = MakePhraseList(this, QStringLiteral("List2"), phrases.List2);
  List2->setToolTip(QStringLiteral("双击后发送你想说的话"));
  // The same handler serves both lists. Until PhraseChosen is set, a double-click does nothing.
  for (QListWidget* list : {List1, List2}) {
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      if (PhraseChosen) PhraseChosen(item->text());
    });
  }
}

// Any value other than 2 gives List1.
QListWidget* PhraseWindow::List(int list) const { return list == 2 ? List2 : List1; }

void PhraseWindow::ShowList(int list) {
  List(list)->show();
  List(list)->raise();
  // For 2, list 1 is hidden; for any other value, list 1 is shown and list 2 hidden.
  List(list == 2 ? 1 : 2)->hide();
}

// isVisibleTo(this) ignores whether the window itself is shown, so the answer holds while the
// window is hidden.
int PhraseWindow::ShownList() const { return List2->isVisibleTo(this) ? 2 : 1; }

// A left click on the title hides the window and is consumed; all other events go to the base
// class.
bool PhraseWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace heming
