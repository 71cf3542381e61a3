// Shows the chat on a table for looking at it: a few received lines (one long enough
// to wrap) in the log window and the ticker, or the quick-phrase window.
//   chat_preview [WIDTHxHEIGHT] [--phrases] [--grab FILE.png]
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "chat/chat_view.h"
#include "model/chat.h"
#include "platform/app_hooks.h"
#include "shell/main_form.h"
#include "shell/table_layout.h"
#include "shell/window_geometry.h"
#include "table/picture_tables.h"

namespace {

using namespace heming;

// Builds a chat record with the sender's seat mask, the addressee (0 for everyone) and the text.
wire::Chat Message(std::uint8_t sender, std::uint8_t addressee, std::u16string_view text) {
  wire::Chat message;
  message.Seat = sender;
  message.Addressee = addressee;
  message.SetText(text);
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int width = 1024;
  int height = 768;
  const char* grab_file = nullptr;
  bool phrases = false;
  // "--grab" uses the following argument as the output file. A trailing "--grab" with no file,
  // like any other argument that is not WIDTHxHEIGHT within 640..4096 by 480..4096, prints the
  // usage and exits with 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--grab") == 0 && i + 1 < argc) {
      grab_file = argv[++i];
    } else if (std::strcmp(argv[i], "--phrases") == 0) {
      phrases = true;
    } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width < 640 || height < 480 ||
               width > 4096 || height > 4096) {
      std::fprintf(stderr, "usage: chat_preview [WIDTHxHEIGHT] [--phrases] [--grab FILE.png]\n");
      return 2;
    }
  }

  TableState state;
  ConnectionState connection;
  AppHooks hooks = AppHooks::Plain();
  MainForm form(state, connection, hooks);
  TableControls& c = form.Controls();
  // The window size and scale come from the requested screen size, not from the real screen. One
  // scale serves both axes.
  const WindowGeometry geometry = ComputeWindowGeometry(width, height);
  form.View().ScaleX = form.View().ScaleY = geometry.Scale;
  form.View().Pictures = BuildPictureTables(form.View().ScaleX);
  // The geometry is in twips and is divided by kTwipsPerPixel to get pixels.
  form.resize(geometry.WindowTwips.Width / kTwipsPerPixel,
              geometry.WindowTwips.Height / kTwipsPerPixel);
  form.move(0, 0);
  form.Pic1()->setGeometry(geometry.Pic1.Left, geometry.Pic1.Top, geometry.Pic1.Width,
                           geometry.Pic1.Height);
  ArrangeSurface(form.View(), c);
  // The own seat is mask 2. The left, across and right seats are 4, 8 and 1, in the same order as
  // names.
  const std::array<std::uint8_t, kSeats> masks{2, 4, 8, 1};
  const std::array<std::u16string, kSeats> names{u"自己", u"左家", u"对家", u"右家"};
  for (int p = 0; p < kSeats; ++p) {
    state.SeatBlocks[p].SeatMask = masks[p];
    state.Players[p].NickName = names[p];
    c.Nid[p]->setText(QString::fromStdU16String(names[p]));
  }
  state.Online = true;
  LayoutSeats(state, form.View(), c);
  form.show();
  // The table is laid out only after show, using the requested width.
  LayoutTable(state, form.View(), c, width);

  ChatView chat(state, form);
  // The program folder is the build directory, where the chat view reads its files.
  chat.ProgramFolder = QStringLiteral(HEMING_BIN_DIR);
  // One line goes from across to everyone, one long line with markup comes from the left, and one
  // line is sent by the own seat to mask 1.
  OnChatMessage(state, Message(8, 0, u"对家说道： 大家好！"), chat);
  OnChatMessage(state,
                Message(4, 0,
                        u"左家说道： 这一局我们慢慢打，不着急。Take your time, nobody is "
                        u"in a hurry at this table tonight, really <b>not</b> at all!"),
                chat);
  OnChatMessage(state, Message(2, 1, u"快点出牌吧"), chat);
  if (phrases) {
    chat.OpenPhrases(1);
  } else {
    chat.ToggleTalk();
  }

  if (grab_file != nullptr) {
    // After 500 ms the whole primary screen is grabbed and saved. The exit code is 0 if the save
    // worked and 1 otherwise. Without --grab, the program runs until its window is closed.
    QTimer::singleShot(500, [&] {
      const bool saved =
          QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(grab_file));
      app.exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
