/*
 * Builds the table window at its 1024×768 design size, with the green surface Pic1 under all the
 * table controls, and then creates the frame painter. The secondary windows are created by their
 * accessors on the first call and parented to the form, so later calls return the same object and
 * Qt deletes them with the form. The web panel and the game records are owned through unique_ptr
 * instead. The window's own events feed back into the shared table state: a restore from minimised
 * or a resize while visible calls the table-resize handler, activation goes to the controls, and
 * each paint lays the frame pixmap over the default drawing.
 */
#include "shell/main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QWindowStateChangeEvent>

#include "results/game_records.h"
#include "results/hero_window.h"
#include "results/information_window.h"
#include "results/score_window.h"
#include "shell/exit_flows.h"
#include "shell/exit_window.h"
#include "shell/other_exit_window.h"
#include "shell/play_notice_window.h"
#include "shell/table_layout.h"
#include "shell/web_panel.h"
#include "shell/window_chrome.h"

namespace heming {

namespace {
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
}  // namespace

MainForm::MainForm(TableState& state, ConnectionState& connection, AppHooks& hooks, QWidget* parent)
    : QWidget(parent),
      state_(state),
      connection_(connection),
      hooks_(hooks),
      pic1_(new QWidget(this)),
      records_(
          std::make_unique<GameRecords>(GameRecordPath(QCoreApplication::applicationDirPath()))) {
  // Only the intervals are set here: the 50 ms tick and the 5 s keep-alive are not started by the
  // constructor.
  timer_bong_.setInterval(50);
  timer_keep_alive_.setInterval(5000);
  // The window draws its own frame and caption.
  setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("鹤鸣牌局"));
  resize(kDesignWidth, kDesignHeight);
  pic1_->setObjectName(QStringLiteral("Pic1"));
  pic1_->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  pic1_->setAutoFillBackground(true);
  QPalette palette = pic1_->palette();
  palette.setColor(QPalette::Window, QColor(0x1f, 0x5c, 0x3a));
  pic1_->setPalette(palette);
  // The controls are created only once Pic1 has its geometry and palette. The chrome comes last
  // and gets the finished form.
  CreateTableControls(controls_, this, pic1_);
  chrome_ = new WindowChrome(state_, *this);
}

MainForm::~MainForm() = default;

ScoreWindow& MainForm::Score() {
  if (score_ == nullptr) {
    score_ = new ScoreWindow(this);
    score_->CentreOver(*this);
  }
  return *score_;
}

HeroWindow& MainForm::Hero() {
  if (hero_ == nullptr) {
    hero_ = new HeroWindow(this);
    hero_->CentreOver(*this);
    hero_->OnOpenGame = [this](int game) {
      // Opening a game from the hero list loads that game's record, narrowed to int16, into the
      // score window's state. The score window is created on this first use if needed, then shown.
      records_->LoadGameRecord(Score().State, static_cast<std::int16_t>(game));
      Score().show();
    };
  }
  return *hero_;
}

InformationWindow& MainForm::Information() {
  if (information_ == nullptr) information_ = new InformationWindow(this);
  return *information_;
}

OtherExitWindow& MainForm::OtherExit() {
  if (other_exit_ == nullptr) {
    other_exit_ = new OtherExitWindow(view_.Pictures, this);
    other_exit_->OnOk = [this] { ConfirmOtherExit(state_, *this, hooks_); };
  }
  return *other_exit_;
}

ExitWindow& MainForm::Exit() {
  if (exit_ == nullptr) {
    exit_ = new ExitWindow(view_.Pictures, this);
    exit_->OnConfirm = [this] { ConfirmExit(state_, *this, hooks_); };
  }
  return *exit_;
}

bool MainForm::ExitShown() const { return exit_ != nullptr && exit_->isVisible(); }

PlayNoticeWindow& MainForm::ChuPai() {
  if (chu_pai_ == nullptr) chu_pai_ = new PlayNoticeWindow(this);
  return *chu_pai_;
}

void MainForm::HidePlayNotice() {
  if (chu_pai_ != nullptr) chu_pai_->hide();
}

void MainForm::CloseExitNotices() {
  if (other_exit_ != nullptr) other_exit_->hide();
  if (exit_ != nullptr) exit_->hide();
}

WebPanel& MainForm::Web() {
  // Unlike the windows, the panel has no Qt parent here; web_ owns it.
  if (!web_) web_ = std::make_unique<WebPanel>(pic1_, controls_);
  return *web_;
}

void MainForm::PaintSkin() { chrome_->PaintSkin(); }

void MainForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Until PaintSkin has produced a frame, only the default painting happens.
  if (chrome_->Frame().isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, chrome_->Frame());
}

void MainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Only the step out of the minimised state calls the handler here. Other state changes resize
    // the window and reach it through resizeEvent.
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
      OnTableWindowResized(state_, hooks_, this);
    }
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Runs only when the window gains activation, not when it loses it.
    OnTableWindowActivated(controls_);
  }
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The size the window is shown with is not a resize: showing the table leaves the
  // lobby as the start-up left it.
  if (isVisible()) OnTableWindowResized(state_, hooks_, this);
}

}  // namespace heming
