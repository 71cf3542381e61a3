#pragma once

#include <QString>

#include "shell/table_controls.h"

namespace heming {

class WebViewFactory;

// The web panel WebBrowser1 over the frame Bird. The browser engine is started only
// when a page is first shown (it costs hundreds of megabytes), and only web pages
// are shown: an address from the server could otherwise open local files or other
// handlers.
class WebPanel {
 public:
  explicit WebPanel(QWidget* parent_surface, TableControls& controls);
  WebPanel(const WebPanel&) = delete;
  WebPanel& operator=(const WebPanel&) = delete;

  // Loads `address` and shows the panel. An address that is not an http or https
  // URL loads nothing, hides the panel, says so on standard error and gives false.
  bool Navigate(const QString& address);

  bool Created() const { return view_ != nullptr; }
  // The browser view (a QWebEngineView), once created.
  QWidget* View() const { return view_; }

 private:
  QWidget* surface_;
  TableControls& controls_;
  WebViewFactory* factory_ = nullptr;
  QWidget* view_ = nullptr;
};

// Loads the browser engine plug-in from the program's folder (or the bin folder
// beside it, for the test programs of a build tree); nothing when it cannot.
WebViewFactory* LoadWebViewFactory();

// True for an absolute http or https URL with a host.
bool IsWebAddress(const QString& address);

}  // namespace heming
