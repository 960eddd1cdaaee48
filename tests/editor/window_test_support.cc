/*
 * SetUp loads the texts and registers the stream types before it builds the application, and
 * TearDown goes in reverse, so the texts, the answer function and the directory outlive the
 * windows. The other methods need the application or directory that SetUp made.
 */
#include "window_test_support.h"

#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/file_editor.h"
#include "editor/window_services.h"
#include "support/test_files.h"
#include "ui/view_streams.h"

namespace editor_test {

void WindowTest::SetUp() {
  ResetEditorSettings();
  ASSERT_EQ(config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT"), 0);
  ui::RegisterFrameworkStreamTypes();
  editor::RegisterWindowStreamTypes();
  dir = std::make_unique<test_support::ScratchDirectory>(::testing::UnitTest::GetInstance()->current_test_info()->name());
  dialog = std::make_unique<RecordingDialog>();
  app = std::make_unique<ui::Application>(backend);
  app->initScreen();
}

void WindowTest::TearDown() {
  app.reset();
  dialog.reset();
  dir.reset();
  config::UnloadTextFile();
  config::ResetSettings();
}

std::string WindowTest::makeFile(std::string_view name, std::string_view content) {
  std::string path = dir->file(name);
  test_support::WriteFile(path, content);
  return path;
}

std::vector<editor::EditWindow*> WindowTest::editWindows() const {
  std::vector<editor::EditWindow*> windows;
  app->desktop->firstThat([&windows](ui::View* v) {
    if (auto* w = dynamic_cast<editor::EditWindow*>(v)) windows.push_back(w);
    // Never true, so firstThat walks through all the views instead of stopping at a match.
    return false;
  });
  return windows;
}

std::string WindowTest::screenText() {
  // Without this the last flushed screen could be older than the views.
  app->redraw();
  return backend.lastFlushed().text();
}

}  // namespace editor_test
