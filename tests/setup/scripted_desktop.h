#pragma once
// Running modal dialogs in tests: an application on a memory screen whose
// input is a script of keys, mouse events and probes. A probe runs when the
// dialogs have handled every event queued before it, so it sees what the
// user would see at that moment. A dialog that waits for more input than
// the script holds fails the test and is sent Esc until it gives up.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "config/message_texts.h"
#include "config/settings.h"
#include "ui/application.h"
#include "ui/group.h"
#include "ui/headless_backend.h"
#include "ui/input_line.h"

namespace setup::testing {

class ScriptedBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;

  // Runs check once everything queued so far has been handled.
  void probe(std::function<void()> check) { probes_.push_back({delivered_ + queued(), std::move(check)}); }

  bool probesPending() const { return !probes_.empty(); }

  bool poll(ui::Event& ev, int timeoutMs) override {
    while (!probes_.empty() && probes_.front().position <= delivered_) {
      std::function<void()> check = std::move(probes_.front().check);
      probes_.pop_front();
      check();
    }
    if (queueEmpty()) {
      if (++idlePolls_ > kPatience) {
        ADD_FAILURE() << "the dialog waits for more input:\n" << lastFlushed().text();
        pushKey(ui::kbEsc);
        idlePolls_ = 0;
      }
    } else {
      idlePolls_ = 0;
    }
    if (!HeadlessBackend::poll(ev, timeoutMs)) return false;
    ++delivered_;
    return true;
  }

 private:
  static constexpr int kPatience = 50;
  struct Probe {
    std::size_t position;
    std::function<void()> check;
  };
  std::deque<Probe> probes_;
  std::size_t delivered_ = 0;
  int idlePolls_ = 0;
};

// An application with a desktop, no menu bar and no status line, that
// never waits for input.
class TestApplication : public ui::Application {
 public:
  explicit TestApplication(ui::Backend& backend) : Application(backend) {
    idleTimeoutMs = 0;
    initScreen();
  }
  ui::MenuBar* initMenuBar(ui::Rect) override { return nullptr; }
  ui::StatusLine* initStatusLine(ui::Rect) override { return nullptr; }
};

// Dialogs on fresh settings, with the shipped message texts.
struct DialogTest : ::testing::Test {
  ScriptedBackend backend{80, 25};
  TestApplication app{backend};

  void SetUp() override {
    config::ResetSettings();
    ASSERT_EQ(config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT"), 0);
  }
  void TearDown() override {
    EXPECT_FALSE(backend.probesPending()) << "a probe was queued after the last dialog had ended";
    config::UnloadTextFile();
  }

  // Whether the screen shows text somewhere.
  bool shows(const std::string& text) {
    app.redraw();
    return backend.lastFlushed().text().find(text) != std::string::npos;
  }
};

// The innermost view with the focus inside the group running modally.
inline ui::View* FocusedView() {
  ui::View* v = ui::modalGroup();
  while (auto* g = dynamic_cast<ui::Group*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  return v;
}

// The focused input line, or nullptr.
inline ui::InputLine* FocusedLine() { return dynamic_cast<ui::InputLine*>(FocusedView()); }

}  // namespace setup::testing
