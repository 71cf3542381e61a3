#pragma once

#include <QWidget>

class QLabel;

namespace heming {

// The notice "出牌非法" that the raised cards may not be played. It stays up until the
// next successful play, the next action button or a click on it.
class PlayNoticeWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PlayNoticeWindow(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // covers the window and takes the click
  QLabel* Label2 = nullptr;  // "不符合规则！"

  // Shows the notice topmost and centred over `table`.
  void ShowNotice(const QWidget& table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace heming
