/*
 * Turns help source into files and drives an application without a real screen. CompiledHelp
 * compiles a source, HelpFileOver opens the bytes in memory, and useHelpSource writes them to disk
 * for the application to find through its settings. HelpHarness feeds keys and clicks to the
 * application and then drains what they posted, while RecordingBackend keeps the screens and
 * breaks endless waits. Settings, texts and history are global, so SetUp resets them before it
 * makes the application.
 */
#include "help_test_support.h"

#include <algorithm>

#include "config/message_texts.h"
#include "config/settings.h"
#include "help/help_history.h"
#include "help/help_window.h"
#include "help/show_help.h"
#include "support/test_files.h"
#include "tools/helpc/help_compiler.h"
#include "ui/desktop.h"
#include "ui/group.h"

namespace help::testing {

Bytes CompiledHelp(std::string_view source) {
  const helpc::SourceFile file{"test.txt", std::string(source)};
  helpc::CompileResult result = helpc::CompileHelp(std::span(&file, 1));
  // Reports every error without stopping; the bytes are empty then, since the compiler writes none
  // when it finds errors.
  for (const helpc::SourceError& e : result.errors) ADD_FAILURE() << e.text();
  return result.bytes;
}

std::unique_ptr<HelpFile> HelpFileOver(const Bytes& bytes) {
  return std::make_unique<HelpFile>("memory.hlp", std::make_unique<ui::MemoryInputStream>(std::span(bytes)));
}

// Needs setWidth first: before that the topic has no lines and the result is empty.
std::string TopicText(const HelpTopic& topic) {
  std::string text;
  for (int k = 1; k <= topic.numLines(); ++k) text += topic.getLine(k) + "\n";
  return text;
}

void LoadShippedTexts() {
  // ASSERT_EQ leaves only this function on failure, which is why it returns void; the calling
  // SetUp goes on.
  ASSERT_EQ(config::LoadTextFile(std::string(QB_SOURCE_DIR) + "/data/QUILLBOX.TXT"), 0);
}

bool RecordingBackend::poll(ui::Event& ev, int timeoutMs) {
  if (queueEmpty()) {
    // Counts polls in a row that find the queue empty. The 201st fails the test and queues Esc
    // before the base class polls, so a waiting dialog can close.
    if (++idlePolls_ > 200) {
      ADD_FAILURE() << "the program waits for more input:\n" << lastFlushed().text();
      pushKey(ui::kbEsc);
      idlePolls_ = 0;
    }
  } else {
    idlePolls_ = 0;
    // Taken before the event is handed out, so it shows what the user saw when the key or click
    // came.
    screens.push_back(lastFlushed().text());
  }
  return HeadlessBackend::poll(ev, timeoutMs);
}

// Searches all screens kept so far, so it also finds a window that has closed since.
bool RecordingBackend::showed(std::string_view text) const {
  return std::any_of(screens.begin(), screens.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

void HelpTestApp::getEvent(ui::Event& event) {
  Application::getEvent(event);
  ui::Group* modal = ui::modalGroup();
  // While the application itself is the modal view, F1 passes through as an ordinary key.
  if (event.what == ui::evKeyDown && event.key.keyCode == ui::kbF1 && modal && modal != this) {
    const std::uint16_t context = modal->getHelpCtx();
    // Cleared before help opens, so the dialog that asked for this event does not handle F1 as
    // well.
    event.clear();
    ShowHelp(context, true);
  }
}

void HelpHarness::SetUp() {
  config::ResetSettings();
  LoadShippedTexts();
  helpHistory().clear();
  SetHelpFileNameExpander(nullptr);
  app = std::make_unique<HelpTestApp>(backend);
}

void HelpHarness::TearDown() {
  // The application goes first, while the texts are still loaded.
  app.reset();
  config::UnloadTextFile();
}

// Call it after SetUp, which resets the settings and would lose the name.
void HelpHarness::useHelpSource(std::string_view source) {
  const Bytes bytes = CompiledHelp(source);
  const std::string name = file("HELP.HLP");
  test_support::WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  config::settings().Helpfile = name;
}

void HelpHarness::deliver(ui::Event event) {
  // The first event goes straight to the handler; only posted ones pass through getEvent and its
  // F1 rule.
  app->handleEvent(event);
  // What the handling posted, as the loop takes it.
  for (int i = 0; i < 20; ++i) {
    ui::Event next;
    app->getEvent(next);
    if (next.what == ui::evNothing) break;
    app->handleEvent(next);
  }
  ui::flushDeferredDeletes();
  // The empty poll that ended the loop was the harness's own and must not count as the program
  // waiting.
  backend.resetWaiting();
}

void HelpHarness::press(ui::KeyCode key) { deliver(ui::Event::keyDown(key, ui::charOfKeyCode(key))); }

void HelpHarness::click(ui::Point where, bool doubleClick) {
  deliver(ui::Event::mouseEvent(ui::evMouseDown, where, ui::mbLeftButton, doubleClick));
}

std::string HelpHarness::screen() {
  app->redraw();
  return backend.lastFlushed().text();
}

int HelpHarness::helpWindows() const {
  return static_cast<int>(std::count_if(app->desktop->subviews().begin(), app->desktop->subviews().end(),
                                        [](const ui::View* v) { return IsHelpWindow(v); }));
}

// The placeholder makes a missing viewer show up as a failed comparison instead of a null access.
std::string HelpHarness::firstLine() const { return viewer() ? viewer()->topic().getLine(1) : "(no viewer)"; }

}  // namespace help::testing
