/*
 * Builds the lobby form, turns its fields into HallSettings and starts the client program with a
 * launch line made from them. The constructor lays out a player form, a proxy box and a
 * collapsible debug panel. It then gives a WindowListener a procedure that logs each incoming
 * window message before the ordinary procedure (or a do-nothing one when hidden) answers it.
 * Seating runs FormSettings, CheckLaunchFields, a SOCKS5 address check and SeatingKey, then starts
 * the client detached. Commands can also come line by line on standard input, and Log writes every
 * outcome both to the on-screen log and to stdout.
 */
#include "hall/hall_window.h"

#include <unistd.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "hall/login_ticket.h"
#include "lobby/lobby_window.h"

namespace heming::hall {

namespace {

// The raw proxy kind for a SOCKS5 proxy; 0 means a direct connection, as the debug panel's tooltip
// says.
constexpr int kSocks5Kind = 5;

// The range is set before the value: with the default 0..99 range a port of 7000 would first be
// clamped to 99. The box has no parent until a layout adopts it.
QSpinBox* NumberBox(const char* name, int low, int high, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

// The validator is parented to the edit, so it is deleted with it.
QLineEdit* TextBox(const char* name, const QString& value) {
  auto* edit = new QLineEdit(value);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(240);
  edit->setMinimumWidth(180);
  // "$" ends a field of the launch line, so it cannot be typed into one.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^$]*")), edit));
  return edit;
}

}  // namespace

// proxy_fields_, debug_toggle_ and debug_panel_ stay null until the Build calls and the toggle
// setup below fill them, so nothing may use them before then.
HallWindow::HallWindow(const HallSettings& settings, QWidget* parent)
    : QWidget(parent),
      hidden_(settings.Hidden),
      ticket_secret_(settings.TicketSecret),
      account_(TextBox("account", settings.Account)),
      login_key_(TextBox("loginKey", settings.LoginKey)),
      server_host_(TextBox("serverHost", settings.ServerHost)),
      server_port_(NumberBox("serverPort", 1, 65535, settings.ServerPort)),
      location_(TextBox("location", settings.Location)),
      direct_(new QRadioButton(QStringLiteral("直连"))),
      socks5_(new QRadioButton(QStringLiteral("SOCKS5 代理"))),
      proxy_kind_(NumberBox("proxyKind", -32768, 32767, settings.ProxyKind)),
      proxy_host_(TextBox("proxyHost", settings.ProxyHost)),
      proxy_port_(NumberBox("proxyPort", 0, 65535, settings.ProxyPort)),
      proxy_user_(TextBox("proxyUser", settings.ProxyUser)),
      proxy_password_(TextBox("proxyPassword", settings.ProxyPassword)),
      spectator_(new QCheckBox(QStringLiteral("旁观"))),
      status_(new QLabel),
      log_(new QPlainTextEdit) {
  // The same title goes to the WindowListener below, so it is the name other programs look for.
  setWindowTitle(kLobbyTitle);
  spectator_->setObjectName(QStringLiteral("spectator"));
  spectator_->setChecked(settings.Spectator);
  spectator_->setToolTip(QStringLiteral("只看不打"));

  auto* seat_button = new QPushButton(QStringLiteral("入座"));
  seat_button->setObjectName(QStringLiteral("seat"));
  seat_button->setDefault(true);
  seat_button->setMinimumWidth(96);
  // Seat's result is dropped here; a failure is already shown through SayToPlayer and Log.
  connect(seat_button, &QPushButton::clicked, this, [this] { Seat(); });
  auto* seat_row = new QHBoxLayout;
  seat_row->addWidget(spectator_);
  seat_row->addStretch();
  seat_row->addWidget(seat_button);

  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  status_->hide();

  debug_toggle_ = new QToolButton;
  debug_toggle_->setObjectName(QStringLiteral("debugToggle"));
  debug_toggle_->setText(QStringLiteral("调试"));
  debug_toggle_->setCheckable(true);
  debug_toggle_->setAutoRaise(true);
  debug_toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(debug_toggle_, &QToolButton::toggled, this, [this](bool open) { ShowDebugPanel(open); });

  auto* column = new QVBoxLayout(this);
  column->addWidget(BuildPlayerForm());
  column->addWidget(BuildProxyBox());
  column->addLayout(seat_row);
  column->addWidget(status_);
  column->addWidget(debug_toggle_, 0, Qt::AlignLeft);
  column->addWidget(BuildDebugPanel(), 1);

  // Both calls need the radio group, proxy_fields_ and debug_panel_ built above. The explicit
  // ShowProxyKind is needed because the spin box got its starting value before valueChanged was
  // connected.
  ShowProxyKind(settings.ProxyKind);
  ShowDebugPanel(false);

  // Without a window on screen the restore and minimise commands only reach the log.
  ordinary_ =
      hidden_ ? WindowProc([](const WindowMessage&) { return 0; }) : OrdinaryWindowProc(this);
  // The listener starts with the ordinary procedure, and the logging one replaces it next;
  // HallWindowProc still forwards to ordinary_, so the answer a sender gets is unchanged.
  listener_ = std::make_unique<WindowListener>(kLobbyTitle, ordinary_);
  listener_->SetWindowProc(
      [this](const WindowMessage& message) { return HallWindowProc(message); });
}

QWidget* HallWindow::BuildPlayerForm() {
  auto* box = new QGroupBox(QStringLiteral("入座信息"));
  auto* form = new QFormLayout(box);
  form->addRow(QStringLiteral("玩家"), account_);
  auto* server_row = new QHBoxLayout;
  server_row->addWidget(server_host_, 1);
  server_row->addWidget(new QLabel(QStringLiteral("端口")));
  server_row->addWidget(server_port_);
  form->addRow(QStringLiteral("服务器"), server_row);
  form->addRow(QStringLiteral("牌桌"), location_);
  return box;
}

QWidget* HallWindow::BuildProxyBox() {
  auto* box = new QGroupBox(QStringLiteral("连接方式"));
  auto* column = new QVBoxLayout(box);
  direct_->setObjectName(QStringLiteral("direct"));
  socks5_->setObjectName(QStringLiteral("socks5"));
  // Parented to the box, and exclusive by default, so ticking one choice unticks the other.
  auto* choice = new QButtonGroup(box);
  choice->addButton(direct_);
  choice->addButton(socks5_);
  auto* choice_row = new QHBoxLayout;
  choice_row->addWidget(direct_);
  choice_row->addWidget(socks5_);
  choice_row->addStretch();
  column->addLayout(choice_row);

  proxy_fields_ = new QWidget;
  auto* form = new QFormLayout(proxy_fields_);
  form->setContentsMargins(0, 0, 0, 0);
  proxy_password_->setEchoMode(QLineEdit::Password);
  proxy_user_->setPlaceholderText(QStringLiteral("代理不要求验证时留空"));
  auto* address_row = new QHBoxLayout;
  address_row->addWidget(proxy_host_, 1);
  address_row->addWidget(new QLabel(QStringLiteral("端口")));
  address_row->addWidget(proxy_port_);
  form->addRow(QStringLiteral("代理地址"), address_row);
  form->addRow(QStringLiteral("用户名"), proxy_user_);
  form->addRow(QStringLiteral("密码"), proxy_password_);
  column->addWidget(proxy_fields_);

  // The two choices and the engineers' raw number always agree.
  connect(direct_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) proxy_kind_->setValue(0);
  });
  // The two-way link settles: ticking SOCKS5 sets the kind to 5, valueChanged calls
  // ShowProxyKind(5), which ticks socks5_ again. That raises no new toggled-on change, and
  // setValue(5) on a box already at 5 emits nothing, so there is no loop.
  connect(socks5_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) proxy_kind_->setValue(kSocks5Kind);
  });
  connect(proxy_kind_, &QSpinBox::valueChanged, this, [this](int kind) { ShowProxyKind(kind); });
  return box;
}

QWidget* HallWindow::BuildDebugPanel() {
  debug_panel_ = new QWidget;
  debug_panel_->setObjectName(QStringLiteral("debugPanel"));
  auto* column = new QVBoxLayout(debug_panel_);
  column->setContentsMargins(0, 0, 0, 0);

  // Kept low so that the open panel still fits a 600-pixel screen.
  auto* key_row = new QHBoxLayout;
  login_key_->setPlaceholderText(QStringLiteral("留空则每次入座随机生成"));
  login_key_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  login_key_->setMinimumWidth(120);
  proxy_kind_->setToolTip(QStringLiteral("0 直连，5 经 SOCKS5 代理，其他数字不建立连接"));
  key_row->addWidget(new QLabel(QStringLiteral("登录密钥")));
  key_row->addWidget(login_key_, 1);
  key_row->addWidget(new QLabel(QStringLiteral("代理类型编号")));
  key_row->addWidget(proxy_kind_);
  column->addLayout(key_row);

  auto* message_box = new QGroupBox(QStringLiteral("发给牌桌 rvt"));
  auto* message_row = new QHBoxLayout(message_box);
  // Each pair's number is what its button posts to the table window; the caption is only the
  // button's text.
  const std::pair<std::uint32_t, QString> numbers[] = {
      {LobbyMsg22, QStringLiteral("22 连接")},
      {LobbyMsg771, QStringLiteral("771 询问离座")},
      {LobbyMsg1024, QStringLiteral("1024 离座")},
      {LobbyMsg1125, QStringLiteral("1125 查询牌局")},
  };
  for (const auto& [number, caption] : numbers) {
    auto* button = new QPushButton(caption);
    // The number is copied into the lambda because the array it comes from ends with this
    // function.
    connect(button, &QPushButton::clicked, this, [this, n = number] { PostToTable(n); });
    message_row->addWidget(button);
  }
  column->addWidget(message_box);

  log_->setObjectName(QStringLiteral("log"));
  log_->setReadOnly(true);
  // Only the last 5000 lines are kept; older ones are dropped.
  log_->setMaximumBlockCount(5000);
  log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  log_->setPlaceholderText(QStringLiteral("收到的窗口消息"));
  log_->setMinimumHeight(120);
  column->addWidget(log_, 1);
  return debug_panel_;
}

// An exclusive group ignores setChecked(false) on its ticked button, so exclusivity is lifted
// while both buttons are set. For example, kind 3 unticks both and disables the proxy fields; only
// kind 5 enables them.
void HallWindow::ShowProxyKind(int kind) {
  // A raw kind other than 0 and 5 leaves both choices unticked.
  QButtonGroup* choice = direct_->group();
  choice->setExclusive(false);
  direct_->setChecked(kind == 0);
  socks5_->setChecked(kind == kSocks5Kind);
  choice->setExclusive(true);
  proxy_fields_->setEnabled(kind == kSocks5Kind);
}

void HallWindow::ShowDebugPanel(bool open) {
  debug_toggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  debug_panel_->setVisible(open);
  // The window grows for the panel and shrinks back to the small lobby without it.
  layout()->activate();
  adjustSize();
}

void HallWindow::SayToPlayer(const QString& text, bool fault) {
  // An empty style sheet clears the red left by an earlier fault.
  status_->setStyleSheet(fault ? QStringLiteral("color: #b00020;") : QString());
  status_->setText(text);
  status_->show();
}

HallWindow::~HallWindow() = default;

bool HallWindow::Listen() { return listener_->Listen(); }

// Formats lines such as "send 22" or "post 1125 1 0"; the two parameters appear only when either
// is non-zero.
std::int32_t HallWindow::HallWindowProc(const WindowMessage& message) {
  QString line =
      message.Kind == MessageKind::kSend ? QStringLiteral("send ") : QStringLiteral("post ");
  line += QString::number(message.Number);
  if (message.WParam != 0 || message.LParam != 0) {
    line += QStringLiteral(" %1 %2").arg(message.WParam).arg(message.LParam);
  }
  Log(line);
  return ordinary_(message);
}

// TicketSecret, SeatAtOnce and Hidden keep their defaults here; the secret is passed to SeatingKey
// separately from ticket_secret_.
HallSettings HallWindow::FormSettings() const {
  HallSettings settings;
  settings.Account = account_->text();
  settings.LoginKey = login_key_->text();
  settings.ServerHost = server_host_->text();
  settings.ServerPort = server_port_->value();
  settings.Location = location_->text();
  settings.ProxyKind = proxy_kind_->value();
  settings.ProxyHost = proxy_host_->text();
  settings.ProxyPort = proxy_port_->value();
  settings.ProxyUser = proxy_user_->text();
  settings.ProxyPassword = proxy_password_->text();
  settings.Spectator = spectator_->isChecked();
  return settings;
}

// The checks come before SeatingKey, so a refused seating makes no ticket or key. The proxy port's
// range starts at 0, which serves as "no port given".
bool HallWindow::Seat() {
  const HallSettings settings = FormSettings();
  if (const std::optional<QString> fault = CheckLaunchFields(settings)) {
    Log(QStringLiteral("not seated: %1").arg(*fault));
    SayToPlayer(QStringLiteral("未能入座：%1").arg(*fault), true);
    return false;
  }
  // Without an address the table would wait for the proxy for ever.
  if (settings.ProxyKind == kSocks5Kind &&
      (settings.ProxyHost.trimmed().isEmpty() || settings.ProxyPort == 0)) {
    Log(QStringLiteral("not seated: the SOCKS5 proxy needs a host and a port"));
    SayToPlayer(QStringLiteral("未能入座：请填写代理地址和端口。"), true);
    return false;
  }
  // A typed key wins, else a signed ticket when the hall has a secret, else a fresh random key.
  const QString key = SeatingKey(settings.LoginKey, ticket_secret_, settings.Account);
  const QString folder = QCoreApplication::applicationDirPath();
  // The client must sit beside this program and is started with that folder as its working
  // directory. The whole launch line is passed as one argument.
  const QString program = folder + QStringLiteral("/heming");
  qint64 pid = 0;
  // The line carries the key and the proxy password: it goes to the client only.
  if (!QProcess::startDetached(program, {BuildLaunchLine(settings, key)}, folder, &pid)) {
    Log(QStringLiteral("not seated: cannot start %1").arg(program));
    SayToPlayer(QStringLiteral("未能入座：牌桌程序 %1 无法启动。").arg(program), true);
    return false;
  }
  // The log line names the account and server but leaves out the key and the proxy password.
  Log(QStringLiteral("seated %1%2 at %3:%4, heming pid %5")
          .arg(settings.Account, settings.Spectator ? QStringLiteral(" (spectator)") : QString(),
               settings.ServerHost)
          .arg(settings.ServerPort)
          .arg(pid));
  SayToPlayer(QStringLiteral("已入座，牌桌正在打开……"), false);
  return true;
}

// The result only goes to the log; the player sees nothing when the table window is absent.
void HallWindow::PostToTable(std::uint32_t number) {
  const std::optional<WindowHandle> table = FindWindow(kTableWindowTitle);
  if (table && PostMessage(*table, number)) {
    Log(QStringLiteral("posted %1 to rvt").arg(number));
  } else {
    Log(QStringLiteral("rvt absent, %1 not posted").arg(number));
  }
}

// Meant to be called once; each call would add another notifier on the same descriptor.
void HallWindow::FollowStandardInput() {
  stdin_notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(stdin_notifier_, &QSocketNotifier::activated, this, [this] {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof(chunk));
    // End of input or a read error disables the notifier; otherwise it would keep firing at end of
    // input.
    if (n <= 0) {
      stdin_notifier_->setEnabled(false);
      return;
    }
    stdin_buffer_.append(chunk, n);
    qsizetype end;
    // Runs each complete line and keeps a partial tail for the next read. For example, "seat\npo"
    // runs "seat" and keeps "po".
    while ((end = stdin_buffer_.indexOf('\n')) >= 0) {
      const QString command = QString::fromUtf8(stdin_buffer_.left(end)).trimmed();
      stdin_buffer_.remove(0, end + 1);
      RunCommand(command);
    }
    // A line without an end that keeps growing is not a command.
    if (stdin_buffer_.size() > 1024) stdin_buffer_.clear();
  });
}

// Words are split on single spaces with empty parts skipped, so "  post   1024 " posts 1024.
void HallWindow::RunCommand(const QString& command) {
  const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return;
  bool ok = false;
  if (words.size() == 1 && words[0] == QLatin1String("seat")) {
    Seat();
  } else if (words.size() == 1 && words[0] == QLatin1String("quit")) {
    QCoreApplication::quit();
  } else if (words.size() == 2 && words[0] == QLatin1String("post") && (words[1].toUInt(&ok), ok)) {
    PostToTable(words[1].toUInt());
  } else {
    // The echoed command is cut to 80 characters.
    Log(QStringLiteral("unknown command: %1 (seat, post <number>, quit)").arg(command.left(80)));
  }
}

// The timestamp has millisecond precision, for example "09:15:02.347 seated ...".
void HallWindow::Log(const QString& line) {
  const QString stamped =
      QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char(' ') + line;
  log_->appendPlainText(stamped);
  std::fprintf(stdout, "%s\n", stamped.toUtf8().constData());
  // The flush lets a script reading the pipe see each line at once instead of when the buffer
  // fills.
  std::fflush(stdout);
}

}  // namespace heming::hall
