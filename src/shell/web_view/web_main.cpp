// heming-web: the browser engine of the table's web panel, in a process of its own so
// that the table never loads the engine or the GL libraries it draws with. It loads
// the pages the table asks for, reports whether each loaded, and names the window of
// its page, which the table takes into its own window.
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>

#include "web_link.h"

namespace {

constexpr const char* kUsage =
    "usage: heming-web\n"
    "The table's web panel starts this program and talks to it by lines: on standard\n"
    "input \"load URL\" (http or https only); on standard output \"loaded\" or \"failed\"\n"
    "for each page, after \"window WINID\" when the page's window is new. It ends when\n"
    "its input closes.\n";

bool IsWebUrl(const QUrl& url) {
  return url.isValid() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

void Report(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Reads the table's lines from standard input and loads the pages.
class Commands {
 public:
  explicit Commands(QWebEngineView& view)
      : view_(view), input_(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&input_, &QSocketNotifier::activated, [this] { ReadInput(); });
  }

 private:
  void ReadInput() {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      // The table has gone: nothing is left to show.
      input_.setEnabled(false);
      QCoreApplication::quit();
      return;
    }
    pending_.append(chunk, n);
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
      const QByteArray line = pending_.left(end);
      pending_.remove(0, end + 1);
      if (line.size() <= heming::web_link::kMaxLine) Run(line);
    }
    if (pending_.size() > heming::web_link::kMaxLine) pending_.clear();
  }

  void Run(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2 && words[0] == heming::web_link::kLoad) {
      const QUrl url = QUrl::fromEncoded(words[1], QUrl::StrictMode);
      if (IsWebUrl(url)) {
        view_.load(url);
        return;
      }
    }
    std::fprintf(stderr, "heming-web: not a load of a web address, ignored\n");
    Report(heming::web_link::kFailed);
  }

  QWebEngineView& view_;
  QSocketNotifier input_;
  QByteArray pending_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (argc > 1) {
    std::fprintf(stderr, "heming-web: unexpected argument \"%s\"\n%s", argv[1], kUsage);
    return 2;
  }
  // The engine shares OpenGL contexts with its windows; this must precede the
  // application object.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWebEngineView view;
  // Shown far off the screen and past the window manager until the table takes the
  // window into its own, so that it never appears on the desktop by itself.
  view.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  view.setGeometry(-10000, -10000, 100, 100);
  // The engine's drawing makes Qt create the window anew (for OpenGL) once the first
  // page comes; so the window is named with a page's result, whenever it is new.
  WId named = 0;
  QObject::connect(&view, &QWebEngineView::loadFinished, [&view, &named](bool ok) {
    if (view.winId() != named) {
      named = view.winId();
      Report(QByteArray(heming::web_link::kWindow) + ' ' + QByteArray::number(named));
    }
    Report(ok ? heming::web_link::kLoaded : heming::web_link::kFailed);
  });
  view.show();
  Commands commands(view);
  return app.exec();
}
