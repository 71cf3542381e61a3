// The browser engine for the web panel, built as a plug-in.
#include <QObject>
#include <QWebEngineView>

#include "shell/web_view_factory.h"

namespace heming {

class WebEnginePlugin : public QObject, public WebViewFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID HEMING_WEB_VIEW_FACTORY_IID)
  Q_INTERFACES(heming::WebViewFactory)

 public:
  QWidget* CreateView(QWidget* parent) override { return new QWebEngineView(parent); }

  void Load(QWidget* view, const QUrl& address) override {
    if (auto* web = qobject_cast<QWebEngineView*>(view)) web->load(address);
  }
};

}  // namespace heming

#include "web_engine_plugin.moc"
