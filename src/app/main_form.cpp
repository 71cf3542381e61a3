/*
 * Builds the table window at its 1024 by 768 design size with the surface Pic1 filling it in dark
 * green, and sets the tick (50 ms) and keep-alive (5 s) intervals without starting either timer.
 */
#include "app/main_form.h"

#include <QPalette>

namespace heming {

namespace {
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
}  // namespace

MainForm::MainForm(TableState& state, AppHooks& hooks, QWidget* parent)
    : QWidget(parent), state_(state), hooks_(hooks), pic1_(new QWidget(this)) {
  timer_bong_.setInterval(50);
  timer_keep_alive_.setInterval(5000);
  setWindowTitle(QStringLiteral("鹤鸣牌局"));
  resize(kDesignWidth, kDesignHeight);
  pic1_->setObjectName(QStringLiteral("Pic1"));
  pic1_->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  pic1_->setAutoFillBackground(true);
  QPalette palette = pic1_->palette();
  palette.setColor(QPalette::Window, QColor(0x1f, 0x5c, 0x3a));
  pic1_->setPalette(palette);
}

}  // namespace heming
