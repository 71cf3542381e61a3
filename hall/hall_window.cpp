#include "hall/hall_window.h"

#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>
#include <cstdio>

#include "lobby/lobby_window.h"

namespace heming::hall {

namespace {

QSpinBox* NumberBox(int low, int high, int value) {
  auto* box = new QSpinBox;
  box->setRange(low, high);
  box->setValue(value);
  box->setMinimumWidth(200);
  return box;
}

QLineEdit* TextBox(const QString& value) {
  auto* edit = new QLineEdit(value);
  edit->setMaxLength(240);
  edit->setMinimumWidth(200);
  return edit;
}

}  // namespace

HallWindow::HallWindow(const HallSettings& settings, QWidget* parent)
    : QWidget(parent),
      hidden_(settings.Hidden),
      account_(TextBox(settings.Account)),
      login_key_(TextBox(settings.LoginKey)),
      server_host_(TextBox(settings.ServerHost)),
      server_port_(NumberBox(1, 65535, settings.ServerPort)),
      location_(TextBox(settings.Location)),
      proxy_kind_(NumberBox(-32768, 32767, settings.ProxyKind)),
      proxy_host_(TextBox(settings.ProxyHost)),
      proxy_port_(NumberBox(0, 65535, settings.ProxyPort)),
      proxy_user_(TextBox(settings.ProxyUser)),
      proxy_password_(TextBox(settings.ProxyPassword)),
      spectator_(new QCheckBox(QStringLiteral("旁观"))),
      log_(new QPlainTextEdit) {
  setWindowTitle(kLobbyTitle);
  login_key_->setPlaceholderText(QStringLiteral("留空则每次入座随机生成"));
  login_key_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  proxy_password_->setEchoMode(QLineEdit::Password);
  proxy_kind_->setToolTip(QStringLiteral("0 直接连接，5 经 SOCKS5 代理"));
  spectator_->setChecked(settings.Spectator);

  auto* form_box = new QGroupBox(QStringLiteral("入座信息"));
  auto* form = new QFormLayout(form_box);
  form->addRow(QStringLiteral("账号"), account_);
  form->addRow(QStringLiteral("登录密钥"), login_key_);
  form->addRow(QStringLiteral("服务器地址"), server_host_);
  form->addRow(QStringLiteral("服务器端口"), server_port_);
  form->addRow(QStringLiteral("房间位置"), location_);
  form->addRow(QStringLiteral("代理类型"), proxy_kind_);
  form->addRow(QStringLiteral("代理地址"), proxy_host_);
  form->addRow(QStringLiteral("代理端口"), proxy_port_);
  form->addRow(QStringLiteral("代理用户"), proxy_user_);
  form->addRow(QStringLiteral("代理密码"), proxy_password_);
  form->addRow(QString(), spectator_);

  auto* seat_button = new QPushButton(QStringLiteral("入座"));
  seat_button->setDefault(true);
  connect(seat_button, &QPushButton::clicked, this, [this] { Seat(); });

  auto* message_box = new QGroupBox(QStringLiteral("发给牌桌 rvt"));
  auto* message_row = new QHBoxLayout(message_box);
  const std::pair<std::uint32_t, QString> numbers[] = {
      {LobbyMsg22, QStringLiteral("22 连接")},
      {LobbyMsg771, QStringLiteral("771 询问离座")},
      {LobbyMsg1024, QStringLiteral("1024 离座")},
      {LobbyMsg1125, QStringLiteral("1125 查询牌局")},
  };
  for (const auto& [number, caption] : numbers) {
    auto* button = new QPushButton(caption);
    connect(button, &QPushButton::clicked, this, [this, n = number] { PostToTable(n); });
    message_row->addWidget(button);
  }

  log_->setReadOnly(true);
  log_->setMaximumBlockCount(5000);
  log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  log_->setPlaceholderText(QStringLiteral("收到的窗口消息"));

  auto* left = new QVBoxLayout;
  left->addWidget(form_box);
  left->addWidget(seat_button);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(message_box);
  right->addWidget(log_, 1);
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left);
  columns->addLayout(right, 1);
  // Fits a small screen too: the table itself runs at 800 x 600.
  QSize size(900, 480);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize());
  }
  resize(size);

  // Without a window on screen the restore and minimise commands only reach the log.
  ordinary_ =
      hidden_ ? WindowProc([](const WindowMessage&) { return 0; }) : OrdinaryWindowProc(this);
  listener_ = std::make_unique<WindowListener>(kLobbyTitle, ordinary_);
  listener_->SetWindowProc(
      [this](const WindowMessage& message) { return HallWindowProc(message); });
}

HallWindow::~HallWindow() = default;

bool HallWindow::Listen() { return listener_->Listen(); }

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

bool HallWindow::Seat() {
  const HallSettings settings = FormSettings();
  if (const std::optional<QString> fault = CheckLaunchFields(settings)) {
    Log(QStringLiteral("not seated: %1").arg(*fault));
    return false;
  }
  const QString key = settings.LoginKey.isEmpty() ? FreshLoginKey() : settings.LoginKey;
  const QString folder = QCoreApplication::applicationDirPath();
  const QString program = folder + QStringLiteral("/heming");
  qint64 pid = 0;
  // The line carries the key and the proxy password: it goes to the client only.
  if (!QProcess::startDetached(program, {BuildLaunchLine(settings, key)}, folder, &pid)) {
    Log(QStringLiteral("not seated: cannot start %1").arg(program));
    return false;
  }
  Log(QStringLiteral("seated %1%2 at %3:%4, heming pid %5")
          .arg(settings.Account, settings.Spectator ? QStringLiteral(" (spectator)") : QString(),
               settings.ServerHost)
          .arg(settings.ServerPort)
          .arg(pid));
  return true;
}

void HallWindow::PostToTable(std::uint32_t number) {
  const std::optional<WindowHandle> table = FindWindow(kTableWindowTitle);
  if (table && PostMessage(*table, number)) {
    Log(QStringLiteral("posted %1 to rvt").arg(number));
  } else {
    Log(QStringLiteral("rvt absent, %1 not posted").arg(number));
  }
}

void HallWindow::FollowStandardInput() {
  stdin_notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(stdin_notifier_, &QSocketNotifier::activated, this, [this] {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof(chunk));
    if (n <= 0) {
      stdin_notifier_->setEnabled(false);
      return;
    }
    stdin_buffer_.append(chunk, n);
    qsizetype end;
    while ((end = stdin_buffer_.indexOf('\n')) >= 0) {
      const QString command = QString::fromUtf8(stdin_buffer_.left(end)).trimmed();
      stdin_buffer_.remove(0, end + 1);
      RunCommand(command);
    }
    // A line without an end that keeps growing is not a command.
    if (stdin_buffer_.size() > 1024) stdin_buffer_.clear();
  });
}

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
    Log(QStringLiteral("unknown command: %1 (seat, post <number>, quit)").arg(command.left(80)));
  }
}

void HallWindow::Log(const QString& line) {
  const QString stamped =
      QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char(' ') + line;
  log_->appendPlainText(stamped);
  std::fprintf(stdout, "%s\n", stamped.toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace heming::hall
