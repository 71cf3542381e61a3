#pragma once

#include <QObject>
#include <QString>

#include "shell/table_controls.h"

class QProcess;

namespace heming {

// The web panel WebBrowser1 over the frame Bird. The browser engine runs in
// heming-web, a program of ours started beside the table when a page is first
// shown; on X the table takes the page's window into the panel. The table itself so
// never loads the engine, nor the GL libraries it draws with. Only web pages are
// shown: an address from the server could otherwise open local files or other
// handlers.
class WebPanel : public QObject {
 public:
  explicit WebPanel(QWidget* parent_surface, TableControls& controls);
  ~WebPanel() override;
  WebPanel(const WebPanel&) = delete;
  WebPanel& operator=(const WebPanel&) = delete;

  // Loads `address` and shows the panel, unless a page has failed before. An
  // address that is not an http or https URL loads nothing, hides the panel, says
  // so on standard error and gives false; so does a missing browser program, which
  // counts as a failed page.
  bool Navigate(const QString& address);

  bool Created() const { return view_ != nullptr; }
  // The panel's place on the table, which holds the page's window once created.
  QWidget* View() const { return view_; }
  // A page failed to load (or the browser program ended); from then on the panel
  // stays hidden.
  bool Failed() const { return failed_; }
  // The browser program's process id while it runs, else 0.
  qint64 EngineProcessId() const;

 private:
  bool CreatePanel();
  void Send(const QByteArray& line);
  void ReadEvents();
  void TakeWindow(const QByteArray& id_text);
  void PageLoaded();
  void PageFailed();

  QWidget* surface_;
  TableControls& controls_;
  QWidget* view_ = nullptr;
  QProcess* engine_ = nullptr;
  QWidget* page_ = nullptr;  // holds the page's window
  bool failed_ = false;
  bool closing_ = false;
};

// The browser program heming-web: beside this program, or in the bin folder beside
// it for the test programs of a build tree; empty when neither is there.
QString WebEngineProgram();

// True for an absolute http or https URL with a host.
bool IsWebAddress(const QString& address);

}  // namespace heming
