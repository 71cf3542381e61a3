#pragma once

#include <QUrl>
#include <QWidget>
#include <QtPlugin>

namespace heming {

// Makes the browser view of the web panel. The browser engine lives in a plug-in
// beside the program, loaded when the first page is shown, so that a table that
// never shows a page does not carry the engine's libraries.
class WebViewFactory {
 public:
  virtual ~WebViewFactory() = default;
  virtual QWidget* CreateView(QWidget* parent) = 0;
  virtual void Load(QWidget* view, const QUrl& address) = 0;
};

}  // namespace heming

#define HEMING_WEB_VIEW_FACTORY_IID "heming.WebViewFactory/1"
Q_DECLARE_INTERFACE(heming::WebViewFactory, HEMING_WEB_VIEW_FACTORY_IID)
