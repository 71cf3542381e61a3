// The web panel on a real X display (a private Xvfb): the page of heming-web drawn
// in the panel's place on the table, and the table program itself free of the
// browser engine and of the GL libraries, with and without an advert.
#include "shell/web_panel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <map>

#include "tests/shell/table_fixture.h"
#include "tests/support/page_server.h"
#include "tests/support/program_output.h"
#include "tests/support/window_fixture.h"

namespace heming {
namespace {

using testing::PageServer;
using testing::Pump;
using testing::PumpUntil;
using testing::RefusedAddress;

const QString kBin = QStringLiteral(HEMING_BIN_DIR);

// The colour on the screen at the middle of `widget`.
QColor ScreenColourAt(const QWidget* widget) {
  const QPoint middle = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
  const QImage shot =
      QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage();
  return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

const QColor kPageGreen(0, 200, 0);

TEST(WebPanelOnXTest, PageIsDrawnInThePanelsPlaceAndAFailedPageHidesIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  LaidOutTable table(1024, 768);
  PageServer pages;
  WebPanel web(table.form.Pic1(), table.c);
  ASSERT_TRUE(web.Navigate(pages.Address("/advert")));
  QWidget* view = web.View();
  EXPECT_EQ(view->geometry(), QRect(938, 682, 82, 80));
  ASSERT_TRUE(PumpUntil([&] { return ScreenColourAt(view) == kPageGreen; }, 60000))
      << "the page never showed; the panel shows " << ScreenColourAt(view).name().toStdString();
  EXPECT_FALSE(web.Failed());

  ASSERT_TRUE(web.Navigate(RefusedAddress()));
  ASSERT_TRUE(PumpUntil([&] { return web.Failed(); }, 30000));
  EXPECT_FALSE(view->isVisible());
  Pump(300);
  EXPECT_NE(ScreenColourAt(view), kPageGreen) << "the hidden panel still shows its page";

  // A later page that loads fine does not bring the panel back.
  ASSERT_TRUE(web.Navigate(pages.Address("/again")));
  PumpUntil([&] { return pages.Asked("/again"); }, 30000);
  Pump(1000);
  EXPECT_FALSE(view->isVisible());
  EXPECT_NE(ScreenColourAt(view), kPageGreen);
}

// The shared libraries in a process's memory map whose names hold any of `names`.
std::string MappedLibraries(qint64 pid, const QStringList& names) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return "(no maps)";
  QStringList found;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QString file = QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1));
    const QString name = file.mid(file.lastIndexOf('/') + 1);
    for (const QString& heavy : names) {
      if (name.contains(heavy) && !found.contains(name)) found << name;
    }
  }
  return found.join(QStringLiteral(", ")).toStdString();
}

// The processes that `pid` started: their ids and program names.
std::map<qint64, QString> ChildProcesses(qint64 pid) {
  std::map<qint64, QString> children;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // A zombie has ended already.
    if (fields.size() > 1 && fields[0] != "Z" && fields[1].toLongLong() == pid) {
      children[entry.toLongLong()] = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    }
  }
  return children;
}

std::string ChildPrograms(qint64 pid) {
  QStringList names;
  for (const auto& [child, name] : ChildProcesses(pid)) names << name;
  return names.join(QStringLiteral(", ")).toStdString();
}

// Mesa's GL drivers and the web engine. The GL dispatch stubs (libGLX.so.0,
// libEGL.so.1, libOpenGL.so.0) come with Qt's GUI library in every Qt program.
const QStringList kHeavyLibraries = {QStringLiteral("swrast"),   QStringLiteral("LLVM"),
                                     QStringLiteral("gallium"),  QStringLiteral("GLX_mesa"),
                                     QStringLiteral("EGL_mesa"), QStringLiteral("WebEngine")};

// The real programs: heming-server with three computer players, heming-hall seating
// the player, and the table it starts, all on the private display.
class SeatedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    ::chmod(runtime_.path().toUtf8().constData(), 0700);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
  }

  void TearDown() override {
    if (client_pid_ > 0) ::kill(static_cast<pid_t>(client_pid_), SIGTERM);
    for (QProcess* program : {&hall_, &server_}) {
      program->terminate();
      if (!program->waitForFinished(5000)) program->kill();
      program->waitForFinished(2000);
    }
  }

  void StartServer(const QStringList& options) {
    server_.setProcessEnvironment(env_);
    server_.start(kBin + QStringLiteral("/heming-server"),
                  QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                              QStringLiteral("--bots"), QStringLiteral("3"),
                              QStringLiteral("--start-seconds"), QStringLiteral("255"),
                              QStringLiteral("--db"), QStringLiteral(":memory:")} +
                      options);
    ASSERT_TRUE(server_.waitForStarted(5000));
    QString output;
    port_ = testing::AwaitListeningPort(server_, &output);
    ASSERT_GT(port_, 0) << output.toStdString();
  }

  // Seats the player; gives once the server has accepted the login.
  void SeatPlayer() {
    hall_.setProcessEnvironment(env_);
    hall_.start(kBin + QStringLiteral("/heming-hall"),
                {QStringLiteral("--hidden"), QStringLiteral("--seat"),
                 QStringLiteral("--server-port"), QString::number(port_)});
    ASSERT_TRUE(hall_.waitForStarted(5000));
    client_pid_ = AwaitLine(QRegularExpression(QStringLiteral("heming pid (\\d+)$")))
                      .captured(1)
                      .toLongLong();
    ASSERT_GT(client_pid_, 0);
    ASSERT_TRUE(AwaitLine(QRegularExpression(QStringLiteral(" post 771$"))).hasMatch());
  }

  QRegularExpressionMatch AwaitLine(const QRegularExpression& pattern) {
    return testing::AwaitOutputLine(hall_, log_, pattern, 20000);
  }

  QTemporaryDir runtime_;
  QProcessEnvironment env_;
  QProcess server_;
  QProcess hall_;
  QStringList log_;
  int port_ = 0;
  qint64 client_pid_ = 0;
};

TEST_F(SeatedProgramTest, SeatedTableWithoutAnAdvertLoadsNoGlNorWebLibraries) {
  StartServer({});
  SeatPlayer();
  QThread::msleep(1500);  // the seating messages and the first paints of the full table
  EXPECT_EQ(MappedLibraries(client_pid_, kHeavyLibraries), "");
  EXPECT_EQ(ChildPrograms(client_pid_), "");
}

TEST_F(SeatedProgramTest, AdvertRunsInHemingWebAndTheTableStaysFreeOfTheEngine) {
  PageServer pages;
  StartServer({QStringLiteral("--advert"), pages.Address("/advert")});
  SeatPlayer();
  ASSERT_TRUE(PumpUntil([&] { return !pages.Requests().empty(); }, 60000))
      << "the advert was never asked for";
  EXPECT_EQ(pages.Requests().front(), "GET /advert HTTP/1.1");
  Pump(2000);  // the page loaded and taken into the table
  EXPECT_EQ(ChildPrograms(client_pid_), "heming-web");
  EXPECT_EQ(MappedLibraries(client_pid_, kHeavyLibraries), "");

  // heming-web ends with the table, also when the table is killed outright.
  const std::map<qint64, QString> children = ChildProcesses(client_pid_);
  ASSERT_EQ(children.size(), 1u);
  const qint64 web_pid = children.begin()->first;
  ::kill(static_cast<pid_t>(client_pid_), SIGKILL);
  client_pid_ = 0;
  EXPECT_TRUE(PumpUntil([&] { return !testing::ProcessRunning(web_pid); }, 10000));
}

}  // namespace
}  // namespace heming
