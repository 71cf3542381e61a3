/*
 * Shows web pages in the table's WebBrowser1 panel by running heming-web as a child process and
 * talking to it in the web_link line protocol. Navigate checks the address, creates the panel and
 * starts the process on first use, then writes a load line to the process's standard input.
 * ReadEvents parses the lines the process writes back and hands them to TakeWindow, PageLoaded or
 * PageFailed. Nothing resets failed_, so once a start failure, a failed page or the process ending
 * sets it, the panel stays hidden.
 */
#include "shell/web_panel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "shell/web_view/web_link.h"

namespace heming {

namespace {

// The address as it may go into a terminal: printable ASCII, the rest as '?'.
QByteArray Printable(const QString& address) {
  // Only the first 200 characters are kept, so one bad address gives one short log line.
  QByteArray out = address.left(200).toLatin1();
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes and bytes past '~' are replaced, so an embedded line end, for example, cannot
    // split the message.
    if (byte < 0x20 || byte > 0x7e) c = '?';
  }
  return out;
}

}  // namespace

bool IsWebAddress(const QString& address) {
  // StrictMode rejects malformed input instead of correcting it; the scheme and host checks then
  // exclude file: and data: addresses and host-less forms such as "http:foo".
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

QString WebEngineProgram() {
  const QString folder = QCoreApplication::applicationDirPath();
  // The installed layout is tried first, then a build tree's bin folder.
  for (const QString& path :
       {folder + QStringLiteral("/heming-web"), folder + QStringLiteral("/../bin/heming-web")}) {
    if (QFileInfo(path).isExecutable()) return QFileInfo(path).canonicalFilePath();
  }
  return {};
}

WebPanel::WebPanel(QWidget* parent_surface, TableControls& controls)
    : surface_(parent_surface), controls_(controls) {}

WebPanel::~WebPanel() {
  // Nothing runs until a valid address has been navigated to.
  if (engine_ == nullptr) return;
  // A closed input ends heming-web; it is killed only when it does not end.
  closing_ = true;
  engine_->closeWriteChannel();
  // Blocks the GUI thread for up to 3 s, then for up to 1 s more after the kill.
  if (!engine_->waitForFinished(3000)) {
    engine_->kill();
    engine_->waitForFinished(1000);
  }
}

qint64 WebPanel::EngineProcessId() const { return engine_ != nullptr ? engine_->processId() : 0; }

bool WebPanel::Navigate(const QString& address) {
  // A rejected address hides a panel that already shows a page but leaves failed_ alone, so a
  // later valid address shows the panel again.
  if (!IsWebAddress(address)) {
    std::fprintf(stderr, "heming: web panel: not a web address, not shown: \"%s\"\n",
                 Printable(address).constData());
    if (view_ != nullptr) view_->hide();
    return false;
  }
  if (view_ == nullptr && !CreatePanel()) return false;
  // Encoded, the address is one word of ASCII without spaces or line ends.
  Send(QByteArray(web_link::kLoad) + ' ' + QUrl(address, QUrl::StrictMode).toEncoded());
  // The panel is shown before the page reports loaded; true is returned even when Send wrote
  // nothing because the process is not running.
  if (!failed_) view_->show();
  return true;
}

bool WebPanel::CreatePanel() {
  const QString program = WebEngineProgram();
  if (program.isEmpty()) {
    std::fprintf(stderr, "heming: web panel: heming-web is missing beside the program\n");
    failed_ = true;
    return false;
  }
  // Parented to the surface and published as controls_.WebBrowser1 for the rest of the table.
  view_ = new QWidget(surface_);
  view_->setObjectName(QStringLiteral("WebBrowser1"));
  const ControlRect& r = controls_.WebBrowser1Rect;
  Place(view_, {r.Left, r.Top, r.Width, r.Height});
  controls_.WebBrowser1 = view_;
  auto* layout = new QVBoxLayout(view_);
  // No margins, so the page's window container fills the panel exactly.
  layout->setContentsMargins(0, 0, 0, 0);

  engine_ = new QProcess(this);
  // heming-web's standard error goes straight to ours, which leaves its standard output for
  // protocol lines only.
  engine_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(engine_, &QProcess::readyReadStandardOutput, this, &WebPanel::ReadEvents);
  connect(engine_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only a failed start is handled here; a crash also ends in finished, which is handled below.
    if (error != QProcess::FailedToStart) return;
    std::fprintf(stderr, "heming: web panel: heming-web did not start\n");
    PageFailed();
  });
  connect(engine_, &QProcess::finished, this, [this] {
    if (closing_) return;
    std::fprintf(stderr, "heming: web panel: heming-web ended\n");
    // Its window has gone with it.
    delete page_;
    page_ = nullptr;
    PageFailed();
  });
  engine_->start(program, {});
  // Embedding a foreign window works only on X (xcb); elsewhere this warning is the only sign that
  // the panel stays empty.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "heming: web panel: pages load, but only X shows them\n");
  }
  return true;
}

void WebPanel::Send(const QByteArray& line) {
  if (engine_ != nullptr && engine_->state() != QProcess::NotRunning) engine_->write(line + '\n');
}

void WebPanel::ReadEvents() {
  while (engine_->canReadLine()) {
    // trimmed drops the '\n'; a line that matches none of the three words is ignored.
    const QByteArray line = engine_->readLine(web_link::kMaxLine).trimmed();
    if (line.startsWith(QByteArray(web_link::kWindow) + ' ')) {
      // The text after "window " is the decimal id, for example "window 52428807" passes
      // "52428807".
      TakeWindow(line.mid(qstrlen(web_link::kWindow) + 1));
    } else if (line == web_link::kLoaded) {
      PageLoaded();
    } else if (line == web_link::kFailed) {
      PageFailed();
    }
  }
}

// A window of another program can be taken in on X only; elsewhere the page loads
// and reports, but the panel stays empty.
void WebPanel::TakeWindow(const QByteArray& id_text) {
  bool ok = false;
  // toULongLong fails on non-digits or overflow, and 0 names no window.
  const WId id = id_text.toULongLong(&ok);
  if (!ok || id == 0) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QWindow* window = QWindow::fromWinId(id);
  if (window == nullptr) return;
  // The page's former window is gone: heming-web made it anew.
  delete page_;
  // The container becomes a child of view_, so the page's window is drawn inside the panel.
  page_ = QWidget::createWindowContainer(window, view_);
  view_->layout()->addWidget(page_);
}

void WebPanel::PageLoaded() {
  if (failed_) return;
  const ControlRect& r = controls_.WebBrowser1Rect;
  // The panel is placed again at each load, so it follows whatever WebBrowser1Rect holds at that
  // time; raise puts it above its siblings on the surface.
  Place(view_, {r.Left, r.Top, r.Width, r.Height});
  view_->show();
  view_->raise();
}

void WebPanel::PageFailed() {
  // Called for a failed start, a failed page and an unexpected exit alike.
  failed_ = true;
  if (view_ != nullptr) view_->hide();
}

}  // namespace heming
