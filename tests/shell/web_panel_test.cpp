/*
 * Checks WebPanel, which runs the separate heming-web program and shows its page as the
 * WebBrowser1 control on the surface, then checks heming-web directly over its line protocol.
 * Navigate refuses anything but http and https addresses before a program is started. Load events
 * place and show the panel; a failed load or the program ending sets the failed flag and keeps the
 * panel hidden. PageServer answers requests from this test's event loop, so the PumpUntil calls
 * keep events running while the tests wait.
 */
#include "shell/web_panel.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "table_fixture.h"
#include "tests/support/page_server.h"
#include "tests/support/window_fixture.h"

namespace heming {
namespace {

using testing::PageServer;
using testing::Pump;
using testing::PumpUntil;
using testing::RefusedAddress;

TEST(WebPanelTest, OnlyWebAddressesAreShownAndNothingElseStartsTheBrowser) {
  LaidOutTable table(1024, 768);
  WebPanel web(table.form.Pic1(), table.c);
  // Covers schemes other than http and https, a scheme with no host, a missing scheme, an empty
  // string and a host containing a space.
  const char* refused[] = {"data:text/html,<h1>x</h1>", "file:///etc/passwd",
                           "javascript:alert(1)",       "about:blank",
                           "ftp://example.com/advert",  "http://",
                           "www.example.com/advert",    "",
                           "http://exa mple.com/"};
  for (const char* address : refused) {
    ::testing::internal::CaptureStderr();
    // Each refused address must also write a line mentioning the web panel to stderr.
    EXPECT_FALSE(web.Navigate(QString::fromLatin1(address))) << address;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("web panel"), std::string::npos)
        << address;
  }
  // Refused addresses start no browser program and leave the control pointer null; refusal is not
  // counted as a failed page.
  EXPECT_FALSE(web.Created());
  EXPECT_FALSE(web.Failed()) << "a refused address is no failed page";
  EXPECT_EQ(table.c.WebBrowser1, nullptr);

  // The scheme check ignores case, and ports and queries are allowed.
  for (const char* address : {"http://example.com/ad", "HTTPS://example.com:8443/a?b=c"}) {
    EXPECT_TRUE(IsWebAddress(QString::fromLatin1(address))) << address;
  }
}

// The browser program runs beside the table; its page's load and failure events
// place, show and hide the panel. Offscreen nothing is drawn, but the events flow.
TEST(WebPanelTest, LoadedPageShowsThePanelAndAFailureHidesItForGood) {
  LaidOutTable table(1024, 768);
  PageServer pages;
  WebPanel web(table.form.Pic1(), table.c);

  // The query with its percent escapes must reach the server unchanged.
  ASSERT_TRUE(web.Navigate(pages.Address("/advert?a=1&b=%E9%B9%A4")));
  ASSERT_TRUE(web.Created());
  QWidget* view = web.View();
  EXPECT_EQ(table.c.WebBrowser1, view);
  EXPECT_EQ(view->objectName(), "WebBrowser1");
  EXPECT_EQ(view->parentWidget(), table.form.Pic1());
  // The panel's place is fixed on the full-size surface at 938, 682 with a size of 82 x 80.
  EXPECT_EQ(view->geometry(), QRect(938, 682, 82, 80));
  EXPECT_TRUE(view->isVisible());
  // A positive process id shows the browser program is running.
  EXPECT_GT(web.EngineProcessId(), 0);

  // Moved away meanwhile: the loaded page puts it back on its spot.
  view->move(0, 0);
  // A long wait allows for starting the browser program.
  ASSERT_TRUE(PumpUntil([&] { return !pages.Requests().empty(); }, 60000))
      << "heming-web never asked for the page";
  EXPECT_EQ(pages.Requests().front(), "GET /advert?a=1&b=%E9%B9%A4 HTTP/1.1");
  // The load event puts the panel back, which shows in the position moving away from 0, 0.
  ASSERT_TRUE(PumpUntil([&] { return view->pos() != QPoint(0, 0); }, 30000));
  EXPECT_EQ(view->geometry(), QRect(938, 682, 82, 80));
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(web.Failed());

  // A page that cannot load hides the panel and sets the failed flag.
  ASSERT_TRUE(web.Navigate(RefusedAddress()));
  // Once the failure is reported the panel hides.
  ASSERT_TRUE(PumpUntil([&] { return web.Failed(); }, 30000));
  EXPECT_FALSE(view->isVisible());

  // Later pages still load, but the panel stays hidden.
  ASSERT_TRUE(web.Navigate(pages.Address("/again")));
  EXPECT_FALSE(view->isVisible());
  // The later page is still requested even though the panel stays hidden.
  ASSERT_TRUE(PumpUntil([&] { return pages.Asked("/again"); }, 30000));
  Pump(500);
  EXPECT_FALSE(view->isVisible());
  // The same view is reused; no second panel or program is created.
  EXPECT_EQ(web.View(), view) << "one panel, one browser program";
}

TEST(WebPanelTest, BrowserProgramThatEndsCountsAsAFailedPage) {
  LaidOutTable table(1024, 768);
  PageServer pages;
  WebPanel web(table.form.Pic1(), table.c);
  ASSERT_TRUE(web.Navigate(pages.Address("/advert")));
  const qint64 engine = web.EngineProcessId();
  ASSERT_GT(engine, 0);

  ::testing::internal::CaptureStderr();
  ::kill(static_cast<pid_t>(engine), SIGKILL);
  const bool failed = PumpUntil([&] { return web.Failed(); }, 10000);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(failed);
  EXPECT_NE(said.find("heming-web ended"), std::string::npos) << said;
  EXPECT_FALSE(web.View()->isVisible());
  // A process id of 0 after the end shows no browser program is running.
  EXPECT_EQ(web.EngineProcessId(), 0);
  // Navigate still accepts a web address afterwards, but the panel stays hidden.
  EXPECT_TRUE(web.Navigate(pages.Address("/again")));
  EXPECT_FALSE(web.View()->isVisible());
}

// heming-web by itself, spoken to in the lines the panel writes.
class WebEngineProgramTest : public ::testing::Test {
 protected:
  // Every test here needs the heming-web program path to be known.
  void SetUp() override { ASSERT_FALSE(WebEngineProgram().isEmpty()); }

  // Reads lines until one that is not "window WINID"; gives that line.
  QByteArray NextResult() {
    QElapsedTimer clock;
    clock.start();
    // Gives up after 60 seconds with "(nothing)", so the comparison fails with a readable value
    // instead of hanging.
    while (clock.elapsed() < 60000) {
      while (web_.canReadLine()) {
        const QByteArray line = web_.readLine().trimmed();
        // Skips window lines made of "window" followed by a positive number with no leading zero.
        if (!QRegularExpression(QStringLiteral("^window [1-9][0-9]*$"))
                 .match(QString::fromLatin1(line))
                 .hasMatch()) {
          return line;
        }
      }
      // The page server answers from this event loop.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      // Sleeps 2 ms between passes so the loop does not spin while waiting for output.
      QThread::msleep(2);
    }
    return "(nothing)";
  }

  QProcess web_;
};

TEST_F(WebEngineProgramTest, CommandLine) {
  struct Case {
    QStringList arguments;
    int code;
    const char* output;
  };
  // Help exits 0 with a usage line; any other argument, even one that looks like an option, is
  // refused with exit code 2.
  const Case cases[] = {
      {{QStringLiteral("--help")}, 0, "usage: heming-web"},
      {{QStringLiteral("-h")}, 0, "usage: heming-web"},
      {{QStringLiteral("--url=http://example.com/")}, 2, "unexpected argument"},
  };
  for (const Case& c : cases) {
    QProcess program;
    program.start(WebEngineProgram(), c.arguments);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), c.code);
    // Output and error are joined, so the expected text may appear on either.
    const QByteArray said = program.readAllStandardOutput() + program.readAllStandardError();
    EXPECT_TRUE(said.contains(c.output)) << said.toStdString();
  }
}

TEST_F(WebEngineProgramTest, LoadsWebPagesOnlyReportsEachAndEndsWithItsInput) {
  PageServer pages;
  web_.start(WebEngineProgram(), {});
  ASSERT_TRUE(web_.waitForStarted(5000));

  // Commands are lines of the form "load ADDRESS"; each one is answered with "loaded" or "failed".
  web_.write("load file:///etc/passwd\n");
  // A file address is reported as failed and is not loaded.
  EXPECT_EQ(NextResult(), "failed");
  web_.write("load http://127.0.0.1:" + QByteArray::number(pages.Port()) + "/advert?x=%E9%B9%A4\n");
  EXPECT_EQ(NextResult(), "loaded");
  EXPECT_TRUE(pages.Asked("/advert?x=%E9%B9%A4"));
  web_.write("load " + RefusedAddress().toLatin1() + "\n");
  EXPECT_EQ(NextResult(), "failed");
  // An unknown command is also answered with "failed".
  web_.write("bogus\n");
  EXPECT_EQ(NextResult(), "failed");

  // Closing the program's input makes it end normally with exit code 0.
  web_.closeWriteChannel();
  ASSERT_TRUE(web_.waitForFinished(10000));
  EXPECT_EQ(web_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(web_.exitCode(), 0);
}

}  // namespace
}  // namespace heming
