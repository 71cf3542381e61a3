#include "shell/web_panel.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QUrl>
#include <cstdio>

#include "shell/web_view_factory.h"

namespace heming {

namespace {

// The address as it may go into a terminal: printable ASCII, the rest as '?'.
QByteArray Printable(const QString& address) {
  QByteArray out = address.left(200).toLatin1();
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e) c = '?';
  }
  return out;
}

}  // namespace

bool IsWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

WebViewFactory* LoadWebViewFactory() {
  const QString name = QStringLiteral("heming_webview.so");
  const QString folder = QCoreApplication::applicationDirPath();
  QString error;
  for (const QString& path :
       {folder + QLatin1Char('/') + name, folder + QStringLiteral("/../bin/") + name}) {
    QPluginLoader loader(path);
    if (auto* factory = qobject_cast<WebViewFactory*>(loader.instance())) return factory;
    if (error.isEmpty()) error = loader.errorString();
  }
  std::fprintf(stderr, "heming: web panel: no browser engine: %s\n", qPrintable(error));
  return nullptr;
}

WebPanel::WebPanel(QWidget* parent_surface, TableControls& controls)
    : surface_(parent_surface), controls_(controls) {}

bool WebPanel::Navigate(const QString& address) {
  if (!IsWebAddress(address)) {
    std::fprintf(stderr, "heming: web panel: not a web address, not shown: \"%s\"\n",
                 Printable(address).constData());
    if (view_ != nullptr) view_->hide();
    return false;
  }
  if (view_ == nullptr) {
    if (factory_ == nullptr) factory_ = LoadWebViewFactory();
    if (factory_ == nullptr) return false;
    view_ = factory_->CreateView(surface_);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    const ControlRect& r = controls_.WebBrowser1Rect;
    Place(view_, {r.Left, r.Top, r.Width, r.Height});
    controls_.WebBrowser1 = view_;
  }
  factory_->Load(view_, QUrl(address, QUrl::StrictMode));
  view_->show();
  return true;
}

}  // namespace heming
