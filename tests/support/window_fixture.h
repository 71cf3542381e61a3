#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_hooks.h"
#include "platform/window_link.h"

namespace heming::testing {

// Points the window directory at a fresh private folder for each test.
class RuntimeDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    ::chmod(runtime_.path().toUtf8().constData(), 0700);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) saved_ = old;
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8().constData(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }

  QString LinkDir() const { return runtime_.path() + QStringLiteral("/heming"); }

  QTemporaryDir runtime_;
  std::optional<std::string> saved_;
};

// Records how the program would end and which message boxes it would show; the
// waits stay real.
struct ObservedHooks {
  std::vector<int> ends;
  std::vector<std::pair<QString, QString>> messages;
  AppHooks hooks = AppHooks::Plain();

  ObservedHooks() {
    hooks.EndProgram = [this](int code) { ends.push_back(code); };
    hooks.ShowMessage = [this](const QString& text, const QString& caption) {
      messages.emplace_back(text, caption);
    };
  }
};

// Runs the caller's event loop until the condition holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition condition, int timeout_ms = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// Keeps the caller's event loop running for a while, so late messages would show.
inline void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

// A window in the manner of another program: it takes messages on a thread and event
// loop of its own and records them. Its procedure answers through `answer`, or passes
// the message on to an ordinary handling that answers `ordinary_result`.
class RemoteWindow {
 public:
  using Answer = std::function<std::optional<std::int32_t>(const WindowMessage&)>;

  explicit RemoteWindow(QString title, Answer answer = {}, std::int32_t ordinary_result = 0)
      : title_(std::move(title)), answer_(std::move(answer)), ordinary_result_(ordinary_result) {}

  ~RemoteWindow() { Stop(); }

  bool Start() {
    std::promise<bool> listening;
    auto result = listening.get_future();
    thread_ = QThread::create([this, &listening] {
      WindowListener listener(title_, [this](const WindowMessage&) { return ordinary_result_; });
      WindowProc ordinary = listener.SetWindowProc({});
      listener.SetWindowProc([this, ordinary](const WindowMessage& message) {
        Record(message);
        if (answer_) {
          if (std::optional<std::int32_t> result = answer_(message)) return *result;
        }
        return ordinary(message);
      });
      const bool ok = listener.Listen();
      listening.set_value(ok);
      // QThread::quit() ends every event loop running on the thread.
      QEventLoop loop;
      if (ok) loop.exec();
    });
    thread_->start();
    return result.get();
  }

  void Stop() {
    if (thread_ == nullptr) return;
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
  }

  std::vector<WindowMessage> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  // Waits, keeping the caller's event loop running, until `count` messages are in.
  bool WaitFor(std::size_t count, int timeout_ms = 2000) {
    return PumpUntil([&] { return Received().size() >= count; }, timeout_ms);
  }

 private:
  void Record(const WindowMessage& message) {
    std::lock_guard lock(mutex_);
    received_.push_back(message);
  }

  QString title_;
  Answer answer_;
  std::int32_t ordinary_result_;
  QThread* thread_ = nullptr;
  std::mutex mutex_;
  std::vector<WindowMessage> received_;
};

}  // namespace heming::testing
