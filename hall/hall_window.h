#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "hall/hall_options.h"
#include "platform/window_link.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSocketNotifier;
class QSpinBox;
class QToolButton;

namespace heming::hall {

// The lobby window "青柏游苑". A player meets a small form: name, server, table, the
// way to connect and the seat button. Behind the closed 调试 section lie the
// engineers' controls: the login key, the raw proxy kind, buttons that post the
// lobby's numbers to the table window, and a log of every message the window receives.
class HallWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HallWindow(const HallSettings& settings, QWidget* parent = nullptr);
  ~HallWindow() override;

  // Starts taking window messages; false when another lobby window runs.
  bool Listen();
  // Starts the client with the form's fields; false (and a log line) when it cannot.
  bool Seat();
  // Posts a number to the table window "rvt".
  void PostToTable(std::uint32_t number);
  // Reads commands from standard input: "seat", "post <number>", "quit".
  void FollowStandardInput();

  // One line, with the time, in the visible log and on standard output.
  void Log(const QString& line);

 private:
  QWidget* BuildPlayerForm();
  QWidget* BuildProxyBox();
  QWidget* BuildDebugPanel();
  void ShowProxyKind(int kind);
  void ShowDebugPanel(bool open);
  void SayToPlayer(const QString& text, bool fault);
  HallSettings FormSettings() const;
  std::int32_t HallWindowProc(const WindowMessage& message);
  void RunCommand(const QString& command);

  bool hidden_;
  QByteArray ticket_secret_;
  QLineEdit* account_;
  QLineEdit* login_key_;
  QLineEdit* server_host_;
  QSpinBox* server_port_;
  QLineEdit* location_;
  QRadioButton* direct_;
  QRadioButton* socks5_;
  QSpinBox* proxy_kind_;
  QWidget* proxy_fields_ = nullptr;
  QLineEdit* proxy_host_;
  QSpinBox* proxy_port_;
  QLineEdit* proxy_user_;
  QLineEdit* proxy_password_;
  QCheckBox* spectator_;
  QLabel* status_;
  QToolButton* debug_toggle_ = nullptr;
  QWidget* debug_panel_ = nullptr;
  QPlainTextEdit* log_;
  std::unique_ptr<WindowListener> listener_;
  WindowProc ordinary_;
  QSocketNotifier* stdin_notifier_ = nullptr;
  QByteArray stdin_buffer_;
};

}  // namespace heming::hall
