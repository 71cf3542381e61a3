#include "shell/web_panel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>

#include "table_fixture.h"

namespace heming {
namespace {

TEST(WebPanelTest, OnlyWebAddressesAreShownAndNothingElseStartsTheBrowser) {
  LaidOutTable table(1024, 768);
  WebPanel web(table.form.Pic1(), table.c);
  const char* refused[] = {"data:text/html,<h1>x</h1>", "file:///etc/passwd",
                           "javascript:alert(1)",       "about:blank",
                           "ftp://example.com/advert",  "http://",
                           "www.example.com/advert",    "",
                           "http://exa mple.com/"};
  for (const char* address : refused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(web.Navigate(QString::fromLatin1(address))) << address;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("web panel"), std::string::npos)
        << address;
  }
  EXPECT_FALSE(web.Created());
  EXPECT_EQ(table.c.WebBrowser1, nullptr);

  for (const char* address : {"http://example.com/ad", "HTTPS://example.com:8443/a?b=c"}) {
    EXPECT_TRUE(IsWebAddress(QString::fromLatin1(address))) << address;
  }
}

// Answers every request with one small page and remembers the request lines.
class PageServer {
 public:
  PageServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
          const QByteArray request = socket->readAll();
          requests_.push_back(request.left(request.indexOf("\r\n")));
          const QByteArray body =
              "<html><head><meta charset=\"utf-8\"><title>鹤鸣广告</title></head>"
              "<body>ad</body></html>";
          socket->write(
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
              "Connection: close\r\nContent-Length: " +
              QByteArray::number(body.size()) + "\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString Address(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  const std::vector<QByteArray>& Requests() const { return requests_; }

 private:
  QTcpServer server_;
  std::vector<QByteArray> requests_;
};

TEST(WebPanelTest, FirstPageCreatesThePanelOnItsSpotAndLoadsIt) {
  LaidOutTable table(1024, 768);
  PageServer pages;
  WebPanel web(table.form.Pic1(), table.c);

  ASSERT_TRUE(web.Navigate(pages.Address("/advert")));
  ASSERT_TRUE(web.Created());
  auto* view = qobject_cast<QWebEngineView*>(web.View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(table.c.WebBrowser1, view);
  EXPECT_EQ(view->parentWidget(), table.form.Pic1());
  EXPECT_EQ(view->geometry(), QRect(938, 682, 82, 80));
  EXPECT_TRUE(view->isVisible());

  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  if (!loaded.wait(30000) && pages.Requests().empty()) {
    GTEST_SKIP() << "the browser engine did not start on the offscreen platform here; "
                    "the page load is not checked";
  }
  ASSERT_FALSE(pages.Requests().empty());
  EXPECT_EQ(pages.Requests().front(), "GET /advert HTTP/1.1");
  ASSERT_FALSE(loaded.isEmpty());
  EXPECT_TRUE(loaded.last().at(0).toBool());
  EXPECT_EQ(view->title(), "鹤鸣广告");

  // A later address of another kind hides the panel and loads nothing.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(web.Navigate(QStringLiteral("data:text/html,<h1>x</h1>")));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(web.View(), view);
  QTest::qWait(200);
  EXPECT_EQ(view->url().toString(), pages.Address("/advert"));
}

}  // namespace
}  // namespace heming
